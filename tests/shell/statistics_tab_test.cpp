// The statistics tab through the window: draws from the feed server fill
// its rows, hits and misses move its figures, the chart follows the chosen
// kind, and clearing the plans empties the figures.
#include "shell/statistics_tab.h"

#include <QAbstractButton>
#include <QApplication>
#include <QHeaderView>
#include <QScopeGuard>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include "shell/statistics_chart.h"
#include "shell/statistics_model.h"
#include "shell/window_fixture.h"
#include "support/clipped_captions.h"
#include "support/eventually.h"
#include "ui/skin.h"

namespace plandesk::testing {
namespace {

using L = LotteryCode;

class StatisticsTabTest : public WindowTest {
 protected:
  QTableView* table() const { return find<QTableView>("统计表"); }
  QString cell(int row, int column, int role = Qt::DisplayRole) const {
    const auto* model = table()->model();
    return model->data(model->index(row, column), role).toString();
  }
  // The figures of a row: run, hits, misses, rate, expected rate, current
  // miss run, longest miss run, longest hit run.
  QStringList figures(int row) const {
    QStringList out;
    for (int column = 4; column < 12; ++column) out << cell(row, column);
    return out;
  }
  QStringList kinds() const {
    QStringList out;
    for (int row = 0; row < table()->model()->rowCount(); ++row) out << cell(row, 0);
    return out;
  }
  static QString letters(const std::deque<RowState>& states) {
    QString out;
    for (const RowState state : states) out += state == RowState::hit ? 'H' : 'M';
    return out;
  }
};

TEST_F(StatisticsTabTest, IsTheFifthTabWithItsOwnPictureButton) {
  auto* tabs = find<QTabWidget>("选择夹1");
  ASSERT_EQ(tabs->count(), 5);
  EXPECT_EQ(tabs->tabText(4), "统计");
  auto* button = find<QAbstractButton>("图形按钮7");
  EXPECT_EQ(button->geometry(), QRect(580, 22, 64, 84));
  QTest::mouseClick(button, Qt::LeftButton);
  EXPECT_EQ(tabs->currentIndex(), 4);
  find<StatisticsChart>("统计图");
  const auto* model = table()->model();
  ASSERT_EQ(model->columnCount(), 12);
  const char* headers[] = {"计划类型", "当前计划", "预测",       "进度",     "执行",     "中",
                           "挂",       "成功率",   "理论成功率", "当前连挂", "最长连挂", "最长连中"};
  for (int column = 0; column < 12; ++column)
    EXPECT_EQ(model->headerData(column, Qt::Horizontal).toString(), QString::fromUtf8(headers[column]));
}

TEST_F(StatisticsTabTest, DrawsFillTheRowsAndHitsAndMissesMoveTheFigures) {
  set_box("编辑框_ssc后一定位注数", "10");  // every digit: each plan hits at its first draw
  set_box("编辑框_ssc后二注数", "1");       // one pair, never drawn: each plan misses
  set_box("编辑框_ssc后二", "1");
  set_checked("选择框_ssc后三", false);
  server.set_reply(L::cqssc, feed_reply(L::cqssc, 80));
  select_and_wait(L::cqssc);

  ASSERT_EQ(kinds(), (QStringList{"后一定位", "后一（个位）大小", "后二直选单式"}));
  EXPECT_EQ(cell(0, 1), "081→083");
  EXPECT_EQ(cell(0, 2), "0123456789");
  EXPECT_EQ(cell(0, 3), "第1/3期");
  EXPECT_EQ(figures(0), (QStringList{"0", "0", "0", "—", "100.0%", "0", "0", "0"}));
  EXPECT_EQ(cell(1, 8), "87.5%") << "big/small over three issues";
  EXPECT_EQ(cell(2, 1), "081→081");
  EXPECT_EQ(cell(2, 8), "1.0%");

  server.set_reply(L::cqssc, feed_reply(L::cqssc, 81, 50, missed_by(1003, "67890")));
  tick_and_wait();
  EXPECT_EQ(cell(0, 1), "082→084");
  EXPECT_EQ(figures(0), (QStringList{"1", "1", "0", "100.0%", "100.0%", "0", "0", "1"}));
  EXPECT_EQ(figures(2), (QStringList{"1", "0", "1", "0.0%", "1.0%", "1", "1", "0"}));

  server.set_reply(L::cqssc, feed_reply(L::cqssc, 82, 50, missed_by(1003, "12345")));
  tick_and_wait();
  EXPECT_EQ(figures(0), (QStringList{"2", "2", "0", "100.0%", "100.0%", "0", "0", "2"}));
  EXPECT_EQ(figures(2), (QStringList{"2", "0", "2", "0.0%", "1.0%", "2", "2", "0"}));

  // The chart shows the kind chosen in the table.
  const auto& chart = window->statistics_tab().chart();
  EXPECT_EQ(chart.kind_name(), "后一定位");
  table()->setCurrentIndex(table()->model()->index(2, 0));
  EXPECT_EQ(chart.kind_name(), "后二直选单式");
  EXPECT_EQ(letters(chart.statistics().recent()), "MM");
  EXPECT_EQ(chart.statistics().rate_series(), (std::vector<RatePoint>{{1, 0}, {2, 0}}));
  EXPECT_NEAR(chart.expected_rate(), 0.01, 1e-9) << "one pair in a hundred";

  // A further draw keeps the chosen kind in the chart.
  server.set_reply(L::cqssc, feed_reply(L::cqssc, 83, 50, missed_by(1003, "12345")));
  tick_and_wait();
  EXPECT_EQ(chart.kind_name(), "后二直选单式");
  EXPECT_EQ(letters(chart.statistics().recent()), "MMM");

  // Clearing the plans empties the figures; the next draw opens new plans.
  messages.accept_questions = true;
  QSignalSpy cleared(&session->feed(), &FeedController::plans_cleared);
  session->feed().clear_all_plans();
  ASSERT_TRUE(cleared.wait());
  EXPECT_EQ(figures(2), (QStringList{"0", "0", "0", "—", "1.0%", "0", "0", "0"}));
  EXPECT_EQ(cell(2, 1), "");
  EXPECT_EQ(letters(chart.statistics().recent()), "");
}

TEST_F(StatisticsTabTest, ShowsWhereTheOpenPlanStandsAndShortensLongPredictions) {
  set_box("编辑框_ssc后二注数", "1");  // one pair, never drawn: the plan stays open to its last issue
  server.set_reply(L::cqssc, feed_reply(L::cqssc, 80));
  select_and_wait(L::cqssc);
  ASSERT_EQ(table()->model()->rowCount(), 4);
  EXPECT_EQ(cell(2, 3), "第1/3期");

  server.set_reply(L::cqssc, feed_reply(L::cqssc, 81, 50, missed_by(1003, "12345")));
  tick_and_wait();
  EXPECT_EQ(cell(2, 1), "081→083");
  EXPECT_EQ(cell(2, 3), "第2/3期");

  // 500 triples do not fit a cell: shortened, the whole in the tooltip.
  const auto three = plans(1004);
  ASSERT_FALSE(three.empty());
  const auto prediction = QString::fromStdString(three.back().ych);
  EXPECT_EQ(cell(3, 2, Qt::ToolTipRole), prediction);
  EXPECT_TRUE(cell(3, 2).endsWith("…"));
  EXPECT_LT(cell(3, 2).size(), prediction.size());
  EXPECT_TRUE(prediction.startsWith(cell(3, 2).chopped(1)));
  EXPECT_EQ(cell(3, 8), "87.5%") << "half of the triples over three issues";
}

TEST_F(StatisticsTabTest, ALotterySelectionShowsThatLotterysKinds) {
  server.set_reply(L::cqssc, feed_reply(L::cqssc, 80));
  select_and_wait(L::cqssc);
  EXPECT_EQ(table()->model()->rowCount(), 4);

  server.set_reply(L::pk10, feed_reply(L::pk10, 500));
  select_and_wait(L::pk10);
  EXPECT_EQ(kinds(), (QStringList{"第1名定位", "第2名定位", "第3名定位"}));
  EXPECT_EQ(cell(0, 8), "87.5%") << "five of ten places over three issues";

  server.set_reply(L::x11x5, feed_reply(L::x11x5, 500));
  select_and_wait(L::x11x5);
  EXPECT_EQ(kinds(), (QStringList{"万位定位", "千位定位", "百位定位"}));
  EXPECT_EQ(cell(0, 8), "90.6%") << "six of eleven over three issues";
}

// The caption names the lottery the table shows; an open plan's span of
// issues is shown whole, and every column in view, however long its issues.
TEST_F(StatisticsTabTest, NamesItsLotteryAndShowsWholeIssueSpans) {
  QTest::mouseClick(find<QAbstractButton>("图形按钮7"), Qt::LeftButton);
  struct Case {
    L lottery;
    long long newest;
    QString caption;
    QString span_start;
  };
  const Case cases[] = {
      {L::cqssc, 80, QStringLiteral("重庆时时彩  最新 第20150301080期"), QStringLiteral("081→")},
      {L::pk10, 512345, QStringLiteral("北京PK10  最新 第512345期"), QStringLiteral("512346→")},
      {L::hsssc, 1503010, QStringLiteral("和盛时时彩  最新 第1503010期"), QStringLiteral("1503011→")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.caption.toStdString());
    server.set_reply(c.lottery, feed_reply(c.lottery, c.newest));
    select_and_wait(c.lottery);
    QApplication::processEvents();  // the columns follow their contents
    EXPECT_EQ(label_text("统计彩种"), c.caption);
    ASSERT_GT(table()->model()->rowCount(), 0);
    EXPECT_TRUE(cell(0, 1).startsWith(c.span_start)) << cell(0, 1).toStdString();
    EXPECT_LT(table()->fontMetrics().horizontalAdvance(cell(0, 1)), table()->columnWidth(1));
    const QRect shown = table()->visualRect(table()->model()->index(0, 1));
    EXPECT_TRUE(table()->viewport()->rect().contains(shown));
    EXPECT_FALSE(table()->horizontalScrollBar()->isVisible()) << "every column in view";
  }

  // Following every lottery, the group rows name theirs.
  set_checked("选择框_后台跟踪", true);
  EXPECT_EQ(label_text("统计彩种"), QString());
}

// Every lottery followed, at the window's own size, with and without the
// skin: the table fits the tab with no sideways scrolling, every heading
// whole; the open plans' spans and predictions are the ones cut.
TEST_F(StatisticsTabTest, EveryLotteryFollowedFitsTheTabWidth) {
  // The longest issue numbers the feed serves: hsssc's spans are ten digits
  // on either side.
  const auto newest = [](L lottery) -> long long {
    if (lottery == L::hsssc) return 1000000060;
    if (lottery == L::pk10) return 512345;
    return is_five_digit(lottery) ? 80 : 500;
  };
  for (const bool skinned : {false, true}) {
    SCOPED_TRACE(skinned ? "skinned" : "plain");
    const auto unskin = qScopeGuard([] { qApp->setStyleSheet(QString()); });
    if (skinned) {
      attach_skin(*qApp);
      build_window();  // after the skin, as start-up does
    }
    feed_timer("后台时钟")->stop();
    for (const L lottery : all_lotteries) server.set_reply(lottery, feed_reply(lottery, newest(lottery)));
    select_and_wait(L::hsssc);
    QTest::mouseClick(find<QAbstractButton>("图形按钮7"), Qt::LeftButton);
    set_checked("选择框_后台跟踪", true);
    ASSERT_EVENTUALLY_TRUE(kinds().join('\n').count(QStringLiteral("最新")) == 5);
    QApplication::processEvents();

    auto* bar = table()->horizontalScrollBar();
    QHeaderView* header = table()->horizontalHeader();
    EXPECT_FALSE(bar->isVisible());
    EXPECT_EQ(bar->maximum(), 0) << "no sideways scrolling";
    EXPECT_LE(header->length(), table()->viewport()->width());
    EXPECT_EQ(clipped_captions(table()), QStringList()) << "every heading whole";
    // The figures keep their whole texts; the long spans are cut, their
    // start in view and the whole in the tooltip.
    const QFontMetrics metrics(table()->font());
    const int issues = StatisticsModel::issues_column_index();
    for (int row = 0; row < table()->model()->rowCount(); ++row) {
      if (!window->statistics_tab().model().row_at(row)) continue;
      for (int column = StatisticsModel::prediction_column_index() + 1; column < 12; ++column) {
        const QString text = cell(row, column);
        EXPECT_EQ(metrics.elidedText(text, Qt::ElideRight, header->sectionSize(column) - 8), text)
            << "row " << row << " column " << column;
      }
      const QString span = cell(row, issues);
      const QString shown = metrics.elidedText(span, Qt::ElideRight, header->sectionSize(issues) - 8);
      EXPECT_TRUE(shown.startsWith(span.left(4))) << shown.toStdString();
      EXPECT_EQ(cell(row, issues, Qt::ToolTipRole), span);
    }
    // Whether the spans must give up width at all depends on the fonts: with
    // Wine's narrower ones they fit whole. That they give way before the
    // figures is the column sharing's own test.
    // The chart below leaves the table its whole height, in whole rows.
    EXPECT_LT(table()->geometry().bottom(), find<QWidget>("统计图")->geometry().top());
    EXPECT_EQ(table()->viewport()->height() % table()->rowHeight(0), 0) << table()->viewport()->height();
  }
}

// One lottery's four kinds fill the table to its foot, with the skin's
// taller header as without it: no scroll bar for a sliver, no blank row.
TEST_F(StatisticsTabTest, FourKindsFillTheTableWithoutAScrollBar) {
  server.set_reply(L::cqssc, feed_reply(L::cqssc, 80));
  for (const bool skinned : {false, true}) {
    SCOPED_TRACE(skinned ? "skinned" : "plain");
    const auto unskin = qScopeGuard([] { qApp->setStyleSheet(QString()); });
    if (skinned) {
      attach_skin(*qApp);
      build_window();  // after the skin, as start-up does
    }
    select_and_wait(L::cqssc);
    QTest::mouseClick(find<QAbstractButton>("图形按钮7"), Qt::LeftButton);
    QApplication::processEvents();
    ASSERT_EQ(table()->model()->rowCount(), 4);
    EXPECT_FALSE(table()->verticalScrollBar()->isVisible());
    const int rows_shown = table()->viewport()->height() / table()->rowHeight(0);
    EXPECT_EQ(rows_shown, 4) << table()->viewport()->height();
  }
}

// Selecting a lottery again on the draw its kinds last ran for lays the
// reports out without a step; the open plans still say where they stand.
TEST_F(StatisticsTabTest, ARepeatedSelectionKeepsTheCyclePosition) {
  server.set_reply(L::pk10, feed_reply(L::pk10, 500));
  select_and_wait(L::pk10);
  ASSERT_EQ(cell(0, 3), "第1/3期");
  select_and_wait(L::pk10);
  EXPECT_EQ(cell(0, 3), "第1/3期");
  EXPECT_EQ(cell(0, 1), "501→503");
}

// The actual rate stands beside the expected one with as many decimals: a
// rate rounded down to a whole percent would look short of a rate it meets.
TEST(StatisticsRateText, OneDecimalAndADashBeforeAnyPlanIsSettled) {
  struct Case {
    std::int64_t hits;
    std::int64_t run;
    const char* shown;
  };
  const Case cases[] = {
      {0, 0, "—"},
      {42, 48, "87.5%"},
      {1, 3, "33.3%"},
      {2, 3, "66.7%"},
      {48, 48, "100.0%"},
      {0, 5, "0.0%"},
      {1, 8, "12.5%"},
      {5, 8, "62.5%"},
      // Never "100.0%" with a miss, nor "0.0%" with a hit.
      {9999, 10000, "99.9%"},
      {1, 10000, "0.1%"},
      // Whole tenths are computed exactly, whatever the size.
      {2'000'000'001, 4'000'000'000, "50.0%"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(success_rate_text(c.hits, c.run), QString::fromUtf8(c.shown)) << c.hits << "/" << c.run;
}

}  // namespace
}  // namespace plandesk::testing
