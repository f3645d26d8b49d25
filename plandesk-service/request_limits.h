#pragma once
// What the stand-in accepts of one request before it stops reading it. The
// service takes no request body and short heads only; without these bounds
// a client could make it buffer a body of any size, send header lines
// without end, or hold a thread by sending a byte now and then.

#include <chrono>
#include <cstddef>

namespace plandesk::stand_in {

struct RequestLimits {
  // Request line and header lines together; a longer head gets 431 (414
  // when the request line alone does not end within it).
  std::size_t max_head_bytes = 32 * 1024;
  std::size_t max_header_lines = 100;  // more: 431
  // One header line; the HTTP library refuses longer ones without a reason.
  std::size_t max_header_line_bytes = 8192;
  // A larger Content-Length, or a body of unknown size (chunked), gets 413
  // before any of it is read.
  std::size_t max_body_bytes = 64 * 1024;
  // From the first byte of a request until the last byte of its body; a
  // request still incomplete then gets 408 and its connection is closed.
  std::chrono::milliseconds request_deadline{5000};
  // Connections served at once; more wait for a thread to come free.
  std::size_t max_connections = 128;
};

}  // namespace plandesk::stand_in
