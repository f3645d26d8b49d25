/*
 * Overwrites string memory before it is freed. wipe covers a string's whole capacity, and growing
 * copies into a fresh buffer so the old one is wiped first.
 */
#include "text/secret.h"

#include <algorithm>

#include "platform/memory_blocks.h"

namespace plandesk {

void wipe(void* bytes, std::size_t size) {
  wipe_memory(bytes, size);
}

void wipe(std::string& secret) {
  wipe(secret.data(), secret.capacity());
  secret.clear();
}

void reserve_wiping(std::string& out, std::size_t capacity) {
  if (capacity <= out.capacity()) return;
  std::string bigger;
  bigger.reserve(capacity);
  bigger.append(out);
  wipe(out);
  out.swap(bigger);
}

void append_wiping(std::string& out, std::string_view more) {
  if (out.capacity() - out.size() < more.size())
    reserve_wiping(out, std::max(out.capacity() * 2, out.size() + more.size()));
  out.append(more);
}

}  // namespace plandesk
