#include "support/freed_memory.h"

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <new>
#include <stdexcept>
#include <string_view>

#include "support/heap_block_size.h"

namespace {

std::atomic<const char*> marker_bytes{nullptr};
std::atomic<std::size_t> marker_size{0};
std::atomic<int> blocks_found{0};

// Runs inside operator delete: allocates nothing.
void look_into(void* block) {
  const char* marker = marker_bytes.load();
  if (!marker || !block) return;
  const std::string_view bytes(static_cast<const char*>(block), plandesk::testing::heap_block_size(block));
  if (bytes.find(std::string_view(marker, marker_size.load())) != std::string_view::npos) ++blocks_found;
}

}  // namespace

// The other forms (arrays, nothrow, sized delete) go through these in
// libstdc++; the aligned ones keep their own allocation and are not watched.
// A new block is zeroed: memory freed earlier, outside any watch or without
// passing here, may still hold a marker, which a block that does not fill
// its whole size would carry to its delete as if it had copied it.
void* operator new(std::size_t size) {
  if (void* block = std::malloc(size == 0 ? 1 : size)) {
    std::memset(block, 0, plandesk::testing::heap_block_size(block));
    return block;
  }
  throw std::bad_alloc();
}

void operator delete(void* block) noexcept {
  look_into(block);
  std::free(block);
}

void operator delete(void* block, std::size_t) noexcept {
  look_into(block);
  std::free(block);
}

namespace plandesk::testing {

FreedMemoryWatch::FreedMemoryWatch(std::string_view marker) {
  if (marker.empty() || marker_bytes.load()) throw std::logic_error("one watch, with a marker");
  blocks_found = 0;
  marker_size = marker.size();
  marker_bytes = marker.data();
}

FreedMemoryWatch::~FreedMemoryWatch() {
  marker_bytes = nullptr;
}

int FreedMemoryWatch::blocks_with_marker() const {
  return blocks_found.load();
}

}  // namespace plandesk::testing
