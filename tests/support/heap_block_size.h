#pragma once
// The bytes of a block from malloc that the program may use: at least what
// it asked for.

#include <cstddef>

namespace plandesk::testing {

std::size_t heap_block_size(void* block);

}  // namespace plandesk::testing
