// An outage of the service as the user meets it: the no-data notice names
// when the draws still listed came in, the status line tells of the first
// failed poll, and after a few minutes one notification says the service
// is lost, one more that it is back. No notification service answers in
// the tests' environment, so the notifications land in the window's banner.
#include <QApplication>
#include <QLabel>

#include "alerts/alert_banner.h"
#include "alerts/alert_center.h"
#include "alerts/event_sound.h"
#include "alerts/outage_watch.h"
#include "shell/connection_status_line.h"
#include "shell/failed_polls.h"
#include "shell/window_fixture.h"
#include "support/eventually.h"
#include "text/gbk.h"

namespace plandesk::testing {
namespace {

using L = LotteryCode;

const QString notice = QStringLiteral("暂时没有获取到开奖数据，请稍候……");
const QString lost = QStringLiteral("PlanDesk 无法连接服务");
const QString back = QStringLiteral("PlanDesk 服务已恢复");

class Outage : public WindowTest {
 protected:
  Outage() { quiet_alerts(); }
  void quiet_alerts() {
    // Each sound is counted by the alerts; none is heard here.
    window->alerts().sound().set_beep([] {});
    window->alerts().sound().set_driver("plandesk-no-such-driver");
  }
  QString status() const { return label_text("状态栏"); }
  QString banner() const { return find<AlertBanner>("提醒栏")->alerts_text(); }
  ConnectionStatusLine* line() const { return find<ConnectionStatusLine>("状态栏"); }
  void serve(const std::string& base_url) {
    ServiceContext service;
    service.user_name = "demo";
    service.password = "demo123";
    service.base_url = base_url;
    session->feed().set_service_context(service);
  }
};

TEST_F(Outage, TheNoticeTheStatusLineAndOneNotificationEachWay) {
  if (qEnvironmentVariableIsSet("DBUS_SESSION_BUS_ADDRESS"))
    GTEST_SKIP() << "a session bus may show the notifications";
  const auto cases = failed_polls();
  std::string gone_url;
  {
    FeedServer gone;
    gone_url = gone.base_url();
  }
  // Each case starts at a later draw: the store keeps the draws before.
  long long issue = 80;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    issue += 10;
    build_window();
    quiet_alerts();
    now = QDateTime(QDate(2026, 3, 1), QTime(14, 32, 5));
    server.set_reply(L::cqssc, feed_reply(L::cqssc, issue));
    select_and_wait(L::cqssc);
    ASSERT_FALSE(plan_text().startsWith(notice)) << "reports before the outage";

    serve(c.service_gone ? gone_url : server.base_url());
    server.set_reply(L::cqssc, c.reply);
    now = now.addSecs(5);
    tick_and_wait();
    EXPECT_EQ(plan_text(), notice + QStringLiteral("（最后更新 14:32:05）"));
    EXPECT_EQ(history_row_count(), 50) << "the draws that came are still listed";
    EXPECT_TRUE(status().endsWith(QStringLiteral("获取开奖数据失败：") + c.reason)) << status().toStdString();
    EXPECT_TRUE(line()->shows_problem());

    // Short of the few minutes, nothing is notified; past them, once.
    now = now.addSecs(60 * 3 - 5 - 1);
    tick_and_wait();
    EXPECT_TRUE(status().contains(QStringLiteral("服务超过一分钟没有可用应答：") + c.reason))
        << status().toStdString();
    EXPECT_FALSE(banner().contains(lost)) << banner().toStdString();
    now = now.addSecs(1);
    tick_and_wait();
    ASSERT_EVENTUALLY_TRUE(banner().contains(lost));
    EXPECT_TRUE(banner().contains(
        lost + QStringLiteral("：已经 3 分钟没有取到开奖数据（最后更新 14:32:05）：") + c.reason))
        << banner().toStdString();
    for (int later : {60, 600, 3600}) {
      now = now.addSecs(later);
      tick_and_wait();
      window->outage_watch().check();
    }

    serve(server.base_url());
    server.set_reply(L::cqssc, feed_reply(L::cqssc, issue + 1));
    tick_and_wait();
    ASSERT_EVENTUALLY_TRUE(banner().contains(back));
    EXPECT_TRUE(banner().contains(back + QStringLiteral("：开奖数据又能取到了（14:32:05起中断）")))
        << banner().toStdString();
    EXPECT_EQ(banner().count(lost), 1) << "never repeated while it lasted";
    // The reports come back in place of the notice, from their own work,
    // maybe after the notification.
    ASSERT_EVENTUALLY_TRUE(!plan_text().startsWith(notice));
    EXPECT_FALSE(line()->shows_problem());

    // Working again, more polls tell nothing more.
    now = now.addSecs(600);
    tick_and_wait();
    window->outage_watch().check();
    QApplication::processEvents();
    EXPECT_EQ(banner().count(back), 1);
    EXPECT_EQ(banner().count(lost), 1);
  }
}

TEST_F(Outage, WithoutAnyDrawTheNoticeNamesNoTime) {
  serve("http://127.0.0.1:1");
  select_and_wait(L::cqssc);
  EXPECT_EQ(plan_text(), notice);
}

TEST_F(Outage, ANoticeOnAnotherDayNamesTheDate) {
  server.set_reply(L::cqssc, feed_reply(L::cqssc, 80));
  select_and_wait(L::cqssc);
  now = now.addDays(1);
  server.set_reply(L::cqssc, "");
  tick_and_wait();
  EXPECT_EQ(plan_text(), notice + QStringLiteral("（最后更新 2026-03-01 09:30:00）"));
}

TEST_F(Outage, AServiceThatNeverAnswersIsNotifiedOnce) {
  if (qEnvironmentVariableIsSet("DBUS_SESSION_BUS_ADDRESS"))
    GTEST_SKIP() << "a session bus may show the notifications";
  server.hold();
  window->select_lottery(L::cqssc);
  ASSERT_TRUE(wait_until([&] { return server.waiting() == 1; }));
  now = now.addSecs(60 * 3);
  window->outage_watch().check();
  window->outage_watch().check();
  ASSERT_EVENTUALLY_TRUE(banner().contains(lost));
  EXPECT_TRUE(banner().contains(lost + QStringLiteral("：已经 3 分钟没有取到开奖数据：没有应答")))
      << banner().toStdString();
  EXPECT_EQ(banner().count(lost), 1);
  server.release();
}

}  // namespace
}  // namespace plandesk::testing
