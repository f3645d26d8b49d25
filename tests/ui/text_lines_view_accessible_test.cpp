// The lines view as a screen reader meets it: its text, lines, words, caret
// and selection through the accessibility interface, the events it sends,
// and what it reads of a text of a million lines.

#include "ui/text_lines_view_accessible.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QTest>
#include <cstdlib>
#include <vector>

#include "test_lines.h"
#include "ui/text_lines_view.h"

namespace plandesk {
namespace {

using testing::GeneratedLines;
using testing::VectorLines;

// One recorded event. Fields the event type does not carry keep their -1 or empty defaults, so an
// unset cursor stays distinct from offset 0.
struct Heard {
  QAccessible::Event type = QAccessible::InvalidEvent;
  int cursor = -1;
  int selection_start = -1;
  int selection_end = -1;
  QString removed;
  QString inserted;
};

// The events of one object, as a screen reader would be told them.
std::vector<Heard> heard;
// Only events whose object is this pointer are kept. SetUp points it at the fixture's view and
// TearDown clears it, so nothing is recorded between tests.
const QObject* listened_object = nullptr;

// Sink handed to the view's interface. The event type decides which subclass the fields are read
// from. Any other type returns before recording, so heard holds only text updates, selection
// changes and caret moves, in the order they were sent.
void hear(QAccessibleEvent* event) {
  if (event->object() != listened_object) return;
  Heard h;
  h.type = event->type();
  switch (event->type()) {
    case QAccessible::TextUpdated: {
      const auto* update = static_cast<QAccessibleTextUpdateEvent*>(event);
      h.removed = update->textRemoved();
      h.inserted = update->textInserted();
      h.cursor = update->cursorPosition();
      break;
    }
    case QAccessible::TextSelectionChanged: {
      const auto* selection = static_cast<QAccessibleTextSelectionEvent*>(event);
      h.selection_start = selection->selectionStart();
      h.selection_end = selection->selectionEnd();
      h.cursor = selection->cursorPosition();
      break;
    }
    case QAccessible::TextCaretMoved:
      h.cursor = static_cast<QAccessibleTextCursorEvent*>(event)->cursorPosition();
      break;
    default:
      return;
  }
  heard.push_back(h);
}

class TextLinesViewAccessibleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Offscreen there is no screen reader bridge, and Qt passes events on
    // only to one: the view's events are heard straight from it. Switching
    // accessibility on still goes through Qt, as a screen reader does.
    auto* interface = dynamic_cast<TextLinesViewAccessible*>(accessible());
    ASSERT_NE(interface, nullptr);
    interface->send_events_to(hear);
    QAccessible::setActive(true);
    // heard is shared by every test, so this drops what the previous test left. listened_object is
    // set only afterwards, so the view's show and focus below are recorded, and tests that care
    // clear heard again.
    heard.clear();
    listened_object = &view;
    view.resize(400, 240);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    view.activateWindow();
    view.setFocus();
  }
  // Accessibility is application-wide, so it is switched off again, and no object is listened to
  // until the next SetUp.
  void TearDown() override {
    QAccessible::setActive(false);
    listened_object = nullptr;
  }

  QAccessibleInterface* accessible() { return QAccessible::queryAccessibleInterface(&view); }
  // A gtest ASSERT only works in a function returning void, so a missing text interface aborts the
  // run instead. IsAReadOnlyMultiLineText checks for the interface with ASSERT first.
  QAccessibleTextInterface& text() {
    auto* interface = accessible();
    auto* found = interface ? interface->textInterface() : nullptr;
    if (!found) std::abort();  // nothing left to test
    return *found;
  }
  // Events of one type in the order heard, so back() is the latest.
  std::vector<Heard> heard_of(QAccessible::Event type) const {
    std::vector<Heard> out;
    for (const auto& h : heard)
      if (h.type == type) out.push_back(h);
    return out;
  }

  TextLinesView view;
};

const char* const sample[] = {"第一行", "", "third line words", "末行 \xF0\x9F\x8E\xB2"};
// The four lines are joined by "\n" with no trailing newline. "第一行" takes offsets 0 to 2 and the
// empty line is only the "\n" at 4. "third line words" starts at 5 and its "\n" is at 21. The last
// line starts at 22, and its final escaped character takes the two units 25 and 26, for 27 in all.
const QString sample_text = QString::fromUtf8("第一行\n\nthird line words\n末行 \xF0\x9F\x8E\xB2");

std::shared_ptr<VectorLines> sample_lines() {
  return std::make_shared<VectorLines>(std::vector<std::string>(std::begin(sample), std::end(sample)));
}

