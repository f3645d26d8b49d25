#pragma once
// Replacing a file so that a crash, a kill or a power cut leaves either its
// old content or its new one, never a mix: the new content goes into an
// owner-only temporary file beside it, reaches the disk, and then takes the
// file's name in one step, the folder's entry made durable too.

#include <filesystem>
#include <string_view>
#include <system_error>

namespace plandesk {

std::error_code replace_file(const std::filesystem::path& file, std::string_view bytes);

struct TemporaryFile {
  bool ok = true;
  std::filesystem::path path;
  std::error_code error;
};

// An empty owner-only file beside `file`, under a name of its own, for a
// writer that fills it by name; `move_over` then puts it in place.
TemporaryFile make_temporary_beside(const std::filesystem::path& file);

// Renames `from` over `to`, replacing it, and makes the rename durable.
std::error_code move_over(const std::filesystem::path& from, const std::filesystem::path& to);

}  // namespace plandesk
