#pragma once
// SIGINT and SIGTERM for a program without an event loop: a watcher thread
// turns the first caught signal into a stop request, cancels the requests
// in flight (so a poll waiting on the service ends at once), and wakes the
// wait between cycles. What is being written meanwhile finishes: each
// plan step is one transaction, and the loop checks for the stop between
// steps of its own. The same wait ends early when a poll's reply comes in
// (`wake`), so one thread can wait for both.

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <stop_token>
#include <thread>

#include "service/cancel_token.h"

namespace plandesk {

class StopSignal {
 public:
  // `signal_fd`: readable once a signal was caught (termination_signal_fd()).
  explicit StopSignal(int signal_fd);
  ~StopSignal();
  StopSignal(const StopSignal&) = delete;
  StopSignal& operator=(const StopSignal&) = delete;

  // Requests made with `token` (or a copy) end when the stop comes, and at
  // once when it came already.
  void cancel_on_stop(const CancelToken& token);
  bool requested() const;
  // Waits until `until` (for ever with time_point::max()), a wake() or the
  // stop; false once the stop came. A wake() made while nobody waited ends
  // the next wait at once.
  bool wait_until(std::chrono::steady_clock::time_point until);
  // Ends the current or the next wait early, from any thread.
  void wake();
  // Requested with the stop: for work that checks a token (the upgrade of
  // an older plan store).
  std::stop_token token() const { return stop_source_.get_token(); }
  // Readable from the first caught signal on, for a wait in poll(2) (a
  // write to a reader that stopped reading); -1 without signal handling.
  int signal_fd() const { return signal_fd_; }

 private:
  void watch(int signal_fd);

  int signal_fd_ = -1;
  mutable std::mutex mutex_;
  std::condition_variable woken_;
  bool stop_ = false;
  bool woken_up_ = false;
  std::optional<CancelToken> token_;
  std::stop_source stop_source_;
  int wake_pipe_[2] = {-1, -1};  // ends the watcher when the program ends first
  std::thread watcher_;
};

}  // namespace plandesk
