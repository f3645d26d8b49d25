/*
 * Wraps a POSIX TCP socket on the loopback address of one family, for tests that need a real
 * connection. The object owns its descriptor, stored as an unsigned handle with `none` for
 * invalid. A move passes ownership and leaves the source invalid, and destruction closes it.
 * Blocking calls are repeated while a signal interrupts them. first_readable waits on several
 * sockets at once and names the first one that has an event.
 */
#include "support/loopback_socket.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

namespace plandesk::testing {
namespace {

// `none` is all bits set, so narrowing it back gives -1, which no valid descriptor has.
int fd_of(std::uintptr_t handle) {
  return static_cast<int>(handle);
}

// The loopback address of `family` on `port`, and its length.
socklen_t loopback_address(Loopback family, int port, sockaddr_storage& storage) {
  // Zeroing the whole storage first leaves every field this code does not set, such as the IPv6
  // flow and scope fields, at zero.
  storage = {};
  if (family == Loopback::ipv6) {
    auto& address = reinterpret_cast<sockaddr_in6&>(storage);
    address.sin6_family = AF_INET6;
    address.sin6_addr = in6addr_loopback;
    // htons puts the port in network byte order. Port 0 lets the system choose a free port, and
    // port() then reads it back.
    address.sin6_port = htons(static_cast<std::uint16_t>(port));
    return sizeof address;
  }
  auto& address = reinterpret_cast<sockaddr_in&>(storage);
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = htons(static_cast<std::uint16_t>(port));
  return sizeof address;
}

}  // namespace

const LoopbackSocket::Handle LoopbackSocket::none = static_cast<Handle>(-1);

LoopbackSocket::LoopbackSocket(Loopback family) : family_(family) {
  const int fd = ::socket(family == Loopback::ipv6 ? AF_INET6 : AF_INET, SOCK_STREAM, 0);
  if (fd >= 0) handle_ = static_cast<Handle>(fd);
}

LoopbackSocket::LoopbackSocket(Loopback family, Handle handle) : family_(family), handle_(handle) {}

LoopbackSocket::~LoopbackSocket() {
  close();
}

// The moved-from socket holds `none`, so its destructor closes nothing.
LoopbackSocket::LoopbackSocket(LoopbackSocket&& other) noexcept
    : family_(other.family_), handle_(std::exchange(other.handle_, none)) {}

LoopbackSocket& LoopbackSocket::operator=(LoopbackSocket&& other) noexcept {
  if (this != &other) {
    // This socket's own descriptor is closed before it takes over the other's, so the old
    // descriptor is not left open.
    close();
    family_ = other.family_;
    handle_ = std::exchange(other.handle_, none);
  }
  return *this;
}

bool LoopbackSocket::valid() const {
  return handle_ != none;
}

bool LoopbackSocket::bind(int port) {
  sockaddr_storage address;
  const socklen_t length = loopback_address(family_, port, address);
  return valid() && ::bind(fd_of(handle_), reinterpret_cast<sockaddr*>(&address), length) == 0;
}

bool LoopbackSocket::listen(int backlog) {
  return valid() && ::listen(fd_of(handle_), backlog) == 0;
}

int LoopbackSocket::port() const {
  sockaddr_storage address{};
  socklen_t length = sizeof address;
  // Gives 0 when the socket is invalid or getsockname fails. The family is read from the returned
  // address, not from family_.
  if (!valid() || ::getsockname(fd_of(handle_), reinterpret_cast<sockaddr*>(&address), &length) != 0)
    return 0;
  return ntohs(address.ss_family == AF_INET6 ? reinterpret_cast<sockaddr_in6&>(address).sin6_port
                                             : reinterpret_cast<sockaddr_in&>(address).sin_port);
}

LoopbackSocket LoopbackSocket::accept() const {
  if (!valid()) return {};
  int fd;
  // The call is made again on EINTR, so a signal during the wait does not end it. Any other
  // failure gives an invalid socket.
  do {
    fd = ::accept(fd_of(handle_), nullptr, nullptr);
  } while (fd < 0 && errno == EINTR);
  return fd < 0 ? LoopbackSocket() : LoopbackSocket(family_, static_cast<Handle>(fd));
}

bool LoopbackSocket::connect(int port) {
  sockaddr_storage address;
  const socklen_t length = loopback_address(family_, port, address);
  return valid() && ::connect(fd_of(handle_), reinterpret_cast<sockaddr*>(&address), length) == 0;
}

std::ptrdiff_t LoopbackSocket::send(std::string_view bytes) const {
  ssize_t sent;
  do {
    // MSG_NOSIGNAL makes a send to a closed peer fail with EPIPE instead of raising SIGPIPE, which
    // would end the test process. The result is the number of bytes sent, which may be fewer than
    // asked, or -1.
    sent = ::send(fd_of(handle_), bytes.data(), bytes.size(), MSG_NOSIGNAL);
  } while (sent < 0 && errno == EINTR);
  return sent;
}

std::ptrdiff_t LoopbackSocket::receive(char* buffer, std::size_t size) const {
  ssize_t got;
  do {
    // 0 means the peer has closed the connection; -1 means a failure other than EINTR.
    got = ::recv(fd_of(handle_), buffer, size, 0);
  } while (got < 0 && errno == EINTR);
  return got;
}

void LoopbackSocket::set_no_delay() const {
  // Turns off Nagle's algorithm so that small writes go out at once. A failure is ignored.
  const int yes = 1;
  ::setsockopt(fd_of(handle_), IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
}

void LoopbackSocket::close() {
  // handle_ is reset even when it is already invalid, so a second close, such as the destructor's
  // after an explicit call, does nothing.
  if (valid()) ::close(fd_of(handle_));
  handle_ = none;
}

int LoopbackSocket::first_readable(std::initializer_list<const LoopbackSocket*> sockets,
                                   std::chrono::milliseconds timeout) {
  std::vector<pollfd> fds;
  for (const LoopbackSocket* socket : sockets) fds.push_back({fd_of(socket->handle_), POLLIN, 0});
  // A negative timeout becomes -1, which poll takes as no limit.
  const int wait = timeout.count() < 0 ? -1 : static_cast<int>(timeout.count());
  int ready;
  do {
    ready = ::poll(fds.data(), fds.size(), wait);
  } while (ready < 0 && errno == EINTR);
  // Gives the index in `sockets` of the first one with any event, hangup and error included, or -1
  // on timeout or failure. For example, with {a, b} and only b readable, the result is 1.
  for (std::size_t i = 0; ready > 0 && i < fds.size(); ++i)
    if (fds[i].revents != 0) return static_cast<int>(i);
  return -1;
}

}  // namespace plandesk::testing
