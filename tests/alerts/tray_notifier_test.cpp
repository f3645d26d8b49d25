// The tray's message as the alert's notification (Windows has no
// notification service on a bus): shown there when the tray shows
// messages, else in the window's banner, never lost.

#include "alerts/tray_notifier.h"

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QSystemTrayIcon>
#include <QWidget>

#include "alerts/alert_banner.h"
#include "alerts/alert_center.h"
#include "alerts/alert_tray.h"
#include "alerts/event_sound.h"
#include "settings/preferences.h"
#include "support/eventually.h"
#include "support/temp_dir.h"

namespace plandesk::testing {
namespace {

// A dispatched cycle with one cqssc_single alert, whose body text the banner test looks for.
PublishedCycle cycle_with_alert() {
  PublishedCycle cycle;
  cycle.dispatched = true;
  cycle.alerts.push_back({PlanType::cqssc_single, "重庆时时彩 计划提醒", "后一定位 已连续 3 个计划未中"});
  return cycle;
}

class TrayNotifierTest : public ::testing::Test {
 protected:
  // Sound is turned off in the preferences that each test's AlertCenter reads.
  void SetUp() override { preferences_.set_sound_enabled(false); }
  TempDir dir_;
  // Declared after dir_, so the folder exists before Preferences is built from its path.
  Preferences preferences_{dir_.path()};
  AlertBanner banner_;
};

TEST_F(TrayNotifierTest, AnAlertWithoutATrayGoesToTheBanner) {
  QWidget window;
  std::unique_ptr<AlertTray> hidden_tray = std::make_unique<AlertTray>(window);
  hidden_tray->icon().hide();
  // The same check runs with no tray at all (null) and with a tray whose icon is hidden.
  for (AlertTray* tray : {static_cast<AlertTray*>(nullptr), hidden_tray.get()}) {
    SCOPED_TRACE(tray ? "a tray icon not shown" : "no tray");
    // A fresh banner for each case, so the first case's visible banner cannot satisfy the second.
    AlertBanner banner;
    auto* notifier = new TrayNotifier(tray);
    QSignalSpy delivered(notifier, &TrayNotifier::delivered);
    AlertCenter center(preferences_, notifier, banner, tray);
    center.show_cycle(cycle_with_alert());
    // Polls until the banner shows, rather than checking once.
    ASSERT_EVENTUALLY_TRUE(banner.isVisible());
    EXPECT_TRUE(banner.alerts_text().contains(QStringLiteral("后一定位 已连续 3 个计划未中")))
        << qPrintable(banner.alerts_text());
    // Neither case delivers a tray message.
    EXPECT_EQ(delivered.count(), 0);
  }
}

TEST_F(TrayNotifierTest, AnAlertReachesTheTrayMessage) {
  // Skips where there is no tray or its tray cannot show messages.
  if (!QSystemTrayIcon::isSystemTrayAvailable() || !QSystemTrayIcon::supportsMessages())
    GTEST_SKIP() << "no tray that shows messages here";
  QWidget window;
  AlertTray tray(window);
  tray.icon().show();
  auto* notifier = new TrayNotifier(&tray);
  QSignalSpy delivered(notifier, &TrayNotifier::delivered);
  AlertCenter center(preferences_, notifier, banner_, &tray);
  center.show_cycle(cycle_with_alert());
  // Exactly one delivery once the tray has shown the message.
  ASSERT_EVENTUALLY_EQ(delivered.count(), 1);
  // With the message in the tray, the banner stays hidden.
  EXPECT_TRUE(banner_.isHidden());
}

}  // namespace
}  // namespace plandesk::testing
