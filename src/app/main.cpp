// plandesk: the launcher. It reads the command line, answers --help and
// --version, runs --headless itself, and hands every other start to the
// window program. It links Qt Core only, so a server without a display or
// X libraries runs the headless mode.
//   plandesk [--service-url URL] [--data-dir FOLDER] [--headless [OPTIONS]] [--help] [--version]

#include <QCoreApplication>
#include <QStandardPaths>
#include <cstdio>

#include "app/command_line.h"
#include "app/exit_code.h"
#include "app/window_program.h"
#include "headless/headless_run.h"

namespace {

QStringList arguments_of(int argc, char** argv) {
  QStringList arguments;
  for (int i = 0; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
  return arguments;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication::setApplicationName("PlanDesk");
  QCoreApplication::setApplicationVersion(PLANDESK_VERSION);

  // The command line is read here, so --help and --version work without a
  // display and without the window program.
  const plandesk::CommandLine line = plandesk::parse_command_line(
      arguments_of(argc, argv),
      QStandardPaths::writableLocation(QStandardPaths::AppDataLocation).toStdString());
  switch (line.action) {
    case plandesk::CommandLine::Action::show_help:
    case plandesk::CommandLine::Action::show_version:
      std::printf("%s\n", qPrintable(line.text.trimmed()));
      return 0;
    case plandesk::CommandLine::Action::refuse:
      std::fprintf(stderr, "plandesk: %s\n", qPrintable(line.text));
      return plandesk::exit_status(plandesk::ExitCode::bad_usage);
    case plandesk::CommandLine::Action::run:
      break;
  }
  if (line.options.headless) return plandesk::run_headless(line.options);

  // Nothing is caught before the hand-over: the window program installs its
  // own signal handling first thing, under the same process id.
  plandesk::exec_window_program(argv);
  return 1;
}
