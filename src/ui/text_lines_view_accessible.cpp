/*
 * Implements what screen readers get from a TextLinesView: the text interface over its lines, and
 * the announcer that sends caret, selection and text events. Offsets map to line positions through
 * a TextOffsets kept per text, which starts over whenever the view's lines object changes. Word,
 * sentence and line questions run Qt's default rules over a StringText holding only the line at
 * the offset and its neighbours; the answers are then shifted back into whole-text offsets. The
 * announcer installs the interface factory, tracks whether accessibility is on, and sends events
 * only while something listens.
 */
#include "ui/text_lines_view_accessible.h"

#include <QFontMetrics>
#include <algorithm>
#include <climits>
#include <limits>

#include "ui/text_lines.h"
#include "ui/text_lines_view.h"

namespace plandesk {
namespace {

// How many lines of the old and the new text a replacement carries: the
// whole of a notice or a short report, the head of a long one. A reader
// that wants more asks through the text interface; a change event of
// millions of lines would only stall it.
constexpr std::size_t announced_lines = 100;

// Qt's text interface counts in int, so counts and offsets past INT_MAX are clamped: a text of
// 3,000,000,000 characters reports 2147483647.
int to_int(std::uint64_t value) {
  return static_cast<int>(std::min<std::uint64_t>(value, INT_MAX));
}

// A short text answering Qt's own boundary questions (words, sentences,
// lines) over a few lines cut from a long one.
class StringText final : public QAccessibleTextInterface {
 public:
  // Holds no caret, selection or geometry, so those answers are empty or zero; only the text and
  // its length carry content.
  explicit StringText(QString text) : text_(std::move(text)) {}

  void selection(int, int* start, int* end) const override { *start = *end = 0; }
  int selectionCount() const override { return 0; }
  void addSelection(int, int) override {}
  void removeSelection(int) override {}
  void setSelection(int, int, int) override {}
  int cursorPosition() const override { return 0; }
  void setCursorPosition(int) override {}
  // QString::mid trims a range that runs past the end, so an overlong end gives the text up to its
  // end.
  QString text(int start, int end) const override { return text_.mid(start, end - start); }
  int characterCount() const override { return static_cast<int>(text_.size()); }
  QRect characterRect(int) const override { return {}; }
  int offsetAtPoint(const QPoint&) const override { return -1; }
  void scrollToSubstring(int, int) override {}
  QString attributes(int, int*, int*) const override { return {}; }

