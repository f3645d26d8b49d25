#include "raw_connection.h"

#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cctype>
#include <chrono>

namespace plandesk::stand_in::testing {
namespace {

// Long enough for a loaded machine; a test never waits this long when the
// server behaves.
constexpr auto guard = std::chrono::seconds(30);

}  // namespace

RawConnection::RawConnection(int port) {
  fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = htons(static_cast<std::uint16_t>(port));
  if (fd_ >= 0 && ::connect(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    ::close(fd_);
    fd_ = -1;
  }
}

RawConnection::~RawConnection() {
  if (fd_ >= 0) ::close(fd_);
}

bool RawConnection::send(std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t sent = ::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    if (sent <= 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(sent));
  }
  return true;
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
      const std::size_t length = length_at == std::string::npos ? 0 : std::stoul(head.substr(length_at + 17));
      if (bytes.size() >= head_end + 4 + length) break;
    }
    pollfd fd{fd_, POLLIN, 0};
    if (::poll(&fd, 1, 100) <= 0) continue;
    char buffer[4096];
    const ssize_t got = ::recv(fd_, buffer, sizeof buffer, 0);
    if (got <= 0) break;
    bytes.append(buffer, static_cast<std::size_t>(got));
  }
  HttpReply reply;
  const std::size_t head_end = bytes.find("\r\n\r\n");
  if (bytes.rfind("HTTP/1.1 ", 0) != 0 || head_end == std::string::npos) {
    bytes.clear();
    return reply;
  }
  reply.status = std::stoi(bytes.substr(9, 3));
  std::string head = bytes.substr(0, head_end + 2);
  for (char& c : head) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  const std::size_t length_at = head.find("\r\ncontent-length:");
  const std::size_t length =
      length_at == std::string::npos ? bytes.size() - head_end - 4 : std::stoul(head.substr(length_at + 17));
  reply.body = bytes.substr(head_end + 4, length);
  bytes.erase(0, std::min(bytes.size(), head_end + 4 + length));
  return reply;
}

bool RawConnection::closed_by_server() {
  const auto until = std::chrono::steady_clock::now() + guard;
  while (std::chrono::steady_clock::now() < until) {
    pollfd fd{fd_, POLLIN, 0};
    if (::poll(&fd, 1, 100) <= 0) continue;
    char buffer[4096];
    if (::recv(fd_, buffer, sizeof buffer, 0) <= 0) return true;
  }
  return false;
}

}  // namespace plandesk::stand_in::testing
