// The desktop notification as the bus carries it, to a notification service
// of the test's own on a private bus, and the window's banner when no
// service owns the name or no bus is there at all.

#include "alerts/desktop_notifier.h"

#include <gtest/gtest.h>

#include <QDBusConnectionInterface>
#include <QSignalSpy>

#include "alerts/alert_banner.h"
#include "alerts/alert_center.h"
#include "alerts/event_sound.h"
#include "alerts/private_bus.h"
#include "plans/store_fixture.h"
#include "session/alert_collection.h"
#include "settings/preferences.h"
#include "support/eventually.h"

namespace plandesk::testing {
namespace {

// Fixture with a private dbus-daemon and a recording notification service; its tests are skipped
// when the daemon cannot start.
class NotifierTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!bus_.started()) GTEST_SKIP() << "dbus-daemon could not be started";
  }
  // Registers the recording service on a connection of its own.
  void serve_notifications() {
    // A separately named connection, so the service and the notifier are different peers on the
    // same bus.
    auto server = bus_.connect(QStringLiteral("notification-server"));
    ASSERT_TRUE(server.isConnected());
    // ExportAllSlots exposes the service's public slots, Notify among them, as methods on the bus.
    ASSERT_TRUE(server.registerObject(QStringLiteral("/org/freedesktop/Notifications"), &service_,
                                      QDBusConnection::ExportAllSlots));
    // Claiming the standard notifications name is what lets the notifier reach this service.
    ASSERT_TRUE(server.registerService(QStringLiteral("org.freedesktop.Notifications")));
  }

  // Started when the fixture is constructed; SetUp only checks that it started.
  PrivateBus bus_;
  NotificationService service_;
};

TEST_F(NotifierTest, SendsTheRealNotifyMessage) {
  serve_notifications();
  DesktopNotifier notifier(bus_.connect(QStringLiteral("client")));
  QSignalSpy delivered(&notifier, &DesktopNotifier::delivered);
  QSignalSpy undelivered(&notifier, &DesktopNotifier::undelivered);
  notifier.notify(QStringLiteral("重庆时时彩 计划提醒"), QStringLiteral("后一定位 已连续 3 个计划未中"));

  // Delivery is asynchronous, so the test waits until the service has recorded the call.
  ASSERT_EVENTUALLY_EQ(service_.received.size(), 1u);
  EXPECT_EQ(service_.received[0].app_name, QStringLiteral("PlanDesk"));
  EXPECT_EQ(service_.received[0].summary, QStringLiteral("重庆时时彩 计划提醒"));
  EXPECT_EQ(service_.received[0].body, QStringLiteral("后一定位 已连续 3 个计划未中"));
  // A positive timeout means the notification expires by itself.
  EXPECT_GT(service_.received[0].expire_timeout, 0);
  ASSERT_EVENTUALLY_EQ(delivered.count(), 1);
  // The delivered signal carries the id the service returned, and Notify returns the count
  // received, so the first notification gets 1.
  EXPECT_EQ(delivered.at(0).at(0).toUInt(), 1u);
  EXPECT_EQ(undelivered.count(), 0);
}

// No service holds the name here, so the call fails and the undelivered signal puts the text on
// the banner.
TEST_F(NotifierTest, NoServiceOnTheBusFallsBackToTheBanner) {
  AlertBanner banner;
  DesktopNotifier notifier(bus_.connect(QStringLiteral("client")));
  QObject::connect(&notifier, &DesktopNotifier::undelivered, &banner, &AlertBanner::show_alert);
  notifier.notify(QStringLiteral("重庆时时彩 计划提醒"), QStringLiteral("后一定位 已连续 3 个计划未中"));
  // Checked straight after notify, because the failure only arrives later through the event loop.
  EXPECT_TRUE(banner.isHidden()) << "the answer comes later; the call never waits";

  ASSERT_EVENTUALLY_TRUE(!banner.isHidden());
  // The banner joins the summary and the body with a full-width colon.
  EXPECT_EQ(banner.alerts_text(), QStringLiteral("重庆时时彩 计划提醒：后一定位 已连续 3 个计划未中"));
}

