#include "ui/laid_out_line.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPalette>
#include <QTextOption>

namespace plandesk {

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

LaidOutLine::LaidOutLine(const QString& text, const QFont& font)
    : layout_(displayable_text(text), font), length_(text.size()) {
  QTextOption option;
  option.setWrapMode(QTextOption::NoWrap);
  layout_.setTextOption(option);
  layout_.setCacheEnabled(true);
  layout_.beginLayout();
  auto line = layout_.createLine();
  if (line.isValid()) {
    // Unwrapped, the width only bounds the line box; the text's own width is
    // its natural width.
    line.setLineWidth(0);
    line.setPosition(QPointF(0, 0));
  }
  layout_.endLayout();
  if (line.isValid()) width_ = line.naturalTextWidth();
  space_width_ = QFontMetricsF(font).horizontalAdvance(u' ');
}

qsizetype LaidOutLine::column_at(qreal x) const {
  const auto line = layout_.lineAt(0);
  if (!line.isValid()) return 0;
  return line.xToCursor(x, QTextLine::CursorBetweenCharacters);
}

qreal LaidOutLine::x_of(qsizetype column) const {
  const auto line = layout_.lineAt(0);
  if (!line.isValid()) return 0;
  return line.cursorToX(static_cast<int>(std::min(column, length_)));
}

void LaidOutLine::draw(QPainter& painter, QPointF origin, const std::optional<SelectedColumns>& selected,
                       const QPalette& palette) const {
  QList<QTextLayout::FormatRange> formats;
  if (selected && selected->last > selected->first) {
    QTextLayout::FormatRange range;
    range.start = static_cast<int>(selected->first);
    range.length = static_cast<int>(selected->last - selected->first);
    range.format.setBackground(palette.brush(QPalette::Highlight));
    range.format.setForeground(palette.brush(QPalette::HighlightedText));
    formats.append(range);
  }
  layout_.draw(&painter, origin, formats);
  if (selected && selected->through_line_end) {
    const auto line = layout_.lineAt(0);
    const qreal height = line.isValid() ? line.height() : QFontMetricsF(layout_.font()).height();
    painter.fillRect(QRectF(origin.x() + x_of(length_), origin.y(), space_width_, height),
                     palette.brush(QPalette::Highlight));
  }
}

}  // namespace plandesk
