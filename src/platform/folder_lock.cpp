#include "platform/folder_lock.h"

#include <utility>

namespace plandesk {

// Owning the lock is the same on every platform; taking and dropping it is
// in posix/ and windows/.
FolderLock::~FolderLock() {
  release();
}

FolderLock::FolderLock(FolderLock&& other) noexcept
    : handle_(std::exchange(other.handle_, -1)),
      state_(std::exchange(other.state_, State::cannot_open)),
      error_(other.error_) {}

FolderLock& FolderLock::operator=(FolderLock&& other) noexcept {
  if (this != &other) {
    release();
    handle_ = std::exchange(other.handle_, -1);
    state_ = std::exchange(other.state_, State::cannot_open);
    error_ = other.error_;
  }
  return *this;
}

}  // namespace plandesk
