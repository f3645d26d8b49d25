#include "platform/folder_lock.h"

#include <windows.h>

#include <utility>

namespace plandesk {

FolderLock::FolderLock(const std::filesystem::path& folder) {
  // Not inheritable (no security attributes), and shared, so that a second
  // holder gets as far as the lock and learns the folder is in use.
  const HANDLE file = ::CreateFileW((folder / folder_lock_file_name).c_str(), GENERIC_READ | GENERIC_WRITE,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    error_ = {static_cast<int>(::GetLastError()), std::system_category()};
    return;
  }
  OVERLAPPED from_start{};
  if (::LockFileEx(file, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &from_start)) {
    handle_ = reinterpret_cast<std::intptr_t>(file);
    state_ = State::held;
    return;
  }
  const DWORD cause = ::GetLastError();
  ::CloseHandle(file);
  error_ = {static_cast<int>(cause), std::system_category()};
  state_ = cause == ERROR_LOCK_VIOLATION || cause == ERROR_IO_PENDING ? State::in_use : State::cannot_lock;
}

void FolderLock::release() {
  // Closing the only handle of the lock file drops its lock; the system
  // does the same when the process ends.
  if (handle_ != -1) ::CloseHandle(reinterpret_cast<HANDLE>(std::exchange(handle_, -1)));
  if (state_ == State::held) state_ = State::cannot_open;
}

}  // namespace plandesk
