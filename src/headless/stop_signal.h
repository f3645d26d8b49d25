#pragma once
// SIGINT and SIGTERM for a program without an event loop: a watcher thread
// turns the first caught signal into a stop request, cancels the requests
// in flight (so a poll waiting on the service ends at once), and wakes the
// pause between cycles. What is being written meanwhile finishes: each
// plan step is one transaction, and the loop checks for the stop between
// steps of its own.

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
  // Requested with the stop: for work that checks a token (the upgrade of
  // an older plan store).
  std::stop_token token() const { return stop_source_.get_token(); }
  // Waits `pause` or until the stop; true when the whole pause passed.
  bool pause(std::chrono::milliseconds pause);
  // Readable from the first caught signal on, for a wait in poll(2) (a
  // write to a reader that stopped reading); -1 without signal handling.
  int signal_fd() const { return signal_fd_; }

 private:
  void watch(int signal_fd);

  int signal_fd_ = -1;
  mutable std::mutex mutex_;
  std::condition_variable woken_;
  bool stop_ = false;
  std::optional<CancelToken> token_;
  std::stop_source stop_source_;
  int wake_pipe_[2] = {-1, -1};  // ends the watcher when the program ends first
  std::thread watcher_;
};

}  // namespace plandesk
