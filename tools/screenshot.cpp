// Takes the pictures of the README: starts plandesk-service with manual
// draws, starts the program in this process with a temporary data folder,
// logs in as demo through the login window, lets a few draws settle plans
// and grabs the windows; after some more draws, the statistics tab with its
// chart as well, then with every lottery followed, the alert settings and the
// export dialog.
// The alert settings at a 2x screen come from a second run of this program
// with Qt scaling by 2 (--scaled-alert-settings). Run by scripts/screenshot.
//   plandesk_screenshot OUTPUT_FOLDER

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <cstdio>
#include <cstring>

#include "account/login_window.h"
#include "app/start_up.h"
#include "program/data_folder.h"
#include "session/feed_controller.h"
#include "session/session.h"
#include "settings/alert_settings_dialog.h"
#include "settings/plan_settings.h"
#include "settings/preferences.h"
#include "shell/main_window.h"
#include "support/recording_message_box.h"
#include "support/service_process.h"
#include "support/temp_dir.h"
#include "support/top_level.h"
#include "support/typing.h"
#include "ui/decorator_theme.h"
#include "ui/qt_translations.h"
#include "ui/skin.h"
#include "ui/text_lines_view.h"
#include "ui/window_decorator.h"

namespace {

int fail(const char* what) {
  std::fprintf(stderr, "plandesk_screenshot: %s\n", what);
  return 1;
}

// The alert settings window alone, every kind listed, dressed and skinned
// as the program shows it, on a screen Qt scales by 2.
int scaled_alert_settings(QApplication& app, const QString& out) {
  using namespace plandesk;
  attach_skin(app);
  testing::TempDir data_dir;
  Preferences preferences(data_dir.path());
  DecoratorTheme theme{QIcon()};
  WindowDecorator decorator{theme};
  AlertSettingsDialog dialog(preferences);
  dialog.dress(decorator);
  dialog.show_kinds(default_plan_settings());
  dialog.show();
  if (!QTest::qWaitForWindowExposed(&dialog)) return fail("the alert settings did not show");
  if (!dialog.grab().save(out + "/alert-settings-2x.png")) return fail("cannot write the picture");
  return 0;
}

// Waits, handling events, until `done` holds; false after `ms`.
template <class Done>
bool wait_until(Done done, int ms) {
  QElapsedTimer clock;
  clock.start();
  while (!done()) {
    if (clock.elapsed() > ms) return false;
    QTest::qWait(50);
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  const bool scaled = argc == 3 && std::strcmp(argv[1], "--scaled-alert-settings") == 0;
  if (scaled) qputenv("QT_SCALE_FACTOR", "2");
  QApplication app(argc, argv);
  QApplication::setQuitOnLastWindowClosed(false);
  // Qt's own texts (the dialogs' buttons) as the program shows them: a
  // picture with English buttons would show what no user sees.
  if (!plandesk::install_qt_translations(app))
    return fail("Qt's Chinese catalogue is missing (qt6-translations-l10n)");
  if (scaled) return scaled_alert_settings(app, QString::fromLocal8Bit(argv[2]));
  if (argc != 2) return fail("usage: plandesk_screenshot OUTPUT_FOLDER");
  const QString out = QString::fromLocal8Bit(argv[1]);

  using namespace plandesk;
  testing::TempDir service_dir, client_dir;
  testing::ServiceProcess service(PLANDESK_SERVICE_BINARY, service_dir.path());
  if (!service.running()) return fail("plandesk-service did not start");
  const auto data_dir = client_dir.path() / "data";
  if (!prepare_data_folder(data_dir).ok) return fail("no data folder");

  testing::RecordingMessageBox messages;
  ProgramOptions options;
  options.service_address = *parse_service_address(service.base_url());
  options.data_dir = data_dir;
  StartUp start_up(app, options, messages);
  start_up.run();
  LoginWindow* login = start_up.login_window();
  QSignalSpy read(login, &LoginWindow::saved_credentials_read);
  if (!read.wait()) return fail("the login window did not come up");
  testing::type_text(testing::control<QLineEdit>(login, "用户名_编辑框"), "demo");
  testing::type_text(testing::control<QLineEdit>(login, "密码_编辑框"), "demo123");
  login->grab().save(out + "/login.png");

  QSignalSpy started(&start_up, &StartUp::started);
  QTest::mouseClick(testing::control<QPushButton>(login, "登陆按钮"), Qt::LeftButton);
  if (!started.wait()) return fail("the login did not succeed");
  FeedController& feed = start_up.session()->feed();
  const auto draw_and_wait = [&](bool draw) {
    QSignalSpy applied(&feed, &FeedController::cycle_applied);
    if (draw) {
      service.draw("cqssc");
      feed.tick();
    }
    return applied.wait();
  };
  for (int draw = 0; draw <= 4; ++draw)
    if (!draw_and_wait(draw > 0)) return fail("no poll was applied");
  testing::control<TextLinesView>(start_up.main_window(), "编辑框1")->scroll_to_line(0);
  if (!start_up.main_window()->grab().save(out + "/screenshot.png")) return fail("cannot write the picture");

  // Enough draws for runs and a rate line, then the statistics tab.
  for (int draw = 0; draw < 60; ++draw)
    if (!draw_and_wait(true)) return fail("no poll was applied");
  testing::control<QTabWidget>(start_up.main_window(), "选择夹1")->setCurrentIndex(4);
  if (!start_up.main_window()->grab().save(out + "/statistics.png")) return fail("cannot write the picture");

  // Every lottery followed: a draw of each, polled in the background, until
  // the table lists all five under their headings.
  MainWindow* window = start_up.main_window();
  auto* follow = testing::control<QCheckBox>(window, "选择框_后台跟踪");
  QTest::mouseClick(follow, Qt::LeftButton, {}, QPoint(8, follow->height() / 2));
  if (!follow->isChecked()) return fail("could not follow every lottery");
  for (const char* lottery : {"cqssc", "jxssc", "hsssc", "pk10", "11x5"}) service.draw(lottery);
  feed.background_tick();
  auto* table = testing::control<QTableView>(window, "统计表");
  const auto groups = [table] {
    int n = 0;
    for (int row = 0; row < table->model()->rowCount(); ++row)
      n += table->model()->index(row, 0).data().toString().contains(QStringLiteral("最新"));
    return n;
  };
  if (!wait_until([&] { return groups() == 5; }, 30000)) return fail("not every lottery was listed");
  if (!window->grab().save(out + "/statistics-all.png")) return fail("cannot write the picture");

  // The alert settings, opened from the settings tab.
  testing::control<QTabWidget>(window, "选择夹1")->setCurrentIndex(1);
  QTest::mouseClick(testing::control<QPushButton>(window, "提醒设置按钮"), Qt::LeftButton);
  auto* alerts = window->findChild<QDialog*>(QStringLiteral("提醒设置窗口"));
  if (!alerts || !QTest::qWaitForWindowExposed(alerts)) return fail("the alert settings did not open");
  if (!alerts->grab().save(out + "/alert-settings.png")) return fail("cannot write the picture");
  alerts->close();

  // The export dialog, as "导出计划" on the plans tab opens it.
  testing::control<QTabWidget>(window, "选择夹1")->setCurrentIndex(0);
  QTest::mouseClick(testing::control<QPushButton>(window, "导出计划按钮"), Qt::LeftButton);
  auto* save = window->findChild<QFileDialog*>(QStringLiteral("save_dialog"));
  if (!save || !QTest::qWaitForWindowExposed(save)) return fail("the export dialog did not open");
  // With the workbook chosen, as a user who wants the issues kept as typed.
  if (auto* types = save->findChild<QComboBox*>(QStringLiteral("fileTypeCombo")))
    QTest::keyClick(types, Qt::Key_Down);
  if (!save->grab().save(out + "/export-dialog.png")) return fail("cannot write the picture");
  save->reject();

  if (QProcess::execute(QApplication::applicationFilePath(),
                        {QStringLiteral("--scaled-alert-settings"), out}) != 0)
    return fail("the alert settings at 2x were not taken");
  std::printf(
      "wrote login.png, screenshot.png, statistics.png, statistics-all.png, alert-settings.png, "
      "alert-settings-2x.png and export-dialog.png in %s\n",
      qPrintable(out));
  return 0;
}
