// A service that takes its time: the window stays responsive and ticks do
// not pile up polls. What a superseded poll does is the feed session's
// (tests/session).
#include <QAbstractButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include "shell/window_fixture.h"

namespace plandesk::testing {
namespace {

using L = LotteryCode;
using SlowService = WindowTest;

TEST_F(SlowService, TheWindowStaysResponsiveWhileAPollWaits) {
  server.set_reply(L::cqssc, feed_reply(L::cqssc, 80, 50, "12345"));
  server.hold();
  window->select_lottery(L::cqssc);
  ASSERT_TRUE(wait_until([&] { return server.waiting() == 1; }));

  // Events keep flowing: a queued call runs and a click switches the tab.
  bool ran = false;
  QTimer::singleShot(0, window.get(), [&] { ran = true; });
  EXPECT_TRUE(wait_until([&] { return ran; }));
  QTest::mouseClick(find<QAbstractButton>("图形按钮3"), Qt::LeftButton);
  EXPECT_EQ(find<QTabWidget>("选择夹1")->currentIndex(), 1);
  EXPECT_EQ(label_text("标签3"), "当前期号：");

  // A tick that falls due meanwhile is skipped.
  EXPECT_TRUE(session->feed().poll_in_flight());
  session->feed().tick();

  and_wait([&] { server.release(); });
  EXPECT_EQ(label_text("标签4"), "12345");
  ASSERT_TRUE(wait_until([&] { return !session->feed().poll_in_flight(); }));
  EXPECT_EQ(server.requests(L::cqssc), 1);
}

}  // namespace
}  // namespace plandesk::testing
