#pragma once
// A client connection on 127.0.0.1 that sends exactly the bytes it is given,
// for requests no HTTP client library would send.

#include <string>
#include <string_view>

#include "stand_in_fixture.h"
#include "support/loopback_socket.h"

namespace plandesk::stand_in::testing {

class RawConnection {
 public:
  explicit RawConnection(int port);

  bool connected() const { return socket_.valid(); }
  // False once the server has closed its end (or on any error).
  bool send(std::string_view bytes);
  // Reads one reply (head and Content-Length body) or what came before the
  // server closed; status 0 when nothing that reads as a reply came within
  // a generous guard.
  HttpReply read_reply();
  // True when the server closed the connection (after any reply already
  // read) within the guard.
  bool closed_by_server();

 private:
  plandesk::testing::LoopbackSocket socket_;
  std::string received_;  // bytes after the replies read so far
};

}  // namespace plandesk::stand_in::testing
