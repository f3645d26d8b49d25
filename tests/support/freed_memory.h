#pragma once
// What a test program leaves in the memory it gives back. Linking this
// replaces the program's operator new and delete (freed_memory.cpp): while a
// FreedMemoryWatch lives, every block handed to operator delete is searched
// for a marker before it is freed, so a test can tell whether a secret was
// overwritten in time without ever reading freed memory. Only heap blocks of
// operator new are seen: copies on the stack, or in malloc'ed memory, are
// not.

#include <string_view>

namespace plandesk::testing {

class FreedMemoryWatch {
 public:
  // `marker` must outlive the watch. One watch at a time.
  explicit FreedMemoryWatch(std::string_view marker);
  ~FreedMemoryWatch();
  FreedMemoryWatch(const FreedMemoryWatch&) = delete;
  FreedMemoryWatch& operator=(const FreedMemoryWatch&) = delete;

  // Blocks freed since the watch began that held the marker.
  int blocks_with_marker() const;
};

}  // namespace plandesk::testing
