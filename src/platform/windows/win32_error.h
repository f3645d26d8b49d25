#pragma once
// A Win32 error as a std::error_code; a name already taken becomes
// std::errc::file_exists, as POSIX reports it.

#include <windows.h>

#include <system_error>

namespace plandesk {

inline std::error_code win32_error(DWORD code) {
  if (code == ERROR_FILE_EXISTS || code == ERROR_ALREADY_EXISTS)
    return std::make_error_code(std::errc::file_exists);
  return {static_cast<int>(code), std::system_category()};
}

inline std::error_code last_win32_error() {
  return win32_error(::GetLastError());
}

}  // namespace plandesk
