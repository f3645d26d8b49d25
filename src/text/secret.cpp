#include "text/secret.h"

#include <string.h>  // explicit_bzero, which the compiler may not drop

#include <algorithm>

namespace plandesk {

void wipe(void* bytes, std::size_t size) {
  ::explicit_bzero(bytes, size);
}

void wipe(std::string& secret) {
  wipe(secret.data(), secret.capacity());
  secret.clear();
}

void append_wiping(std::string& out, std::string_view more) {
  if (out.capacity() - out.size() < more.size()) {
    std::string bigger;
    bigger.reserve(std::max(out.capacity() * 2, out.size() + more.size()));
    bigger.append(out);
    wipe(out);
    out.swap(bigger);
  }
  out.append(more);
}

}  // namespace plandesk
