#pragma once
// Overwriting memory in a way the compiler may not drop as a dead store,
// for secrets about to be freed.

#include <cstddef>

namespace plandesk::platform {

void wipe_memory(void* bytes, std::size_t size);

}  // namespace plandesk::platform
