#pragma once
// Files may grow to a number of bytes while the object lives: a disk that
// is full. POSIX has a per-process limit for it (writes beyond it fail with
// EFBIG instead of ending the process); Windows has none a test can set,
// so there the object changes nothing and `available` is false.

#include <cstdint>
#include <memory>

namespace plandesk::testing {

class FileSizeLimit {
 public:
  static bool available();
  explicit FileSizeLimit(std::uint64_t bytes);
  ~FileSizeLimit();
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

 private:
  struct Saved;
  std::unique_ptr<Saved> saved_;
};

}  // namespace plandesk::testing
