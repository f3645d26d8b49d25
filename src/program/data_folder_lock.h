#pragma once
// Only one PlanDesk process uses a data folder at a time: the process keeps
// in memory what it knows about its store, which holds only while no other
// process writes to it. The lock is flock(2) on the folder itself, so that
// nothing is written into the folder for it and the kernel frees it with the
// process, however the process ends (no stale lock after a crash or a kill).

#include <filesystem>
#include <string>

namespace plandesk {

class DataFolderLock {
 public:
  // Tries once and never waits. The folder must exist.
  explicit DataFolderLock(const std::filesystem::path& folder);
  ~DataFolderLock();
  DataFolderLock(DataFolderLock&& other) noexcept;
  DataFolderLock& operator=(DataFolderLock&& other) noexcept;
  DataFolderLock(const DataFolderLock&) = delete;
  DataFolderLock& operator=(const DataFolderLock&) = delete;

  bool held() const { return fd_ >= 0; }
  // True when another process (or another lock in this one) holds the folder.
  bool in_use() const { return in_use_; }
  // UTF-8, for the user; empty while the lock is held.
  const std::string& error() const { return error_; }
  void release();

 private:
  int fd_ = -1;
  bool in_use_ = false;
  std::string error_;
};

}  // namespace plandesk
