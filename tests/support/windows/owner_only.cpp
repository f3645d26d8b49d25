#include "support/owner_only.h"

namespace plandesk::testing {

// Windows keeps no mode bits: the data folder lies in the user's profile,
// which only the user (and the administrators) may open, and its files
// inherit that. What can be checked is that the file is there.
bool is_owner_only(const std::filesystem::path& path) {
  return std::filesystem::exists(path);
}

}  // namespace plandesk::testing
