// The lines view as the user meets it: selecting with mouse and keyboard,
// copying, scrolling as a log view, and texts of millions of lines.

#include "ui/text_lines_view.h"

#include <gtest/gtest.h>

#include <QClipboard>
#include <QContextMenuEvent>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QMenu>
#include <QScrollBar>
#include <QTest>
#include <climits>

#include "support/eventually.h"
#include "test_lines.h"

namespace plandesk {
namespace {

using testing::GeneratedLines;
using testing::VectorLines;

std::shared_ptr<VectorLines> vector_lines(std::vector<std::string> lines) {
  return std::make_shared<VectorLines>(std::move(lines));
}

std::shared_ptr<VectorLines> numbered_lines(std::size_t count) {
  std::vector<std::string> lines;
  for (std::size_t i = 0; i < count; ++i) lines.push_back("line " + std::to_string(i));
  return vector_lines(std::move(lines));
}

class TextLinesViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    view.resize(400, 240);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    view.activateWindow();
    view.setFocus();
  }

  // Height of one row, taken from the caret rectangle at the start of the top line.
  int line_height() const { return view.cursor_rect({view.top_line(), 0}).height(); }
  std::size_t visible_lines() const {
    // Whole rows only: a partly shown row at the bottom is not counted.
    return static_cast<std::size_t>(view.viewport()->height() / line_height());
  }
  // The middle of the line's row, `x` pixels right of where its text starts.
  QPoint point_in_line(std::size_t line, qreal x) const {
    // cursor_rect at column 0 gives where the line's text starts; x is added to it in pixels.
    const auto start = view.cursor_rect({line, 0});
    return QPoint(start.x() + qRound(x), start.center().y());
  }
  // Width of the text in the view's font, used to aim clicks just past character boundaries.
  qreal advance(const char* text) const {
    return QFontMetricsF(view.font()).horizontalAdvance(QString::fromUtf8(text));
  }
  void press_keys(std::initializer_list<QKeyCombination> keys) {
    // Each combination is sent as one press and release with its modifiers.
    for (const auto key : keys) QTest::keyClick(&view, key.key(), key.keyboardModifiers());
  }

  TextLinesView view;
};

TEST_F(TextLinesViewTest, SelectAllAndCopyGiveTheWholeText) {
  view.set_lines(vector_lines({"第一行", "", "third line", "末行"}));
  view.select_all();
  // All four lines are copied joined by "\n", with no trailing newline.
  view.copy();
  EXPECT_EQ(QGuiApplication::clipboard()->text(), QString::fromUtf8("第一行\n\nthird line\n末行"));

  // set_lines drops the selection, so copy with nothing selected leaves the clipboard as it was.
  QGuiApplication::clipboard()->setText("kept");
  view.set_lines(vector_lines({"new"}));  // a new text drops the selection
  view.copy();
  EXPECT_EQ(QGuiApplication::clipboard()->text(), QString("kept"));
}

