#pragma once
// Whether a folder or file of the data folder is the user's alone, as the
// platform marks it.

#include <filesystem>

namespace plandesk::testing {

bool is_owner_only(const std::filesystem::path& path);

}  // namespace plandesk::testing
