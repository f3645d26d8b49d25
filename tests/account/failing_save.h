#pragma once
// While the object lives, saving `file` fails as it does for a user whose
// disk is full or whose file another program holds. POSIX limits the size
// of this process's files (root writes read-only files, so this is what
// binds anyone); Windows cannot, so another handle holds the file open for
// itself alone and a replace of it is refused.

#include <filesystem>
#include <memory>

namespace plandesk::testing {

class FailingSave {
 public:
  explicit FailingSave(const std::filesystem::path& file);
  ~FailingSave();
  FailingSave(const FailingSave&) = delete;
  FailingSave& operator=(const FailingSave&) = delete;

 private:
  struct Saved;
  std::unique_ptr<Saved> saved_;
};

}  // namespace plandesk::testing