// A connection name that was never connected gives an unusable connection, and the notifier still
// reports the alert as undelivered.
TEST(DesktopNotifier, NoBusAtAllFallsBackToo) {
  DesktopNotifier notifier(QDBusConnection(QStringLiteral("never-connected")));
  QSignalSpy undelivered(&notifier, &DesktopNotifier::undelivered);
  notifier.notify(QStringLiteral("摘要"), QStringLiteral("正文"));
  ASSERT_EVENTUALLY_EQ(undelivered.count(), 1);
  // The second signal argument is the body.
  EXPECT_EQ(undelivered.at(0).at(1).toString(), QStringLiteral("正文"));
}

TEST(AlertBanner, KeepsTheNewestThreeAndHidesOnAClick) {
  AlertBanner banner;
  EXPECT_EQ(banner.objectName(), QStringLiteral("提醒栏"));
  EXPECT_TRUE(banner.isHidden());
  for (const char* body : {"一", "二", "三", "四"})
    banner.show_alert(QStringLiteral("提醒"), QString::fromUtf8(body));
  // Four alerts leave the newest three, shown newest first.
  EXPECT_EQ(banner.alerts_text(), QStringLiteral("提醒：四\n提醒：三\n提醒：二"));
  QTest::mouseClick(&banner, Qt::LeftButton);
  EXPECT_TRUE(banner.isHidden());
  banner.show_alert(QStringLiteral("提醒"), QStringLiteral("五"));
  // Once a click hides the banner, the older alerts are dropped and the next one shows alone.
  EXPECT_EQ(banner.alerts_text(), QStringLiteral("提醒：五"));
}

// The whole road of a dispatch's alert over the private bus, with the sound
// counted instead of heard.
constexpr const char* no_driver = "plandesk-no-such-driver";

class AlertCenterTest : public StoreTest {
 protected:
  void SetUp() override {
    StoreTest::SetUp();
    if (!bus_.started()) GTEST_SKIP() << "dbus-daemon could not be started";
    auto server = bus_.connect(QStringLiteral("notification-server"));
    ASSERT_TRUE(server.registerObject(QStringLiteral("/org/freedesktop/Notifications"), &service_,
                                      QDBusConnection::ExportAllSlots));
    ASSERT_TRUE(server.registerService(QStringLiteral("org.freedesktop.Notifications")));
  }
  PrivateBus bus_;
  NotificationService service_;
};

TEST_F(AlertCenterTest, NotifiesOnceAndSoundsUnlessSwitchedOff) {
  Preferences preferences(dir_.path());
  // A threshold of 1 makes a single miss raise an alert.
  preferences.set_miss_threshold(PlanType::cqssc_single, 1);
  AlertBanner banner;
  AlertCenter center(preferences, new DesktopNotifier(bus_.connect(QStringLiteral("client"))), banner,
                     nullptr);
  // No driver plays here: every sound is the beep, counted instead of heard.
  int sounds = 0;
  center.sound().set_beep([&] { ++sounds; });
  center.sound().set_driver(no_driver);
  const std::vector<DispatchStep> steps = {{type_of(1001), 5, 5}};
  // A dispatch's cycle as the feed publishes it: its alerts already collected.
  const auto after_dispatch = [&] {
    PublishedCycle cycle;
    cycle.dispatched = true;
    cycle.steps = steps;
    // Alerts are collected from the store at each dispatch, just as the published cycle would
    // carry them.
    cycle.alerts = collect_alerts(*store_, LotteryCode::cqssc, steps, preferences);
    center.show_cycle(cycle);
  };

  add_miss(1001, 1, 5, "1 2");
  after_dispatch();
  // The same dispatch twice gives one notification and one sound, because the alert for that plan
  // was already raised.
  after_dispatch();
  ASSERT_EVENTUALLY_EQ(service_.received.size(), 1u);
  EXPECT_EQ(service_.received[0].body, QStringLiteral("后一定位 已连续 1 个计划未中"));
  EXPECT_EQ(sounds, 1);
  // The notification reached the bus service, so the banner fallback never showed.
  EXPECT_TRUE(banner.isHidden());

  preferences.set_sound_enabled(false);
  add_hit(1001, 6, 10, "3 4", "008", "1,2,3,4,3");
  add_miss(1001, 11, 15, "5 6");
  // A new miss after a hit raises a second notification, but with the sound switched off the count
  // stays at 1.
  after_dispatch();
  ASSERT_EVENTUALLY_EQ(service_.received.size(), 2u);
  EXPECT_EQ(sounds, 1);
}

}  // namespace
}  // namespace plandesk::testing
