#include "program/data_folder_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

namespace plandesk {

DataFolderLock::DataFolderLock(const std::filesystem::path& folder) {
  // Close-on-exec: a program started from this one must not keep the folder
  // locked after this one has ended.
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) {
    error_ = "无法打开数据文件夹 " + folder.string() + "：" + std::strerror(errno);
    return;
  }
  int result = 0;
  while ((result = ::flock(fd, LOCK_EX | LOCK_NB)) != 0 && errno == EINTR) {
  }
  if (result == 0) {
    fd_ = fd;
    return;
  }
  const int cause = errno;
  ::close(fd);
  if (cause == EWOULDBLOCK) {
    in_use_ = true;
    error_ = "PlanDesk 已在运行，同一数据文件夹只能由一个 PlanDesk 使用。数据文件夹：" + folder.string();
  } else {
    error_ = "无法锁定数据文件夹 " + folder.string() + "：" + std::strerror(cause);
  }
}

DataFolderLock::~DataFolderLock() {
  release();
}

DataFolderLock::DataFolderLock(DataFolderLock&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), in_use_(other.in_use_), error_(std::move(other.error_)) {}

DataFolderLock& DataFolderLock::operator=(DataFolderLock&& other) noexcept {
  if (this != &other) {
    release();
    fd_ = std::exchange(other.fd_, -1);
    in_use_ = other.in_use_;
    error_ = std::move(other.error_);
  }
  return *this;
}

void DataFolderLock::release() {
  // Closing the only descriptor of the open folder drops its lock.
  if (fd_ >= 0) ::close(std::exchange(fd_, -1));
}

}  // namespace plandesk
