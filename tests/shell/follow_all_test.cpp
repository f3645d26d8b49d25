// "后台跟踪全部彩种" as the user meets it: switched on in the statistics tab,
// every lottery with a kind switched on is polled in the background and its
// plans are settled, while the plans tab shows only the selected lottery.
#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include "alerts/alert_banner.h"
#include "alerts/alert_center.h"
#include "alerts/event_sound.h"
#include "settings/preferences.h"
#include "shell/main_window.h"
#include "shell/statistics_model.h"
#include "shell/statistics_tab.h"
#include "shell/window_fixture.h"
#include "support/eventually.h"

namespace plandesk::testing {
namespace {

using L = LotteryCode;

class FollowAllTest : public WindowTest {
 protected:
  FollowAllTest() {
    feed_timer("后台时钟")->stop();
    for (const L lottery : all_lotteries)
      server.set_reply(lottery, feed_reply(lottery, first_issue(lottery)));
  }
  static long long first_issue(L lottery) { return is_five_digit(lottery) ? 80 : 500; }
  void switch_following(bool on) {
    auto* box = find<QCheckBox>("选择框_后台跟踪");
    if (box->isChecked() != on) QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2));
    ASSERT_EQ(box->isChecked(), on);
  }
  QString statistics_text() const {
    auto* table = find<QTableView>("统计表");
    QString text;
    for (int row = 0; row < table->model()->rowCount(); ++row)
      text += table->model()->index(row, 0).data().toString() + "\n";
    return text;
  }
};

TEST_F(FollowAllTest, ABackgroundDrawSettlesPlansOffScreenAndMovesNothingThere) {
  set_box("编辑框_PK第一名注数", "10");  // every place: the plan hits at the next draw
  select_and_wait(L::cqssc);
  switch_following(true);
  ASSERT_EVENTUALLY_TRUE(!plans(4001).empty());
  ASSERT_EVENTUALLY_TRUE(!plans(5001).empty());
  // A cycle is published once its plans are committed, a moment later.
  ASSERT_EVENTUALLY_TRUE(!session->feed().poll_in_flight() && !session->feed().cycle_in_flight());
  const QString shown = plan_text();
  const QString issue = label_text("标签3");

  server.set_reply(L::pk10, feed_reply(L::pk10, 501));
  session->feed().background_tick();
  ASSERT_EVENTUALLY_EQ(plans(4001).front().jieguo, std::string("中"));
  ASSERT_EVENTUALLY_TRUE(!session->feed().poll_in_flight() && !session->feed().cycle_in_flight());
  EXPECT_EQ(plans(4001).front().zjqihao, std::optional<std::string>(issue_text(L::pk10, 501)));
  EXPECT_EQ(plan_text(), shown) << "the plans tab shows only the selected lottery";
  EXPECT_EQ(label_text("标签3"), issue);

  // The statistics tab lists every followed lottery, the selected one first.
  const QString listed = statistics_text();
  EXPECT_TRUE(listed.startsWith(QStringLiteral("重庆时时彩"))) << listed.toStdString();
  EXPECT_TRUE(listed.contains(
      QStringLiteral("北京PK10  最新 第%1期").arg(QString::fromStdString(issue_text(L::pk10, 501)))))
      << listed.toStdString();

  // The switch is kept for the next start.
  EXPECT_TRUE(Preferences(dir.path()).follow_all_lotteries());
}

// Every lottery listed at the window's own size: no column shrinks below
// its minimum for another's sake, each shows the start of its entries, and
// each cell's tooltip holds its whole text.
TEST_F(FollowAllTest, EveryColumnShowsTheStartOfItsEntriesWithTheWholeInTheTooltip) {
  select_and_wait(L::hsssc);  // the longest issue numbers
  switch_following(true);
  auto* table = find<QTableView>("统计表");
  ASSERT_EVENTUALLY_TRUE(QString(statistics_text()).count(QStringLiteral("最新")) == 5);
  QTest::mouseClick(find<QAbstractButton>("图形按钮7"), Qt::LeftButton);
  QApplication::processEvents();
  ASSERT_TRUE(table->isVisible());

  const auto* tab = window->findChild<StatisticsTab*>(QStringLiteral("统计"));
  const auto minimums = tab->minimum_column_widths();
  const auto& model = tab->model();
  ASSERT_EQ(minimums.size(), static_cast<std::size_t>(model.columnCount()));
  const QFontMetrics metrics(table->font());
  for (int column = 0; column < model.columnCount(); ++column) {
    const int width = table->horizontalHeader()->sectionSize(column);
    SCOPED_TRACE(model.headerData(column, Qt::Horizontal, Qt::DisplayRole).toString().toStdString());
    EXPECT_GE(width, minimums[static_cast<std::size_t>(column)]);
    for (int row = 0; row < model.rowCount(); ++row) {
      const StatisticsRow* kind = model.row_at(row);
      if (!kind) continue;
      const QModelIndex cell = model.index(row, column);
      const QString shown = cell.data(Qt::DisplayRole).toString();
      const QString whole = column == StatisticsModel::prediction_column_index()
                                ? QString::fromStdString(kind->prediction)
                                : shown;
      EXPECT_EQ(cell.data(Qt::ToolTipRole).toString(), whole) << "row " << row;
      // What fits of the entry in the column as the table draws it.
      const QString fits = metrics.elidedText(shown, Qt::ElideRight, width - 8);
      EXPECT_TRUE(fits.startsWith(shown.left(4))) << fits.toStdString() << " of " << shown.toStdString();
    }
  }
  // The prediction is not left a sliver while the issue span stays wide.
  const int prediction = table->horizontalHeader()->sectionSize(StatisticsModel::prediction_column_index());
  EXPECT_GE(prediction, metrics.horizontalAdvance(QStringLiteral("0123456")));
}

