/*
 * Holds the file open with no sharing for as long as the object lives, so any other open of it,
 * reading included, fails. If the open fails, handle_ stays -1, the file stays readable, and the
 * destructor closes nothing.
 */
#include "support/unreadable_file.h"

#include <windows.h>

namespace plandesk::testing {

UnreadableFile::UnreadableFile(const std::filesystem::path& file) : file_(file) {
  const HANDLE handle =
      ::CreateFileW(file_.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle != INVALID_HANDLE_VALUE) handle_ = reinterpret_cast<std::intptr_t>(handle);
}

UnreadableFile::~UnreadableFile() {
  if (handle_ != -1) ::CloseHandle(reinterpret_cast<HANDLE>(handle_));
}

}  // namespace plandesk::testing
