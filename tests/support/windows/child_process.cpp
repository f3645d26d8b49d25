#include "support/child_process.h"

#include <windows.h>

#include <QThread>
#include <cstdlib>
#include <string>

#include "platform/stop_requests.h"

namespace plandesk::testing {

QProcessEnvironment base_environment() {
  const QProcessEnvironment inherited = QProcessEnvironment::systemEnvironment();
  QProcessEnvironment environment;
  for (const char* name : {"SystemRoot", "SystemDrive", "windir", "PATH", "TEMP", "TMP", "USERPROFILE",
                           "APPDATA", "LOCALAPPDATA", "HOMEDRIVE", "HOMEPATH", "ComSpec"})
    if (inherited.contains(name)) environment.insert(name, inherited.value(name));
  return environment;
}

void prepare_child(QProcess&, const std::function<void()>& in_child) {
  // Nothing runs in a Windows child before its program: a test that needs
  // it is a test of POSIX.
  if (in_child) std::abort();
}

// Through the program's named stop event: console events reach no process
// of a test run without a console, and Wine delivers none to a process
// group. The event exists once the program catches requests; until then
// the request waits, as a signal to a program without its handler would
// be lost.
namespace {

HANDLE open_stop_event(const QProcess& process) {
  const std::string name = stop_request_event_name(static_cast<unsigned long>(process.processId()));
  const std::wstring wide(name.begin(), name.end());
  return OpenEventW(EVENT_MODIFY_STATE, FALSE, wide.c_str());
}

}  // namespace

bool catches_stop_requests(const QProcess& process) {
  const HANDLE event = open_stop_event(process);
  if (event) CloseHandle(event);
  return event != nullptr;
}

void request_stop(const QProcess& process) {
  for (int tries = 0; tries < 60000 && process.state() == QProcess::Running; ++tries) {
    if (const HANDLE event = open_stop_event(process)) {
      SetEvent(event);
      CloseHandle(event);
      return;
    }
    QThread::msleep(1);
  }
}

}  // namespace plandesk::testing
