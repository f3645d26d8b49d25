/*
 * Implements RawConnection over a loopback socket. read_reply gathers bytes into received_ until
 * it holds a full head and the body its Content-Length names, or until the server closes or a
 * 30-second guard runs out. It then splits off one reply and leaves any bytes after it in
 * received_ for the next call. Header names are matched in a lower-cased copy of the head.
 */
#include "raw_connection.h"

#include <cctype>
#include <chrono>

namespace plandesk::stand_in::testing {
namespace {

using plandesk::testing::Loopback;
using plandesk::testing::LoopbackSocket;

// Long enough for a loaded machine; a test never waits this long when the
// server behaves.
constexpr auto guard = std::chrono::seconds(30);

}  // namespace

RawConnection::RawConnection(int port) : socket_(Loopback::ipv4) {
  // A failed connect closes the socket, so connected() reports false.
  if (!socket_.connect(port)) socket_.close();
}

bool RawConnection::send(std::string_view bytes) {
  return socket_.send_all(bytes);
}

HttpReply RawConnection::read_reply() {
  std::string& bytes = received_;
  const auto until = std::chrono::steady_clock::now() + guard;
  while (std::chrono::steady_clock::now() < until) {
    const std::size_t head_end = bytes.find("\r\n\r\n");
    if (head_end != std::string::npos) {
      std::string head = bytes.substr(0, head_end + 2);
      for (char& c : head) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      const std::size_t length_at = head.find("\r\ncontent-length:");
      // 17 is the length of "\r\ncontent-length:"; stoul skips the space after the colon. A
      // missing length counts as an empty body.
      const std::size_t length = length_at == std::string::npos ? 0 : std::stoul(head.substr(length_at + 17));
      if (bytes.size() >= head_end + 4 + length) break;
    }
    // Wait at most 100 ms for data, then test the guard again.
    if (LoopbackSocket::first_readable({&socket_}, std::chrono::milliseconds(100)) < 0) continue;
    char buffer[4096];
    const std::ptrdiff_t got = socket_.receive(buffer, sizeof buffer);
    // The server closed or the read failed: parse whatever has arrived.
    if (got <= 0) break;
    bytes.append(buffer, static_cast<std::size_t>(got));
  }
  HttpReply reply;
  const std::size_t head_end = bytes.find("\r\n\r\n");
  // Bytes that do not begin with an HTTP/1.1 status line, or that lack a complete head, are
  // dropped whole, and the reply keeps status 0.
  if (bytes.rfind("HTTP/1.1 ", 0) != 0 || head_end == std::string::npos) {
    bytes.clear();
    return reply;
  }
  // The status is the three characters after "HTTP/1.1 "; e.g. "HTTP/1.1 413 ..." gives 413.
  reply.status = std::stoi(bytes.substr(9, 3));
  std::string head = bytes.substr(0, head_end + 2);
  for (char& c : head) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  const std::size_t length_at = head.find("\r\ncontent-length:");
  // With no Content-Length, the body is everything received after the head.
  const std::size_t length =
      length_at == std::string::npos ? bytes.size() - head_end - 4 : std::stoul(head.substr(length_at + 17));
  reply.body = bytes.substr(head_end + 4, length);
  // Only this reply is removed; a second reply that has already arrived stays for the next call.
  bytes.erase(0, std::min(bytes.size(), head_end + 4 + length));
  return reply;
}

bool RawConnection::closed_by_server() {
  const auto until = std::chrono::steady_clock::now() + guard;
  while (std::chrono::steady_clock::now() < until) {
    if (LoopbackSocket::first_readable({&socket_}, std::chrono::milliseconds(100)) < 0) continue;
    char buffer[4096];
    // A read of zero or an error counts as the close; data that still arrives is discarded, and
    // the wait goes on.
    if (socket_.receive(buffer, sizeof buffer) <= 0) return true;
  }
  return false;
}

}  // namespace plandesk::stand_in::testing
