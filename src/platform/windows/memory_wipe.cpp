/*
 * Zeroes a byte range through SecureZeroMemory for the platform namespace.
 */
#include "platform/memory_wipe.h"

#include <windows.h>

namespace plandesk::platform {

void wipe_memory(void* bytes, std::size_t size) {
  SecureZeroMemory(bytes, size);
}

}  // namespace plandesk::platform
