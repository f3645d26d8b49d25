/*
 * available() is always false here, so disk-filling cases skip; construction does nothing.
 */
#include "plans/file_size_limit.h"

namespace plandesk::testing {

struct FileSizeLimit::Saved {};

bool FileSizeLimit::available() {
  return false;
}

FileSizeLimit::FileSizeLimit(std::uint64_t) {}

FileSizeLimit::~FileSizeLimit() = default;

}  // namespace plandesk::testing
