/*
 * Gives the POSIX versions of the socket helpers: waits through poll, single send and recv calls
 * retried on EINTR, shutdown and close, socket options, and address-to-text conversion. Each send
 * or receive returns one system call's result, so callers loop over partial transfers and handle
 * errors.
 */
#include "plandesk-service/socket_io.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>

namespace plandesk::stand_in {
namespace {

// Only IPv4 and IPv6 addresses are converted; any other family gives false and leaves ip
// unchanged.
bool address_text(const sockaddr_storage& address, std::string& ip, int& port) {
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

}  // namespace

bool wait_for_socket(socket_t sock, SocketEvent event, std::chrono::milliseconds timeout) {
  // The event is mapped to POLLIN or POLLOUT.
  pollfd fd{sock, static_cast<short>(event == SocketEvent::readable ? POLLIN : POLLOUT), 0};
  int ready;
  do {
    ready = ::poll(&fd, 1, static_cast<int>(timeout.count()));
  } while (ready < 0 && errno == EINTR);
  // poll also counts a hang-up or an error as ready, so readable can mean closed.
  return ready > 0;
}

std::ptrdiff_t send_some(socket_t sock, const char* bytes, std::size_t size) {
  ssize_t sent;
  do {
    // MSG_NOSIGNAL makes a send to a closed peer return an error instead of raising SIGPIPE.
    sent = ::send(sock, bytes, size, MSG_NOSIGNAL);
  } while (sent < 0 && errno == EINTR);
  return sent;
}

std::ptrdiff_t receive_some(socket_t sock, char* bytes, std::size_t size) {
  ssize_t got;
  do {
    got = ::recv(sock, bytes, size, 0);
  } while (got < 0 && errno == EINTR);
  // 0 means the peer closed; negative means an error.
  return got;
}

// Only the sending side is shut, so the peer's remaining bytes can still be read and dropped.
void shut_sending(socket_t sock) {
  ::shutdown(sock, SHUT_WR);
}

void shut_and_close(socket_t sock) {
  ::shutdown(sock, SHUT_RDWR);
  ::close(sock);
}

void close_socket(socket_t sock) {
  ::close(sock);
}

void set_no_delay(socket_t sock) {
  const int yes = 1;
  ::setsockopt(sock, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
}

void set_exclusive_address(socket_t sock) {
  // Here SO_REUSEADDR only lets a restarted service bind past connections
  // still in TIME_WAIT; a port in use stays refused.
  const int yes = 1;
  ::setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
}

// Used to set a larger backlog on the socket the server already listens on.
void listen_again(socket_t sock, int backlog) {
  ::listen(sock, backlog);
}

bool peer_address(socket_t sock, std::string& ip, int& port) {
  sockaddr_storage address{};
  // getpeername and getsockname read this length and update it to the size they wrote.
  socklen_t length = sizeof address;
  return ::getpeername(sock, reinterpret_cast<sockaddr*>(&address), &length) == 0 &&
         address_text(address, ip, port);
}

bool local_address(socket_t sock, std::string& ip, int& port) {
  sockaddr_storage address{};
  socklen_t length = sizeof address;
  return ::getsockname(sock, reinterpret_cast<sockaddr*>(&address), &length) == 0 &&
         address_text(address, ip, port);
}

}  // namespace plandesk::stand_in
