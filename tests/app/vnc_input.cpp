/*
 * Speaks just enough RFB over a loopback TCP socket to send input to a program. The constructor
 * retries connect plus handshake until its deadline and leaves fd_ at -1 if no attempt succeeds.
 * press_key and click then write fixed-size client messages through send_bytes. Both byte helpers
 * loop until every byte has moved and return false on an error or a closed peer; reads also fail
 * after a silence of read_guard_ms. So each caller can stop at the first false. Nothing is read
 * from the server after the handshake.
 */
#include "app/vnc_input.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace plandesk::testing {
namespace {

// How long one read of the server's greeting may take.
constexpr int read_guard_ms = 10000;

sockaddr_in loopback(int port) {
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = htons(static_cast<std::uint16_t>(port));
  return address;
}

}  // namespace

// Binds port 0 so the kernel picks an unused port, reads that choice back with getsockname, then
// closes the socket so the program under test can listen there.
int free_loopback_port() {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address = loopback(0);
  socklen_t length = sizeof address;
  ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
  ::close(fd);
  return ntohs(address.sin_port);
}

// A failed attempt closes its socket and sleeps 20 ms before the next one. A connect that succeeds
// but whose handshake fails counts as failed too. If the deadline passes, fd_ is left at -1 for
// connected() to report.
VncInput::VncInput(int port, std::chrono::milliseconds guard) {
  const auto until = std::chrono::steady_clock::now() + guard;
  while (std::chrono::steady_clock::now() < until) {
    fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const sockaddr_in address = loopback(port);
    if (::connect(fd_, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0) {
      // TCP_NODELAY turns off Nagle coalescing, so each 8- or 6-byte event goes out at once
      // instead of waiting for more data.
      const int yes = 1;
      ::setsockopt(fd_, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
      if (handshake()) return;
    }
    ::close(fd_);
    fd_ = -1;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

VncInput::~VncInput() {
  if (fd_ >= 0) ::close(fd_);
}

bool VncInput::send_bytes(const void* bytes, std::size_t size) {
  const auto* at = static_cast<const char*>(bytes);
  while (size > 0) {
    // MSG_NOSIGNAL makes a write to a closed peer return an error instead of raising SIGPIPE in
    // the test process. A partial send only advances the cursor.
    const ssize_t sent = ::send(fd_, at, size, MSG_NOSIGNAL);
    if (sent <= 0) return false;
    at += sent;
    size -= static_cast<std::size_t>(sent);
  }
  return true;
}

bool VncInput::read_bytes(void* bytes, std::size_t size) {
  auto* at = static_cast<char*>(bytes);
  while (size > 0) {
    pollfd readable{fd_, POLLIN, 0};
    // The timeout bounds each wait for data, not the whole read. 0 means it timed out and a
    // negative value means an error; both end the read.
    if (::poll(&readable, 1, read_guard_ms) <= 0) return false;
    const ssize_t got = ::recv(fd_, at, size, 0);
    // recv returning 0 means the server closed the connection before all `size` bytes arrived.
    if (got <= 0) return false;
    at += got;
    size -= static_cast<std::size_t>(got);
  }
  return true;
}

// Protocol 3.3, the oldest every server speaks: the server names the
// security type (1: none), the client asks to share the screen, and the
// server describes it.
bool VncInput::handshake() {
  // The server's greeting is 12 bytes. Only its "RFB " prefix is checked, and the reply is always
  // 3.3, whatever version was offered.
  std::array<char, 12> version{};
  if (!read_bytes(version.data(), version.size()) || std::memcmp(version.data(), "RFB ", 4) != 0)
    return false;
  if (!send_bytes("RFB 003.003\n", 12)) return false;
  std::uint32_t security = 0;
  // In 3.3 the server alone picks security, as a 4-byte big-endian word. Anything but 1 fails the
  // handshake, so a server that asks for a password is never used.
  if (!read_bytes(&security, sizeof security) || ntohl(security) != 1) return false;
  const std::uint8_t shared = 1;
  if (!send_bytes(&shared, 1)) return false;
  std::array<char, 24> init{};  // width, height, pixel format, name length
  if (!read_bytes(init.data(), init.size())) return false;
  std::uint32_t name_length = 0;
  // ServerInit layout: width 2 bytes, height 2, pixel format 16, then the name length at byte 20,
  // big-endian.
  std::memcpy(&name_length, init.data() + 20, sizeof name_length);
  std::vector<char> name(ntohl(name_length));
  // The name is read only to consume it. This leaves the stream at the end of the handshake; a
  // zero length reads nothing and succeeds.
  return read_bytes(name.data(), name.size());
}

bool VncInput::press_key(std::uint32_t keysym) {
  // Sends a KeyEvent twice, first with down-flag 1 and then 0. Layout: type 4, the flag, two
  // padding bytes, the keysym big-endian; for example, 0xff0d puts ff 0d in bytes 6 and 7.
  for (const std::uint8_t down : {std::uint8_t{1}, std::uint8_t{0}}) {
    std::array<std::uint8_t, 8> event{4, down, 0, 0};
    const std::uint32_t key = htonl(keysym);
    std::memcpy(event.data() + 4, &key, sizeof key);
    if (!send_bytes(event.data(), event.size())) return false;
  }
  return true;
}

bool VncInput::click(int x, int y) {
  // Sends a PointerEvent: type 5, a button mask whose bit 0 is the left button, then x and y as
  // big-endian 16-bit values. The second event, with mask 0 at the same point, releases the
  // button.
  for (const std::uint8_t buttons : {std::uint8_t{1}, std::uint8_t{0}}) {
    std::array<std::uint8_t, 6> event{5, buttons};
    const std::uint16_t at[2] = {htons(static_cast<std::uint16_t>(x)), htons(static_cast<std::uint16_t>(y))};
    std::memcpy(event.data() + 2, at, sizeof at);
    if (!send_bytes(event.data(), event.size())) return false;
  }
  return true;
}

}  // namespace plandesk::testing
