/*
 * Lays out one line of text with QTextLayout, either unwrapped or wrapped into rows set row_height
 * apart. It maps between text columns, rows and x positions for drawing and hit testing. The
 * constructor does all the layout once; the queries then read the finished QTextLines, and draw
 * paints the layout with an optional selection.
 */
#include "ui/laid_out_line.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPalette>
#include <QTextOption>
#include <algorithm>

namespace plandesk {

// Each replacement swaps one QChar for one, so columns in the layout are the columns of the
// original text.
QString displayable_text(QString text) {
  for (auto& c : text) {
    if (c == u'\t') {
      c = u' ';
    } else if (c.category() == QChar::Other_Control || c == QChar::LineSeparator ||
               c == QChar::ParagraphSeparator) {
      c = QChar::ReplacementCharacter;
    }
  }
  return text;
}

LaidOutLine::LaidOutLine(const QString& text, const QFont& font, int row_height,
                         std::optional<qreal> wrap_width)
    : layout_(displayable_text(text), font),
      text_(layout_.text()),
      length_(text.size()),
      row_height_(row_height) {
  QTextOption option;
  option.setWrapMode(wrap_width ? QTextOption::WrapAtWordBoundaryOrAnywhere : QTextOption::NoWrap);
  layout_.setTextOption(option);
  layout_.setCacheEnabled(true);
  layout_.beginLayout();
  for (int row = 0;; ++row) {
    auto line = layout_.createLine();
    if (!line.isValid()) break;
    // Unwrapped, the width only bounds the line box; the text's own width is
    // its natural width.
    line.setLineWidth(wrap_width ? std::max<qreal>(1, *wrap_width) : 0);
    // Rows stand at multiples of row_height_ rather than at the font's line height, so they match
    // the caller's row grid.
    line.setPosition(QPointF(0, static_cast<qreal>(row) * row_height_));
  }
  layout_.endLayout();
  // There is at least one row even when no line was made, so the clamps below always have a valid
  // range.
  row_count_ = std::max(1, layout_.lineCount());
  for (int row = 0; row < layout_.lineCount(); ++row) {
    width_ = std::max(width_, layout_.lineAt(row).naturalTextWidth());
  }
  space_width_ = QFontMetricsF(font).horizontalAdvance(u' ');
}

// A column at a row boundary belongs to the later row: with rows starting at 0 and 10, column 10
// gives row 1.
int LaidOutLine::row_of(qsizetype column) const {
  int row = 0;
  while (row + 1 < layout_.lineCount() && layout_.lineAt(row + 1).textStart() <= column) ++row;
  return row;
}

qsizetype LaidOutLine::row_start(int row) const {
  const auto line = layout_.lineAt(std::clamp(row, 0, row_count_ - 1));
  return line.isValid() ? line.textStart() : 0;
}

qsizetype LaidOutLine::row_end(int row) const {
  if (row >= layout_.lineCount() - 1) return length_;
  const auto line = layout_.lineAt(std::max(row, 0));
  const qsizetype end = line.textStart() + line.textLength();
  // A wrapped row's trailing space is left out: "ab cd" broken into "ab " and "cd" gives row 0 the
  // end 2.
  return end > line.textStart() && text_.at(end - 1).isSpace() ? end - 1 : end;
}

qsizetype LaidOutLine::column_at(int row, qreal x) const {
  const auto line = layout_.lineAt(std::clamp(row, 0, row_count_ - 1));
  if (!line.isValid()) return 0;
  return line.xToCursor(x, QTextLine::CursorBetweenCharacters);
}

qreal LaidOutLine::x_of(qsizetype column) const {
  const auto line = layout_.lineAt(row_of(column));
  if (!line.isValid()) return 0;
  // A column past the end is clamped to length_.
  return line.cursorToX(static_cast<int>(std::min(column, length_)));
}

void LaidOutLine::draw(QPainter& painter, QPointF origin, const std::optional<SelectedColumns>& selected,
                       const QPalette& palette) const {
  QList<QTextLayout::FormatRange> formats;
  // An empty or reversed range draws no highlight.
  if (selected && selected->last > selected->first) {
    QTextLayout::FormatRange range;
    range.start = static_cast<int>(selected->first);
    range.length = static_cast<int>(selected->last - selected->first);
    range.format.setBackground(palette.brush(QPalette::Highlight));
    range.format.setForeground(palette.brush(QPalette::HighlightedText));
    formats.append(range);
  }
  layout_.draw(&painter, origin, formats);
  // A selection that runs past the line's end gets a block one space wide after the last character
  // of the last row.
  if (selected && selected->through_line_end) {
    const int last_row = row_count_ - 1;
    const auto line = layout_.lineAt(last_row);
    const qreal height = line.isValid() ? line.height() : QFontMetricsF(layout_.font()).height();
    painter.fillRect(QRectF(origin.x() + x_of(length_),
                            origin.y() + static_cast<qreal>(last_row) * row_height_, space_width_, height),
                     palette.brush(QPalette::Highlight));
  }
}

}  // namespace plandesk
