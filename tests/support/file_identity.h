#pragma once
// Which file a name stands for, so that a test can tell a file rewritten in
// place from a new one that took its name.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <utility>

namespace plandesk::testing {

// The device and file number; nullopt when the file cannot be looked at.
using FileIdentity = std::pair<std::uint64_t, std::uint64_t>;
std::optional<FileIdentity> file_identity(const std::filesystem::path& file);

}  // namespace plandesk::testing
