/*
 * Zeroes memory through SecureZeroMemory and gives a heap block's size, zero for a null block.
 */
#include "platform/memory_blocks.h"

#include <malloc.h>  // _msize
#include <windows.h>

namespace plandesk {

void wipe_memory(void* bytes, std::size_t size) {
  SecureZeroMemory(bytes, size);
}

std::size_t malloc_block_size(void* block) {
  return block ? ::_msize(block) : 0;
}

}  // namespace plandesk
