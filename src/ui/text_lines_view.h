#pragma once
// A read-only view of a TextLines text of any length, as a log view: only
// the lines on screen are formatted, laid out and painted, so showing,
// scrolling and replacing a text of millions of lines costs the same as a
// screenful. The user selects with mouse and keyboard and copies.

#include <QAbstractScrollArea>
#include <QBasicTimer>
#include <QPoint>
#include <cstddef>
#include <memory>
#include <unordered_map>

#include "ui/laid_out_line.h"
#include "ui/text_lines.h"
#include "ui/text_selection.h"

namespace plandesk {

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

  // The vertical scroll bar counts lines in an int: a text of more than
  // INT_MAX lines scrolls to top line INT_MAX at most, and the lines past
  // that screenful are not shown (selecting all and copying still gives
  // them).
  std::size_t top_line() const { return top_line_; }
  bool at_end() const { return top_line_ >= max_top_line(); }
  void scroll_to_line(std::size_t line);

  const TextSelection& selection() const { return selection_; }
  bool has_selection() const { return !selection_.empty(); }
  // Lines joined with "\n".
  QString selected_text() const;
  void select_all();
  // The selected text to the clipboard; nothing without a selection.
  void copy() const;

  // Where the caret at `position` is drawn, in viewport coordinates: one
  // pixel wide, a line high (outside the viewport for lines not shown).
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
  // What a drag extends by: characters, or the words or lines a double or
  // triple click selected.
  enum class DragUnit { character, word, line };

  std::size_t line_count() const;
  int line_height() const { return line_height_; }
  std::size_t page_lines() const;
  std::size_t max_top_line() const;
  void set_top_line(std::size_t line);
  void update_scroll_bars();
  void update_horizontal_range();
  void forget_layouts();

  const LaidOutLine& laid_out(std::size_t index) const;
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
  std::size_t top_line_ = 0;
  // Whether the view follows the end of the text when it grows.
  bool pinned_to_end_ = true;
  bool syncing_scroll_bars_ = false;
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
  // The widest line laid out so far for this text; the horizontal range.
  mutable qreal widest_ = 0;
  mutable bool horizontal_range_stale_ = false;
};

}  // namespace plandesk
