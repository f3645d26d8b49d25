#include "service/http_curl_global.h"

#include <array>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include "platform/memory_blocks.h"

namespace plandesk {
namespace {

// libcurl's memory, every block overwritten before it goes back: libcurl
// copies the request's URL (and with it the password) into several buffers
// of its own, and the reply through others. The size of a block is the
// allocator's own, so nothing needs to be recorded.
void wipe_block(void* block) {
  if (block) wipe_memory(block, malloc_block_size(block));
}

void* curl_malloc(std::size_t size) {
  return std::malloc(size);
}

void curl_free(void* block) {
  wipe_block(block);
  std::free(block);
}

// Never grows in place: a moved block would be freed without being wiped.
void* curl_realloc(void* block, std::size_t size) {
  if (!block) return std::malloc(size);
  if (size == 0) {
    curl_free(block);
    return nullptr;
  }
  const std::size_t had = malloc_block_size(block);
  if (size <= had) return block;
  void* bigger = std::malloc(size);
  if (!bigger) return nullptr;
  std::memcpy(bigger, block, had);
  curl_free(block);
  return bigger;
}

char* curl_strdup(const char* text) {
  const std::size_t size = std::strlen(text) + 1;
  auto* copy = static_cast<char*>(std::malloc(size));
  if (copy) std::memcpy(copy, text, size);
  return copy;
}

void* curl_calloc(std::size_t count, std::size_t size) {
  return std::calloc(count, size);
}

class SharedCookieStore {
 public:
  SharedCookieStore() {
    curl_global_init_mem(CURL_GLOBAL_DEFAULT, &curl_malloc, &curl_free, &curl_realloc, &curl_strdup,
                         &curl_calloc);
    share_ = curl_share_init();
    curl_share_setopt(share_, CURLSHOPT_LOCKFUNC, &SharedCookieStore::lock);
    curl_share_setopt(share_, CURLSHOPT_UNLOCKFUNC, &SharedCookieStore::unlock);
    curl_share_setopt(share_, CURLSHOPT_USERDATA, this);
    curl_share_setopt(share_, CURLSHOPT_SHARE, CURL_LOCK_DATA_COOKIE);
  }
  SharedCookieStore(const SharedCookieStore&) = delete;
  SharedCookieStore& operator=(const SharedCookieStore&) = delete;

  CURLSH* handle() const { return share_; }

 private:
  static std::mutex& mutex_for(curl_lock_data data, void* self) {
    auto& mutexes = static_cast<SharedCookieStore*>(self)->mutexes_;
    const auto index = static_cast<std::size_t>(data);
    return mutexes[index < mutexes.size() ? index : 0];
  }
  static void lock(CURL*, curl_lock_data data, curl_lock_access, void* self) { mutex_for(data, self).lock(); }
  static void unlock(CURL*, curl_lock_data data, void* self) { mutex_for(data, self).unlock(); }

  CURLSH* share_ = nullptr;
  std::array<std::mutex, CURL_LOCK_DATA_LAST> mutexes_;
};

}  // namespace

CURLSH* http_shared_cookie_store() {
  // Never destroyed: a worker thread that is never joined may still be inside
  // a request while the process exits, and must not find the store gone.
  static SharedCookieStore* const store = new SharedCookieStore();
  return store->handle();
}

}  // namespace plandesk