 private:
  QString text_;
};

// Builds the interface only for TextLinesView objects; any other object gets null.
QAccessibleInterface* text_lines_view_factory(const QString&, QObject* object) {
  if (auto* view = qobject_cast<TextLinesView*>(object)) return new TextLinesViewAccessible(view);
  return nullptr;
}

// The first lines of a text, as a replacement announces them.
QString head_of(const TextLines* lines) {
  // An absent or empty text announces an empty string.
  if (!lines || lines->line_count() == 0) return {};
  // With 250 lines, last is 99; with 3 lines, last is 2. The largest column then takes that line
  // to its end.
  const auto last = std::min(lines->line_count(), announced_lines) - 1;
  return text_between(*lines, {}, {last, std::numeric_limits<qsizetype>::max()});
}

}  // namespace

TextLinesViewAccessible::TextLinesViewAccessible(TextLinesView* view)
    : QAccessibleWidget(view, QAccessible::EditableText) {}

TextLinesView* TextLinesViewAccessible::view() const {
  return static_cast<TextLinesView*>(widget());
}

void* TextLinesViewAccessible::interface_cast(QAccessible::InterfaceType type) {
  // The text interface is this same object, so Qt's text calls reach the overrides below.
  if (type == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
  return QAccessibleWidget::interface_cast(type);
}

QAccessible::State TextLinesViewAccessible::state() const {
  auto state = QAccessibleWidget::state();
  state.readOnly = true;
  state.multiLine = true;
  state.selectableText = true;
  state.focusable = true;
  return state;
}

// Returns null without a text, and every caller then answers as for an empty text.
TextOffsets* TextLinesViewAccessible::offsets() const {
  const auto& lines = view()->lines();
  if (!lines) {
    // Dropping both here means a later text can never pick up offsets learnt for the old one.
    offsets_.reset();
    indexed_.reset();
    return nullptr;
  }
  // A live weak pointer to the same object is the same text; an expired one
  // may share its address with the new text, so it is never compared.
  if (!offsets_ || indexed_.expired() || indexed_.lock() != lines) {
    // Whatever the old offsets learnt is thrown away; the new text is read again only as far as
    // later questions reach.
    offsets_ = std::make_unique<TextOffsets>();
    indexed_ = lines;
  }
  return offsets_.get();
}

int TextLinesViewAccessible::offset_of(TextPosition position) const {
  auto* offsets = this->offsets();
  return offsets ? to_int(offsets->offset_of(*view()->lines(), position)) : 0;
}

TextPosition TextLinesViewAccessible::position_of(int offset) const {
  auto* offsets = this->offsets();
  if (!offsets) return {};
  // A negative offset is read as 0, the start of the text.
  return offsets->position_of(*view()->lines(), static_cast<std::uint64_t>(std::max(0, offset)));
}

int TextLinesViewAccessible::characterCount() const {
  auto* offsets = this->offsets();
  return offsets ? to_int(offsets->character_count(*view()->lines())) : 0;
}

int TextLinesViewAccessible::cursorPosition() const {
  return offset_of(view()->selection().cursor);
}

void TextLinesViewAccessible::setCursorPosition(int position) {
  if (!view()->lines()) return;
  // Passing false moves the caret without extending, so any selection collapses onto the new
  // position.
  view()->move_cursor(position_of(position), false);
}

int TextLinesViewAccessible::selectionCount() const {
  return view()->has_selection() ? 1 : 0;
}

void TextLinesViewAccessible::selection(int selection_index, int* start_offset, int* end_offset) const {
  *start_offset = *end_offset = 0;
  // Only selection 0 exists. Any other index, or no selection, leaves both offsets at 0.
  if (selection_index != 0 || !view()->has_selection()) return;
  *start_offset = offset_of(view()->selection().start());
  *end_offset = offset_of(view()->selection().end());
}

void TextLinesViewAccessible::addSelection(int start_offset, int end_offset) {
  // The view holds one selection; a new one replaces it.
  setSelection(0, start_offset, end_offset);
}

void TextLinesViewAccessible::removeSelection(int selection_index) {
  if (selection_index != 0) return;
  // Collapsing onto the caret removes the selection and leaves the caret where it was.
  const auto caret = view()->selection().cursor;
  view()->select(caret, caret);
}

void TextLinesViewAccessible::setSelection(int selection_index, int start_offset, int end_offset) {
  if (selection_index != 0 || !view()->lines()) return;
  view()->select(position_of(start_offset), position_of(end_offset));
}

QString TextLinesViewAccessible::text(int start_offset, int end_offset) const {
  auto* offsets = this->offsets();
  if (!offsets) return {};
  // A negative end means the end of the text. An empty or reversed range then gives an empty
  // string.
  if (end_offset < 0) end_offset = characterCount();
  if (start_offset < 0 || end_offset <= start_offset) return {};
  return text_between(*view()->lines(), position_of(start_offset), position_of(end_offset));
}

QString TextLinesViewAccessible::text_near(int offset, QAccessible::TextBoundaryType boundary, Side side,
                                           int* start_offset, int* end_offset) const {
  *start_offset = *end_offset = -1;
  auto* offsets = this->offsets();
  if (!offsets) return {};
  const TextLines& lines = *view()->lines();
  // An offset of -1 stands for the end of the text. Offsets the text does not reach leave both
  // bounds at -1.
  if (offset == -1) offset = characterCount();
  if (offset < 0 || !offsets->reaches(lines, static_cast<std::uint64_t>(offset))) return {};
  if (boundary == QAccessible::NoBoundary) {
    // Without boundaries the whole text is the one unit, so only "at" has an answer.
    if (side != Side::at) return {};
    *start_offset = 0;
    *end_offset = characterCount();
    return text(0, *end_offset);
  }
  // Words, sentences and lines never cross a line end, so the line at the
  // offset and its neighbours answer every question: Qt's own rules run
  // over those few lines, whatever the length of the text.
  const auto line = position_of(offset).line;
  const auto first = line > 0 ? line - 1 : 0;
  const auto last = std::min(line + 1, lines.line_count() - 1);
  const auto window_start = offsets->line_start(lines, first);
  QString window = text_between(lines, {first, 0}, {last, std::numeric_limits<qsizetype>::max()});
  // The trailing "\n" gives the window's last line the same line end it has in the full text, so a
  // boundary there is found as it would be in the whole text.
  if (last + 1 < lines.line_count()) window += u'\n';
  const StringText near(window);
  // A window starting at offset 120 and a question at offset 130 give local offset 10.
  const int local = offset - to_int(window_start);
  QString found;
  switch (side) {
    case Side::before:
      found = near.QAccessibleTextInterface::textBeforeOffset(local, boundary, start_offset, end_offset);
      break;
    case Side::at:
      found = near.QAccessibleTextInterface::textAtOffset(local, boundary, start_offset, end_offset);
      break;
    case Side::after:
      found = near.QAccessibleTextInterface::textAfterOffset(local, boundary, start_offset, end_offset);
      break;
  }
  // Window offsets are shifted back to whole-text offsets. A bound of -1, meaning nothing was
  // found, stays -1.
  if (*start_offset >= 0) *start_offset += to_int(window_start);
  if (*end_offset >= 0) *end_offset += to_int(window_start);
  return found;
}

QString TextLinesViewAccessible::textBeforeOffset(int offset, QAccessible::TextBoundaryType boundary,
                                                  int* start_offset, int* end_offset) const {
  return text_near(offset, boundary, Side::before, start_offset, end_offset);
}

QString TextLinesViewAccessible::textAtOffset(int offset, QAccessible::TextBoundaryType boundary,
                                              int* start_offset, int* end_offset) const {
  return text_near(offset, boundary, Side::at, start_offset, end_offset);
}

QString TextLinesViewAccessible::textAfterOffset(int offset, QAccessible::TextBoundaryType boundary,
                                                 int* start_offset, int* end_offset) const {
  return text_near(offset, boundary, Side::after, start_offset, end_offset);
}

QRect TextLinesViewAccessible::characterRect(int offset) const {
  if (!offsets()) return {};
  const auto position = position_of(offset);
  QRect rect = view()->cursor_rect(position);
  const auto line = line_text(*view()->lines(), position.line);
  // At a line end no character follows, so the caret's one-pixel rectangle is kept.
  if (position.column < line.size()) {
    // As wide as the character, measured on its row.
    const auto next = view()->cursor_rect({position.line, next_column(line, position.column)});
    // The width is the distance to the next character's caret. If that caret is on another row or
    // not to the right, the font's advance of the single unit is used instead.
    const int width = next.y() == rect.y() && next.x() > rect.x()
                          ? next.x() - rect.x()
                          : QFontMetrics(view()->font()).horizontalAdvance(line.mid(position.column, 1));
    rect.setWidth(std::max(1, width));
  }
  // Qt takes character rectangles in screen coordinates, so the viewport rectangle is mapped to
  // global.
  return QRect(view()->viewport()->mapToGlobal(rect.topLeft()), rect.size());
}

int TextLinesViewAccessible::offsetAtPoint(const QPoint& point) const {
  if (!offsets()) return -1;
  const auto local = view()->viewport()->mapFromGlobal(point);
  // Points outside the viewport give -1 rather than the nearest position.
  if (!view()->viewport()->rect().contains(local)) return -1;
  return offset_of(view()->position_at(local));
}

void TextLinesViewAccessible::scrollToSubstring(int start_index, int) {
  if (!offsets()) return;
  // Only the start of the substring is brought into view; the end offset is not used.
  view()->ensure_visible(position_of(start_index));
}

QString TextLinesViewAccessible::attributes(int offset, int* start_offset, int* end_offset) const {
  // One font, one colour: no runs of attributes.
  *start_offset = *end_offset = offset;
  return {};
}

TextLinesViewAnnouncer::TextLinesViewAnnouncer(TextLinesView& view) : view_(view) {
  // The factory lets Qt build a TextLinesViewAccessible for the view. The observer keeps active_
  // current so listened_to() can skip all offset work.
  QAccessible::installFactory(text_lines_view_factory);
  QAccessible::installActivationObserver(this);
}

TextLinesViewAnnouncer::~TextLinesViewAnnouncer() {
  QAccessible::removeActivationObserver(this);
}

TextLinesViewAccessible* TextLinesViewAnnouncer::accessible() const {
  // The cast gives null if Qt's interface for the view is not a TextLinesViewAccessible; callers
  // then send nothing.
  return dynamic_cast<TextLinesViewAccessible*>(QAccessible::queryAccessibleInterface(&view_));
}

void TextLinesViewAnnouncer::selection_changed(const TextSelection& before) {
  if (!listened_to()) return;
  const auto& after = view_.selection();
  // Nothing is sent when neither end moved.
  if (after.anchor == before.anchor && after.cursor == before.cursor) return;
  auto* accessible = this->accessible();
  if (!accessible) return;
  const int caret = accessible->cursorPosition();
  // A caret moving without a selection is no selection change.
  const bool selection_moved =
      !(before.empty() && after.empty()) &&
      (before.empty() != after.empty() || before.start() != after.start() || before.end() != after.end());
  if (selection_moved) {
    int start = caret;
    int end = caret;
    // With an empty selection afterwards, start and end both stay at the caret, so the event
    // reports a collapsed selection.
    if (!after.empty()) accessible->selection(0, &start, &end);
    QAccessibleTextSelectionEvent event(accessible, start, end);
    event.setCursorPosition(caret);
    accessible->send(event);
  }
  // A selection event goes out before the cursor event. A plain caret move with no selection sends
  // only the cursor event.
  if (after.cursor != before.cursor) {
    QAccessibleTextCursorEvent event(accessible, caret);
    accessible->send(event);
  }
}

void TextLinesViewAnnouncer::text_replaced(const std::shared_ptr<const TextLines>& old_lines,
                                           const TextSelection& before) {
  if (!listened_to()) return;
  auto* accessible = this->accessible();
  if (!accessible) return;
  // The replacement is announced at offset 0 with the heads of the old and new texts, not the full
  // texts, so a change of millions of lines stays small.
  QAccessibleTextUpdateEvent event(accessible, 0, head_of(old_lines.get()), head_of(view_.lines().get()));
  event.setCursorPosition(accessible->cursorPosition());
  accessible->send(event);
  // Replacing the text clears the selection, so one that existed before is reported as collapsed
  // at the caret.
  if (!before.empty()) {
    const int caret = accessible->cursorPosition();
    QAccessibleTextSelectionEvent cleared(accessible, caret, caret);
    cleared.setCursorPosition(caret);
    accessible->send(cleared);
  }
}

}  // namespace plandesk
