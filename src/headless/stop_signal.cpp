/*
 * Keeps the stop flag and the wake flag under one mutex and condition variable, so one thread
 * waits for the stop and for poll replies alike. The watcher calls stop(), which also requests the
 * stop source and cancels the token given to cancel_on_stop().
 */
#include "headless/stop_signal.h"

namespace plandesk {

StopSignal::StopSignal() : watch_([this] { stop(); }) {}

void StopSignal::stop() {
  std::lock_guard lock(mutex_);
  stop_ = true;
  stop_source_.request_stop();
  if (token_) token_->cancel();
  woken_.notify_all();
}

void StopSignal::cancel_on_stop(const CancelToken& token) {
  std::lock_guard lock(mutex_);
  token_ = token;
  if (stop_) token.cancel();
}

bool StopSignal::requested() const {
  std::lock_guard lock(mutex_);
  return stop_;
}

bool StopSignal::wait_until(std::chrono::steady_clock::time_point until) {
  std::unique_lock lock(mutex_);
  const auto ended = [this] { return stop_ || woken_up_; };
  // The largest time point would overflow in the wait's clock arithmetic.
  if (until == std::chrono::steady_clock::time_point::max())
    woken_.wait(lock, ended);
  else
    woken_.wait_until(lock, until, ended);
  // Consumed here, so one wake() ends exactly one wait.
  woken_up_ = false;
  return !stop_;
}

void StopSignal::wake() {
  std::lock_guard lock(mutex_);
  woken_up_ = true;
  woken_.notify_all();
}

}  // namespace plandesk
