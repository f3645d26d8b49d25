#pragma once
// C libraries open files by a narrow name through the C runtime's fopen.
// On POSIX that is the path's own bytes; on Windows the ANSI code page's
// form of it, which cannot spell every name a user's folders may have.

#include <filesystem>
#include <optional>
#include <string>

namespace plandesk {

// A name by which fopen opens the existing file `file`: on Windows its
// ANSI form, or its short (8.3) form where the code page cannot spell the
// long one; nullopt when neither can be had.
std::optional<std::string> c_runtime_path(const std::filesystem::path& file);

}  // namespace plandesk
