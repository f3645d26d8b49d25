#pragma once
// cpp-httplib's server with the limits a service facing any client needs:
// each connection is read through a ConnectionStream, so a request head is
// checked (size, header lines, announced body) before the library parses
// it, a request must arrive whole within its deadline, and every
// connection has a thread of its own up to a bound. The library (as Debian
// builds it) has no knob for any of these but the body length, and reads
// a refused body to its end before answering.

#include <httplib.h>

#include <functional>
#include <string_view>

#include "plandesk-service/connection_stream.h"
#include "plandesk-service/request_limits.h"

namespace plandesk::stand_in {

class GuardedHttpServer : public httplib::Server {
 public:
  // Fills the reply to a request refused before the library read it
  // (status 408, 413, 414 or 431 already set), and may log it. The method
  // and target are those of the request line, as far as it came.
  using RefusalHandler = std::function<void(const httplib::Request&, httplib::Response&)>;

  GuardedHttpServer(const RequestLimits& limits, RefusalHandler on_refusal);

  // After binding: the library listens with a backlog of 5, so a burst of
  // connections waits a second for retried handshakes; this widens it.
  void widen_backlog();

 private:
  // Called by the library on a worker thread for each accepted connection.
  bool process_and_close_socket(socket_t sock) override;
  void refuse(ConnectionStream& stream, int status);

  RequestLimits limits_;
  RefusalHandler on_refusal_;
};

}  // namespace plandesk::stand_in
