#pragma once
// Loopback servers for the request routine's tests.

#include <httplib.h>
// On Windows the header brings in windows.h, whose MessageBox macro would
// rename the program's own MessageBox in every test that includes this.
#undef MessageBox

#include <chrono>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "support/loopback_socket.h"

namespace plandesk::testing {

// What the raw server sends back for one request.
struct RawReply {
  std::string bytes;       // sent exactly; "" closes the connection at once
  bool hold_open = false;  // after sending, keep the connection open until the server stops
  // When not zero, `bytes` leave one at a time this far apart, as from a
  // service that never quite stops sending; the server gives up when the
  // client hangs up or the server stops.
  std::chrono::milliseconds byte_interval{0};
};

// "status line, Content-Length, Connection: close, extra lines, body".
// `extra_headers` are complete lines, each ending in CRLF.
RawReply raw_reply(std::string_view body, std::string_view extra_headers = "",
                   std::string_view status_line = "HTTP/1.1 200 OK");

// True when this machine can listen on ::1 (some containers have no IPv6).
bool ipv6_loopback_available();

// A server on 127.0.0.1 (or ::1) that records the exact bytes of every request (head
// and body) and answers with scripted bytes, one request per connection. A
// request that does not start like HTTP (a TLS greeting, say) is recorded as
// far as its first read and answered by closing.
class RawHttpServer {
 public:
  using Responder = std::function<RawReply(const std::string& request)>;

  explicit RawHttpServer(Responder responder, Loopback loopback = Loopback::ipv4);
  ~RawHttpServer();
  RawHttpServer(const RawHttpServer&) = delete;
  RawHttpServer& operator=(const RawHttpServer&) = delete;

  int port() const { return port_; }
  // "http://127.0.0.1:<port>" (or "http://[::1]:<port>") followed by `target`.
  std::string url(std::string_view target = "") const;
  std::vector<std::string> requests() const;

 private:
  void serve();
  void serve_connection(const LoopbackSocket& connection);
  bool wait_readable(const LoopbackSocket& socket) const;
  bool pause(const LoopbackSocket& connection, std::chrono::milliseconds interval) const;

  Responder responder_;
  std::string host_;  // as it stands in a URL
  LoopbackSocket listener_;
  // A byte sent on the first wakes the server's waits on the second: stop.
  std::pair<LoopbackSocket, LoopbackSocket> stop_;
  int port_ = 0;
  mutable std::mutex mutex_;
  std::vector<std::string> requests_;
  std::thread thread_;
};

// A cpp-httplib server on a free loopback port, running on its own threads.
class HttplibServer {
 public:
  explicit HttplibServer(const std::function<void(httplib::Server&)>& routes);
  ~HttplibServer();
  HttplibServer(const HttplibServer&) = delete;
  HttplibServer& operator=(const HttplibServer&) = delete;

  int port() const { return port_; }
  std::string url(std::string_view target = "") const;

 private:
  httplib::Server server_;
  int port_ = 0;
  std::thread thread_;
};

}  // namespace plandesk::testing
