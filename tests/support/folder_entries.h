#pragma once
// What a program wrote into a folder: its entries, less the file Windows
// locks a data folder by (POSIX locks the folder itself and writes nothing).

#include <filesystem>
#include <string>
#include <vector>

namespace plandesk::testing {

// The names in `folder`, sorted, without the folder lock's file.
std::vector<std::string> entries_besides_the_lock(const std::filesystem::path& folder);

}  // namespace plandesk::testing
