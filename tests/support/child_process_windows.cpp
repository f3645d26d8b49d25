#include <windows.h>

#include <cstdlib>

#include "support/child_process.h"

namespace plandesk::testing {

void prepare_child(QProcess& process, const std::function<void()>& in_child) {
  // Nothing runs in a Windows child before its program: a test that needs
  // it is a test of POSIX.
  if (in_child) std::abort();
  process.setCreateProcessArgumentsModifier([](QProcess::CreateProcessArguments* arguments) {
    // A group of its own, so that Ctrl+Break reaches the child and not the
    // tests; the console stays shared, as the event needs.
    arguments->flags |= CREATE_NEW_PROCESS_GROUP;
  });
}

void request_stop(const QProcess& process) {
  GenerateConsoleCtrlEvent(CTRL_BREAK_EVENT, static_cast<DWORD>(process.processId()));
}

}  // namespace plandesk::testing
