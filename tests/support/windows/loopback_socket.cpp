/*
 * Wraps a Winsock TCP socket on the loopback address for tests, with the same ownership, moves and
 * results as the POSIX socket. Each socket that holds a handle also holds one WSAStartup, and
 * close gives it back with WSACleanup, so Winsock stays started while any socket lives. A move
 * carries both the handle and its start to the new object. Byte counts are clamped to int. No call
 * is repeated on interruption.
 */
#include "support/loopback_socket.h"

#include <winsock2.h>
#include <ws2tcpip.h>

#include <algorithm>
#include <climits>
#include <vector>

namespace plandesk::testing {
namespace {

// SOCKET is a pointer-sized unsigned integer, so the handle carries it unchanged.
SOCKET socket_of(std::uintptr_t handle) {
  return static_cast<SOCKET>(handle);
}

int loopback_address(Loopback family, int port, sockaddr_storage& storage) {
  // Zeroing the whole storage first leaves every field this code does not set at zero.
  storage = {};
  if (family == Loopback::ipv6) {
    auto& address = reinterpret_cast<sockaddr_in6&>(storage);
    address.sin6_family = AF_INET6;
    address.sin6_addr = in6addr_loopback;
    address.sin6_port = htons(static_cast<u_short>(port));
    return sizeof address;
  }
  auto& address = reinterpret_cast<sockaddr_in&>(storage);
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = htons(static_cast<u_short>(port));
  return sizeof address;
}

// Winsock counts bytes in an int.
int clamped(std::size_t size) {
  // A size above INT_MAX becomes INT_MAX, so one send or receive moves at most that many bytes.
  return static_cast<int>(std::min<std::size_t>(size, INT_MAX));
}

}  // namespace

// INVALID_SOCKET has all bits set, which is the same value the POSIX side uses for `none`.
const LoopbackSocket::Handle LoopbackSocket::none = static_cast<Handle>(INVALID_SOCKET);

// Each socket holds Winsock started (it counts its starts), so a test needs
// no set-up of its own.
LoopbackSocket::LoopbackSocket(Loopback family) : family_(family) {
  WSADATA data;
  // If Winsock does not start, this returns before any socket exists, so there is no start to give
  // back.
  if (WSAStartup(MAKEWORD(2, 2), &data) != 0) return;
  const SOCKET sock = ::socket(family == Loopback::ipv6 ? AF_INET6 : AF_INET, SOCK_STREAM, IPPROTO_TCP);
  if (sock == INVALID_SOCKET) {
    // The start just taken is given back here, because close cleans up only for a valid socket.
    WSACleanup();
    return;
  }
  handle_ = static_cast<Handle>(sock);
}

LoopbackSocket::LoopbackSocket(Loopback family, Handle handle) : family_(family), handle_(handle) {
  WSADATA data;
  // An accepted socket takes its own start to match the WSACleanup that its close will make.
  WSAStartup(MAKEWORD(2, 2), &data);
}

LoopbackSocket::~LoopbackSocket() {
  close();
}

LoopbackSocket::LoopbackSocket(LoopbackSocket&& other) noexcept
    : family_(other.family_), handle_(std::exchange(other.handle_, none)) {}

LoopbackSocket& LoopbackSocket::operator=(LoopbackSocket&& other) noexcept {
  if (this != &other) {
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
  const int length = loopback_address(family_, port, address);
  return valid() && ::bind(socket_of(handle_), reinterpret_cast<sockaddr*>(&address), length) == 0;
}

bool LoopbackSocket::listen(int backlog) {
  return valid() && ::listen(socket_of(handle_), backlog) == 0;
}

int LoopbackSocket::port() const {
  sockaddr_storage address{};
  int length = sizeof address;
  // Gives 0 when the socket is invalid or getsockname fails.
  if (!valid() || ::getsockname(socket_of(handle_), reinterpret_cast<sockaddr*>(&address), &length) != 0)
    return 0;
  return ntohs(address.ss_family == AF_INET6 ? reinterpret_cast<sockaddr_in6&>(address).sin6_port
                                             : reinterpret_cast<sockaddr_in&>(address).sin_port);
}

LoopbackSocket LoopbackSocket::accept() const {
  if (!valid()) return {};
  const SOCKET sock = ::accept(socket_of(handle_), nullptr, nullptr);
  return sock == INVALID_SOCKET ? LoopbackSocket() : LoopbackSocket(family_, static_cast<Handle>(sock));
}

bool LoopbackSocket::connect(int port) {
  sockaddr_storage address;
  const int length = loopback_address(family_, port, address);
  return valid() && ::connect(socket_of(handle_), reinterpret_cast<sockaddr*>(&address), length) == 0;
}

std::ptrdiff_t LoopbackSocket::send(std::string_view bytes) const {
  // Flags are 0: Windows has no SIGPIPE to suppress. SOCKET_ERROR (-1) means failure.
  return ::send(socket_of(handle_), bytes.data(), clamped(bytes.size()), 0);
}

std::ptrdiff_t LoopbackSocket::receive(char* buffer, std::size_t size) const {
  // 0 means the peer has closed the connection; SOCKET_ERROR (-1) means failure.
  return ::recv(socket_of(handle_), buffer, clamped(size), 0);
}

void LoopbackSocket::set_no_delay() const {
  // Winsock's setsockopt takes the option value as a char pointer.
  const BOOL yes = TRUE;
  ::setsockopt(socket_of(handle_), IPPROTO_TCP, TCP_NODELAY, reinterpret_cast<const char*>(&yes), sizeof yes);
}

void LoopbackSocket::close() {
  // An invalid socket holds no Winsock start, so close returns before WSACleanup. Resetting
  // handle_ stops a second close from cleaning up twice.
  if (!valid()) return;
  ::closesocket(socket_of(handle_));
  WSACleanup();
  handle_ = none;
}

int LoopbackSocket::first_readable(std::initializer_list<const LoopbackSocket*> sockets,
                                   std::chrono::milliseconds timeout) {
  std::vector<WSAPOLLFD> fds;
  // POLLRDNORM asks for normal data, which on a listener also signals a connection waiting to be
  // accepted.
  for (const LoopbackSocket* socket : sockets) fds.push_back({socket_of(socket->handle_), POLLRDNORM, 0});
  const INT wait = timeout.count() < 0 ? -1 : static_cast<INT>(timeout.count());
  const int ready = ::WSAPoll(fds.data(), static_cast<ULONG>(fds.size()), wait);
  // Gives the index of the first socket with any event, or -1 on timeout or failure.
  for (std::size_t i = 0; ready > 0 && i < fds.size(); ++i)
    if (fds[i].revents != 0) return static_cast<int>(i);
  return -1;
}

}  // namespace plandesk::testing
