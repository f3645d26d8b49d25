// The status line against the loopback feed server: the time of the last
// usable poll, a failed poll's reason at once, marked as a problem, the
// outage notice once the service has not answered usably for more than a
// minute, and a long line that keeps clear of the tabs.

#include <QApplication>
#include <QLabel>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>

#include "lottery/lottery.h"
#include "shell/connection_status_line.h"
#include "shell/failed_polls.h"
#include "shell/window_fixture.h"
#include "text/gbk.h"

namespace plandesk::testing {
namespace {

using L = LotteryCode;

class ConnectionStatus : public WindowTest {
 protected:
  QString status() const { return label_text("状态栏"); }
  ConnectionStatusLine* line() const { return find<ConnectionStatusLine>("状态栏"); }
  void first_usable_poll() {
    server.set_reply(L::cqssc, feed_reply(L::cqssc, 80));
    select_and_wait(L::cqssc);
  }
};

TEST_F(ConnectionStatus, AUsablePollShowsTheServiceTheUserAndItsTime) {
  EXPECT_TRUE(status().contains(QStringLiteral("尚无开奖数据"))) << status().toStdString();
  first_usable_poll();
  const QString shown = status();
  EXPECT_TRUE(shown.startsWith(QStringLiteral("服务 ") + QString::fromStdString(server.base_url())))
      << shown.toStdString();
  EXPECT_TRUE(shown.contains(QStringLiteral("最后更新 09:30:00"))) << shown.toStdString();
  EXPECT_FALSE(shown.contains(QStringLiteral("没有可用应答"))) << shown.toStdString();

  now = now.addSecs(45);
  tick_and_wait();
  EXPECT_TRUE(status().contains(QStringLiteral("最后更新 09:30:45"))) << status().toStdString();
}

TEST_F(ConnectionStatus, AFailedPollShowsItsReasonAtOnceAndAQuietMinuteAsAnOutage) {
  const auto cases = failed_polls();
  std::string gone_url;
  {
    FeedServer gone;
    gone_url = gone.base_url();
  }
  for (const auto& c : cases) {
    build_window();
    first_usable_poll();
    const QString usable_time = now.time().toString(QStringLiteral("HH:mm:ss"));
    ServiceContext failing;
    failing.user_name = "demo";
    failing.password = "secret";
    failing.base_url = c.service_gone ? gone_url : server.base_url();
    session->feed().set_service_context(failing);
    server.set_reply(L::cqssc, c.reply);

    // The first failed poll is told at once, as a failure, not yet as an
    // outage.
    now = now.addSecs(5);
    tick_and_wait();
    EXPECT_TRUE(status().endsWith(QStringLiteral("获取开奖数据失败：") + c.reason))
        << c.what << ": " << status().toStdString();
    EXPECT_TRUE(line()->shows_problem()) << c.what;
    now = now.addSecs(55);
    tick_and_wait();
    EXPECT_FALSE(status().contains(QStringLiteral("没有可用应答"))) << c.what << status().toStdString();
    EXPECT_TRUE(line()->shows_problem()) << c.what;

    now = now.addSecs(1);
    tick_and_wait();
    EXPECT_TRUE(status().contains(QStringLiteral("最后更新 ") + usable_time))
        << c.what << status().toStdString();
    EXPECT_TRUE(status().endsWith(QStringLiteral("服务超过一分钟没有可用应答：") + c.reason))
        << c.what << ": " << status().toStdString();
    EXPECT_TRUE(line()->shows_problem()) << c.what;

    // A usable poll clears the notice.
    failing.base_url = server.base_url();
    session->feed().set_service_context(failing);
    server.set_reply(L::cqssc, feed_reply(L::cqssc, 81));
    tick_and_wait();
    EXPECT_FALSE(status().contains(QStringLiteral("没有可用应答"))) << c.what << status().toStdString();
    EXPECT_FALSE(status().contains(QStringLiteral("获取开奖数据失败"))) << c.what << status().toStdString();
    EXPECT_FALSE(line()->shows_problem()) << c.what;
  }
}

TEST_F(ConnectionStatus, AHangingFirstPollStillShowsTheNoticeAfterAMinute) {
  server.hold();
  window->select_lottery(L::cqssc);
  ASSERT_TRUE(wait_until([&] { return server.waiting() == 1; }));
  now = now.addSecs(61);
  find<ConnectionStatusLine>("状态栏")->refresh();
  EXPECT_TRUE(status().endsWith(QStringLiteral("服务超过一分钟没有可用应答：没有应答")))
      << status().toStdString();
  server.release();
}

TEST_F(ConnectionStatus, ALongLineKeepsEveryTabInViewAndItsWholeTextInTheTooltip) {
  first_usable_poll();
  auto* tabs = find<QTabWidget>("选择夹1");
  QTabBar* bar = tabs->tabBar();
  // Every other lottery failing in the background for over a minute, and
  // the selected one too: far more than the corner holds.
  for (const L lottery : {L::jxssc, L::hsssc, L::pk10, L::x11x5})
    line()->note_background_poll(lottery, PollProblem::timed_out);
  now = now.addSecs(61);
  line()->refresh();
  QApplication::processEvents();  // the tab widget lays its corner out again

  const QString whole = status();
  for (const char* name : {"江西时时彩", "和盛时时彩", "北京PK10", "山东11选5"})
    EXPECT_TRUE(whole.contains(QString::fromUtf8(name))) << name;
  EXPECT_EQ(line()->toolTip(), whole);
  EXPECT_TRUE(line()->shows_problem());

  for (int tab = 0; tab < bar->count(); ++tab)
    EXPECT_TRUE(bar->rect().contains(bar->tabRect(tab)))
        << tab << ": " << bar->tabRect(tab).x() << "+" << bar->tabRect(tab).width() << " in " << bar->width();
  for (const auto* arrow : bar->findChildren<QToolButton*>()) EXPECT_FALSE(arrow->isVisible());
  EXPECT_FALSE(line()->geometry().intersects(bar->geometry()));
  EXPECT_LE(line()->geometry().right(), tabs->rect().right());

  // Shortened, the line still shows what is wrong first.
  const QString shown = line()->shown_text();
  EXPECT_TRUE(shown.endsWith(QStringLiteral("…"))) << shown.toStdString();
  EXPECT_TRUE(shown.startsWith(QStringLiteral("服务超过一分钟没有可用应答："))) << shown.toStdString();
  EXPECT_LE(line()->fontMetrics().horizontalAdvance(shown), line()->contentsRect().width());

  // A short line again is shown whole.
  server.set_reply(L::cqssc, feed_reply(L::cqssc, 81));
  tick_and_wait();
  for (const L lottery : {L::jxssc, L::hsssc, L::pk10, L::x11x5}) line()->forget_background(lottery);
  QApplication::processEvents();
  EXPECT_EQ(line()->shown_text(), status());
  EXPECT_FALSE(line()->shows_problem());
}

}  // namespace
}  // namespace plandesk::testing
