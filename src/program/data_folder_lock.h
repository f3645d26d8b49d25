#pragma once
// Only one PlanDesk process uses a data folder at a time: the process keeps
// in memory what it knows about its store, which holds only while no other
// process writes to it. The system frees the lock with the process, however
// the process ends, so no stale lock remains after a crash or a kill
// (platform/folder_lock.h says how each system locks).

#include <filesystem>
#include <string>

#include "platform/folder_lock.h"

namespace plandesk {

// The language of `error()`: the window's texts are Chinese, while the
// program without a window tells everything on standard error in English.
enum class LockWording { chinese, english };

class DataFolderLock {
 public:
  // Tries once and never waits. The folder must exist.
  explicit DataFolderLock(const std::filesystem::path& folder, LockWording wording = LockWording::chinese);
  ~DataFolderLock();
  DataFolderLock(DataFolderLock&& other) noexcept;
  DataFolderLock& operator=(DataFolderLock&& other) noexcept;
  DataFolderLock(const DataFolderLock&) = delete;
  DataFolderLock& operator=(const DataFolderLock&) = delete;

  bool held() const { return lock_.held(); }
  // True when another process (or another lock in this one) holds the folder.
  bool in_use() const { return in_use_; }
  // UTF-8, for the user, one line; empty while the lock is held.
  const std::string& error() const { return error_; }
  void release();

 private:
  FolderLock lock_;
  bool in_use_ = false;
  std::string error_;
};

}  // namespace plandesk
