/*
 * Paints a TextLines source as a scrollable, selectable, read-only view, laying out only the lines
 * it draws or measures. Each line's LaidOutLine is made on demand by laid_out() and cached by
 * index; the cache is dropped when the wrap width, font or text changes, and the widest line seen
 * sets the horizontal range. The vertical place is a top line index plus whether the view is
 * pinned to the end, and scroll bar changes that arise during a paint are queued to the event
 * loop. Mouse and key handlers change the selection through select(), move_cursor() or
 * extend_drag_to(), each of which repaints and tells the announcer the selection it had before.
 */
#include "ui/text_lines_view.h"

#include <QClipboard>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QScrollBar>
#include <QStyleHints>
#include <algorithm>
#include <climits>
#include <cmath>
#include <utility>

#include "ui/text_lines_view_accessible.h"

namespace plandesk {
namespace {

// How often a drag past the top or bottom edge scrolls on.
constexpr int auto_scroll_interval_ms = 50;

}  // namespace

TextLinesView::TextLinesView(QWidget* parent) : QAbstractScrollArea(parent) {
  setFocusPolicy(Qt::StrongFocus);
  viewport()->setCursor(Qt::IBeamCursor);
  viewport()->setBackgroundRole(QPalette::Base);
  // The font's line spacing rounded up, and at least 1, so every row takes at least one pixel.
  line_height_ = std::max(1, static_cast<int>(std::ceil(QFontMetricsF(font()).lineSpacing())));
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  geometry_changed();
  update_horizontal_range();
  announcer_ = std::make_unique<TextLinesViewAnnouncer>(*this);
}

// Defaulted here, after text_lines_view_accessible.h is included, so announcer_ is destroyed with
// its type complete.
TextLinesView::~TextLinesView() = default;

// A view without a source counts as zero lines, so handlers can test line_count() instead of
// lines_.
std::size_t TextLinesView::line_count() const {
  return lines_ ? lines_->line_count() : 0;
}

void TextLinesView::set_lines(std::shared_ptr<const TextLines> lines) {
  // old_lines holds the previous source until this call ends, so text_replaced can still read the
  // old text.
  const auto old_lines = std::exchange(lines_, std::move(lines));
  const auto old_selection = selection_;
  forget_layouts();
  const auto count = line_count();
  // The caret keeps its line where the new text has it; column 0 always exists,
  // so no line is read here.
  const TextPosition caret{count == 0 ? 0 : std::min(selection_.cursor.line, count - 1), 0};
  selection_ = {caret, caret};
  // A drag, a pending triple click, an aimed x and auto scrolling all refer to the old text, so
  // they are dropped.
  goal_x_.reset();
  dragging_ = false;
  double_click_pending_ = false;
  auto_scroll_.stop();
  // A view at its end stays there, one elsewhere keeps its top line; both are
  // settled when next asked for, so no line of the new text is read here.
  geometry_changed();
  update_horizontal_range();
  announcer_->text_replaced(old_lines, old_selection);
}

void TextLinesView::set_wrapping(bool wrapping) {
  if (wrapping == wrapping_) return;
  wrapping_ = wrapping;
  // Wrapped rows fit the viewport's width, so no horizontal bar is needed.
  setHorizontalScrollBarPolicy(wrapping ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded);
  forget_layouts();
  geometry_changed();
  update_horizontal_range();
}

void TextLinesView::scroll_to_line(std::size_t line) {
  set_top_line(line);
}

// In wrapping mode the range is 0, so the bar's value, and the shift applied when painting, is 0
// too.
void TextLinesView::update_horizontal_range() {
  // Cleared first, so a queued update from paintEvent finds nothing left to do.
  horizontal_range_stale_ = false;
  if (wrapping_) {
    horizontalScrollBar()->setRange(0, 0);
    return;
  }
  // The widest line rounded up plus a margin on each side: widest_ 412.3 and a viewport 300 wide
  // give a range of 113 plus both margins.
  const int content_width = static_cast<int>(std::ceil(widest_)) + 2 * text_margin;
  auto* horizontal = horizontalScrollBar();
  horizontal->setRange(0, std::max(0, content_width - viewport()->width()));
  horizontal->setPageStep(viewport()->width());
  horizontal->setSingleStep(std::max(1, QFontMetrics(font()).averageCharWidth()));
}

void TextLinesView::forget_layouts() {
  layouts_.clear();
  // The widest line is measured again from the lines laid out next; until then the range shrinks
  // to what the viewport holds.
  widest_ = 0;
  horizontal_range_stale_ = true;
}

std::optional<qreal> TextLinesView::wrap_width() const {
  if (!wrapping_) return std::nullopt;
  // At least 1, so a viewport narrower than both margins still gives a positive wrap width;
  // nullopt keeps each line one unwrapped row.
  return std::max(1, viewport()->width() - 2 * text_margin);
}

const LaidOutLine& TextLinesView::laid_out(std::size_t index) const {
  // Rows made at another width are all wrong at once.
  if (const auto width = wrap_width(); width != layouts_wrap_width_) {
    layouts_.clear();
    layouts_wrap_width_ = width;
  }
  if (auto found = layouts_.find(index); found != layouts_.end()) return *found->second;
  // Enough for a few screens; older lines are dropped all at once, since a
  // jump makes them all stale anyway.
  if (layouts_.size() > 4 * static_cast<std::size_t>(page_rows()) + 64) layouts_.clear();
  // Without a source an empty line is laid out.
  const auto text = lines_ ? line_text(*lines_, index) : QString();
  auto& slot = layouts_[index];
  slot = std::make_unique<LaidOutLine>(text, font(), line_height_, layouts_wrap_width_);
  // widest_ only grows here, even across the clears above; only forget_layouts resets it.
  if (slot->width() > widest_) {
    widest_ = slot->width();
    horizontal_range_stale_ = true;
  }
  return *slot;
}

TextPosition TextLinesView::line_end(std::size_t line) const {
  // Columns of the laid-out text match the source's, since control characters keep their width, so
  // its length is the line's end column.
  return {line, laid_out(line).length()};
}

void TextLinesView::paintEvent(QPaintEvent*) {
  QPainter painter(viewport());
  painter.setFont(font());
  painter.setPen(palette().color(QPalette::Text));
  // The scroll bar follows through the event loop: showing it here would
  // narrow the viewport while it paints.
  resolve_top_line();
  if (vertical_bar_stale_) {
    QMetaObject::invokeMethod(
        this, [this] { settle(); }, Qt::QueuedConnection);
  }
  const auto count = line_count();
  // The horizontal bar's value shifts every line left by the same amount.
  const qreal left = text_margin - horizontalScrollBar()->value();
  const int bottom = viewport()->height();
  auto index = top_line_;
  // Drawing stops at the first line that starts below the viewport; a line taller than the
  // viewport is drawn whole and the painter cuts it off.
  for (long long y = 0; index < count && y < bottom; ++index) {
    const auto& line = laid_out(index);
    line.draw(painter, QPointF(left, static_cast<qreal>(y)),
              selected_columns(selection_, index, line.length()), palette());
    y += line.height();
  }
  const auto caret = selection_.cursor;
  // index is one past the last line drawn; the max with top_line_ + 1 still lets a caret on the
  // top line show when nothing was drawn, as on an empty text at {0, 0}.
  if (hasFocus() && caret.line >= top_line_ && caret.line < std::max(index, top_line_ + 1)) {
    const auto rect = cursor_rect(caret);
    painter.drawLine(rect.topLeft(), rect.bottomLeft());
  }
  // Widening the range from inside a paint would resize the viewport while
  // it paints; it waits for the event loop instead.
  if (horizontal_range_stale_) {
    QMetaObject::invokeMethod(
        this,
        [this] {
          if (horizontal_range_stale_) update_horizontal_range();
        },
        Qt::QueuedConnection);
  }
}

void TextLinesView::resizeEvent(QResizeEvent* event) {
  QAbstractScrollArea::resizeEvent(event);
  // A view at its end stays there; the rows are laid out anew at a new width.
  geometry_changed();
  update_horizontal_range();
}

// dx is not needed: the horizontal offset is read from the bar's value at paint time.
void TextLinesView::scrollContentsBy(int, int dy) {
  // Skipped while syncing_scroll_bars_ is set, so the view's own setting of the bar is not read
  // back into top_line_.
  if (dy != 0 && !syncing_scroll_bars_) {
    // The bar's value is the top line's index, so one step is one line however many rows it wraps
    // into.
    top_line_ = static_cast<std::size_t>(std::max(0, verticalScrollBar()->value()));
    top_stale_ = false;
    // Reaching the last possible top line pins the view to its end, which geometry_changed then
    // keeps.
    pinned_to_end_ = top_line_ >= max_top_line();
  }
  viewport()->update();
}

// Does not scroll, unlike move_cursor: the positions may lie off screen.
void TextLinesView::select(TextPosition anchor, TextPosition cursor) {
  const auto before = std::exchange(selection_, {anchor, cursor});
  viewport()->update();
  // The announcer hears the previous selection; the new one is already in place.
  announcer_->selection_changed(before);
}

void TextLinesView::move_cursor(TextPosition to, bool extend) {
  const auto before = selection_;
  selection_.cursor = to;
  // Without extend the selection collapses to the new place.
  if (!extend) selection_.anchor = to;
  ensure_visible(to);
  viewport()->update();
  announcer_->selection_changed(before);
}

void TextLinesView::ensure_visible(TextPosition position) {
  // Settled first, so top_line_ and the geometry it is measured against fit the current text and
  // size.
  settle();
  const int row = laid_out(position.line).row_of(position.column);
  // A position above the top line makes its line the top one, shown from its first row.
  if (position.line < top_line_) {
    set_top_line(position.line);
  } else if (const auto top = line_top(position.line);
             !top || *top + static_cast<long long>(row + 1) * line_height_ > viewport()->height()) {
    // The lowest top line that still shows the position's row; a row past a
    // viewport's height into its line shows the line from its top.
    const int page = page_rows();
    int rows = row + 1;
    auto first = position.line;
    // With a page of 20 rows and the position on row 2: rows starts at 3, earlier lines of 5 and
    // 10 rows are taken (8, then 18), and a line of 4 more is not, since 22 would pass 20.
    while (first > 0 && rows + rows_of(first - 1) <= page) {
      rows += rows_of(first - 1);
      --first;
    }
    set_top_line(first);
  }
  // Wrapped rows fit the width, so there is nothing to scroll sideways.
  if (wrapping_) return;
  const qreal x = laid_out(position.line).x_of(position.column);
  // The range must already hold this line's width, since setValue clamps to the range.
  if (horizontal_range_stale_) update_horizontal_range();
  auto* horizontal = horizontalScrollBar();
  const int visible_width = std::max(1, viewport()->width() - 2 * text_margin);
  // The caret counts as shown while within the viewport less a margin each side; beyond that the
  // bar moves just enough: value 100, visible width 300 and x 450 give a value of 150.
  if (x < horizontal->value()) {
    horizontal->setValue(static_cast<int>(std::floor(x)));
  } else if (x > horizontal->value() + visible_width) {
    horizontal->setValue(static_cast<int>(std::ceil(x)) - visible_width);
  }
}

QString TextLinesView::selected_text() const {
  // An empty selection gives an empty string without reading the source.
  if (!lines_ || selection_.empty()) return {};
  return text_between(*lines_, selection_.start(), selection_.end());
}

void TextLinesView::select_all() {
  if (!lines_) return;
  // From the default position, the text's start, to the text's end; nothing scrolls.
  select({}, end_of_text(*lines_));
}

void TextLinesView::copy() const {
  if (!has_selection()) return;
  QGuiApplication::clipboard()->setText(selected_text());
}

void TextLinesView::export_mouse_selection() const {
  auto* clipboard = QGuiApplication::clipboard();
  // Only on platforms with a selection clipboard, and only when something is selected.
  if (has_selection() && clipboard->supportsSelection()) {
    clipboard->setText(selected_text(), QClipboard::Selection);
  }
}

void TextLinesView::mousePressEvent(QMouseEvent* event) {
  // Other buttons, and presses on an empty view, go to the base class.
  if (event->button() != Qt::LeftButton || line_count() == 0) {
    QAbstractScrollArea::mousePressEvent(event);
    return;
  }
  const auto point = event->position().toPoint();
  const auto position = position_at(point);
  // A third press counts only after a double click, within the double-click interval of it and
  // within the drag distance of where it happened.
  const bool third_click =
      double_click_pending_ &&
      event->timestamp() - double_click_time_ <
          static_cast<quint64>(QGuiApplication::styleHints()->mouseDoubleClickInterval()) &&
      (point - double_click_point_).manhattanLength() < QGuiApplication::styleHints()->startDragDistance();
  // Each press ends the pending double click, so a fourth press starts a plain selection again.
  double_click_pending_ = false;
  goal_x_.reset();
  if (third_click) {
    drag_unit_ = DragUnit::line;
    // The whole line becomes the drag origin, so a drag from here grows by whole lines.
    drag_origin_ = {line_start(position.line), line_end(position.line)};
    select(drag_origin_.anchor, drag_origin_.cursor);
  } else if (event->modifiers() & Qt::ShiftModifier) {
    drag_unit_ = DragUnit::character;
    // Shift keeps the anchor and moves only the cursor.
    select(selection_.anchor, position);
  } else {
    drag_unit_ = DragUnit::character;
    select(position, position);
  }
  dragging_ = true;
  drag_point_ = point;
}

void TextLinesView::mouseDoubleClickEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton || line_count() == 0) {
    QAbstractScrollArea::mouseDoubleClickEvent(event);
    return;
  }
  const auto point = event->position().toPoint();
  const auto position = position_at(point);
  const auto word = word_at(line_text(*lines_, position.line), position.column);
  drag_unit_ = DragUnit::word;
  // The word becomes the drag origin, so a drag from here grows by whole words.
  drag_origin_ = {{position.line, word.first}, {position.line, word.last}};
  select(drag_origin_.anchor, drag_origin_.cursor);
  goal_x_.reset();
  dragging_ = true;
  drag_point_ = point;
  // Recorded so a press soon after, near this point, selects the whole line.
  double_click_pending_ = true;
  double_click_time_ = event->timestamp();
  double_click_point_ = point;
}

