#pragma once
// One line of a TextLinesView laid out for painting and for mapping between
// x and column: unwrapped, or wrapped into rows at a given width, control
// characters shown as visible stand-ins (they keep their place, so columns
// are the same as in the line's text).

#include <QFont>
#include <QString>
#include <QTextLayout>
#include <optional>

#include "ui/text_selection.h"

class QPainter;
class QPalette;

namespace plandesk {

// `text` with each control character replaced by a character of the same
// length that shows: a tab by a space, the others by U+FFFD. A line
// separator inside a line would otherwise break it, and a NUL draw nothing.
QString displayable_text(QString text);

class LaidOutLine {
 public:
  // Rows are `row_height` apart. Without `wrap_width` the line is one row
  // however wide; with it, rows break at word boundaries where a word fits
  // and anywhere otherwise.
  LaidOutLine(const QString& text, const QFont& font, int row_height, std::optional<qreal> wrap_width);
  LaidOutLine(const LaidOutLine&) = delete;
  LaidOutLine& operator=(const LaidOutLine&) = delete;

  qsizetype length() const { return length_; }
  qreal width() const { return width_; }
  int row_count() const { return row_count_; }
  int height() const { return row_count_ * row_height_; }

  // The row the cursor place `column` is drawn on: a place where a row
  // breaks belongs to the row it starts.
  int row_of(qsizetype column) const;
  qsizetype row_start(int row) const;
  // Where End puts the cursor: before the space a row broke at, so the
  // cursor stays on that row, as a text edit does.
  qsizetype row_end(int row) const;
  // The cursor place in `row` nearest to `x` (from the line's left edge),
  // and the x of a column on its own row.
  qsizetype column_at(int row, qreal x) const;
  qreal x_of(qsizetype column) const;

  // Paints the line with its top-left at `origin`, the selected columns in
  // the palette's Highlight and HighlightedText colours; a selection that
  // goes on past the line's end shows a space's width of highlight there.
  void draw(QPainter& painter, QPointF origin, const std::optional<SelectedColumns>& selected,
            const QPalette& palette) const;

 private:
  QTextLayout layout_;
  QString text_;
  qsizetype length_;
  int row_height_;
  int row_count_ = 1;
  qreal width_ = 0;
  qreal space_width_ = 0;
};

}  // namespace plandesk
