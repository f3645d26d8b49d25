#pragma once
// A read-only view of a TextLines text of any length, as a log view: only
// the lines on screen are formatted, laid out and painted, so showing,
// scrolling and replacing a text of millions of lines costs the same as a
// screenful. Long lines wrap at the view's width, as in a text edit, while
// scrolling still counts whole lines. The user selects with mouse and
// keyboard and copies.

#include <QAbstractScrollArea>
#include <QBasicTimer>
#include <QPoint>
#include <cstddef>
#include <memory>
#include <optional>
#include <unordered_map>

#include "ui/laid_out_line.h"
#include "ui/text_lines.h"
#include "ui/text_selection.h"

namespace plandesk {

class TextLinesViewAccessible;
class TextLinesViewAnnouncer;

class TextLinesView : public QAbstractScrollArea {
  Q_OBJECT

 public:
  explicit TextLinesView(QWidget* parent = nullptr);
  ~TextLinesView() override;

  // Shows `lines` in place of the old text. A view at its end (or an empty
  // one) stays at the end, one scrolled elsewhere keeps its top line
  // (clamped to the new text); the selection is cleared. Reads no line.
  void set_lines(std::shared_ptr<const TextLines> lines);
  const std::shared_ptr<const TextLines>& lines() const { return lines_; }

  // Wrapping is on unless switched off; without it a long line is one row
  // and the view scrolls sideways.
  void set_wrapping(bool wrapping);
  bool wrapping() const { return wrapping_; }

  // The vertical scroll bar counts lines in an int: a text of more than
  // INT_MAX lines scrolls to top line INT_MAX at most, and the lines past
  // that screenful are not shown (selecting all and copying still gives
  // them).
  // The top line at the end is the first from which the last lines fill the
  // viewport; a last line taller than the viewport is shown from its top.
  std::size_t top_line() const;
  bool at_end() const;
  void scroll_to_line(std::size_t line);

  const TextSelection& selection() const { return selection_; }
  bool has_selection() const { return !selection_.empty(); }
  // Lines joined with "\n".
  QString selected_text() const;
  void select_all();
  // The selected text to the clipboard; nothing without a selection.
  void copy() const;

  // Where the caret at `position` is drawn, in viewport coordinates: one
  // pixel wide, a row high, on the row the position is on (outside the
  // viewport for lines not shown).
  QRect cursor_rect(TextPosition position) const;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void scrollContentsBy(int dx, int dy) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  void changeEvent(QEvent* event) override;
  void timerEvent(QTimerEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

 private:
  // Screen readers move the caret and the selection as the user does.
  friend class TextLinesViewAccessible;

  // What a drag extends by: characters, or the words or lines a double or
  // triple click selected.
  enum class DragUnit { character, word, line };
  // Space left (and, wrapping, right) of the text, as a text edit leaves it.
  static constexpr int text_margin = 4;

  std::size_t line_count() const;
  int line_height() const { return line_height_; }
  // Whole rows the viewport shows.
  int page_rows() const;
  std::size_t max_top_line() const;
  // The lines from `from` on (or back from it) that fit in a viewport, at
  // least one: how far the page keys go.
  std::size_t lines_fitting_below(std::size_t from) const;
  std::size_t lines_fitting_above(std::size_t before) const;
  // The top line and the scroll bars brought up to date after the text or
  // the geometry changed; reading lines is left until it is asked for, so
  // replacing the text reads none.
  void settle() const;
  void resolve_top_line() const;
  void sync_vertical_scroll_bar() const;
  void geometry_changed();
  void set_top_line(std::size_t line);
  void update_horizontal_range();
  void forget_layouts();

  std::optional<qreal> wrap_width() const;
  const LaidOutLine& laid_out(std::size_t index) const;
  int rows_of(std::size_t index) const { return laid_out(index).row_count(); }
  // The y of the top of `line` in the viewport, when it is within a screen
  // of the top line.
  std::optional<long long> line_top(std::size_t line) const;
  TextPosition position_at(QPoint viewport_point) const;
  TextPosition line_start(std::size_t line) const { return {line, 0}; }
  TextPosition line_end(std::size_t line) const;
  void select(TextPosition anchor, TextPosition cursor);
  void move_cursor(TextPosition to, bool extend);
  void ensure_visible(TextPosition position);
  void extend_drag_to(TextPosition position);
  bool move_by_key(const QKeyEvent& event);
  void export_mouse_selection() const;

  std::shared_ptr<const TextLines> lines_;
  bool wrapping_ = true;
  // The top line as last resolved; while `top_stale_` it is only a wish
  // (and with `pinned_to_end_`, the end).
  mutable std::size_t top_line_ = 0;
  // Whether the view follows the end of the text when it grows.
  mutable bool pinned_to_end_ = true;
  mutable bool top_stale_ = false;
  mutable bool vertical_bar_stale_ = false;
  mutable std::optional<std::size_t> max_top_line_;
  mutable bool syncing_scroll_bars_ = false;
  int line_height_ = 1;

  TextSelection selection_;
  // Where Up and Down aim, so a column survives passing a shorter line.
  std::optional<qreal> goal_x_;

  bool dragging_ = false;
  DragUnit drag_unit_ = DragUnit::character;
  TextSelection drag_origin_;  // the word or line a drag by units started on
  QPoint drag_point_;
  QBasicTimer auto_scroll_;
  quint64 double_click_time_ = 0;
  QPoint double_click_point_;
  bool double_click_pending_ = false;

  // Laid out lines by index, kept while they are likely to be painted again.
  mutable std::unordered_map<std::size_t, std::unique_ptr<LaidOutLine>> layouts_;
  // The width the kept layouts wrap at; another width drops them.
  mutable std::optional<qreal> layouts_wrap_width_;
  // The widest line laid out so far for this text; the horizontal range.
  mutable qreal widest_ = 0;
  mutable bool horizontal_range_stale_ = false;

  std::unique_ptr<TextLinesViewAnnouncer> announcer_;
};

}  // namespace plandesk
