#include "plandesk-service/stop_requests.h"

#include <windows.h>

#include <thread>

namespace plandesk::stand_in {
namespace {

// The console calls its handlers with no context of ours, on a thread of its
// own; they can only reach this event.
HANDLE stop_event = nullptr;

BOOL WINAPI on_console_event(DWORD event) {
  switch (event) {
    case CTRL_C_EVENT:
    case CTRL_BREAK_EVENT:
    case CTRL_CLOSE_EVENT:
    case CTRL_SHUTDOWN_EVENT:
      if (stop_event != nullptr) SetEvent(stop_event);
      return TRUE;
    default:
      return FALSE;
  }
}

}  // namespace

struct StopRequests::State {
  HANDLE ended = nullptr;  // set when the waiter is no longer wanted
  std::thread waiter;
};

StopRequests::StopRequests() : state_(std::make_unique<State>()) {
  stop_event = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  state_->ended = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  SetConsoleCtrlHandler(on_console_event, TRUE);
}

StopRequests::~StopRequests() {
  end();
  SetConsoleCtrlHandler(on_console_event, FALSE);
  CloseHandle(state_->ended);
}

void StopRequests::end() {
  if (!state_->waiter.joinable()) return;
  SetEvent(state_->ended);
  state_->waiter.join();
}

void StopRequests::watch(std::function<void()> on_stop) {
  const HANDLE ended = state_->ended;
  state_->waiter = std::thread([ended, on_stop = std::move(on_stop)] {
    const HANDLE events[2] = {ended, stop_event};
    if (WaitForMultipleObjects(2, events, FALSE, INFINITE) == WAIT_OBJECT_0 + 1) on_stop();
  });
}

}  // namespace plandesk::stand_in
