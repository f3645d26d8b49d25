#pragma once
// Secrets (passwords, the saved-login file) held in std::string: their bytes
// are overwritten before the memory goes back to the allocator, so freed
// memory does not keep them.

#include <cstddef>
#include <string>
#include <string_view>

namespace plandesk {

// Overwrites the bytes of a secret, its whole capacity, and empties it.
void wipe(std::string& secret);
void wipe(void* bytes, std::size_t size);

// Appends to `out`; when `out` has to grow, its old buffer is overwritten
// before it is freed, so growing leaves no partial copy behind.
void append_wiping(std::string& out, std::string_view more);

// Makes room for at least `capacity` bytes; an old buffer given up for a
// bigger one is overwritten first.
void reserve_wiping(std::string& out, std::size_t capacity);

// Wipes a string when the scope ends, however it ends.
class WipedAtExit {
 public:
  explicit WipedAtExit(std::string& secret) : secret_(secret) {}
  ~WipedAtExit() { wipe(secret_); }
  WipedAtExit(const WipedAtExit&) = delete;
  WipedAtExit& operator=(const WipedAtExit&) = delete;

 private:
  std::string& secret_;
};

}  // namespace plandesk
