/*
 * Reports the usable size of a malloc block through the C runtime's _msize.
 */
#include "support/heap_block_size.h"

#include <malloc.h>

namespace plandesk::testing {

std::size_t heap_block_size(void* block) {
  return ::_msize(block);
}

}  // namespace plandesk::testing
