// plandesk-window: the window program that the plandesk launcher hands a
// start without --headless to (with the same arguments). It logs in to the
// plan service, then shows plans being made and settled.
//   plandesk-window [--service-url URL] [--data-dir FOLDER] [--help] [--version]

#include <QApplication>
#include <QMessageBox>
#include <cstdio>
#include <string>

#include "app/activation_channel.h"
#include "app/display_probe.h"
#include "app/start_up.h"
#include "program/command_line.h"
#include "program/data_folder.h"
#include "program/data_folder_lock.h"
#include "program/termination.h"
#include "ui/message_box.h"
#include "ui/qt_translations.h"

namespace {

// Said on the terminal, and in a box when there is a screen to show it on.
// SIGTERM or SIGINT closes the box, so a session that ends while it waits
// for its OK is not held up by it.
void report_failure(const QString& text, plandesk::TerminationWatch& termination) {
  std::fprintf(stderr, "plandesk: %s\n", qPrintable(text));
  std::fflush(stderr);
  if (QGuiApplication::platformName() == "offscreen" || QGuiApplication::platformName() == "minimal") return;
  QMessageBox box(QMessageBox::Critical, "PlanDesk", text, QMessageBox::Ok);
  QObject::connect(&termination, &plandesk::TerminationWatch::requested, &box, &QMessageBox::reject);
  box.exec();
}

}  // namespace

int main(int argc, char** argv) {
  plandesk::catch_termination_signals();
  QCoreApplication::setApplicationName("PlanDesk");
  QCoreApplication::setApplicationVersion(PLANDESK_VERSION);

  // The command line is read before any window exists, so --help and
  // --version work without a display.
  const plandesk::CommandLine line = plandesk::read_command_line(argc, argv);
  if (const auto status = plandesk::answer_without_running(line)) return *status;
  if (line.options.headless) {
    // Only the launcher runs without a window, so that path never loads the
    // window libraries.
    std::fprintf(stderr, "plandesk: --headless is run by plandesk, not by plandesk-window\n");
    return 2;
  }
  const plandesk::DisplayProbe display = plandesk::probe_display();
  if (!display.available) {
    const std::string what = display.display.empty() ? "no display (DISPLAY and WAYLAND_DISPLAY are empty)"
                                                     : "no display answers at DISPLAY=" + display.display;
    std::fprintf(stderr, "plandesk: %s; run it on a desktop, or under a virtual one: xvfb-run -a plandesk\n",
                 what.c_str());
    return 1;
  }

  QApplication app(argc, argv);
  // Before the first box: Qt's buttons and dialogs in the program's language.
  plandesk::install_qt_translations(app);
  QGuiApplication::setApplicationDisplayName("PlanDesk");
  QGuiApplication::setDesktopFileName("plandesk");
  // The login window closes before the main window opens; the program ends
  // when start-up says so, not when no window happens to be open.
  QApplication::setQuitOnLastWindowClosed(false);
  // Watched from before the first box that can be shown: a signal caught
  // but not watched would be swallowed while that box waits.
  plandesk::TerminationWatch termination;

  const plandesk::DataFolderStatus folder = plandesk::prepare_data_folder(line.options.data_dir);
  if (!folder.ok) {
    report_failure(QString::fromStdString(folder.error), termination);
    return 1;
  }
  // Taken before anything in the folder is read or written and held until
  // the process ends; a second start on the folder leaves it untouched. It
  // hands over to the program holding the folder, which shows its window;
  // only when none answers (a headless run holds it) is the folder in use.
  const plandesk::DataFolderLock folder_lock(line.options.data_dir);
  const QString channel = plandesk::activation_channel_name(line.options.data_dir);
  if (!folder_lock.held()) {
    if (folder_lock.in_use() && plandesk::request_activation(channel)) return 0;
    report_failure(QString::fromStdString(folder_lock.error()), termination);
    return 1;
  }
  // Opened at once, so a second start finds it as soon as it finds the lock.
  plandesk::ActivationServer activation;
  if (!activation.listen(channel))
    std::fprintf(stderr, "plandesk: a second start on this data folder will not find this window (%s)\n",
                 channel.isEmpty() ? "no folder of this user's own for its socket" : qPrintable(channel));

  plandesk::QtMessageBox messages;
  plandesk::StartUp start_up(app, line.options, messages);
  QObject::connect(&start_up, &plandesk::StartUp::quit_requested, &app,
                   [&termination](int code, const QString& reason) {
                     if (!reason.isEmpty()) report_failure(reason, termination);
                     QCoreApplication::exit(code);
                   });
  QObject::connect(&termination, &plandesk::TerminationWatch::requested, &start_up,
                   &plandesk::StartUp::close_program);
  QObject::connect(&activation, &plandesk::ActivationServer::activation_requested, &start_up,
                   &plandesk::StartUp::bring_to_front);
  start_up.run();
  return QApplication::exec();
}
