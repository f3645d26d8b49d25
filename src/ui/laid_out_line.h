#pragma once
// One line of a TextLinesView laid out for painting and for mapping between
// x and column: no wrapping, control characters shown as visible stand-ins
// (they keep their place, so columns are the same as in the line's text).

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
  LaidOutLine(const QString& text, const QFont& font);
  LaidOutLine(const LaidOutLine&) = delete;
  LaidOutLine& operator=(const LaidOutLine&) = delete;

  qsizetype length() const { return length_; }
  qreal width() const { return width_; }
  // The cursor place nearest to `x` (from the line's left edge), and back.
  qsizetype column_at(qreal x) const;
  qreal x_of(qsizetype column) const;

  // Paints the line with its top-left at `origin`, the selected columns in
  // the palette's Highlight and HighlightedText colours; a selection that
  // goes on past the line's end shows a space's width of highlight there.
  void draw(QPainter& painter, QPointF origin, const std::optional<SelectedColumns>& selected,
            const QPalette& palette) const;

 private:
  QTextLayout layout_;
  qsizetype length_;
  qreal width_ = 0;
  qreal space_width_ = 0;
};

}  // namespace plandesk
