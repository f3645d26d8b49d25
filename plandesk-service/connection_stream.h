#pragma once
// One accepted connection as the HTTP library reads and writes it, with a
// read buffer that the stand-in inspects before the library parses a
// request. Reads stop at the request's deadline and after its byte budget,
// so no request can hold a thread or memory beyond its limits.

#include <httplib.h>

#include <chrono>
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include "plandesk-service/socket_io.h"

namespace plandesk::stand_in {

class ConnectionStream : public httplib::Stream {
 public:
  using Clock = std::chrono::steady_clock;

  // Does not own `sock`. Each wait for the socket lasts at most
  // `read_timeout` / `write_timeout`.
  ConnectionStream(socket_t sock, std::chrono::milliseconds read_timeout,
                   std::chrono::milliseconds write_timeout);

  // Waits up to `idle` for the next request to begin; false when none came,
  // the peer closed, or `keep_going` turned false meanwhile.
  bool wait_for_request(std::chrono::milliseconds idle, const std::function<bool()>& keep_going);

  // A new request starts: reads end at `deadline`, and at most `budget`
  // bytes are handed out from now on.
  void begin_request(Clock::time_point deadline, std::size_t budget);

  enum class Head { complete, too_large, cut_off };
  // Reads until the buffer holds a whole request head (ending in a blank
  // line) or `max_bytes` of it. cut_off: the peer closed, an error, or the
  // deadline passed first.
  Head buffer_head(std::size_t max_bytes);
  // What has been received and not yet read.
  std::string_view buffered() const;

  bool is_readable() const override;
  bool is_writable() const override;
  ssize_t read(char* ptr, size_t size) override;
  ssize_t write(const char* ptr, size_t size) override;
  void get_remote_ip_and_port(std::string& ip, int& port) const override;
  void get_local_ip_and_port(std::string& ip, int& port) const override;
  socket_t socket() const override { return sock_; }

 private:
  // Waits for `events` up to `timeout`, cut at the deadline for reads.
  bool wait(SocketEvent event, std::chrono::milliseconds timeout, bool reading) const;
  // Appends what the socket has now (waiting as for a read); false at the
  // end of the connection, an error or the deadline.
  bool receive_more();

  socket_t sock_;
  std::chrono::milliseconds read_timeout_;
  std::chrono::milliseconds write_timeout_;
  Clock::time_point deadline_ = Clock::time_point::max();
  std::size_t budget_ = 0;
  std::string buffer_;
  std::size_t read_at_ = 0;  // bytes of buffer_ already handed out
};

}  // namespace plandesk::stand_in
