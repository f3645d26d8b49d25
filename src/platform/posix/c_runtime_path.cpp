/*
 * POSIX fopen takes the path's native bytes unchanged, so this never fails.
 */
#include "platform/c_runtime_path.h"

namespace plandesk {

std::optional<std::string> c_runtime_path(const std::filesystem::path& file) {
  return file.native();
}

}  // namespace plandesk
