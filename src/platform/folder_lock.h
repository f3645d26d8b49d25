#pragma once
// An exclusive lock on a folder that the system frees with the process
// however it ends, so no stale lock outlives a crash or a kill. POSIX locks
// the folder itself (flock) and writes nothing into it; Windows cannot lock
// a folder, so it locks the file `folder_lock_file_name` in it (LockFileEx).
// The handle is never inherited: a program started from this one does not
// keep the folder locked after this one has ended.

#include <cstdint>
#include <filesystem>
#include <system_error>

namespace plandesk {

inline constexpr const char* folder_lock_file_name = "plandesk.lock";

class FolderLock {
 public:
  enum class State { held, in_use, cannot_open, cannot_lock };

  // Tries once and never waits. The folder must exist.
  explicit FolderLock(const std::filesystem::path& folder);
  ~FolderLock();
  FolderLock(FolderLock&& other) noexcept;
  FolderLock& operator=(FolderLock&& other) noexcept;
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;

  State state() const { return state_; }
  bool held() const { return state_ == State::held; }
  // Why the folder could not be opened or locked.
  const std::error_code& error() const { return error_; }
  void release();

 private:
  std::intptr_t handle_ = -1;
  State state_ = State::cannot_open;
  std::error_code error_;
};

}  // namespace plandesk