TEST_F(TextLinesViewTest, CopiesAMillionLinesThroughOneBulkRead) {
  const auto lines = std::make_shared<GeneratedLines>(1'000'000);
  view.set_lines(lines);
  QTest::keyClick(&view, Qt::Key_A, Qt::ControlModifier);
  // asked is cleared after Ctrl+A so it counts only the copy's reads. The million lines must come
  // from a single append_lines call, not one line call each.
  lines->asked.clear();
  QTest::keyClick(&view, Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(lines->bulk_reads, 1);
  EXPECT_LE(lines->asked.size(), 4u);

  std::string expected;
  for (std::size_t i = 0; i < 1'000'000; ++i) {
    if (i > 0) expected += '\n';
    expected += GeneratedLines::text_of(i);
  }
  const auto copied = QGuiApplication::clipboard()->text();
  // Sizes are compared first and the texts with EXPECT_TRUE, so a failure does not print two
  // strings of millions of characters.
  EXPECT_EQ(copied.size(), QString::fromStdString(expected).size());
  EXPECT_TRUE(copied == QString::fromStdString(expected));
}

TEST_F(TextLinesViewTest, MouseDragSelectsCjkTextCharacterPrecisely) {
  view.set_lines(vector_lines({"中文字符abc", "第二行文字", "第三行"}));
  // A CJK line's columns lie at the advances of its characters.
  EXPECT_NEAR(view.cursor_rect({0, 2}).x() - view.cursor_rect({0, 0}).x(), advance("中文"), 1.0);
  EXPECT_NEAR(view.cursor_rect({1, 3}).x() - view.cursor_rect({1, 0}).x(), advance("第二行"), 1.0);

  // Just right of a character boundary, nearer to it than to the next one.
  const auto from = point_in_line(0, advance("中文") + 2);
  const auto to = point_in_line(1, advance("第二行") + 2);
  QTest::mousePress(view.viewport(), Qt::LeftButton, {}, from);
  QTest::mouseMove(view.viewport(), to);
  QTest::mouseRelease(view.viewport(), Qt::LeftButton, {}, to);
  EXPECT_EQ(view.selected_text(), QString::fromUtf8("字符abc\n第二行"));

  // Shift+click extends the same selection; dragging back past the anchor
  // selects backwards.
  QTest::mouseClick(view.viewport(), Qt::LeftButton, Qt::ShiftModifier, point_in_line(2, advance("第") + 2));
  EXPECT_EQ(view.selected_text(), QString::fromUtf8("字符abc\n第二行文字\n第"));
  const auto back = point_in_line(0, advance("中") + 2);
  QTest::mousePress(view.viewport(), Qt::LeftButton, {}, to);
  QTest::mouseMove(view.viewport(), back);
  QTest::mouseRelease(view.viewport(), Qt::LeftButton, {}, back);
  EXPECT_EQ(view.selected_text(), QString::fromUtf8("文字符abc\n第二行"));
}

TEST_F(TextLinesViewTest, DraggingPastTheEdgesScrollsOn) {
  view.set_lines(numbered_lines(1000));
  view.scroll_to_line(500);
  const auto middle = point_in_line(510, -2);  // just left of the text: column 0
  QTest::mousePress(view.viewport(), Qt::LeftButton, {}, middle);
  QTest::mouseMove(view.viewport(), QPoint(middle.x(), view.viewport()->height() + 30));
  ASSERT_EVENTUALLY_TRUE(view.top_line() > 520);
  QTest::mouseMove(view.viewport(), QPoint(middle.x(), -30));
  ASSERT_EVENTUALLY_TRUE(view.top_line() < 490);
  // Releasing above the view ends the drag with the caret on the current top line.
  QTest::mouseRelease(view.viewport(), Qt::LeftButton, {}, QPoint(middle.x(), -30));
  // The selection ran from the press up to the line now at the top.
  EXPECT_EQ(view.selection().anchor, (TextPosition{510, 0}));
  EXPECT_EQ(view.selection().cursor.line, view.top_line());
  const auto top = view.top_line();
  QTest::qWait(200);  // released: no more scrolling
  EXPECT_EQ(view.top_line(), top);
}

TEST_F(TextLinesViewTest, KeyboardMovesAndExtendsTheSelection) {
  view.set_lines(vector_lines({"abc 中文", "defgh", "末行"}));
  struct Case {
    const char* name;
    std::initializer_list<QKeyCombination> keys;
    const char* selected;
  } cases[] = {
      {"shift+right twice", {Qt::SHIFT | Qt::Key_Right, Qt::SHIFT | Qt::Key_Right}, "ab"},
      {"shift+end", {Qt::SHIFT | Qt::Key_End}, "abc 中文"},
      {"shift+ctrl+end", {Qt::SHIFT | Qt::CTRL | Qt::Key_End}, "abc 中文\ndefgh\n末行"},
      {"end, shift+left", {Qt::Key_End, Qt::SHIFT | Qt::Key_Left}, "文"},
      {"right, shift+down keeps the column", {Qt::Key_Right, Qt::SHIFT | Qt::Key_Down}, "bc 中文\nd"},
      {"shift+down twice then shift+up",
       {Qt::SHIFT | Qt::Key_Down, Qt::SHIFT | Qt::Key_Down, Qt::SHIFT | Qt::Key_Up},
       "abc 中文\n"},
      {"down, shift+end", {Qt::Key_Down, Qt::SHIFT | Qt::Key_End}, "defgh"},
      {"shift+right across a line end",
       {Qt::Key_End, Qt::SHIFT | Qt::Key_Right, Qt::SHIFT | Qt::Key_Right},
       "\nd"},
      {"ctrl+end, shift+ctrl+home",
       {Qt::CTRL | Qt::Key_End, Qt::SHIFT | Qt::CTRL | Qt::Key_Home},
       "abc 中文\ndefgh\n末行"},
      {"ctrl+end, shift+home", {Qt::CTRL | Qt::Key_End, Qt::SHIFT | Qt::Key_Home}, "末行"},
      {"shift+ctrl+right: a word and its space", {Qt::SHIFT | Qt::CTRL | Qt::Key_Right}, "abc "},
      {"a move without shift drops the selection", {Qt::SHIFT | Qt::Key_End, Qt::Key_Left}, ""},
      {"shift+page down to the end", {Qt::SHIFT | Qt::Key_PageDown}, "abc 中文\ndefgh\n末行"},
  };
  for (const auto& c : cases) {
    QTest::keyClick(&view, Qt::Key_Home, Qt::ControlModifier);
    press_keys(c.keys);
    EXPECT_EQ(view.selected_text(), QString::fromUtf8(c.selected)) << c.name;
  }
}

TEST_F(TextLinesViewTest, PageKeysMoveAScreenful) {
  view.set_lines(numbered_lines(1000));
  QTest::keyClick(&view, Qt::Key_Home, Qt::ControlModifier);
  ASSERT_EQ(view.top_line(), 0u);
  // Shift+PageDown scrolls and moves the caret by the count of whole rows shown, while the anchor
  // stays at the start.
  QTest::keyClick(&view, Qt::Key_PageDown, Qt::ShiftModifier);
  EXPECT_EQ(view.top_line(), visible_lines());
  EXPECT_EQ(view.selection().cursor.line, visible_lines());
  EXPECT_EQ(view.selection().anchor, TextPosition{});
  // PageUp without Shift scrolls back and drops the selection.
  QTest::keyClick(&view, Qt::Key_PageUp);
  EXPECT_EQ(view.top_line(), 0u);
  EXPECT_FALSE(view.has_selection());
  QTest::keyClick(&view, Qt::Key_End, Qt::ControlModifier);
  EXPECT_TRUE(view.at_end());
  EXPECT_EQ(view.selection().cursor, (TextPosition{999, 8}));
}

TEST_F(TextLinesViewTest, DoubleClickSelectsAWordAndTripleClickTheLine) {
  view.set_lines(vector_lines({"plan 12345 第一期，中", "second"}));
  struct Case {
    const char* before;  // the text left of the point clicked, plus a pixel
    const char* word;
  } cases[] = {
      {"pl", "plan"},
      {"plan 123", "12345"},
      {"plan 12345 第一", "第一期"},
  };
  for (const auto& c : cases) {
    // Each click lands one pixel past `before`, inside the word. Letters, digits and a CJK run
    // each form a word, and the CJK run stops before the comma.
    QTest::mouseDClick(view.viewport(), Qt::LeftButton, {}, point_in_line(0, advance(c.before) + 1));
    EXPECT_EQ(view.selected_text(), QString::fromUtf8(c.word)) << c.before;
  }

  // A third press soon after a double click, at the same place, takes the
  // line; the timestamps are set so that no machine is too slow for it.
  const auto point = point_in_line(0, advance("plan 1") + 1);
  // The events go straight to the viewport with timestamps 10 ms apart and all at one point.
  auto send = [&](QEvent::Type type, ulong time) {
    QMouseEvent event(type, point, view.viewport()->mapToGlobal(point), Qt::LeftButton,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
    event.setTimestamp(time);
    QCoreApplication::sendEvent(view.viewport(), &event);
  };
  send(QEvent::MouseButtonPress, 100'000);
  send(QEvent::MouseButtonRelease, 100'010);
  send(QEvent::MouseButtonDblClick, 100'020);
  send(QEvent::MouseButtonRelease, 100'030);
  // Press, release, double click and release select the word under the point.
  EXPECT_EQ(view.selected_text(), QString("12345"));
  send(QEvent::MouseButtonPress, 100'040);
  send(QEvent::MouseButtonRelease, 100'050);
  EXPECT_EQ(view.selected_text(), QString::fromUtf8("plan 12345 第一期，中"));
}

TEST_F(TextLinesViewTest, ReplacingTheTextBehavesAsALogView) {
  enum class Place { end, top, middle };
  struct Case {
    const char* name;
    std::size_t lines_before;
    Place place;
    std::size_t lines_after;
    bool at_end_after;
    std::size_t top_after;  // when not at the end
  } cases[] = {
      {"at the end follows the end", 100, Place::end, 150, true, 0},
      {"an empty view follows the end", 0, Place::end, 500, true, 0},
      {"at the top keeps the top", 100, Place::top, 150, false, 0},
      {"in the middle keeps its top line", 1000, Place::middle, 2000, false, 400},
      {"in the middle of a shorter text keeps its top line", 1000, Place::middle, 800, false, 400},
      {"a text too short for the top line clamps to its end", 1000, Place::middle, 100, true, 0},
  };
  // Each case builds its own 300 by 200 view, so page is the count of whole rows that fit in it.
  for (const auto& c : cases) {
    TextLinesView log;
    log.resize(300, 200);
    log.show();
    log.set_lines(numbered_lines(c.lines_before));
    if (c.place == Place::top) log.scroll_to_line(0);
    if (c.place == Place::middle) log.scroll_to_line(400);
    if (c.place == Place::end) log.scroll_to_line(c.lines_before);
    log.set_lines(numbered_lines(c.lines_after));
    const auto page = static_cast<std::size_t>(log.viewport()->height() / log.cursor_rect({0, 0}).height());
    EXPECT_EQ(log.at_end(), c.at_end_after) << c.name;
    // At the end the last line is the bottom one on screen.
    const auto expected_top = c.at_end_after ? c.lines_after - page : c.top_after;
    EXPECT_EQ(log.top_line(), expected_top) << c.name;
    // The scroll bar counts one step per line, so its value equals the top line.
    EXPECT_EQ(log.verticalScrollBar()->value(), static_cast<int>(expected_top)) << c.name;
  }
}

TEST_F(TextLinesViewTest, AViewAtItsEndStaysThereWhenResized) {
  view.set_lines(numbered_lines(300));
  // 300 lines set on a fresh view leave it at its end.
  ASSERT_TRUE(view.at_end());
  // Shrunk to 120 pixels, the view keeps the last line on its bottom row: top line plus whole rows
  // is 300.
  view.resize(400, 120);
  EXPECT_TRUE(view.at_end());
  EXPECT_EQ(view.top_line() + visible_lines(), 300u);
  view.scroll_to_line(10);
  // A view scrolled away from its end keeps its top line when it grows.
  view.resize(400, 400);
  EXPECT_EQ(view.top_line(), 10u);
}

// Not a fixture: each case makes its own view, 400 pixels wide where each generated line fits one
// row, or 90 where it wraps.
TEST(TextLinesViewCost, PaintsTenMillionLinesReadingOnlyThoseOnScreen) {
  struct Case {
    const char* name;
    int width;
    bool lines_wrap;
  } cases[] = {
      {"lines of one row", 400, false},
      {"wrapped lines", 90, true},
  };
  for (const auto& c : cases) {
    TextLinesView view;
    view.resize(c.width, 240);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    const auto line_height = [&] { return view.cursor_rect({view.top_line(), 0}).height(); };
    const auto lines = std::make_shared<GeneratedLines>(10'000'000);
    view.set_lines(lines);
    EXPECT_TRUE(lines->asked.empty()) << c.name;  // replacing the text reads nothing
    view.viewport()->repaint();
    // One more than the whole rows, for a partly shown row at the bottom.
    const auto rows_on_screen = static_cast<std::size_t>(view.viewport()->height() / line_height() + 1);
    // At the end: the lines on screen, which are also the screenful from the
    // end that tells where the end is.
    ASSERT_FALSE(lines->asked.empty()) << c.name;
    // The first paint reads only lines near the end: none lower than the count less one screenful,
    // and at most three reads per row.
    EXPECT_GE(*std::min_element(lines->asked.begin(), lines->asked.end()), 10'000'000u - rows_on_screen)
        << c.name;
    EXPECT_LE(lines->asked.size(), 3 * rows_on_screen) << c.name;
    EXPECT_TRUE(view.at_end()) << c.name;
    // At the end the scroll bar's maximum is the top line, one step per line.
    EXPECT_EQ(view.verticalScrollBar()->maximum(), static_cast<int>(view.top_line())) << c.name;
    // The last line's last row is on screen, less than one more line (the
    // lines at the end are all as long) from the bottom.
    const auto last_row = view.cursor_rect({9'999'999, 22});
    const int rows_per_line = (last_row.y() - view.cursor_rect({9'999'999, 0}).y()) / line_height() + 1;
    EXPECT_EQ(rows_per_line > 1, c.lines_wrap) << c.name;
    // The last row's bottom lies inside the viewport, and less than one line's rows above its
    // bottom edge.
    EXPECT_LE(last_row.bottom(), view.viewport()->height()) << c.name;
    EXPECT_GT(last_row.bottom() + rows_per_line * line_height(), view.viewport()->height()) << c.name;

    const auto expect_only_screen = [&](const char* when) {
      // asked is cleared before each repaint so only that paint's reads are checked. All of them
      // must lie from the top line to the top line plus rows_on_screen.
      lines->asked.clear();
      view.viewport()->repaint();
      ASSERT_FALSE(lines->asked.empty()) << c.name << ", " << when;
      const auto [lowest, highest] = std::minmax_element(lines->asked.begin(), lines->asked.end());
      EXPECT_GE(*lowest, view.top_line()) << c.name << ", " << when;
      EXPECT_LE(*highest, view.top_line() + rows_on_screen) << c.name << ", " << when;
    };
    view.scroll_to_line(5'000'000);
    expect_only_screen("in the middle");
    EXPECT_EQ(view.verticalScrollBar()->value(), 5'000'000) << c.name;

    QTest::keyClick(&view, Qt::Key_Home, Qt::ControlModifier);
    expect_only_screen("at the start");
    EXPECT_EQ(view.top_line(), 0u) << c.name;
  }
}

TEST_F(TextLinesViewTest, TextsBeyondIntMaxLinesScrollAsFarAsTheScrollBarCounts) {
  // 3,000,000,000 lines is more than an int holds. The scroll bar counts lines as int, so the top
  // line stops at 2,147,483,647 while the view still reports being at its end.
  const auto lines = std::make_shared<GeneratedLines>(3'000'000'000);
  view.set_lines(lines);
  EXPECT_EQ(view.top_line(), 2'147'483'647u);
  EXPECT_TRUE(view.at_end());
  EXPECT_EQ(view.verticalScrollBar()->maximum(), 2'147'483'647);
  // Painting with a top line near the int limit is exercised here and again after Ctrl+End.
  view.viewport()->repaint();
  view.scroll_to_line(1'000);
  EXPECT_EQ(view.verticalScrollBar()->value(), 1'000);
  QTest::keyClick(&view, Qt::Key_End, Qt::ControlModifier);
  EXPECT_EQ(view.top_line(), 2'147'483'647u);
  // Ctrl+End still puts the caret on the last line, 2,999,999,999, past what the scroll bar
  // reaches.
  EXPECT_EQ(view.selection().cursor.line, 2'999'999'999u);
  view.viewport()->repaint();
}

TEST_F(TextLinesViewTest, ScrollsWithTheWheelAndTheScrollBar) {
  view.set_lines(numbered_lines(1000));
  view.scroll_to_line(100);
  const QPoint centre = view.viewport()->rect().center();
  // An angle delta of -120 on y is one wheel notch, here moving the top line further into the
  // text.
  QWheelEvent wheel(centre, view.viewport()->mapToGlobal(centre), QPoint(), QPoint(0, -120), Qt::NoButton,
                    Qt::NoModifier, Qt::NoScrollPhase, false);
  QCoreApplication::sendEvent(view.viewport(), &wheel);
  EXPECT_GT(view.top_line(), 100u);
  // Setting the scroll bar value scrolls the view so that line is on top.
  view.verticalScrollBar()->setValue(700);
  EXPECT_EQ(view.top_line(), 700u);
  EXPECT_FALSE(view.at_end());
}

TEST_F(TextLinesViewTest, UnwrappedTheHorizontalRangeIsTheWidestLineLaidOut) {
  // Wrapping is off before the text is set, so the 300-character line stays one row and widens the
  // horizontal range.
  view.set_wrapping(false);
  const std::string wide(300, 'w');
  view.set_lines(vector_lines({"short", wide}));
  // The range is polled until it is set, rather than read once.
  ASSERT_EVENTUALLY_TRUE(view.horizontalScrollBar()->maximum() > 0);
  // At least the line's width less the viewport's, so all of the line can be scrolled into view.
  EXPECT_GE(view.horizontalScrollBar()->maximum(), qRound(advance(wide.c_str())) - view.viewport()->width());
  QTest::keyClick(&view, Qt::Key_End, Qt::ControlModifier);
  EXPECT_GT(view.horizontalScrollBar()->value(), 0);  // the caret at the far end is shown
}

TEST_F(TextLinesViewTest, ControlCharactersKeepTheLayoutAndAreCopiedAsTheyAre) {
  // The length is given because the string has a NUL in the middle, where a plain literal would
  // end.
  const std::string with_nul("a\0b", 3);
  view.set_lines(vector_lines({"tab\there\r\nnext", with_nul, "para\xE2\x80\xA8graph", "last"}));
  view.viewport()->repaint();
  // Each line stays one row high: the rows of the lines follow one another.
  for (std::size_t line = 0; line < 4; ++line) {
    // The tab, "\r\n", NUL and escaped character start no new rows: line n's row begins at n row
    // heights.
    EXPECT_EQ(view.cursor_rect({line, 0}).y(), static_cast<int>(line) * line_height()) << line;
  }
  // Column 14 is the end of "tab\there\r\nnext", still on row 0. It lies right of column 8, where
  // the "\r" is.
  EXPECT_EQ(view.cursor_rect({0, 14}).y(), 0);
  EXPECT_GT(view.cursor_rect({0, 14}).x(), view.cursor_rect({0, 8}).x());
  view.select_all();
  view.copy();
  // The copy keeps every control character as it is and joins the lines with "\n".
  const auto expected = QString::fromUtf8("tab\there\r\nnext\n") + QString::fromUtf8("a\0b", 3) +
                        QString::fromUtf8("\npara\xE2\x80\xA8graph\nlast");
  EXPECT_EQ(QGuiApplication::clipboard()->text(), expected);
}

TEST_F(TextLinesViewTest, ContextMenuCopiesAndSelectsAll) {
  view.set_lines(vector_lines({"第一行", "second"}));
  // The menu is opened by sending the event straight to the viewport, then found as a child of the
  // view.
  auto open_menu = [&] {
    const QPoint at(10, 10);
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, view.viewport()->mapToGlobal(at));
    QCoreApplication::sendEvent(view.viewport(), &event);
    return view.findChild<QMenu*>();
  };
  auto action = [](QMenu* menu, const char* text) -> QAction* {
    for (auto* a : menu->actions()) {
      if (a->text() == QString::fromUtf8(text)) return a;
    }
    return nullptr;
  };
  auto* menu = open_menu();
  ASSERT_NE(menu, nullptr);
  ASSERT_NE(action(menu, "复制"), nullptr);
  // With nothing selected, the action that later fills the clipboard is disabled.
  EXPECT_FALSE(action(menu, "复制")->isEnabled());
  // The other action selects all, which enables copying in the next menu.
  action(menu, "全选")->trigger();
  menu->close();
  // Waits until the closed menu is gone, so the next findChild finds only the new one.
  ASSERT_EVENTUALLY_EQ(view.findChild<QMenu*>(), nullptr);

  menu = open_menu();
  ASSERT_NE(menu, nullptr);
  EXPECT_TRUE(action(menu, "复制")->isEnabled());
  action(menu, "复制")->trigger();
  menu->close();
  // Triggering the copy action puts both lines, joined by "\n", on the clipboard.
  EXPECT_EQ(QGuiApplication::clipboard()->text(), QString::fromUtf8("第一行\nsecond"));
}

}  // namespace
}  // namespace plandesk
