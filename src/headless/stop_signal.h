#pragma once
// Stop requests (SIGINT and SIGTERM, a console's Ctrl+C and close) for a
// program without an event loop: a watcher thread turns the first caught
// request into the stop, cancels the requests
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

#include "platform/stop_requests.h"
#include "service/cancel_token.h"

namespace plandesk {

class StopSignal {
 public:
  // Watches the requests catch_stop_requests() catches.
  StopSignal();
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

 private:
  void stop();

  mutable std::mutex mutex_;
  std::condition_variable woken_;
  bool stop_ = false;
  bool woken_up_ = false;
  std::optional<CancelToken> token_;
  std::stop_source stop_source_;
  // Last: ended first, while what it touches is still there.
  StopRequestWatch watch_;
};

}  // namespace plandesk
