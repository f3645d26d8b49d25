// plandesk: the launcher. It reads the command line, answers --help and
// --version, runs --headless itself, and hands every other start to the
// window program. It links Qt Core only, so a server without a display or
// X libraries runs the headless mode.
//   plandesk [--service-url URL] [--data-dir FOLDER] [--headless [OPTIONS]] [--help] [--version]

#include <QCoreApplication>

#include "app/window_program.h"
#include "headless/headless_run.h"
#include "headless/password_prompt.h"
#include "program/command_line.h"
#include "program/exit_code.h"
#include "text/secret.h"

int main(int argc, char** argv) {
  QCoreApplication::setApplicationName("PlanDesk");
  QCoreApplication::setApplicationVersion(PLANDESK_VERSION);

  // The command line is read here, so --help and --version work without a
  // display and without the window program.
  const plandesk::CommandLine line = plandesk::read_command_line(argc, argv);
  if (const auto status = plandesk::answer_without_running(line)) return *status;
  if (line.options.headless) return plandesk::run_headless(line.options);

  // The password of a headless login is no business of the window program.
  if (auto password = plandesk::take_environment_password()) plandesk::wipe(*password);
  // Nothing is caught before the hand-over: the window program installs its
  // own handling of stop requests first thing (under the same process id on
  // POSIX).
  return plandesk::run_window_program(argv);
}
