// The lines view wrapping long lines at its width: rows as a text edit
// makes them, the mouse and the keys on the rows, the end of a text whose
// last lines wrap, and copying without the breaks.

#include <gtest/gtest.h>

#include <QClipboard>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QScrollBar>
#include <QTest>

#include "test_lines.h"
#include "ui/text_lines_view.h"

namespace plandesk {
namespace {

using testing::VectorLines;

const char* const summary = "后一定位共执行计划32个，中28个，挂4个，成功率：87%";

class TextLinesWrapTest : public ::testing::Test {
 protected:
  void SetUp() override {
    view.resize(316, 240);  // as wide as the plan text
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    view.activateWindow();
    view.setFocus();
  }

  void show_lines(std::vector<std::string> lines) {
    view.set_lines(std::make_shared<VectorLines>(std::move(lines)));
  }
  int row_height() const { return view.cursor_rect({view.top_line(), 0}).height(); }
  // The row of the caret place, counted from the line's first row.
  int row_in_line(TextPosition position) const {
    return (view.cursor_rect(position).y() - view.cursor_rect({position.line, 0}).y()) / row_height();
  }
  // The first column drawn on the line's second row.
  qsizetype second_row_start(std::size_t line, qsizetype length) const {
    for (qsizetype column = 1; column <= length; ++column) {
      if (row_in_line({line, column}) == 1) return column;
    }
    return -1;
  }
  QPoint point_at(TextPosition position, int dx) const {
    const auto caret = view.cursor_rect(position);
    return QPoint(caret.x() + dx, caret.center().y());
  }

