#include "plandesk-service/stop_requests.h"

#include <pthread.h>
#include <signal.h>

#include <atomic>
#include <thread>

namespace plandesk::stand_in {

struct StopRequests::State {
  sigset_t signals;
  std::atomic<bool> ending{false};
  std::thread waiter;
};

StopRequests::StopRequests() : state_(std::make_unique<State>()) {
  sigemptyset(&state_->signals);
  sigaddset(&state_->signals, SIGINT);
  sigaddset(&state_->signals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &state_->signals, nullptr);
}

StopRequests::~StopRequests() {
  end();
}

void StopRequests::end() {
  if (!state_->waiter.joinable()) return;
  // The server may end on its own; a signal of our own wakes the waiter.
  state_->ending = true;
  pthread_kill(state_->waiter.native_handle(), SIGTERM);
  state_->waiter.join();
}

void StopRequests::watch(std::function<void()> on_stop) {
  State& state = *state_;
  state.waiter = std::thread([&state, on_stop = std::move(on_stop)] {
    int received = 0;
    sigwait(&state.signals, &received);
    if (!state.ending) on_stop();
  });
}

}  // namespace plandesk::stand_in
