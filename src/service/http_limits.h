#pragma once
// The bounds of one request to the service.

#include <chrono>
#include <cstddef>

namespace plandesk {

// Bounds that keep a hung or broken service from holding the caller for ever
// or exhausting memory. The defaults are the program's; tests shorten them.
struct HttpLimits {
  // Name lookup plus connecting (and the TLS handshake) give up after this.
  std::chrono::milliseconds connect_timeout{60'000};
  // Once connected, a request gives up when no byte has arrived or left for
  // this long. Checked about once a second.
  std::chrono::milliseconds stall_timeout{30'000};
  // The whole request, from its start to the last byte of the reply (every
  // redirect and 301 follow-up included), gives up after this, however
  // steadily bytes arrive: a reply that dribbles in for ever must not hold a
  // window's buttons or a headless run for ever. A real reply of the service
  // (a few KB) takes well under a second. Bounds connecting too.
  std::chrono::milliseconds total_timeout{30'000};
  // A reply body (or header text) beyond this size is a failure.
  std::size_t max_body_bytes = std::size_t{16} << 20;
  // Header lines of one reply, its status line not counted. A web server
  // sends a dozen or two; hundreds come from a broken or hostile one.
  std::size_t max_header_lines = 100;
  // Redirects followed automatically within one request.
  long max_redirects = 10;
  // "301 Moved" follow-ups in a row; one more and the request fails.
  int max_permanent_follow_ups = 10;
};

}  // namespace plandesk
