#include "support/http_test_server.h"

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <stdexcept>

namespace plandesk::testing {
namespace {

std::size_t content_length(std::string_view head) {
  std::string lowered(head);
  for (char& c : lowered) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  const std::size_t at = lowered.find("\r\ncontent-length:");
  if (at == std::string::npos) return 0;
  return static_cast<std::size_t>(std::stoul(lowered.substr(at + 17)));
}

}  // namespace

RawReply raw_reply(std::string_view body, std::string_view extra_headers, std::string_view status_line) {
  std::string bytes(status_line);
  bytes += "\r\nContent-Length: " + std::to_string(body.size()) + "\r\nConnection: close\r\n";
  bytes.append(extra_headers).append("\r\n").append(body);
  return {bytes, false};
}

bool ipv6_loopback_available() {
  const int probe = ::socket(AF_INET6, SOCK_STREAM, 0);
  if (probe < 0) return false;
  sockaddr_in6 address{};
  address.sin6_family = AF_INET6;
  address.sin6_addr = in6addr_loopback;
  const bool bound = ::bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
  ::close(probe);
  return bound;
}

RawHttpServer::RawHttpServer(Responder responder, Loopback loopback) : responder_(std::move(responder)) {
  sockaddr_storage storage{};
  socklen_t length = 0;
  if (loopback == Loopback::ipv6) {
    auto& address = reinterpret_cast<sockaddr_in6&>(storage);
    address.sin6_family = AF_INET6;
    address.sin6_addr = in6addr_loopback;
    length = sizeof address;
    host_ = "[::1]";
  } else {
    auto& address = reinterpret_cast<sockaddr_in&>(storage);
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    length = sizeof address;
    host_ = "127.0.0.1";
  }
  auto* const address = reinterpret_cast<sockaddr*>(&storage);
  listener_ = ::socket(storage.ss_family, SOCK_STREAM, 0);
  if (listener_ < 0 || ::bind(listener_, address, length) != 0 || ::listen(listener_, 16) != 0 ||
      ::getsockname(listener_, address, &length) != 0 || ::pipe(stop_pipe_) != 0)
    throw std::runtime_error("raw test server could not listen");
  port_ = ntohs(loopback == Loopback::ipv6 ? reinterpret_cast<sockaddr_in6&>(storage).sin6_port
                                           : reinterpret_cast<sockaddr_in&>(storage).sin_port);
  thread_ = std::thread([this] { serve(); });
}

RawHttpServer::~RawHttpServer() {
  const char stop = 's';
  // Unchecked: the pipe is ours and empty, so the byte fits. (Fortified
  // builds refuse a write() whose result is dropped.)
  [[maybe_unused]] const ssize_t written = ::write(stop_pipe_[1], &stop, 1);
  thread_.join();
  ::close(listener_);
  ::close(stop_pipe_[0]);
  ::close(stop_pipe_[1]);
}

std::string RawHttpServer::url(std::string_view target) const {
  return "http://" + host_ + ":" + std::to_string(port_) + std::string(target);
}

std::vector<std::string> RawHttpServer::requests() const {
  std::lock_guard lock(mutex_);
  return requests_;
}

// True when `fd` can be read; false when the server is stopping.
bool RawHttpServer::wait_readable(int fd) const {
  pollfd fds[2] = {{fd, POLLIN, 0}, {stop_pipe_[0], POLLIN, 0}};
  while (::poll(fds, 2, -1) < 0) {
  }
  return (fds[1].revents & POLLIN) == 0;
}

// Waits `interval`; false when the server is stopping or the client hung up
// meanwhile.
bool RawHttpServer::pause(int fd, std::chrono::milliseconds interval) const {
  const auto until = std::chrono::steady_clock::now() + interval;
  for (;;) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
    if (left.count() <= 0) return true;
    pollfd fds[2] = {{fd, POLLIN, 0}, {stop_pipe_[0], POLLIN, 0}};
    if (::poll(fds, 2, static_cast<int>(left.count())) < 0) continue;
    if ((fds[1].revents & POLLIN) != 0) return false;
    char drained[256];
    if (fds[0].revents != 0 && ::recv(fd, drained, sizeof drained, 0) <= 0) return false;
  }
}

void RawHttpServer::serve() {
  while (wait_readable(listener_)) {
    const int connection = ::accept(listener_, nullptr, nullptr);
    if (connection < 0) continue;
    // Scripted replies may leave in several writes; none should wait for
    // the client's delayed acknowledgement.
    const int yes = 1;
    ::setsockopt(connection, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
    serve_connection(connection);
    ::close(connection);
  }
}

void RawHttpServer::serve_connection(int connection) {
  std::string request;
  char buffer[4096];
  while (true) {
    if (!wait_readable(connection)) return;
    const ssize_t got = ::recv(connection, buffer, sizeof buffer, 0);
    if (got <= 0) break;
    request.append(buffer, static_cast<std::size_t>(got));
    if (!std::isalpha(static_cast<unsigned char>(request[0]))) break;  // not HTTP
    const std::size_t head_end = request.find("\r\n\r\n");
    if (head_end != std::string::npos &&
        request.size() >= head_end + 4 + content_length(request.substr(0, head_end)))
      break;
  }
  {
    std::lock_guard lock(mutex_);
    requests_.push_back(request);
  }
  if (!std::isalpha(static_cast<unsigned char>(request.empty() ? ' ' : request[0]))) return;
  const RawReply reply = responder_(request);
  const std::size_t piece = reply.byte_interval.count() > 0 ? 1 : reply.bytes.size();
  for (std::size_t sent = 0; sent < reply.bytes.size();) {
    const ssize_t put = ::send(connection, reply.bytes.data() + sent,
                               std::min(piece, reply.bytes.size() - sent), MSG_NOSIGNAL);
    if (put <= 0) return;
    sent += static_cast<std::size_t>(put);
    if (piece == 1 && !pause(connection, reply.byte_interval)) return;
  }
  if (reply.hold_open) {
    // Wait for the server to stop; a client that gives up first closes its
    // end, which is drained here until then.
    while (wait_readable(connection) && ::recv(connection, buffer, sizeof buffer, 0) > 0) {
    }
  }
}

HttplibServer::HttplibServer(const std::function<void(httplib::Server&)>& routes) {
  routes(server_);
  // Set on the listening socket, it holds for every accepted one: a reply's
  // head and body then leave at once instead of the body waiting about 40 ms
  // for the client's delayed acknowledgement on a kept-alive connection.
  server_.set_tcp_nodelay(true);
  port_ = server_.bind_to_any_port("127.0.0.1");
  if (port_ <= 0) throw std::runtime_error("httplib test server could not listen");
  thread_ = std::thread([this] { server_.listen_after_bind(); });
}

HttplibServer::~HttplibServer() {
  // stop() only acts once the accept loop runs.
  while (!server_.is_running()) std::this_thread::yield();
  server_.stop();
  thread_.join();
}

std::string HttplibServer::url(std::string_view target) const {
  return "http://127.0.0.1:" + std::to_string(port_) + std::string(target);
}

}  // namespace plandesk::testing
