/*
 * Buffers one accepted connection's bytes so each request head can be inspected before the HTTP
 * library parses it. The server calls wait_for_request, then begin_request with the head's
 * deadline and budget, then buffer_head, then begin_request again with a larger budget before the
 * library pulls bytes through read. Every socket wait goes through wait, which clips read waits to
 * the current deadline. receive_more appends to buffer_, and read_at_ marks how much of it has
 * been handed out.
 */
#include "plandesk-service/connection_stream.h"

#include <algorithm>
#include <cstring>

namespace plandesk::stand_in {
namespace {

// Each receive_more grows the buffer by this many bytes, receives at most this many, then trims
// the buffer back to what arrived.
constexpr std::size_t receive_size = 4096;
// How often a connection waiting between requests looks whether the server
// is stopping.
constexpr std::chrono::milliseconds idle_slice{100};

}  // namespace

ConnectionStream::ConnectionStream(socket_t sock, std::chrono::milliseconds read_timeout,
                                   std::chrono::milliseconds write_timeout)
    : sock_(sock), read_timeout_(read_timeout), write_timeout_(write_timeout) {}

bool ConnectionStream::wait_for_request(std::chrono::milliseconds idle,
                                        const std::function<bool()>& keep_going) {
  if (!buffered().empty()) return true;  // pipelined behind the last one
  // The previous request's deadline has likely passed; leaving it set would make every read wait
  // fail at once, so the idle wait is bounded only by `idle`.
  deadline_ = Clock::time_point::max();
  const auto until = Clock::now() + idle;
  while (keep_going()) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now());
    if (left <= std::chrono::milliseconds::zero()) return false;
    // Waits in slices of at most 100 ms, so with an idle of 5000 ms keep_going is asked up to 50
    // times and a stop is seen within a tenth of a second.
    if (wait(SocketEvent::readable, std::min(left, idle_slice), false)) {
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
    // The search restarts 3 bytes before the old end, so a blank line split across two receives is
    // still found: if 10 bytes ending in "\r\n\r" were searched, the next search starts at 7.
    const std::size_t end = pending.find("\r\n\r\n", searched > 3 ? searched - 3 : 0);
    // The blank line must end within max_bytes; a head that ends at byte 8200 with a limit of 8192
    // is not complete and falls through to too_large.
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
  // Bytes already buffered count as readable without touching the socket.
  return !buffered().empty() || wait(SocketEvent::readable, read_timeout_, true);
}

bool ConnectionStream::is_writable() const {
  return wait(SocketEvent::writable, write_timeout_, false);
}

ssize_t ConnectionStream::read(char* ptr, size_t size) {
  if (size == 0) return 0;
  // Once the budget is spent every read fails, so the library never gets more than head plus
  // allowed body.
  if (budget_ == 0) return -1;
  if (buffered().empty()) {
    // Consumed bytes are dropped so the buffer stays small.
    buffer_.clear();
    read_at_ = 0;
    if (!receive_more()) return -1;
  }
  // With size 1000, 300 bytes buffered and a budget of 200, 200 bytes are copied.
  const std::size_t count = std::min({size, buffered().size(), budget_});
  std::memcpy(ptr, buffer_.data() + read_at_, count);
  read_at_ += count;
  budget_ -= count;
  return static_cast<ssize_t>(count);
}

ssize_t ConnectionStream::write(const char* ptr, size_t size) {
  // Write waits are not clipped to the read deadline; one send may take only part of the bytes,
  // and the caller loops.
  if (!is_writable()) return -1;
  return static_cast<ssize_t>(send_some(sock_, ptr, size));
}

void ConnectionStream::get_remote_ip_and_port(std::string& ip, int& port) const {
  peer_address(sock_, ip, port);
}

void ConnectionStream::get_local_ip_and_port(std::string& ip, int& port) const {
  local_address(sock_, ip, port);
}

bool ConnectionStream::wait(SocketEvent event, std::chrono::milliseconds timeout, bool reading) const {
  const auto now = Clock::now();
  if (reading) {
    if (now >= deadline_) return false;
    // Rounding up turns 0.4 ms left into 1 ms rather than a zero-length wait.
    if (deadline_ != Clock::time_point::max())
      timeout = std::min(timeout, std::chrono::ceil<std::chrono::milliseconds>(deadline_ - now));
  }
  return wait_for_socket(sock_, event, timeout);
}

bool ConnectionStream::receive_more() {
  if (!wait(SocketEvent::readable, read_timeout_, true)) return false;
  // Dropping what was handed out keeps a pipelined or long-lived
  // connection's buffer small.
  if (read_at_ > 0 && read_at_ == buffer_.size()) {
    buffer_.clear();
    read_at_ = 0;
  }
  const std::size_t old_size = buffer_.size();
  buffer_.resize(old_size + receive_size);
  const std::ptrdiff_t got = receive_some(sock_, buffer_.data() + old_size, receive_size);
  // A negative result is treated as zero, so an error leaves the buffer as it was before the
  // resize.
  buffer_.resize(old_size + static_cast<std::size_t>(std::max<std::ptrdiff_t>(got, 0)));
  return got > 0;
}

}  // namespace plandesk::stand_in
