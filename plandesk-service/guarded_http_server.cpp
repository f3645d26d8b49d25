#include "plandesk-service/guarded_http_server.h"

#include <string>

#include "plandesk-service/growing_thread_pool.h"
#include "plandesk-service/request_head.h"
#include "plandesk-service/socket_io.h"

namespace plandesk::stand_in {
namespace {

using std::chrono::milliseconds;

milliseconds duration_of(time_t sec, time_t usec) {
  return milliseconds(sec * 1000 + usec / 1000);
}

const char* reason_phrase(int status) {
  switch (status) {
    case 408:
      return "Request Timeout";
    case 413:
      return "Payload Too Large";
    case 414:
      return "URI Too Long";
    case 431:
      return "Request Header Fields Too Large";
    default:
      return "Error";
  }
}

void write_all(ConnectionStream& stream, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t sent = stream.write(bytes.data(), bytes.size());
    if (sent <= 0) return;
    bytes.remove_prefix(static_cast<std::size_t>(sent));
  }
}

// Ends a connection whose peer may still be sending (the body of a refused
// request): closing with unread bytes would reset the connection and could
// destroy the reply before the peer reads it. So the sending side is shut
// and the rest is read and dropped for a short, bounded while.
void close_after_reply(socket_t sock) {
  constexpr milliseconds linger{1000};
  constexpr std::size_t max_dropped = 1 << 20;
  shut_sending(sock);
  const auto until = std::chrono::steady_clock::now() + linger;
  char sink[4096];
  for (std::size_t dropped = 0; dropped < max_dropped;) {
    const auto left = std::chrono::duration_cast<milliseconds>(until - std::chrono::steady_clock::now());
    if (left.count() <= 0 || !wait_for_socket(sock, SocketEvent::readable, left)) break;
    const std::ptrdiff_t got = receive_some(sock, sink, sizeof sink);
    if (got <= 0) break;
    dropped += static_cast<std::size_t>(got);
  }
  close_socket(sock);
}

}  // namespace

GuardedHttpServer::GuardedHttpServer(const RequestLimits& limits, RefusalHandler on_refusal)
    : limits_(limits), on_refusal_(std::move(on_refusal)) {
  const std::size_t max_connections = limits_.max_connections;
  new_task_queue = [max_connections] { return new GrowingThreadPool(max_connections); };
  // Without it, a reply's head and body leave in two segments and the
  // second waits for the peer's delayed acknowledgement (about 40 ms on
  // every request of a kept-alive connection).
  set_tcp_nodelay(true);
  // The library would read a body above this and drop it; the check of the
  // head refuses such a request first, this keeps the bound in any case.
  set_payload_max_length(limits_.max_body_bytes);
}

void GuardedHttpServer::widen_backlog() {
  const socket_t sock = svr_sock_;
  if (sock != INVALID_SOCKET) listen_again(sock, SOMAXCONN);
}

bool GuardedHttpServer::process_and_close_socket(socket_t sock) {
  set_no_delay(sock);
  ConnectionStream stream(sock, duration_of(read_timeout_sec_, read_timeout_usec_),
                          duration_of(write_timeout_sec_, write_timeout_usec_));
  // stop() closes the listening socket at once; is_running() stays true
  // until every connection has ended, so it cannot end an idle wait.
  const auto running = [this] { return svr_sock_ != INVALID_SOCKET; };
  bool refused = false;
  for (std::size_t left = keep_alive_max_count_; left > 0 && !refused; --left) {
    if (!stream.wait_for_request(milliseconds(keep_alive_timeout_sec_ * 1000), running)) break;
    const auto deadline = ConnectionStream::Clock::now() + limits_.request_deadline;
    stream.begin_request(deadline, limits_.max_head_bytes);
    const auto head = stream.buffer_head(limits_.max_head_bytes);
    if (head == ConnectionStream::Head::too_large) {
      // No line end at all: the request line alone is too long.
      refuse(stream, stream.buffered().find('\n') == std::string_view::npos ? 414 : 431);
      refused = true;
      break;
    }
    if (head == ConnectionStream::Head::cut_off) {
      if (ConnectionStream::Clock::now() >= deadline) {
        refuse(stream, 408);
        refused = true;
      }
      break;
    }
    const std::string_view pending = stream.buffered();
    const std::size_t head_size = pending.find("\r\n\r\n") + 4;
    if (const int status = head_refusal(pending.substr(0, head_size), limits_); status != 0) {
      refuse(stream, status);
      refused = true;
      break;
    }
    stream.begin_request(deadline, head_size + limits_.max_body_bytes);
    bool connection_closed = false;
    if (!process_request(stream, left == 1, connection_closed, {}) || connection_closed) break;
  }
  if (refused) {
    close_after_reply(sock);
  } else {
    shut_and_close(sock);
  }
  return true;
}

void GuardedHttpServer::refuse(ConnectionStream& stream, int status) {
  const std::string head(stream.buffered().substr(0, stream.buffered().find('\n')));
  const RequestLine line = request_line_of(head);
  httplib::Request request;
  request.method = std::string(line.method);
  // A request line too long to end in time is not worth a log line of its own size.
  if (status != 414) request.target = std::string(line.target);
  httplib::Response response;
  response.status = status;
  if (on_refusal_) on_refusal_(request, response);
  std::string reply = "HTTP/1.1 " + std::to_string(status) + " " + reason_phrase(status) + "\r\n";
  if (const auto type = response.get_header_value("Content-Type"); !type.empty())
    reply += "Content-Type: " + type + "\r\n";
  reply += "Content-Length: " + std::to_string(response.body.size()) + "\r\nConnection: close\r\n\r\n";
  reply += response.body;
  write_all(stream, reply);
}

}  // namespace plandesk::stand_in
