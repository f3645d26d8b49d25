/*
 * Locks with flock on a read-only directory descriptor; closing it releases the lock.
 */
#include "platform/folder_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

namespace plandesk {

FolderLock::FolderLock(const std::filesystem::path& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) {
    error_ = {errno, std::generic_category()};
    return;
  }
  int result = 0;
  // Retried only on a signal; LOCK_NB makes a lock held elsewhere fail at once.
  while ((result = ::flock(fd, LOCK_EX | LOCK_NB)) != 0 && errno == EINTR) {
  }
  if (result == 0) {
    handle_ = fd;
    state_ = State::held;
    return;
  }
  // Saved before close can overwrite errno; EWOULDBLOCK means another holder has it.
  const int cause = errno;
  ::close(fd);
  error_ = {cause, std::generic_category()};
  state_ = cause == EWOULDBLOCK ? State::in_use : State::cannot_lock;
}

void FolderLock::release() {
  // Closing the only descriptor of the open folder drops its lock.
  if (handle_ >= 0) ::close(static_cast<int>(std::exchange(handle_, -1)));
  // Failure states stay readable after release.
  if (state_ == State::held) state_ = State::cannot_open;
}

}  // namespace plandesk
