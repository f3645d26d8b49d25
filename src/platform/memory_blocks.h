#pragma once
// Memory that held a secret is overwritten before it goes back to the
// allocator. The overwrite must survive the optimiser, which may drop a
// plain memset of memory about to be freed, and a wiping allocator needs
// the size of a block it did not record.

#include <cstddef>

namespace plandesk {

// Zeroes `size` bytes at `bytes` in a way the compiler keeps.
void wipe_memory(void* bytes, std::size_t size);

// The usable size of a block from std::malloc, at least what was asked
// for; 0 for a null pointer.
std::size_t malloc_block_size(void* block);

}  // namespace plandesk
