#include "platform/stop_requests.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <thread>

#include "platform/posix/stop_request_fd.h"

namespace plandesk {
namespace {

// The handler may only write to pipes: one byte per signal to `told`, which
// the watch drains, and to `came`, which stays readable for the writes that
// wait in poll(2).
int told[2] = {-1, -1};
int came[2] = {-1, -1};
std::atomic<bool> requested{false};

void on_signal(int) {
  const int saved = errno;
  requested.store(true);
  const char byte = 1;
  [[maybe_unused]] ssize_t written = ::write(told[1], &byte, 1);
  written = ::write(came[1], &byte, 1);
  errno = saved;
}

}  // namespace

void catch_stop_requests() {
  if (told[0] >= 0) return;
  if (::pipe2(told, O_CLOEXEC | O_NONBLOCK) != 0) return;
  if (::pipe2(came, O_CLOEXEC | O_NONBLOCK) != 0) {
    ::close(told[0]);
    ::close(told[1]);
    told[0] = told[1] = -1;
    return;
  }
  struct sigaction action {};
  action.sa_handler = on_signal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  ::sigaction(SIGTERM, &action, nullptr);
  ::sigaction(SIGINT, &action, nullptr);
}

bool stop_requested() {
  return requested.load();
}

int stop_request_fd() {
  return came[0];
}

struct StopRequestWatch::State {
  int wake[2] = {-1, -1};  // ends the watch when the program ends first
  std::thread thread;
};

StopRequestWatch::StopRequestWatch(std::function<void()> on_request) : state_(std::make_unique<State>()) {
  if (::pipe2(state_->wake, O_CLOEXEC) != 0) return;
  state_->thread = std::thread([wake = state_->wake[0], on_request = std::move(on_request)] {
    // Without caught signals poll(2) skips the negative descriptor.
    pollfd fds[2] = {{told[0], POLLIN, 0}, {wake, POLLIN, 0}};
    for (;;) {
      const int ready = ::poll(fds, 2, -1);
      if (ready < 0 && errno == EINTR) continue;
      if (ready < 0 || fds[1].revents != 0) return;
      if (fds[0].revents == 0) continue;
      char bytes[16];
      while (::read(told[0], bytes, sizeof bytes) > 0) {
      }
      on_request();
    }
  });
}

StopRequestWatch::~StopRequestWatch() {
  if (state_->thread.joinable()) {
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(state_->wake[1], &byte, 1);
    state_->thread.join();
  }
  for (const int fd : state_->wake)
    if (fd >= 0) ::close(fd);
}

}  // namespace plandesk
