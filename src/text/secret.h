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

}  // namespace plandesk
