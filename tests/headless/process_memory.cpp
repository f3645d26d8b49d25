/*
 * Counts how often each byte pattern occurs in the readable mappings of another process. It walks
 * the address ranges listed in /proc/PID/maps and reads each one with pread on /proc/PID/mem, one
 * piece of 1 MiB at a time. The tail of each piece is moved to the front of the buffer before the
 * next read, so a match that spans two pieces is still seen, and overlapping matches are each
 * counted. It returns nullopt when the memory file cannot be opened or when no byte could be read.
 */
#include "process_memory.h"

#include <fcntl.h>
#include <string.h>  // memmem
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <sstream>

namespace plandesk::testing {

std::optional<std::vector<std::size_t>> count_in_memory(pid_t pid, const std::vector<std::string>& patterns) {
  const std::string proc = "/proc/" + std::to_string(pid);
  const int mem = ::open((proc + "/mem").c_str(), O_RDONLY | O_CLOEXEC);
  if (mem < 0) return std::nullopt;
  // Starting at 1 keeps longest - 1 below from wrapping around when there are no patterns or all
  // are empty.
  std::size_t longest = 1;
  for (const std::string& pattern : patterns) longest = std::max(longest, pattern.size());
  std::vector<std::size_t> counts(patterns.size(), 0);
  std::size_t read_bytes = 0;
  // Read a piece at a time; each piece starts with the end of the one
  // before, so a match across the seam is found, once.
  constexpr std::size_t piece = std::size_t{1} << 20;
  // Room for a full piece after the carried tail, which never exceeds longest - 1 bytes.
  std::vector<char> buffer(piece + longest);
  std::ifstream maps(proc + "/maps");
  for (std::string line; std::getline(maps, line);) {
    std::istringstream fields(line);
    std::string range, permissions;
    fields >> range >> permissions;
    if (permissions.empty() || permissions[0] != 'r') continue;
    const auto dash = range.find('-');
    const auto start = std::stoull(range.substr(0, dash), nullptr, 16);
    const auto end = std::stoull(range.substr(dash + 1), nullptr, 16);
    std::size_t carried = 0;
    for (auto at = start; at < end;) {
      const auto want = static_cast<std::size_t>(std::min<unsigned long long>(piece, end - at));
      const ssize_t got = ::pread(mem, buffer.data() + carried, want, static_cast<off_t>(at));
      // A failed read ends only this mapping; the walk goes on with the next line of maps.
      if (got <= 0) break;  // [vvar] and the like cannot be read
      read_bytes += static_cast<std::size_t>(got);
      const std::size_t filled = carried + static_cast<std::size_t>(got);
      for (std::size_t i = 0; i < patterns.size(); ++i) {
        const std::string& pattern = patterns[i];
        // A match lying wholly in the carried part was counted before.
        std::size_t from = carried >= pattern.size() ? carried - pattern.size() + 1 : 0;
        while (const void* hit =
                   ::memmem(buffer.data() + from, filled - from, pattern.data(), pattern.size())) {
          ++counts[i];
          // The search resumes one byte past the start of the hit, not past its end, so
          // overlapping matches count; e.g. "aa" in "aaa" is found at 0 and at 1, giving 2.
          from = static_cast<std::size_t>(static_cast<const char*>(hit) - buffer.data()) + 1;
        }
      }
      // Only longest - 1 bytes can belong to a match still waiting for its last byte; e.g. with a
      // 7-byte pattern, 6 bytes are carried, or fewer if less was read.
      carried = std::min(filled, longest - 1);
      std::memmove(buffer.data(), buffer.data() + filled - carried, carried);
      at += static_cast<unsigned long long>(got);
    }
  }
  ::close(mem);
  // A process with no readable byte is reported the same way as one whose memory could not be
  // opened.
  if (read_bytes == 0) return std::nullopt;
  return counts;
}

}  // namespace plandesk::testing
