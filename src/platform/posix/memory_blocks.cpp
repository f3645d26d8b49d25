/*
 * Wipes bytes through explicit_bzero and measures heap blocks from malloc.
 */
#include "platform/memory_blocks.h"

#include <malloc.h>
#include <string.h>  // explicit_bzero

namespace plandesk {

void wipe_memory(void* bytes, std::size_t size) {
  ::explicit_bzero(bytes, size);
}

std::size_t malloc_block_size(void* block) {
  // A null block gives 0 instead of asking malloc.
  return block ? ::malloc_usable_size(block) : 0;
}

}  // namespace plandesk
