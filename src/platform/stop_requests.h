#pragma once
// The requests from outside to end the program: SIGTERM and SIGINT on
// POSIX (a session ending, Ctrl+C in a terminal); Ctrl+C, Ctrl+Break and
// the console's close, log-off and shutdown on Windows. Each is turned into
// a call on a thread of the program's own, so that it closes the way its
// close box does instead of being cut off.

#include <functional>
#include <memory>
#include <string>

namespace plandesk {

// Catches the requests from now on. Call first thing in main(): a request
// that arrives before anyone watches is kept until someone does.
//
// On Windows the console's close, log-off and shutdown end the process as
// soon as the handler returns, so the handler then waits for main() to
// return (or for the system to give up waiting), which lets the current
// step finish.
void catch_stop_requests();

// Windows has no signal another program can send a console program: there
// the event of this name (in the session's Local\ namespace, `process_id`
// the program's), set by anyone of the same user, is a request too.
inline std::string stop_request_event_name(unsigned long process_id) {
  return "Local\\PlanDesk-stop-" + std::to_string(process_id);
}

// Whether a request came since catch_stop_requests().
bool stop_requested();

// Calls `on_request` on a thread of its own for each request that comes
// (requests close together may be told once), and at once for one that
// came before. One watch at a time per process.
class StopRequestWatch {
 public:
  explicit StopRequestWatch(std::function<void()> on_request);
  // Ends the watch; `on_request` is not running and will not run.
  ~StopRequestWatch();
  StopRequestWatch(const StopRequestWatch&) = delete;
  StopRequestWatch& operator=(const StopRequestWatch&) = delete;

  struct State;

 private:
  std::unique_ptr<State> state_;
};

}  // namespace plandesk
