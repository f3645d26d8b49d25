#include "headless/stop_signal.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>

namespace plandesk {

StopSignal::StopSignal(int signal_fd) : signal_fd_(signal_fd) {
  if (signal_fd < 0 || ::pipe2(wake_pipe_, O_CLOEXEC) != 0) return;
  watcher_ = std::thread([this, signal_fd] { watch(signal_fd); });
}

StopSignal::~StopSignal() {
  if (watcher_.joinable()) {
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(wake_pipe_[1], &byte, 1);
    watcher_.join();
  }
  for (const int fd : wake_pipe_)
    if (fd >= 0) ::close(fd);
}

void StopSignal::watch(int signal_fd) {
  pollfd fds[2] = {{signal_fd, POLLIN, 0}, {wake_pipe_[0], POLLIN, 0}};
  for (;;) {
    const int ready = ::poll(fds, 2, -1);
    if (ready < 0 && errno == EINTR) continue;
    if (ready < 0 || fds[1].revents != 0) return;
    if (fds[0].revents != 0) break;
  }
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
  woken_up_ = false;
  return !stop_;
}

void StopSignal::wake() {
  std::lock_guard lock(mutex_);
  woken_up_ = true;
  woken_.notify_all();
}

}  // namespace plandesk
