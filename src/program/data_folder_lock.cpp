/*
 * Takes a FolderLock on the data folder at construction and turns the lock's state into a message
 * for the user, in English or Chinese depending on LockWording. A held lock leaves the message
 * empty. in_use also sets in_use_, and the two failure states quote the lock's own error. The lock
 * is given back by release() or the destructor, and the move operations carry the lock, the flag
 * and the message to the new object.
 */
#include "program/data_folder_lock.h"

#include <utility>

#include "platform/error_text.h"
#include "platform/path_text.h"

namespace plandesk {

DataFolderLock::DataFolderLock(const std::filesystem::path& folder, LockWording wording) : lock_(folder) {
  const std::string name = path_utf8(folder);
  const bool english = wording == LockWording::english;
  switch (lock_.state()) {
    case FolderLock::State::held:
      return;
    case FolderLock::State::in_use:
      in_use_ = true;
      error_ = english ? "PlanDesk is already running on the data folder " + name +
                             " (one PlanDesk at a time per data folder)"
                       : "PlanDesk 已在运行，同一数据文件夹只能由一个 PlanDesk 使用。数据文件夹：" + name;
      return;
    case FolderLock::State::cannot_open:
      error_ = english ? "cannot open the data folder " + name + ": " + error_text(lock_.error())
                       : "无法打开数据文件夹 " + name + "：" + error_text(lock_.error());
      return;
    case FolderLock::State::cannot_lock:
      error_ = english ? "cannot lock the data folder " + name + ": " + error_text(lock_.error())
                       : "无法锁定数据文件夹 " + name + "：" + error_text(lock_.error());
      return;
  }
}

DataFolderLock::~DataFolderLock() {
  release();
}

DataFolderLock::DataFolderLock(DataFolderLock&& other) noexcept
    : lock_(std::move(other.lock_)), in_use_(other.in_use_), error_(std::move(other.error_)) {}

// Assigning into an object that holds a lock replaces lock_ through FolderLock's move assignment;
// release() is not called first.
DataFolderLock& DataFolderLock::operator=(DataFolderLock&& other) noexcept {
  if (this != &other) {
    lock_ = std::move(other.lock_);
    in_use_ = other.in_use_;
    error_ = std::move(other.error_);
  }
  return *this;
}

void DataFolderLock::release() {
  lock_.release();
}

}  // namespace plandesk