  TextLinesView view;
};

TEST_F(TextLinesWrapTest, LongLinesWrapIntoTheRowsATextEditMakes) {
  struct Case {
    const char* name;
    std::string text;
  } cases[] = {
      {"the plan summary twice", std::string(summary) + summary},
      {"words", "plan 12345 wins again and again until the line is far too long for the view to hold"},
      {"one run without a break", std::string(150, 'x')},
  };
  for (const auto& c : cases) {
    show_lines({c.text, "next"});
    const auto text = QString::fromStdString(c.text);
    const int text_width = view.viewport()->width() - 2 * view.cursor_rect({0, 0}).x();
    const QFontMetrics metrics(view.font());
    const auto bounds =
        metrics.boundingRect(QRect(0, 0, text_width, 10'000), Qt::TextWordWrap | Qt::TextWrapAnywhere, text);
    const int expected_rows = qRound(static_cast<qreal>(bounds.height()) / metrics.lineSpacing());
    ASSERT_GT(expected_rows, 1) << c.name;
    const TextPosition end{0, text.size()};
    EXPECT_EQ(row_in_line(end) + 1, expected_rows) << c.name;
    // The last characters are on screen, with nothing to scroll sideways.
    EXPECT_LE(view.cursor_rect(end).x(), view.viewport()->width()) << c.name;
    EXPECT_EQ(view.horizontalScrollBar()->maximum(), 0) << c.name;
    // The next line starts below the last row.
    EXPECT_EQ(view.cursor_rect({1, 0}).y(), view.cursor_rect(end).y() + row_height()) << c.name;
  }
}

TEST_F(TextLinesWrapTest, TheMouseSelectsOnTheSecondRow) {
  const auto text = QString::fromUtf8(summary) + QString::fromUtf8(summary);
  show_lines({std::string(summary) + summary});
  const auto start = second_row_start(0, text.size());
  ASSERT_GT(start, 0);
  const auto from = point_at({0, start + 2}, 1);
  const auto to = point_at({0, start + 5}, 1);
  ASSERT_GT(from.y(), row_height());  // on the second row
  QTest::mousePress(view.viewport(), Qt::LeftButton, {}, from);
  QTest::mouseMove(view.viewport(), to);
  QTest::mouseRelease(view.viewport(), Qt::LeftButton, {}, to);
  EXPECT_EQ(view.selected_text(), text.mid(start + 2, 3));
  // From the first row down to the second.
  const auto above = point_at({0, 1}, 1);
  QTest::mousePress(view.viewport(), Qt::LeftButton, {}, above);
  QTest::mouseMove(view.viewport(), to);
  QTest::mouseRelease(view.viewport(), Qt::LeftButton, {}, to);
  EXPECT_EQ(view.selected_text(), text.mid(1, start + 4));
}

TEST_F(TextLinesWrapTest, KeysMoveByRows) {
  const auto text = QString::fromUtf8(summary) + QString::fromUtf8(summary);
  show_lines({std::string(summary) + summary, "next"});
  const auto start = second_row_start(0, text.size());
  ASSERT_GT(start, 0);
  QTest::keyClick(&view, Qt::Key_Home, Qt::ControlModifier);
  QTest::keyClick(&view, Qt::Key_Down);
  EXPECT_EQ(view.selection().cursor, (TextPosition{0, start}));  // still in the line
  QTest::keyClick(&view, Qt::Key_Right);
  QTest::keyClick(&view, Qt::Key_Up);
  EXPECT_EQ(view.selection().cursor, (TextPosition{0, 1}));
  // Home and End keep to the row, as in a text edit.
  QTest::keyClick(&view, Qt::Key_End, Qt::ShiftModifier);
  EXPECT_EQ(view.selected_text(), text.mid(1, start - 1));
  QTest::keyClick(&view, Qt::Key_Home, Qt::ControlModifier);
  QTest::keyClick(&view, Qt::Key_Down);
  QTest::keyClick(&view, Qt::Key_Right);
  QTest::keyClick(&view, Qt::Key_Home, Qt::ShiftModifier);
  EXPECT_EQ(view.selection().cursor, (TextPosition{0, start}));
  EXPECT_EQ(view.selected_text(), text.mid(start, 1));
  // Down past the last row goes into the next line.
  while (view.selection().cursor.line == 0) QTest::keyClick(&view, Qt::Key_Down);
  EXPECT_EQ(view.selection().cursor.line, 1u);
}

TEST_F(TextLinesWrapTest, AViewAtTheEndShowsTheLastRowAtTheBottom) {
  std::vector<std::string> lines;
  for (int i = 0; i < 40; ++i) lines.push_back("short " + std::to_string(i));
  for (int i = 0; i < 8; ++i) lines.push_back(std::string(summary) + summary);
  show_lines(lines);
  EXPECT_TRUE(view.at_end());
  const TextPosition end{47, QString::fromUtf8(summary).size() * 2};
  const auto last = view.cursor_rect(end);
  const int rows_per_line = row_in_line(end) + 1;
  EXPECT_LE(last.bottom(), view.viewport()->height());
  EXPECT_GT(last.bottom() + rows_per_line * row_height(), view.viewport()->height());
  EXPECT_EQ(view.verticalScrollBar()->maximum(), static_cast<int>(view.top_line()));
  EXPECT_GT(view.top_line(), 40u);  // fewer whole lines fit than rows
  EXPECT_LT(view.top_line(), 47u);

  // Copying gives the lines as they are, with no breaks where they wrap.
  view.select_all();
  view.copy();
  EXPECT_EQ(QGuiApplication::clipboard()->text().count(u'\n'), 47);
}

TEST_F(TextLinesWrapTest, ALineTallerThanTheViewportIsReached) {
  const std::string tall(3000, 'w');
  struct Case {
    const char* name;
    std::vector<std::string> lines;
    std::size_t tall_line;
  } cases[] = {
      {"the last line", {"first", "second", tall}, 2},
      {"a line in the middle", {"first", tall, "last"}, 1},
  };
  view.resize(316, 80);
  for (const auto& c : cases) {
    show_lines(c.lines);
    view.scroll_to_line(c.tall_line);
    EXPECT_EQ(view.top_line(), c.tall_line) << c.name;  // shown from its top
    ASSERT_GT(row_in_line({c.tall_line, 3000}) * row_height(), view.viewport()->height()) << c.name;
    EXPECT_EQ(view.cursor_rect({c.tall_line, 0}).y(), 0) << c.name;
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, QPoint(2, row_height() / 2));
    EXPECT_EQ(view.selection().cursor, (TextPosition{c.tall_line, 0})) << c.name;
  }
}

TEST_F(TextLinesWrapTest, ANarrowerViewMakesMoreRows) {
  show_lines({std::string(summary) + summary});
  const TextPosition end{0, QString::fromUtf8(summary).size() * 2};
  const int rows_wide = row_in_line(end) + 1;
  view.resize(160, 240);
  EXPECT_GT(row_in_line(end) + 1, rows_wide);
  view.set_wrapping(false);
  EXPECT_EQ(row_in_line(end), 0);
  EXPECT_GT(view.horizontalScrollBar()->maximum() + view.cursor_rect({0, 0}).x(), 0);
}

}  // namespace
}  // namespace plandesk
