#pragma once
// Failures of the file seam come as std::error_code: errno values on POSIX,
// Win32 error codes on Windows, with a file that already exists always
// reported as std::errc::file_exists so callers can tell it apart.

#include <string>
#include <system_error>

namespace plandesk {

// The system's description of the failure, in UTF-8, for the user.
std::string error_text(const std::error_code& error);

// A system error number as the system's own calls report it: errno on
// POSIX, GetLastError on Windows.
std::error_code system_error_code(int value);

// The errno value the failure stands for, 0 when it has none: what the
// checks of "may this pass when tried again" read.
int errno_of(const std::error_code& error);

}  // namespace plandesk
