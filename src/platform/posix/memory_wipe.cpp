/*
 * Clears bytes with explicit_bzero, a store the optimizer may not remove.
 */
#include "platform/memory_wipe.h"

#include <string.h>  // explicit_bzero

namespace plandesk::platform {

void wipe_memory(void* bytes, std::size_t size) {
  ::explicit_bzero(bytes, size);
}

}  // namespace plandesk::platform