// "复制计划" copies the selected lottery's plans, then those of every
// lottery followed in the background, and its tooltip says so.
TEST_F(FollowAllTest, CopyTakesTheSelectedLotteryAndEveryFollowedOne) {
  select_and_wait(L::cqssc);
  auto* copy = find<QPushButton>("复制计划按钮");
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->toolTip(), QStringLiteral("把当前彩种和后台关注的各彩种的计划预测复制到剪贴板"));
  struct Case {
    bool following;
    QStringList copied;      // each of them, the selected first
    QStringList not_copied;  // none of them
  };
  const Case cases[] = {
      {false, {"重庆时时彩"}, {"江西时时彩", "和盛时时彩", "北京PK10", "山东11选5"}},
      {true, {"重庆时时彩", "北京PK10", "山东11选5"}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.following ? "following all" : "the selected only");
    switch_following(c.following);
    const auto copied = [&] {
      QGuiApplication::clipboard()->clear();
      QTest::mouseClick(copy, Qt::LeftButton);
      return QGuiApplication::clipboard()->text();
    };
    // The followed lotteries' plans come with their published cycles.
    if (c.following)
      ASSERT_EVENTUALLY_TRUE(copied().contains(QStringLiteral("北京PK10")) &&
                             copied().contains(QStringLiteral("山东11选5")));
    const QString text = copied();
    EXPECT_TRUE(text.startsWith(QStringLiteral("重庆时时彩"))) << text.toStdString();
    for (const QString& caption : c.copied) EXPECT_TRUE(text.contains(caption)) << caption.toStdString();
    for (const QString& caption : c.not_copied) EXPECT_FALSE(text.contains(caption)) << caption.toStdString();
  }
}

TEST_F(FollowAllTest, SelectingAFollowedLotteryShowsItsReportBeforeItsPoll) {
  select_and_wait(L::cqssc);
  switch_following(true);
  ASSERT_EVENTUALLY_TRUE(!plans(4003).empty());

  server.hold(L::pk10);
  window->select_lottery(L::pk10);
  // Its last draws are applied at once on the store thread, its poll held.
  ASSERT_EVENTUALLY_TRUE(plan_text().contains(QStringLiteral("第1名定位共执行计划")));
  EXPECT_TRUE(plan_text().contains(QStringLiteral("第3名定位共执行计划")));
  EXPECT_TRUE(label_text("标签3").contains(QString::fromStdString(issue_text(L::pk10, 500))));
  server.release();
}

TEST_F(FollowAllTest, AnAlertOfABackgroundLotteryNamesIt) {
  if (qEnvironmentVariableIsSet("DBUS_SESSION_BUS_ADDRESS"))
    GTEST_SKIP() << "a session bus may show the alert";
  window->alerts().sound().set_beep([] {});
  window->alerts().sound().set_driver("plandesk-no-such-driver");
  set_box("编辑框_PK第二名注数", "10");
  QTest::mouseClick(find<QPushButton>("提醒设置按钮"), Qt::LeftButton);
  auto* hits = find<QCheckBox>("中奖提醒_4002");
  QTest::mouseClick(hits, Qt::LeftButton, {}, QPoint(8, hits->height() / 2));
  ASSERT_TRUE(hits->isChecked());

  select_and_wait(L::cqssc);
  switch_following(true);
  ASSERT_EVENTUALLY_TRUE(!plans(4002).empty());
  server.set_reply(L::pk10, feed_reply(L::pk10, 501));
  session->feed().background_tick();
  auto* banner = find<AlertBanner>("提醒栏");
  ASSERT_NE(banner, nullptr);
  ASSERT_EVENTUALLY_TRUE(banner->alerts_text().contains(QStringLiteral("北京PK10")));
  EXPECT_TRUE(banner->alerts_text().contains(QStringLiteral("第2名定位")))
      << banner->alerts_text().toStdString();
}

TEST_F(FollowAllTest, SwitchedOffOnlyTheSelectedLotteryIsPolled) {
  select_and_wait(L::cqssc);
  session->feed().background_tick();
  tick_and_wait();
  for (const L lottery : {L::jxssc, L::hsssc, L::pk10, L::x11x5})
    EXPECT_EQ(server.requests(lottery), 0) << lottery_text(lottery);
  EXPECT_EQ(server.requests(L::cqssc), 2);

  switch_following(true);
  for (const L lottery : {L::jxssc, L::hsssc, L::pk10, L::x11x5})
    ASSERT_EVENTUALLY_EQ(server.requests(lottery), 1);
  switch_following(false);
  // The background cycles are published after their polls come back.
  ASSERT_EVENTUALLY_TRUE(!session->feed().poll_in_flight() && !session->feed().cycle_in_flight());
  const int before = server.total_requests();
  session->feed().background_tick();
  tick_and_wait();
  EXPECT_EQ(server.total_requests(), before + 1);
  EXPECT_FALSE(Preferences(dir.path()).follow_all_lotteries());
}

}  // namespace
}  // namespace plandesk::testing
