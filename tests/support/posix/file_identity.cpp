/*
 * A file's identity is its device and inode from stat, which are the same for every path to it;
 * nothing if stat fails.
 */
#include "support/file_identity.h"

#include <sys/stat.h>

namespace plandesk::testing {

std::optional<FileIdentity> file_identity(const std::filesystem::path& file) {
  struct stat info {};
  if (::stat(file.c_str(), &info) != 0) return std::nullopt;
  return FileIdentity{static_cast<std::uint64_t>(info.st_dev), static_cast<std::uint64_t>(info.st_ino)};
}

}  // namespace plandesk::testing