TEST_F(TextLinesViewAccessibleTest, IsAReadOnlyMultiLineText) {
  auto* interface = accessible();
  ASSERT_NE(interface, nullptr);
  EXPECT_NE(dynamic_cast<TextLinesViewAccessible*>(interface), nullptr);
  EXPECT_EQ(interface->role(), QAccessible::EditableText);
  EXPECT_TRUE(interface->state().readOnly);
  EXPECT_TRUE(interface->state().multiLine);
  EXPECT_TRUE(interface->state().selectableText);
  ASSERT_NE(interface->textInterface(), nullptr);
  EXPECT_EQ(text().characterCount(), 0) << "no text yet";
  EXPECT_EQ(text().text(0, -1), QString());
}

TEST_F(TextLinesViewAccessibleTest, ReadsCharactersWordsAndLines) {
  view.set_lines(sample_lines());
  // A QString counts UTF-16 units, so the escaped character at the end counts as two.
  ASSERT_EQ(text().characterCount(), sample_text.size());
  EXPECT_EQ(text().text(0, -1), sample_text);
  EXPECT_EQ(text().text(2, 12), sample_text.mid(2, 10));

  // In sample_text, third is 5 and last is 22.
  const int third = static_cast<int>(sample_text.indexOf(u't'));
  const int last = static_cast<int>(sample_text.lastIndexOf(u'\n')) + 1;
  // side picks textBeforeOffset, textAtOffset or textAfterOffset. text is the expected piece and
  // start its first offset; its end must be start plus its length.
  struct Case {
    int offset;
    QAccessible::TextBoundaryType boundary;
    int side;  // -1 before, 0 at, 1 after
    QString text;
    int start;
  };
  // Traced on sample_text: offset 7 lies in "third line words", whose piece includes its "\n", and
  // offset 4 is the empty line, only a "\n". The line before 7 is that empty line; the line after
  // is the last, which has no "\n". Offset 27, just past the text, still gives the last line.
  // Offset 12 is inside "line" at 11 to 14, and the word after is the space at 15. The character
  // at 25 is both units of the escaped character. NoBoundary gives the whole text from 0.
  const Case cases[] = {
      {third + 2, QAccessible::LineBoundary, 0, "third line words\n", third},
      {third, QAccessible::LineBoundary, 0, "third line words\n", third},
      {third - 1, QAccessible::LineBoundary, 0, "\n", third - 1},  // the empty line
      {third + 2, QAccessible::LineBoundary, -1, "\n", third - 1},
      {third + 2, QAccessible::LineBoundary, 1, QString::fromUtf8("末行 \xF0\x9F\x8E\xB2"), last},
      {0, QAccessible::LineBoundary, 0, QString::fromUtf8("第一行\n"), 0},
      {static_cast<int>(sample_text.size()), QAccessible::LineBoundary, 0,
       QString::fromUtf8("末行 \xF0\x9F\x8E\xB2"), last},
      {third + 7, QAccessible::WordBoundary, 0, "line", third + 6},
      {third + 7, QAccessible::WordBoundary, 1, " ", third + 10},
      {last + 3, QAccessible::CharBoundary, 0, QString::fromUtf8("\xF0\x9F\x8E\xB2"), last + 3},
      {0, QAccessible::ParagraphBoundary, 0, QString::fromUtf8("第一行\n"), 0},
      {third, QAccessible::NoBoundary, 0, sample_text, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(QStringLiteral("offset %1, boundary %2, side %3")
                     .arg(c.offset)
                     .arg(c.boundary)
                     .arg(c.side)
                     .toStdString());
    // -2 is neither an offset nor the -1 given for no text, so a call that leaves start or end
    // unset fails the checks.
    int start = -2;
    int end = -2;
    const QString found = c.side < 0   ? text().textBeforeOffset(c.offset, c.boundary, &start, &end)
                          : c.side > 0 ? text().textAfterOffset(c.offset, c.boundary, &start, &end)
                                       : text().textAtOffset(c.offset, c.boundary, &start, &end);
    EXPECT_EQ(found, c.text);
    EXPECT_EQ(start, c.start);
    EXPECT_EQ(end, c.start + c.text.size());
  }
  // Offset 28 is one past the end: no text comes back, and start is -1.
  int start = 0;
  int end = 0;
  EXPECT_EQ(
      text().textAtOffset(static_cast<int>(sample_text.size()) + 1, QAccessible::LineBoundary, &start, &end),
      QString())
      << "past the end";
  EXPECT_EQ(start, -1);
}

TEST_F(TextLinesViewAccessibleTest, FollowsTheCaretAndTheSelection) {
  view.set_lines(sample_lines());
  const int third = static_cast<int>(sample_text.indexOf(u't'));
  heard.clear();

  QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, view.cursor_rect({2, 0}).center() + QPoint(1, 0));
  EXPECT_EQ(text().cursorPosition(), third);
  QTest::keyClick(&view, Qt::Key_Right);
  QTest::keyClick(&view, Qt::Key_Right);
  // Two Right presses put the caret at offset 7 with nothing selected.
  EXPECT_EQ(text().cursorPosition(), third + 2);
  EXPECT_EQ(text().selectionCount(), 0);
  ASSERT_FALSE(heard_of(QAccessible::TextCaretMoved).empty());
  EXPECT_EQ(heard_of(QAccessible::TextCaretMoved).back().cursor, third + 2);
  EXPECT_TRUE(heard_of(QAccessible::TextSelectionChanged).empty()) << "nothing was selected";

  // Shift+Down into the last line, then Shift+End.
  QTest::keyClick(&view, Qt::Key_Down, Qt::ShiftModifier);
  QTest::keyClick(&view, Qt::Key_End, Qt::ShiftModifier);
  ASSERT_EQ(text().selectionCount(), 1);
  int start = 0;
  int end = 0;
  text().selection(0, &start, &end);
  EXPECT_EQ(start, third + 2);
  EXPECT_EQ(end, sample_text.size());
  EXPECT_EQ(text().text(start, end), view.selected_text());
  const auto selections = heard_of(QAccessible::TextSelectionChanged);
  ASSERT_EQ(selections.size(), 2u);
  EXPECT_EQ(selections.back().selection_start, third + 2);
  EXPECT_EQ(selections.back().selection_end, sample_text.size());
  EXPECT_EQ(heard_of(QAccessible::TextCaretMoved).back().cursor, sample_text.size());

  // A shift-click extends the selection back to the start of the text.
  heard.clear();
  QTest::mouseClick(view.viewport(), Qt::LeftButton, Qt::ShiftModifier,
                    QPoint(1, 2));  // (0, 0) is "the middle" to QTest
  // The anchor stays at 7, so the selection is 0 to 7 with the caret at 0, told by one selection
  // change.
  text().selection(0, &start, &end);
  EXPECT_EQ(start, 0);
  EXPECT_EQ(end, third + 2) << "the anchor stays";
  EXPECT_EQ(text().cursorPosition(), 0);
  EXPECT_EQ(heard_of(QAccessible::TextSelectionChanged).size(), 1u);

  // A screen reader selects and moves the caret as the user does.
  text().setSelection(0, 1, 3);
  // Offsets 1 to 3 cover the second and third characters of the first line.
  EXPECT_EQ(view.selected_text(), "一行");
  text().removeSelection(0);
  EXPECT_FALSE(view.has_selection());
  text().setCursorPosition(third + 6);
  EXPECT_EQ(view.selection().cursor, (TextPosition{2, 6}));
  EXPECT_EQ(heard_of(QAccessible::TextCaretMoved).back().cursor, third + 6);
}

