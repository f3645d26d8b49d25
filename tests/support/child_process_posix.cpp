/*
 * Stops a child with SIGTERM; any in_child function runs in the child before its program starts.
 */
#include <signal.h>

#include "support/child_process.h"

namespace plandesk::testing {

void prepare_child(QProcess& process, const std::function<void()>& in_child) {
  if (in_child) process.setChildProcessModifier(in_child);
}

void request_stop(const QProcess& process) {
  ::kill(static_cast<pid_t>(process.processId()), SIGTERM);
}

}  // namespace plandesk::testing
