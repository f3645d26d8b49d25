#pragma once
// A plain TCP socket on the loopback address, for tests that need exact
// bytes on the wire or a listener that misbehaves on purpose: POSIX sockets
// or Winsock, picked by the build.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string_view>
#include <utility>

namespace plandesk::testing {

// The loopback address a socket uses.
enum class Loopback { ipv4, ipv6 };

class LoopbackSocket {
 public:
  LoopbackSocket() = default;  // none
  // A new TCP socket; not valid() when the system gives none.
  explicit LoopbackSocket(Loopback family);
  ~LoopbackSocket();
  LoopbackSocket(LoopbackSocket&& other) noexcept;
  LoopbackSocket& operator=(LoopbackSocket&& other) noexcept;

  bool valid() const;
  Loopback family() const { return family_; }

  // Binds to the loopback address on `port` (0: a free one).
  bool bind(int port = 0);
  bool listen(int backlog);
  // The port it is bound to; 0 when unknown.
  int port() const;
  // The next connection; not valid() on an error.
  LoopbackSocket accept() const;
  // Connects to `port` on the loopback address, waiting as long as the
  // system does.
  bool connect(int port);

  // One send or receive; the count, 0 when the peer closed (receiving),
  // negative on an error. Sending to a peer that went away is an error,
  // never a signal.
  std::ptrdiff_t send(std::string_view bytes) const;
  std::ptrdiff_t receive(char* buffer, std::size_t size) const;
  // Writes all of `bytes`; false when the connection failed first.
  bool send_all(std::string_view bytes) const;

  void set_no_delay() const;
  void close();

  // Waits up to `timeout` (negative: for ever) until one of `sockets` has
  // something to read (bytes, the peer's end, an error). The index of the
  // first such in the list, -1 on time-out.
  static int first_readable(std::initializer_list<const LoopbackSocket*> sockets,
                            std::chrono::milliseconds timeout);

 private:
  using Handle = std::uintptr_t;  // a file descriptor or a SOCKET
  LoopbackSocket(Loopback family, Handle handle);
  static const Handle none;

  Loopback family_ = Loopback::ipv4;
  Handle handle_ = none;
};

// Two connected sockets; a byte sent on one wakes a wait on the other.
// Both are not valid() when the system refused.
std::pair<LoopbackSocket, LoopbackSocket> connected_pair();

}  // namespace plandesk::testing
