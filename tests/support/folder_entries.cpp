/*
 * Lists only the folder's direct entries by file name, drops the lock file's name, and sorts them
 * so tests can compare against a fixed list whatever the directory order.
 */
#include "support/folder_entries.h"

#include <algorithm>

#include "platform/folder_lock.h"

namespace plandesk::testing {

std::vector<std::string> entries_besides_the_lock(const std::filesystem::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    const std::string name = entry.path().filename().string();
    if (name != folder_lock_file_name) names.push_back(name);
  }
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace plandesk::testing
