#include "support/http_test_server.h"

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
  LoopbackSocket probe(Loopback::ipv6);
  return probe.bind();
}

RawHttpServer::RawHttpServer(Responder responder, Loopback loopback)
    : responder_(std::move(responder)),
      host_(loopback == Loopback::ipv6 ? "[::1]" : "127.0.0.1"),
      listener_(loopback),
      stop_(connected_pair()) {
  if (!listener_.bind() || !listener_.listen(16) || !stop_.first.valid())
    throw std::runtime_error("raw test server could not listen");
  port_ = listener_.port();
  thread_ = std::thread([this] { serve(); });
}

RawHttpServer::~RawHttpServer() {
  stop_.first.send("s");
  thread_.join();
}

std::string RawHttpServer::url(std::string_view target) const {
  return "http://" + host_ + ":" + std::to_string(port_) + std::string(target);
}

std::vector<std::string> RawHttpServer::requests() const {
  std::lock_guard lock(mutex_);
  return requests_;
}

// True when `socket` can be read; false when the server is stopping.
bool RawHttpServer::wait_readable(const LoopbackSocket& socket) const {
  return LoopbackSocket::first_readable({&stop_.second, &socket}, std::chrono::milliseconds(-1)) == 1;
}

// Waits `interval`; false when the server is stopping or the client hung up
// meanwhile.
bool RawHttpServer::pause(const LoopbackSocket& connection, std::chrono::milliseconds interval) const {
  const auto until = std::chrono::steady_clock::now() + interval;
  for (;;) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
    if (left.count() <= 0) return true;
    const int ready = LoopbackSocket::first_readable({&stop_.second, &connection}, left);
    if (ready == 0) return false;
    char drained[256];
    if (ready == 1 && connection.receive(drained, sizeof drained) <= 0) return false;
  }
}

void RawHttpServer::serve() {
  while (wait_readable(listener_)) {
    const LoopbackSocket connection = listener_.accept();
    if (!connection.valid()) continue;
    // Scripted replies may leave in several writes; none should wait for
    // the client's delayed acknowledgement.
    connection.set_no_delay();
    serve_connection(connection);
  }
}

void RawHttpServer::serve_connection(const LoopbackSocket& connection) {
  std::string request;
  char buffer[4096];
  while (true) {
    if (!wait_readable(connection)) return;
    const std::ptrdiff_t got = connection.receive(buffer, sizeof buffer);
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
    const std::ptrdiff_t put = connection.send(
        std::string_view(reply.bytes).substr(sent, std::min(piece, reply.bytes.size() - sent)));
    if (put <= 0) return;
    sent += static_cast<std::size_t>(put);
    if (piece == 1 && !pause(connection, reply.byte_interval)) return;
  }
  if (reply.hold_open) {
    // Wait for the server to stop; a client that gives up first closes its
    // end, which is drained here until then.
    while (wait_readable(connection) && connection.receive(buffer, sizeof buffer) > 0) {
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
