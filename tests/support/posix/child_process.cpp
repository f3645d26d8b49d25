/*
 * Starts POSIX test children with a small fixed environment and an optional hook that runs in the
 * child before its program. SIGTERM is the stop request, and catches_stop_requests reports whether
 * the child has a handler for it yet.
 */
#include "support/child_process.h"

#include <signal.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace plandesk::testing {

QProcessEnvironment base_environment() {
  QProcessEnvironment environment;
  environment.insert("HOME", QString::fromStdString(std::filesystem::temp_directory_path().string()));
  environment.insert("PATH", "/usr/bin:/bin");
  return environment;
}

void prepare_child(QProcess& process, const std::function<void()>& in_child) {
  if (in_child) process.setChildProcessModifier(in_child);
}

bool catches_stop_requests(const QProcess& process) {
  // On Linux, SigCgt is a hex mask of the signals the process catches, with signal n at bit n-1,
  // so SIGTERM (15) is bit 14.
  std::ifstream status("/proc/" + std::to_string(process.processId()) + "/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind("SigCgt:", 0) == 0) return (std::stoull(line.substr(7), nullptr, 16) >> (SIGTERM - 1)) & 1;
  return false;
}

void request_stop(const QProcess& process) {
  ::kill(static_cast<pid_t>(process.processId()), SIGTERM);
}

}  // namespace plandesk::testing
