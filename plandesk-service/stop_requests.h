#pragma once
// Turns the system's requests to stop into one call, since a signal or
// console handler could not stop the server itself: SIGINT and SIGTERM on
// POSIX; on Windows the console's Ctrl+C, Ctrl+Break and close, and the
// WM_CLOSE that a parent posts to the main thread (as QProcess::terminate
// does).

#include <functional>
#include <memory>

namespace plandesk::stand_in {

class StopRequests {
 public:
  // Must come before any other thread starts (on POSIX the signals are
  // blocked here, and threads started later inherit that), on the main
  // thread.
  StopRequests();
  ~StopRequests();
  StopRequests(const StopRequests&) = delete;
  StopRequests& operator=(const StopRequests&) = delete;

  // Runs `serve` until it returns; a request to stop meanwhile calls
  // `on_stop` on another thread, which should make `serve` return.
  void run(const std::function<void()>& serve, const std::function<void()>& on_stop);

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace plandesk::stand_in
