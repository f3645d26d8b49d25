// The window's alert banner on its own: it grows to show every line of its
// alerts within its room, and goes after its time or at a click.

#include "alerts/alert_banner.h"

#include <gtest/gtest.h>

#include <QTest>
#include <chrono>

#include "support/eventually.h"

namespace plandesk::testing {
namespace {

using namespace std::chrono_literals;

const QRect room(12, 10, 220, 320);

QString hit_body(int issue) {
  return QStringLiteral(
             "后三直选单式 中了：第%1期\n下一计划 %2→%3期 预测【081 650 123 456 789 012 345 678 901 234】")
      .arg(issue)
      .arg(issue + 1)
      .arg(issue + 3);
}

TEST(AlertBanner, GrowsToShowEveryLineWithinItsRoom) {
  AlertBanner banner;
  banner.place(room);
  banner.show_alert(QStringLiteral("重庆时时彩 计划提醒"), hit_body(81));
  EXPECT_EQ(banner.geometry().topLeft(), room.topLeft());
  EXPECT_EQ(banner.width(), room.width());
  const int one_alert = banner.height();
  EXPECT_GE(one_alert, banner.heightForWidth(room.width())) << "every line shown";
  EXPECT_GT(one_alert, 3 * banner.fontMetrics().lineSpacing()) << "wrapped onto several lines";

  banner.show_alert(QStringLiteral("江西时时彩 计划提醒"), hit_body(82));
  EXPECT_GT(banner.height(), one_alert);
  EXPECT_GE(banner.height(), banner.heightForWidth(room.width()));
  EXPECT_TRUE(banner.text().contains(QStringLiteral("重庆时时彩")));

  // More than the room holds: the older alerts give way, the newest stays whole.
  for (int issue = 83; issue < 90; ++issue)
    banner.show_alert(QStringLiteral("北京PK10 计划提醒"), hit_body(issue));
  EXPECT_LE(banner.height(), room.height());
  EXPECT_GE(banner.height(), banner.heightForWidth(room.width()));
  EXPECT_TRUE(banner.text().startsWith(QStringLiteral("北京PK10 计划提醒：") + hit_body(89)));
  EXPECT_FALSE(banner.text().contains(QStringLiteral("重庆时时彩")));
}

TEST(AlertBanner, GoesAfterItsTimeOrAtAClick) {
  for (const bool click : {false, true}) {
    SCOPED_TRACE(click ? "click" : "time");
    AlertBanner banner(nullptr, click ? AlertBanner::default_shown_for : 20ms);
    banner.place(room);
    banner.show_alert(QStringLiteral("提醒"), QStringLiteral("一"));
    ASSERT_TRUE(banner.isVisible());
    if (click) QTest::mouseClick(&banner, Qt::LeftButton);
    ASSERT_EVENTUALLY_TRUE(banner.isHidden());
    // What went does not come back with the next alert.
    banner.show_alert(QStringLiteral("提醒"), QStringLiteral("二"));
    EXPECT_EQ(banner.text(), QStringLiteral("提醒：二"));
  }
}

}  // namespace
}  // namespace plandesk::testing
