// The plan text area as the user uses it: select all and copy gives every
// report whole, exactly as rebuilt from the table, however many draws went
// by; a mouse drag copies a part.
#include <QApplication>
#include <QClipboard>
#include <QTest>

#include "shell/window_fixture.h"
#include "support/engine/plan_report.h"
#include "ui/text_lines_view.h"

namespace plandesk::testing {
namespace {

using L = LotteryCode;
using PlanTextView = WindowTest;

// What the old text area copied: every kind's report, "\n" line ends.
QString rebuilt_reports(PlanStore& store) {
  std::string text;
  for (const int code : {1001, 1002, 1003, 1004}) {
    const PlanType type = *PlanType::from_code(code);
    text += plan_report(store, type, plan_kind_name(type)).text;
  }
  QString rebuilt = QString::fromStdString(text);
  rebuilt.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  return rebuilt;
}

TEST_F(PlanTextView, SelectAllAndCopyGivesTheWholeReports) {
  set_box("编辑框_ssc后三注数", "40");  // long predictions stand between rules
  for (long long issue = 80; issue < 92; ++issue) {
    server.set_reply(L::cqssc, feed_reply(L::cqssc, issue));
    if (issue == 80)
      select_and_wait(L::cqssc);
    else
      tick_and_wait();
  }
  auto* area = find<TextLinesView>("编辑框1");
  area->setFocus();
  QApplication::clipboard()->clear();
  QTest::keyClick(area, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClick(area, Qt::Key_C, Qt::ControlModifier);
  // The view ends its last line without a line end.
  const auto own = reader();
  ASSERT_TRUE(own);
  QString expected = rebuilt_reports(*own);
  expected.chop(1);
  EXPECT_EQ(QApplication::clipboard()->text(), expected);
}

TEST_F(PlanTextView, DraggingOverTheFirstLineCopiesItsStart) {
  server.set_reply(L::cqssc, feed_reply(L::cqssc, 80));
  select_and_wait(L::cqssc);
  auto* area = find<TextLinesView>("编辑框1");
  area->scroll_to_line(0);
  const int middle = area->fontMetrics().height() / 2;
  QTest::mousePress(area->viewport(), Qt::LeftButton, {}, QPoint(1, middle));
  QTest::mouseMove(area->viewport(), QPoint(area->viewport()->width() - 2, middle));
  QTest::mouseRelease(area->viewport(), Qt::LeftButton, {}, QPoint(area->viewport()->width() - 2, middle));
  const auto own = reader();
  ASSERT_TRUE(own);
  const QString first_line = rebuilt_reports(*own).section('\n', 0, 0);
  ASSERT_FALSE(area->selected_text().isEmpty());
  EXPECT_TRUE(first_line.startsWith(area->selected_text())) << area->selected_text().toStdString();
  EXPECT_TRUE(area->selected_text().startsWith(QStringLiteral("081→083期")))
      << area->selected_text().toStdString();
}

}  // namespace
}  // namespace plandesk::testing
