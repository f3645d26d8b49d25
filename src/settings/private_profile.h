#pragma once
// An ini file in GBK read and written one key at a time, the way Windows'
// private-profile functions do it: a write replaces or adds only its own key
// and leaves every other line of the file exactly as it was, so hand edits,
// comments and keys the program does not know survive.
//
// The file is taken apart once, in one pass, into an index of sections and
// keys; look-ups use the index and writes are kept as edits that `bytes()`
// and `save()` apply in one more pass. CR, LF and CRLF all end a line.
//
// A secret file (the saved login) is held so that its bytes do not outlive
// the profile in freed memory: the file is read into one buffer sized from
// its size, and the profile overwrites what it holds when it goes, and what
// it rendered for a save once that is written.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "text/status.h"

namespace plandesk {

using ProfileStatus = Status;

struct ProfileLoad;

// No ini file of the program comes near this size; a bigger file is some
// other file, and reading it would only hold up the user.
inline constexpr std::uintmax_t profile_size_limit = 1024 * 1024;

enum class Secrecy { plain, secret };

class PrivateProfile {
 public:
  // Reads the whole file. A missing file gives an empty profile (the first
  // write creates it); a file that exists but cannot be read, or is larger
  // than profile_size_limit, is an error, and the file is not read at all.
  static ProfileLoad load(const std::filesystem::path& file, Secrecy secrecy = Secrecy::plain);

  // A profile over bytes already in memory (GBK), saved to `file`.
  PrivateProfile(std::filesystem::path file, std::string gbk_bytes, Secrecy secrecy = Secrecy::plain);
  ~PrivateProfile();
  PrivateProfile(const PrivateProfile&) = default;
  PrivateProfile(PrivateProfile&&) = default;
  // An assignment would free the bytes held before without overwriting them.
  PrivateProfile& operator=(const PrivateProfile&) = delete;
  PrivateProfile& operator=(PrivateProfile&&) = delete;

  // The value of a key, UTF-8. Section and key match case-insensitively (ASCII
  // letters), blanks around names and values are ignored, and one pair of
  // matching quotes around a value is removed. nullopt when absent.
  std::optional<std::string> find(std::string_view section, std::string_view key) const;
  // As find, "" when absent.
  std::string read(std::string_view section, std::string_view key) const;

  // Sets a key in memory, creating its section at the end when missing and
  // the key at the end of its section when missing. Names and values that
  // would break the line structure (line breaks, "]" in a section, "=" in a
  // key, an empty key), and values with characters GBK cannot hold, are
  // refused. A value that would not read back as typed
  // (outer blanks, outer quotes) is written in double quotes.
  ProfileStatus write(std::string_view section, std::string_view key, std::string_view value);

  // Writes the bytes to the file atomically (a temporary file in the same
  // folder, readable by the owner only, renamed over the old one).
  ProfileStatus save() const;

  // The file's bytes with the writes made so far; for a secret file, the
  // caller's to wipe.
  std::string bytes() const;
  const std::filesystem::path& file() const { return file_; }

 private:
  // A line of the file read (below lines_.size()), the end of the file
  // (lines_.size()), or a line added by a write (above it).
  using LineRef = std::size_t;

  struct Line {
    std::size_t begin = 0;
    std::size_t content_end = 0;  // where its line end starts
    std::size_t end = 0;          // after its line end ("\r\n", "\n", "\r" or none)
  };
  struct Section {
    LineRef tail = 0;                               // its last line that is not blank: added keys go after it
    std::unordered_map<std::string, LineRef> keys;  // folded GBK name -> first line of that key
  };

  void index();
  std::string_view content(LineRef line) const;
  LineRef add_line_after(LineRef anchor, std::string content);
  void render(LineRef line, std::string& out) const;

  std::filesystem::path file_;
  Secrecy secrecy_;
  std::string bytes_;  // as read
  std::vector<Line> lines_;
  // Only the first section of a name counts, as with the platform's functions.
  std::unordered_map<std::string, Section> sections_;  // folded GBK name -> section
  std::unordered_map<LineRef, std::string> replaced_;  // lines read whose content a write replaced
  // Contents of added lines, each ended by "\r\n". A deque never moves its
  // elements, so no short line is left behind by growing.
  std::deque<std::string> added_;
  std::unordered_map<LineRef, std::vector<LineRef>> added_after_;  // in file order
};

struct ProfileLoad {
  std::optional<PrivateProfile> profile;  // empty when the file exists but cannot be used
  std::string error;
  bool too_large = false;  // larger than profile_size_limit; not read
};

// Writes `bytes` to `file` atomically with owner-only permissions.
ProfileStatus write_file_atomically(const std::filesystem::path& file, std::string_view bytes);

struct KeptAside {
  bool ok = true;
  std::string error;
  std::filesystem::path path;
};

// A second name for a file too large to read ("mcmpz.ini.too-large",
// "-2", ...), taken with a hard link so that an existing file of that name
// is never replaced. An atomic save then puts the new file under the old
// name, and the old bytes stay under the second one.
KeptAside keep_aside(const std::filesystem::path& file);

}  // namespace plandesk
