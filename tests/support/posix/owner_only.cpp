#include "support/owner_only.h"

namespace plandesk::testing {

// Mode 0700 for a folder, 0600 for a file.
bool is_owner_only(const std::filesystem::path& path) {
  std::error_code error;
  const auto status = std::filesystem::status(path, error);
  if (error) return false;
  const auto mode = static_cast<int>(status.permissions() & std::filesystem::perms::all);
  return mode == (std::filesystem::is_directory(status) ? 0700 : 0600);
}

}  // namespace plandesk::testing
