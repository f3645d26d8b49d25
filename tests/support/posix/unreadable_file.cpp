#include "support/unreadable_file.h"

#include <sys/stat.h>

namespace plandesk::testing {

UnreadableFile::UnreadableFile(const std::filesystem::path& file) : file_(file) {
  ::chmod(file_.c_str(), 0);
}

// The mode stays: the temporary folder's owner removes the file anyway.
UnreadableFile::~UnreadableFile() = default;

}  // namespace plandesk::testing
