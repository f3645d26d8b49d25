#pragma once
// A file this process cannot read while the object lives: on POSIX its
// mode is 0 (which binds everyone but root), on Windows another handle
// holds it open for itself alone, as an editor or a virus scanner may.

#include <cstdint>
#include <filesystem>

namespace plandesk::testing {

class UnreadableFile {
 public:
  explicit UnreadableFile(const std::filesystem::path& file);
  ~UnreadableFile();
  UnreadableFile(const UnreadableFile&) = delete;
  UnreadableFile& operator=(const UnreadableFile&) = delete;

 private:
  std::filesystem::path file_;
  [[maybe_unused]] std::intptr_t handle_ = -1;  // Windows only
};

}  // namespace plandesk::testing
