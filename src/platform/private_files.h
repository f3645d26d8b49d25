#pragma once
// Files and folders only their owner may read: the data folder holds a
// password in plain text. POSIX gives them mode 0700 and 0600; on Windows
// they live in the user's profile, which is the user's alone already.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <system_error>

namespace plandesk {

// Creates one folder (not its parents), owner-only. std::errc::file_exists
// when something is there already.
std::error_code make_private_folder(const std::filesystem::path& folder);

// Creates an empty owner-only file, never one that exists
// (std::errc::file_exists).
std::error_code create_private_file(const std::filesystem::path& file);

// Gives the file `from` the second name `to` without copying it where the
// file system allows; never replaces `to` (std::errc::file_exists).
std::error_code link_no_replace(const std::filesystem::path& from, const std::filesystem::path& to);

// Renames `from` to `to` unless `to` exists (std::errc::file_exists).
std::error_code rename_no_replace(const std::filesystem::path& from, const std::filesystem::path& to);

struct FileRead {
  bool ok = true;
  std::size_t count = 0;  // 0 at the end of the file
  std::error_code error;
};

// A file open for reading, closed with the object; never inherited by a
// program started from this one.
class FileReader {
 public:
  explicit FileReader(const std::filesystem::path& file);
  ~FileReader();
  FileReader(const FileReader&) = delete;
  FileReader& operator=(const FileReader&) = delete;

  bool is_open() const { return handle_ != -1; }
  // Why the file could not be opened.
  const std::error_code& error() const { return error_; }
  // Nullopt when the system does not tell.
  std::optional<std::uintmax_t> size() const;
  FileRead read(char* into, std::size_t room);

 private:
  std::intptr_t handle_ = -1;
  std::error_code error_;
};

}  // namespace plandesk
