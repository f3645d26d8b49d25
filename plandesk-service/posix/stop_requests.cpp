/*
 * Blocks SIGINT and SIGTERM when constructed, so they stay pending instead of ending the process;
 * run() then takes them on a waiter thread with sigwait, which calls on_stop unless serve has
 * already returned.
 */
#include "plandesk-service/stop_requests.h"

#include <pthread.h>
#include <signal.h>

#include <atomic>
#include <thread>

namespace plandesk::stand_in {

struct StopRequests::State {
  sigset_t signals;
};

StopRequests::StopRequests() : state_(std::make_unique<State>()) {
  sigemptyset(&state_->signals);
  sigaddset(&state_->signals, SIGINT);
  sigaddset(&state_->signals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &state_->signals, nullptr);
}

StopRequests::~StopRequests() = default;

void StopRequests::run(const std::function<void()>& serve, const std::function<void()>& on_stop) {
  std::atomic<bool> served{false};
  std::thread waiter([this, &served, &on_stop] {
    int received = 0;
    sigwait(&state_->signals, &received);
    if (!served) on_stop();
  });
  serve();
  // It may also end on its own; a signal of our own wakes the waiter.
  served = true;
  // served is set first, so this SIGTERM only wakes the waiter so it can be joined, and on_stop is
  // not called.
  pthread_kill(waiter.native_handle(), SIGTERM);
  waiter.join();
}

}  // namespace plandesk::stand_in