void TextLinesView::mouseMoveEvent(QMouseEvent* event) {
  // Moves with the button up, or after a press the view passed on, go to the base class.
  if (!dragging_ || !(event->buttons() & Qt::LeftButton)) {
    QAbstractScrollArea::mouseMoveEvent(event);
    return;
  }
  drag_point_ = event->position().toPoint();
  extend_drag_to(position_at(drag_point_));
  // Inside the viewport the drag follows the pointer; outside, the timer keeps extending it while
  // the pointer rests there.
  if (viewport()->rect().contains(drag_point_)) {
    auto_scroll_.stop();
  } else if (!auto_scroll_.isActive()) {
    auto_scroll_.start(auto_scroll_interval_ms, this);
  }
}

void TextLinesView::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton || !dragging_) {
    QAbstractScrollArea::mouseReleaseEvent(event);
    return;
  }
  dragging_ = false;
  auto_scroll_.stop();
  // The selection goes to the selection clipboard once, at release, not on each move.
  export_mouse_selection();
}

void TextLinesView::timerEvent(QTimerEvent* event) {
  if (event->timerId() != auto_scroll_.timerId()) {
    QAbstractScrollArea::timerEvent(event);
    return;
  }
  // Each tick reaches as far past the edge as the pointer is, so the view
  // scrolls faster the further the pointer is dragged out.
  if (dragging_) {
    extend_drag_to(position_at(drag_point_));
  } else {
    // A tick that comes after the drag ended stops the timer.
    auto_scroll_.stop();
  }
}