TEST_F(TextLinesViewAccessibleTest, AnnouncesANewText) {
  view.set_lines(sample_lines());
  view.select_all();
  heard.clear();
  // The replacement is one update: all of the old text removed and the new text inserted. The
  // select_all selection is dropped with one selection change.
  view.set_lines(std::make_shared<VectorLines>(std::vector<std::string>{"新的文字", "第二行"}));
  const auto updates = heard_of(QAccessible::TextUpdated);
  ASSERT_EQ(updates.size(), 1u);
  EXPECT_EQ(updates[0].removed, sample_text);
  EXPECT_EQ(updates[0].inserted, QString::fromUtf8("新的文字\n第二行"));
  EXPECT_EQ(updates[0].cursor, text().cursorPosition());
  const auto selections = heard_of(QAccessible::TextSelectionChanged);
  ASSERT_EQ(selections.size(), 1u) << "the old selection is gone";
  EXPECT_EQ(text().selectionCount(), 0);
  // 4 units, a "\n" and 3 units.
  EXPECT_EQ(text().characterCount(), 8) << "counted anew for the new text";

  // A long text is announced by its head; the rest is read on demand.
  heard.clear();
  view.set_lines(std::make_shared<GeneratedLines>(100'000));
  ASSERT_EQ(heard_of(QAccessible::TextUpdated).size(), 1u);
  const auto inserted = heard_of(QAccessible::TextUpdated)[0].inserted;
  EXPECT_TRUE(inserted.startsWith(QString::fromStdString(GeneratedLines::text_of(0) + "\n")));
  // Only a head of the 100,000 lines goes into the event, under 10,000 units.
  EXPECT_LT(inserted.size(), 10'000);

  heard.clear();
  // No lines at all is told as an empty insertion, leaving a character count of 0.
  view.set_lines(nullptr);
  ASSERT_EQ(heard_of(QAccessible::TextUpdated).size(), 1u);
  EXPECT_EQ(heard_of(QAccessible::TextUpdated)[0].inserted, QString());
  EXPECT_EQ(text().characterCount(), 0);
}

TEST_F(TextLinesViewAccessibleTest, CharacterPlacesMatchThePaintedText) {
  view.set_lines(sample_lines());
  const int third = static_cast<int>(sample_text.indexOf(u't'));
  for (const int offset : {0, 2, third, third + 5, static_cast<int>(sample_text.size()) - 2}) {
    const QRect rect = text().characterRect(offset);
    EXPECT_GT(rect.width(), 1) << offset;
    EXPECT_EQ(text().offsetAtPoint(rect.center() - QPoint(rect.width() / 4, 0)), offset) << offset;
  }
  // Characters further right sit further right; a later line lower down.
  EXPECT_LT(text().characterRect(third).x(), text().characterRect(third + 1).x());
  EXPECT_LT(text().characterRect(0).y(), text().characterRect(third).y());
  EXPECT_EQ(text().offsetAtPoint(view.viewport()->mapToGlobal(QPoint(-5, -5))), -1) << "outside the view";
}

TEST_F(TextLinesViewAccessibleTest, AMillionLinesAreCountedOnceAndReadLineByLine) {
  const auto lines = std::make_shared<GeneratedLines>(1'000'000);
  view.set_lines(lines);
  // Each line adds its length in QString units plus a "\n". The last line has no "\n", hence
  // expected - 1.
  std::uint64_t expected = 0;
  for (std::size_t i = 0; i < lines->line_count(); ++i)
    expected += static_cast<std::uint64_t>(QString::fromStdString(GeneratedLines::text_of(i)).size()) + 1;
  EXPECT_EQ(static_cast<std::uint64_t>(text().characterCount()), expected - 1);

  // The second count must need no further bulk read: the count is kept for this text.
  lines->asked.clear();
  const int bulk_reads = lines->bulk_reads;
  EXPECT_EQ(static_cast<std::uint64_t>(text().characterCount()), expected - 1);
  EXPECT_EQ(lines->bulk_reads, bulk_reads) << "counted once per text";

  // The line before the last, found from its offset.
  const int offset = text().characterCount() - 30;
  int start = 0;
  int end = 0;
  EXPECT_EQ(text().textAtOffset(offset, QAccessible::LineBoundary, &start, &end),
            QString::fromStdString(GeneratedLines::text_of(999'998) + "\n"));
  // Finding that line takes at most four single-line reads and three bulk reads, not a walk over
  // the million lines.
  EXPECT_LE(lines->asked.size(), 4u);
  EXPECT_LE(lines->bulk_reads - bulk_reads, 3);

  // Keys at the end move the caret without counting the text again.
  QTest::keyClick(&view, Qt::Key_End, Qt::ControlModifier);
  // Ctrl+End puts the caret at the character count, just past the last character, with at most
  // five bulk reads since the count in all.
  EXPECT_EQ(heard_of(QAccessible::TextCaretMoved).back().cursor, text().characterCount());
  EXPECT_LE(lines->bulk_reads - bulk_reads, 5);
}

TEST_F(TextLinesViewAccessibleTest, SaysNothingWhileNoScreenReaderListens) {
  // Switched off after SetUp. With no listener, scrolling, clicking and selecting must send no
  // events and work out no offsets, so no bulk read of the million lines happens.
  QAccessible::setActive(false);
  const auto lines = std::make_shared<GeneratedLines>(1'000'000);
  view.set_lines(lines);
  view.scroll_to_line(999'000);
  QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, view.viewport()->rect().center());
  QTest::keyClick(&view, Qt::Key_End, Qt::ShiftModifier);
  EXPECT_TRUE(heard.empty());
  EXPECT_EQ(lines->bulk_reads, 0) << "no offsets are worked out for nobody";
}

}  // namespace
}  // namespace plandesk
