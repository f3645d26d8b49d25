// Where lines and rows of a TextLinesView are: the top line, the end, the
// page keys' reach and the mapping between points and positions. Lines wrap
// into rows of different counts, so each walk lays out lines one by one from
// a known place and stops after a screenful.

#include <QScrollBar>
#include <algorithm>
#include <climits>
#include <cmath>

#include "ui/text_lines_view.h"

namespace plandesk {
namespace {

int to_int(std::size_t value) {
  return static_cast<int>(std::min<std::size_t>(value, INT_MAX));
}

}  // namespace

int TextLinesView::page_rows() const {
  return std::max(1, viewport()->height() / line_height_);
}

std::size_t TextLinesView::max_top_line() const {
  if (max_top_line_) return *max_top_line_;
  const auto count = line_count();
  const auto page = static_cast<std::size_t>(page_rows());
  std::size_t first = 0;
  if (!wrapping_) {
    // Every line is one row: no line needs reading.
    first = count > page ? count - page : 0;
  } else if (count > 0) {
    first = count;
    std::size_t rows = 0;
    while (first > 0) {
      const auto next = static_cast<std::size_t>(rows_of(first - 1));
      if (rows + next > page) break;
      rows += next;
      --first;
    }
    // A last line taller than the viewport is still reached, from its top.
    first = std::min(first, count - 1);
  }
  max_top_line_ = std::min<std::size_t>(first, INT_MAX);
  return *max_top_line_;
}

std::size_t TextLinesView::lines_fitting_below(std::size_t from) const {
  const auto count = line_count();
  const int page = page_rows();
  std::size_t lines = 0;
  int rows = 0;
  for (auto index = from; index < count; ++index) {
    const int next = rows_of(index);
    if (lines > 0 && rows + next > page) break;
    rows += next;
    ++lines;
  }
  return std::max<std::size_t>(lines, 1);
}

std::size_t TextLinesView::lines_fitting_above(std::size_t before) const {
  const int page = page_rows();
  std::size_t lines = 0;
  int rows = 0;
  for (auto index = before; index > 0; --index) {
    const int next = rows_of(index - 1);
    if (lines > 0 && rows + next > page) break;
    rows += next;
    ++lines;
  }
  return std::max<std::size_t>(lines, 1);
}

std::size_t TextLinesView::top_line() const {
  settle();
  return top_line_;
}

bool TextLinesView::at_end() const {
  settle();
  return top_line_ >= max_top_line();
}

void TextLinesView::settle() const {
  resolve_top_line();
  if (vertical_bar_stale_) sync_vertical_scroll_bar();
  // Showing or hiding the scroll bar narrows or widens the text, so the
  // rows and the end may have moved again.
  resolve_top_line();
}

void TextLinesView::resolve_top_line() const {
  if (!top_stale_) return;
  top_stale_ = false;
  const auto last_top = max_top_line();
  top_line_ = pinned_to_end_ ? last_top : std::min(top_line_, last_top);
  pinned_to_end_ = top_line_ >= last_top;
}

void TextLinesView::sync_vertical_scroll_bar() const {
  vertical_bar_stale_ = false;
  syncing_scroll_bars_ = true;
  auto* vertical = verticalScrollBar();
  vertical->setRange(0, to_int(max_top_line()));
  vertical->setPageStep(page_rows());
  vertical->setSingleStep(1);
  vertical->setValue(to_int(top_line_));
  syncing_scroll_bars_ = false;
}

void TextLinesView::geometry_changed() {
  max_top_line_.reset();
  top_stale_ = true;
  vertical_bar_stale_ = true;
  viewport()->update();
}

void TextLinesView::set_top_line(std::size_t line) {
  resolve_top_line();
  const auto last_top = max_top_line();
  top_line_ = std::min(line, last_top);
  pinned_to_end_ = top_line_ >= last_top;
  sync_vertical_scroll_bar();
  resolve_top_line();
  viewport()->update();
}

std::optional<long long> TextLinesView::line_top(std::size_t line) const {
  const long long screen = viewport()->height() + line_height_;
  long long y = 0;
  if (line >= top_line_) {
    for (auto index = top_line_; index < line; ++index) {
      y += static_cast<long long>(rows_of(index)) * line_height_;
      if (y > screen) return std::nullopt;
    }
  } else {
    for (auto index = top_line_; index > line; --index) {
      y -= static_cast<long long>(rows_of(index - 1)) * line_height_;
      if (y < -screen) return std::nullopt;
    }
  }
  return y;
}

TextPosition TextLinesView::position_at(QPoint viewport_point) const {
  settle();
  const auto count = line_count();
  if (count == 0) return {};
  const long long y = viewport_point.y();
  const qreal x = viewport_point.x() - text_margin + horizontalScrollBar()->value();
  const auto in_line = [&](std::size_t index, long long line_y) {
    const int row = static_cast<int>((y - line_y) / line_height_);
    return TextPosition{index, laid_out(index).column_at(row, x)};
  };
  // The walk reaches as far as the point is from the top, a row per line at
  // least, so a point dragged off the viewport reads a few lines more.
  long long line_y = 0;
  if (y >= 0) {
    for (auto index = top_line_; index < count; ++index) {
      const long long height = laid_out(index).height();
      if (y < line_y + height) return in_line(index, line_y);
      line_y += height;
    }
    return line_end(count - 1);
  }
  for (auto index = top_line_; index > 0; --index) {
    line_y -= laid_out(index - 1).height();
    if (y >= line_y) return in_line(index - 1, line_y);
  }
  return {};
}

QRect TextLinesView::cursor_rect(TextPosition position) const {
  settle();
  const auto& line = laid_out(position.line);
  const qreal x = text_margin - horizontalScrollBar()->value() + line.x_of(position.column);
  const long long row_y = static_cast<long long>(line.row_of(position.column)) * line_height_;
  long long y = 0;
  if (const auto top = line_top(position.line)) {
    y = *top + row_y;
  } else {
    // Far-off lines are placed far outside the viewport, not wrapped around.
    const long long screen = viewport()->height() + line_height_;
    y = (static_cast<long long>(position.line) - static_cast<long long>(top_line_)) * line_height_;
    y = position.line > top_line_ ? std::max(y, screen) : std::min(y, -screen);
  }
  y = std::clamp<long long>(y, INT_MIN / 2, INT_MAX / 2);
  return QRect(static_cast<int>(std::round(x)), static_cast<int>(y), 1, line_height_);
}

}  // namespace plandesk
