#include "platform/stop_requests.h"

#include <windows.h>

#include <atomic>
#include <string>
#include <thread>

#include "platform/windows/stop_request_event.h"

namespace plandesk {
namespace {

// `came` stays set for the writes that wait on it; `told` is taken by the
// watch, once per request.
HANDLE came = nullptr;
HANDLE told = nullptr;
std::atomic<bool> requested{false};

// Runs on a thread the system starts for each console event.
BOOL WINAPI on_console_event(DWORD event) {
  requested.store(true);
  SetEvent(came);
  SetEvent(told);
  if (event == CTRL_C_EVENT || event == CTRL_BREAK_EVENT) return TRUE;
  // Close, log-off and shutdown end the process when this returns: wait
  // for main() to return instead (its exit ends this thread), or for the
  // system to stop waiting, so the step under way finishes.
  Sleep(INFINITE);
  return TRUE;
}

// The named event, set from outside: the same as a Ctrl+Break.
VOID CALLBACK on_named_event(PVOID, BOOLEAN) {
  requested.store(true);
  SetEvent(came);
  SetEvent(told);
}

}  // namespace

void catch_stop_requests() {
  if (came) return;
  came = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  told = CreateEventW(nullptr, FALSE, FALSE, nullptr);
  if (!came || !told) return;
  SetConsoleCtrlHandler(on_console_event, TRUE);
  const std::string name = stop_request_event_name(GetCurrentProcessId());
  const std::wstring wide(name.begin(), name.end());
  // Held for the life of the process, as the signal handlers are.
  const HANDLE named = CreateEventW(nullptr, FALSE, FALSE, wide.c_str());
  HANDLE wait = nullptr;
  if (named) RegisterWaitForSingleObject(&wait, named, on_named_event, nullptr, INFINITE, WT_EXECUTEDEFAULT);
}

bool stop_requested() {
  return requested.load();
}

HANDLE stop_request_event() {
  return came;
}

struct StopRequestWatch::State {
  HANDLE end = nullptr;  // ends the watch when the program ends first
  std::thread thread;
};

StopRequestWatch::StopRequestWatch(std::function<void()> on_request) : state_(std::make_unique<State>()) {
  state_->end = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  if (!state_->end) return;
  state_->thread = std::thread([end = state_->end, on_request = std::move(on_request)] {
    const HANDLE handles[2] = {end, told};
    // Without caught requests there is only the end to wait for.
    const DWORD count = told ? 2 : 1;
    for (;;) {
      const DWORD woken = WaitForMultipleObjects(count, handles, FALSE, INFINITE);
      if (woken != WAIT_OBJECT_0 + 1) return;
      on_request();
    }
  });
}

StopRequestWatch::~StopRequestWatch() {
  if (state_->thread.joinable()) {
    SetEvent(state_->end);
    state_->thread.join();
  }
  if (state_->end) CloseHandle(state_->end);
}

}  // namespace plandesk
