#include "plandesk-service/stop_requests.h"

#include <windows.h>

#include <thread>

namespace plandesk::stand_in {
namespace {

// The console calls its handlers with no context of ours, on a thread of its
// own; they can only reach this event.
HANDLE console_stop = nullptr;

BOOL WINAPI on_console_event(DWORD event) {
  switch (event) {
    case CTRL_C_EVENT:
    case CTRL_BREAK_EVENT:
    case CTRL_CLOSE_EVENT:
    case CTRL_SHUTDOWN_EVENT:
      if (console_stop != nullptr) SetEvent(console_stop);
      return TRUE;
    default:
      return FALSE;
  }
}

}  // namespace

struct StopRequests::State {};

StopRequests::StopRequests() : state_(std::make_unique<State>()) {
  // The main thread gets its message queue now: a WM_CLOSE posted before it
  // existed would be lost.
  MSG message;
  PeekMessageW(&message, nullptr, WM_USER, WM_USER, PM_NOREMOVE);
  console_stop = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  SetConsoleCtrlHandler(on_console_event, TRUE);
}

StopRequests::~StopRequests() {
  SetConsoleCtrlHandler(on_console_event, FALSE);
  // The event stays: a handler may still be running on the console's thread.
}

void StopRequests::run(const std::function<void()>& serve, const std::function<void()>& on_stop) {
  const HANDLE served = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  // The main thread waits for the requests, so the server runs on another.
  std::thread server([&serve, served] {
    serve();
    SetEvent(served);
  });
  const HANDLE events[2] = {served, console_stop};
  DWORD watched = 2;
  for (;;) {
    const DWORD woken = MsgWaitForMultipleObjects(watched, events, FALSE, INFINITE, QS_ALLPOSTMESSAGE);
    if (woken == WAIT_OBJECT_0 || woken == WAIT_FAILED) break;
    bool asked = woken == WAIT_OBJECT_0 + 1;
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE))
      if (message.message == WM_CLOSE || message.message == WM_QUIT) asked = true;
    if (asked && watched == 2) {
      // Once is enough; from now on only the server's end is awaited.
      watched = 1;
      on_stop();
    }
  }
  server.join();
  CloseHandle(served);
}

}  // namespace plandesk::stand_in
