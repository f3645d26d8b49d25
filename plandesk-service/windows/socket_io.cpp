/*
 * Implements the socket helpers with Winsock. Waits use WSAPoll, and sends and receives are single
 * calls whose size is clamped to an int. The address queries turn a sockaddr_storage into numeric
 * text and a host-order port.
 */
#include "plandesk-service/socket_io.h"

#include <winsock2.h>
#include <ws2tcpip.h>

#include <algorithm>
#include <climits>

namespace plandesk::stand_in {
namespace {

// Only IPv4 and IPv6 are converted; any other family returns false. ip is set only on success,
// while port may already have been written when inet_ntop fails.
bool address_text(const sockaddr_storage& address, std::string& ip, int& port) {
  // INET6_ADDRSTRLEN has room for either form, so one buffer serves both branches.
  char text[INET6_ADDRSTRLEN] = {};
  if (address.ss_family == AF_INET) {
    const auto& v4 = reinterpret_cast<const sockaddr_in&>(address);
    port = ntohs(v4.sin_port);
    if (inet_ntop(AF_INET, &v4.sin_addr, text, sizeof text) == nullptr) return false;
  } else if (address.ss_family == AF_INET6) {
    const auto& v6 = reinterpret_cast<const sockaddr_in6&>(address);
    port = ntohs(v6.sin6_port);
    if (inet_ntop(AF_INET6, &v6.sin6_addr, text, sizeof text) == nullptr) return false;
  } else {
    return false;
  }
  ip = text;
  return true;
}

// Winsock counts bytes in an int.
int clamped(std::size_t size) {
  // A size above INT_MAX is cut to INT_MAX, so one call moves fewer bytes and the caller sees a
  // shorter count rather than a wrapped negative length.
  return static_cast<int>(std::min<std::size_t>(size, INT_MAX));
}

}  // namespace

bool wait_for_socket(socket_t sock, SocketEvent event, std::chrono::milliseconds timeout) {
  WSAPOLLFD fd{sock, static_cast<SHORT>(event == SocketEvent::readable ? POLLIN : POLLOUT), 0};
  // A time-out returns 0 and an error returns SOCKET_ERROR, so both give false. revents is not
  // inspected, so an error or hang-up reported on the socket also counts as ready.
  return ::WSAPoll(&fd, 1, static_cast<INT>(timeout.count())) > 0;
}

std::ptrdiff_t send_some(socket_t sock, const char* bytes, std::size_t size) {
  return ::send(sock, bytes, clamped(size), 0);
}

std::ptrdiff_t receive_some(socket_t sock, char* bytes, std::size_t size) {
  return ::recv(sock, bytes, clamped(size), 0);
}

void shut_sending(socket_t sock) {
  ::shutdown(sock, SD_SEND);
}

void shut_and_close(socket_t sock) {
  ::shutdown(sock, SD_BOTH);
  ::closesocket(sock);
}

void close_socket(socket_t sock) {
  ::closesocket(sock);
}

void set_no_delay(socket_t sock) {
  const BOOL yes = TRUE;
  ::setsockopt(sock, IPPROTO_TCP, TCP_NODELAY, reinterpret_cast<const char*>(&yes), sizeof yes);
}

void set_exclusive_address(socket_t sock) {
  const BOOL yes = TRUE;
  ::setsockopt(sock, SOL_SOCKET, SO_EXCLUSIVEADDRUSE, reinterpret_cast<const char*>(&yes), sizeof yes);
}

// Winsock keeps the backlog a socket first listened with (the library's
// 5); Wine, like POSIX, takes the new one.
void listen_again(socket_t sock, int backlog) {
  ::listen(sock, backlog);
}

bool peer_address(socket_t sock, std::string& ip, int& port) {
  sockaddr_storage address{};
  // length goes in as the buffer size and comes back as the size of the address written.
  int length = sizeof address;
  return ::getpeername(sock, reinterpret_cast<sockaddr*>(&address), &length) == 0 &&
         address_text(address, ip, port);
}

bool local_address(socket_t sock, std::string& ip, int& port) {
  sockaddr_storage address{};
  int length = sizeof address;
  return ::getsockname(sock, reinterpret_cast<sockaddr*>(&address), &length) == 0 &&
         address_text(address, ip, port);
}

}  // namespace plandesk::stand_in
