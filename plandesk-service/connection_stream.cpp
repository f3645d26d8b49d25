#include "plandesk-service/connection_stream.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace plandesk::stand_in {
namespace {

constexpr std::size_t receive_size = 4096;
// How often a connection waiting between requests looks whether the server
// is stopping.
constexpr std::chrono::milliseconds idle_slice{100};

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

ConnectionStream::ConnectionStream(socket_t sock, std::chrono::milliseconds read_timeout,
                                   std::chrono::milliseconds write_timeout)
    : sock_(sock), read_timeout_(read_timeout), write_timeout_(write_timeout) {}

bool ConnectionStream::wait_for_request(std::chrono::milliseconds idle,
                                        const std::function<bool()>& keep_going) {
  if (!buffered().empty()) return true;  // pipelined behind the last one
  deadline_ = Clock::time_point::max();
  const auto until = Clock::now() + idle;
  while (keep_going()) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now());
    if (left <= std::chrono::milliseconds::zero()) return false;
    if (wait(POLLIN, std::min(left, idle_slice), false)) {
      // Readable may mean closed: only bytes begin a request.
      return receive_more();
    }
  }
  return false;
}

void ConnectionStream::begin_request(Clock::time_point deadline, std::size_t budget) {
  deadline_ = deadline;
  budget_ = budget;
}

ConnectionStream::Head ConnectionStream::buffer_head(std::size_t max_bytes) {
  std::size_t searched = 0;  // bytes of the pending head already searched
  while (true) {
    const std::string_view pending = buffered();
    const std::size_t end = pending.find("\r\n\r\n", searched > 3 ? searched - 3 : 0);
    if (end != std::string_view::npos && end + 4 <= max_bytes) return Head::complete;
    if (pending.size() >= max_bytes) return Head::too_large;
    searched = pending.size();
    if (!receive_more()) return Head::cut_off;
  }
}

std::string_view ConnectionStream::buffered() const {
  return std::string_view(buffer_).substr(read_at_);
}

bool ConnectionStream::is_readable() const {
  return !buffered().empty() || wait(POLLIN, read_timeout_, true);
}

bool ConnectionStream::is_writable() const {
  return wait(POLLOUT, write_timeout_, false);
}

ssize_t ConnectionStream::read(char* ptr, size_t size) {
  if (size == 0) return 0;
  if (budget_ == 0) return -1;
  if (buffered().empty()) {
    // Consumed bytes are dropped so the buffer stays small.
    buffer_.clear();
    read_at_ = 0;
    if (!receive_more()) return -1;
  }
  const std::size_t count = std::min({size, buffered().size(), budget_});
  std::memcpy(ptr, buffer_.data() + read_at_, count);
  read_at_ += count;
  budget_ -= count;
  return static_cast<ssize_t>(count);
}

ssize_t ConnectionStream::write(const char* ptr, size_t size) {
  if (!is_writable()) return -1;
  ssize_t sent;
  do {
    sent = ::send(sock_, ptr, size, MSG_NOSIGNAL);
  } while (sent < 0 && errno == EINTR);
  return sent;
}

void ConnectionStream::get_remote_ip_and_port(std::string& ip, int& port) const {
  sockaddr_storage address{};
  socklen_t length = sizeof address;
  if (::getpeername(sock_, reinterpret_cast<sockaddr*>(&address), &length) == 0)
    address_text(address, ip, port);
}

void ConnectionStream::get_local_ip_and_port(std::string& ip, int& port) const {
  sockaddr_storage address{};
  socklen_t length = sizeof address;
  if (::getsockname(sock_, reinterpret_cast<sockaddr*>(&address), &length) == 0)
    address_text(address, ip, port);
}

bool ConnectionStream::wait(short events, std::chrono::milliseconds timeout, bool reading) const {
  const auto now = Clock::now();
  if (reading) {
    if (now >= deadline_) return false;
    if (deadline_ != Clock::time_point::max())
      timeout = std::min(timeout, std::chrono::ceil<std::chrono::milliseconds>(deadline_ - now));
  }
  pollfd fd{sock_, events, 0};
  int ready;
  do {
    ready = ::poll(&fd, 1, static_cast<int>(timeout.count()));
  } while (ready < 0 && errno == EINTR);
  return ready > 0;
}

bool ConnectionStream::receive_more() {
  if (!wait(POLLIN, read_timeout_, true)) return false;
  // Dropping what was handed out keeps a pipelined or long-lived
  // connection's buffer small.
  if (read_at_ > 0 && read_at_ == buffer_.size()) {
    buffer_.clear();
    read_at_ = 0;
  }
  const std::size_t old_size = buffer_.size();
  buffer_.resize(old_size + receive_size);
  ssize_t got;
  do {
    got = ::recv(sock_, buffer_.data() + old_size, receive_size, 0);
  } while (got < 0 && errno == EINTR);
  buffer_.resize(old_size + static_cast<std::size_t>(std::max<ssize_t>(got, 0)));
  return got > 0;
}

}  // namespace plandesk::stand_in