void TextLinesView::extend_drag_to(TextPosition position) {
  const auto before = selection_;
  switch (drag_unit_) {
    case DragUnit::character:
      selection_.cursor = position;
      break;
    case DragUnit::word: {
      const auto word = word_at(line_text(*lines_, position.line), position.column);
      if (position < drag_origin_.start()) {
        selection_ = {drag_origin_.end(), {position.line, word.first}};
      } else {
        selection_ = {drag_origin_.start(), {position.line, word.last}};
      }
      break;
    }
    case DragUnit::line:
      // As for words, but whole lines: the origin line stays selected and the cursor goes to the
      // start or end of the line reached.
      if (position < drag_origin_.start()) {
        selection_ = {drag_origin_.end(), line_start(position.line)};
      } else {
        selection_ = {drag_origin_.start(), line_end(position.line)};
      }
      break;
  }
  // The cursor end is kept visible, which is what makes the view scroll while dragging past an
  // edge.
  ensure_visible(selection_.cursor);
  viewport()->update();
  announcer_->selection_changed(before);
}

void TextLinesView::keyPressEvent(QKeyEvent* event) {
  if (event->matches(QKeySequence::SelectAll)) {
    select_all();
  } else if (event->matches(QKeySequence::Copy)) {
    copy();
  } else if (!move_by_key(*event)) {
    QAbstractScrollArea::keyPressEvent(event);
    return;
  }
  event->accept();
}

