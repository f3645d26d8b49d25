// The window's alert banner on its own: it grows to show every line of its
// alerts within its room, and goes after its time or at a click.

#include "alerts/alert_banner.h"

#include <gtest/gtest.h>

#include <QTest>
#include <QTextLayout>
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
  EXPECT_TRUE(banner.alerts_text().contains(QStringLiteral("重庆时时彩")));

  // More than the room holds: the older alerts give way, the newest stays whole.
  for (int issue = 83; issue < 90; ++issue)
    banner.show_alert(QStringLiteral("北京PK10 计划提醒"), hit_body(issue));
  EXPECT_LE(banner.height(), room.height());
  EXPECT_GE(banner.height(), banner.heightForWidth(room.width()));
  EXPECT_TRUE(banner.alerts_text().startsWith(QStringLiteral("北京PK10 计划提醒：") + hit_body(89)));
  EXPECT_FALSE(banner.alerts_text().contains(QStringLiteral("重庆时时彩")));
}

// The lines of the banner's text as its label wraps them at its width,
// without the marks that keep phrases whole.
QStringList wrapped_lines(const AlertBanner& banner) {
  QTextLayout layout(banner.text(), banner.font());
  QTextOption option;
  option.setWrapMode(QTextOption::WordWrap);
  layout.setTextOption(option);
  QStringList lines;
  layout.beginLayout();
  for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
    line.setLineWidth(banner.contentsRect().width());
    lines << banner.text().mid(line.textStart(), line.textLength()).remove(QChar(0x2060)).trimmed();
  }
  layout.endLayout();
  return lines;
}

// However narrow the banner, a line breaks only between phrases: a word,
// an issue, an issue span or a prediction's group is never split, and the
// text reads as written.
TEST(AlertBanner, WrapsOnlyBetweenPhrases) {
  struct Case {
    const char* summary;
    const char* body;
    QStringList whole;  // phrases no line break may split
  };
  const Case cases[] = {
      {"重庆时时彩 计划提醒",
       "后一定位 中了：第081期\n下一计划 082→084期 预测【3 8 9】",
       {"重庆时时彩", "计划提醒：", "后一定位", "中了：", "第081期", "下一计划", "082→084期", "预测【3"}},
      {"北京PK10 计划提醒",
       "冠军定位 中了：第512345期\n下一计划 512346→512348期 预测【01,05,07】",
       {"北京PK10", "中了：", "第512345期", "512346→512348期", "预测【01,05,07】"}},
      {"山东11选5 计划提醒",
       "第一位定位 已连续 5 个计划未中",
       {"山东11选5", "第一位定位", "已连续", "个计划未中"}},
  };
  for (const auto& c : cases) {
    const QString written = QString::fromUtf8(c.summary) + QStringLiteral("：") + QString::fromUtf8(c.body);
    for (int width = 150; width <= 240; width += 6) {
      SCOPED_TRACE(QStringLiteral("%1 at %2 px").arg(QString::fromUtf8(c.summary)).arg(width).toStdString());
      AlertBanner banner;
      banner.place(QRect(0, 0, width, 400));
      banner.show_alert(QString::fromUtf8(c.summary), QString::fromUtf8(c.body));
      EXPECT_EQ(banner.alerts_text(), written);
      const QStringList lines = wrapped_lines(banner);
      ASSERT_GE(lines.size(), 2) << "wrapped";
      for (const QString& phrase : c.whole) {
        bool on_one_line = false;
        for (const QString& line : lines) on_one_line = on_one_line || line.contains(phrase);
        EXPECT_TRUE(on_one_line) << phrase.toStdString() << " split in: " << lines.join(" | ").toStdString();
      }
    }
  }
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
    EXPECT_EQ(banner.alerts_text(), QStringLiteral("提醒：二"));
  }
}

}  // namespace
}  // namespace plandesk::testing
