#pragma once
// Turns the system's requests to stop (SIGINT and SIGTERM; on Windows the
// console's Ctrl+C, Ctrl+Break and close) into one call on a thread of its
// own, since a signal handler could not stop the server.

#include <functional>
#include <memory>

namespace plandesk::stand_in {

class StopRequests {
 public:
  // Must come before any other thread starts: on POSIX the signals are
  // blocked here, and threads started later inherit that.
  StopRequests();
  ~StopRequests();  // calls end()
  StopRequests(const StopRequests&) = delete;
  StopRequests& operator=(const StopRequests&) = delete;

  // Calls `on_stop` once, on a thread of its own, when a request to stop
  // comes.
  void watch(std::function<void()> on_stop);
  // Stops watching: `on_stop` is not called after this returns.
  void end();

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace plandesk::stand_in