bool TextLinesView::move_by_key(const QKeyEvent& event) {
  // The keypad flag is dropped so the keypad's arrows count too.
  const auto modifiers = event.modifiers() & ~(Qt::KeypadModifier);
  // Alt, Meta or any other modifier leaves the key unhandled.
  if (modifiers & ~(Qt::ShiftModifier | Qt::ControlModifier)) return false;
  const bool extend = modifiers & Qt::ShiftModifier;
  const bool by_word = modifiers & Qt::ControlModifier;
  const auto count = line_count();
  auto to = selection_.cursor;
  // Stays empty unless a vertical key aims; it replaces goal_x_ at the end, so a sideways move or
  // Home forgets the x aimed at.
  std::optional<qreal> goal_x;
  // Up, Down and the page keys aim at the same x on the target row.
  const auto aim = [&] {
    // The first vertical key of a run aims at the caret's x; later ones reuse goal_x_, so passing
    // a short row does not pull the caret left for good.
    if (!goal_x) goal_x = goal_x_ ? *goal_x_ : laid_out(to.line).x_of(to.column);
  };
  const auto vertical_step = [&](long long lines) {
    aim();
    const long long target = static_cast<long long>(to.line) + lines;
    // Beyond the first line the caret goes to the text's start, beyond the last line to its end.
    if (target < 0) {
      to = {0, 0};
    } else if (static_cast<unsigned long long>(target) >= count) {
      to = line_end(count - 1);
    } else {
      to.line = static_cast<std::size_t>(target);
      // A line reached by a whole-line step is entered on its first row.
      to.column = laid_out(to.line).column_at(0, *goal_x);
    }
  };
  // Up and Down go row by row, into the next line past a line's last row.
  const auto row_step = [&](int direction) {
    aim();
    const int row = laid_out(to.line).row_of(to.column) + direction;
    if (row >= 0 && row < rows_of(to.line)) {
      to.column = laid_out(to.line).column_at(row, *goal_x);
    } else if (direction < 0 && to.line > 0) {
      --to.line;
      to.column = laid_out(to.line).column_at(rows_of(to.line) - 1, *goal_x);
    } else {
      vertical_step(direction);
    }
  };
  switch (event.key()) {
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Home:
    case Qt::Key_End:
      break;
    default:
      return false;
  }
  // With no lines a movement key is still taken, but nothing moves.
  if (count == 0) return true;
  switch (event.key()) {
    case Qt::Key_Left:
      if (to.column == 0) {
        // Left at a line's start goes to the end of the line before; Right at a line's end, below,
        // to the start of the next.
        if (to.line > 0) to = line_end(to.line - 1);
      } else {
        const auto text = line_text(*lines_, to.line);
        to.column = by_word ? previous_word_column(text, to.column) : previous_column(text, to.column);
      }
      break;
    case Qt::Key_Right:
      if (to.column >= laid_out(to.line).length()) {
        if (to.line + 1 < count) to = line_start(to.line + 1);
      } else {
        const auto text = line_text(*lines_, to.line);
        to.column = by_word ? next_word_column(text, to.column) : next_column(text, to.column);
      }
      break;
    case Qt::Key_Up:
      row_step(-1);
      break;
    case Qt::Key_Down:
      row_step(1);
      break;
    case Qt::Key_PageUp: {
      // As many lines as a viewport shows above the top one (or above the
      // caret when at the top already).
      settle();
      const auto lines = lines_fitting_above(top_line_ > 0 ? top_line_ : to.line);
      set_top_line(top_line_ > lines ? top_line_ - lines : 0);
      vertical_step(-static_cast<long long>(lines));
      break;
    }
    case Qt::Key_PageDown: {
      settle();
      const auto lines = lines_fitting_below(top_line_);
      set_top_line(top_line_ + lines);
      vertical_step(static_cast<long long>(lines));
      break;
    }
    case Qt::Key_Home:
      // The start and end of the row, as in a text edit.
      if (by_word) {
        // With Ctrl, Home and End go to the text's start and end.
        to = {};
      } else {
        to.column = laid_out(to.line).row_start(laid_out(to.line).row_of(to.column));
      }
      break;
    case Qt::Key_End:
      if (by_word) {
        to = end_of_text(*lines_);
      } else {
        to.column = laid_out(to.line).row_end(laid_out(to.line).row_of(to.column));
      }
      break;
    default:
      break;
  }
  move_cursor(to, extend);
  goal_x_ = goal_x;
  return true;
}

