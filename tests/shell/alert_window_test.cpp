// Alerts as the user meets them: switched on in the settings, raised by a
// polled draw, shown once. No notification service answers in the tests'
// environment, so the alert lands in the window's banner.
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include "alerts/alert_banner.h"
#include "alerts/alert_center.h"
#include "alerts/event_sound.h"
#include "plans/plan_report.h"
#include "shell/main_window.h"
#include "shell/picture_button.h"
#include "shell/window_fixture.h"
#include "support/eventually.h"

namespace plandesk::testing {
namespace {

using L = LotteryCode;
using AlertWindow = WindowTest;

TEST_F(AlertWindow, AHitOfAPolledDrawIsShownOnceInTheWindow) {
  if (qEnvironmentVariableIsSet("DBUS_SESSION_BUS_ADDRESS"))
    GTEST_SKIP() << "a session bus may show the alert";
  // Each sound is counted; none is heard (no driver plays here, and the
  // beep that stands in does nothing).
  int sounds = 0;
  QObject::connect(&window->alerts().sound(), &EventSound::played, [&] { ++sounds; });
  window->alerts().sound().set_beep([] {});
  window->alerts().sound().set_driver("plandesk-no-such-driver");
  set_box("编辑框_ssc后一定位注数", "10");  // every digit: the plan hits at the next draw
  QTest::mouseClick(find<QPushButton>("提醒设置按钮"), Qt::LeftButton);
  auto* hits = find<QCheckBox>("中奖提醒_1001");
  QTest::mouseClick(hits, Qt::LeftButton, {}, QPoint(8, hits->height() / 2));
  ASSERT_TRUE(hits->isChecked());

  server.set_reply(L::cqssc, feed_reply(L::cqssc, 80));
  select_and_wait(L::cqssc);
  server.set_reply(L::cqssc, feed_reply(L::cqssc, 81));
  tick_and_wait();

  auto* banner = find<AlertBanner>("提醒栏");
  ASSERT_NE(banner, nullptr);
  ASSERT_EVENTUALLY_TRUE(banner->alerts_text().contains(QStringLiteral("后一定位 中了：第081期")));
  EXPECT_EQ(sounds, 1);
  // The plan to play next, as the report shows it.
  const auto pending = plans(1001).back();
  ASSERT_EQ(pending.jieguo, "等开");
  const QString span =
      QString::fromStdString(pad_issue(pending.qihao1) + "→" + pad_issue(pending.qihao2) + "期");
  const QString prediction = QString::fromStdString(pending.ych);
  EXPECT_TRUE(
      banner->alerts_text().contains(QStringLiteral("\n下一计划 %1 预测【%2】").arg(span, prediction)))
      << banner->alerts_text().toStdString();
  EXPECT_TRUE(plan_text().contains(span + QStringLiteral("  后一定位")));
  EXPECT_TRUE(plan_text().contains(prediction));

  // The same draw again, after a re-selection: the event is not raised twice.
  select_and_wait(L::cqssc);
  tick_and_wait();
  EXPECT_EQ(banner->alerts_text().count(QStringLiteral("中了")), 1) << banner->alerts_text().toStdString();
  EXPECT_EQ(sounds, 1);
}

// Without a notification service the banner is the alert: clear of every
// picture button and of the logo however long it grows, every line shown, gone at a click
// or after its time.
TEST_F(AlertWindow, TheBannerShowsLongAlertsWholeAndClearOfThePictureButtonsAndLogo) {
  auto* banner = find<AlertBanner>("提醒栏");
  const auto buttons = window->findChildren<PictureButton*>();
  ASSERT_EQ(buttons.size(), 7);
  const auto clear_of_buttons = [&] {
    for (const auto* button : buttons)
      EXPECT_FALSE(banner->geometry().intersects(button->geometry()))
          << button->objectName().toStdString() << " under the banner";
    EXPECT_FALSE(banner->geometry().intersects(MainWindow::logo_area)) << "the logo under the banner";
  };
  const QString long_body = QStringLiteral(
      "后三直选单式 中了：第081期\n下一计划 082→084期 预测【081 650 123 456 789 012 345 678 901 234 567 "
      "890】");
  int previous_height = 0;
  for (const char* summary : {"重庆时时彩 计划提醒", "江西时时彩 计划提醒", "北京PK10 计划提醒"}) {
    SCOPED_TRACE(summary);
    banner->show_alert(QString::fromUtf8(summary), long_body);
    ASSERT_TRUE(banner->isVisible());
    clear_of_buttons();
    EXPECT_GE(banner->height(), banner->heightForWidth(banner->width())) << "a line cut off";
    EXPECT_GT(banner->height(), previous_height) << "grown for the new alert";
    EXPECT_LE(banner->geometry().bottom(), window->height());
    previous_height = banner->height();
  }

  QTest::mouseClick(banner, Qt::LeftButton);
  EXPECT_TRUE(banner->isHidden());

  banner->set_shown_for(std::chrono::milliseconds(20));
  banner->show_alert(QStringLiteral("重庆时时彩 计划提醒"), long_body);
  ASSERT_TRUE(banner->isVisible());
  clear_of_buttons();
  ASSERT_EVENTUALLY_TRUE(banner->isHidden());
}

}  // namespace
}  // namespace plandesk::testing