void TextLinesView::contextMenuEvent(QContextMenuEvent* event) {
  // A popup, not exec(): the program runs no nested event loops.
  auto* menu = new QMenu(this);
  menu->setAttribute(Qt::WA_DeleteOnClose);
  // Copy is offered only with a selection, Select all only with lines; the view is the actions'
  // context, so they do nothing once it is gone.
  menu->addAction(QStringLiteral("复制"), this, [this] { copy(); })->setEnabled(has_selection());
  menu->addAction(QStringLiteral("全选"), this, [this] { select_all(); })->setEnabled(line_count() > 0);
  menu->popup(event->globalPos());
}

void TextLinesView::changeEvent(QEvent* event) {
  QAbstractScrollArea::changeEvent(event);
  if (event->type() == QEvent::FontChange) {
    // A new font changes the row height and every line's width, so layouts, geometry and range are
    // all redone.
    line_height_ = std::max(1, static_cast<int>(std::ceil(QFontMetricsF(font()).lineSpacing())));
    forget_layouts();
    geometry_changed();
    update_horizontal_range();
  }
  // Each change repaints, whatever its type.
  viewport()->update();
}

void TextLinesView::focusInEvent(QFocusEvent* event) {
  QAbstractScrollArea::focusInEvent(event);
  // The caret is painted only while the view has focus, so gaining or losing it repaints.
  viewport()->update();
}

void TextLinesView::focusOutEvent(QFocusEvent* event) {
  QAbstractScrollArea::focusOutEvent(event);
  viewport()->update();
}

}  // namespace plandesk
