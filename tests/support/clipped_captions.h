#pragma once
// Which texts of a window are cut: every visible label, button and check box
// that shows less of its width (after its parents' clipping) than its text
// needs in its own font, and every header section narrower than
// its title. Word-wrapped labels wrap instead and are left out.

#include <QAbstractItemModel>
#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QStringList>
#include <QStyle>
#include <QStyleOption>
#include <QWidget>

namespace plandesk::testing {

namespace clipped_captions_detail {

// A button's text as drawn: "&" marks the mnemonic, "&&" is one "&".
inline QString shown_text(QString text) {
  text.replace(QLatin1String("&&"), QStringLiteral("\x01"));
  text.remove(QLatin1Char('&'));
  return text.replace(QChar(1), QLatin1Char('&'));
}

inline int needed_width(QWidget* widget, QString* text) {
  widget->ensurePolished();
  const QFontMetrics metrics = widget->fontMetrics();
  if (auto* label = qobject_cast<QLabel*>(widget)) {
    if (label->wordWrap() || label->text().isEmpty() || label->textFormat() == Qt::RichText) return 0;
    *text = label->text();
    return metrics.horizontalAdvance(label->text()) + 2 * label->margin() + 2 * label->frameWidth() +
           std::max(0, label->indent());
  }
  if (auto* box = qobject_cast<QCheckBox*>(widget)) {
    *text = shown_text(box->text());
    QStyleOptionButton option;
    option.initFrom(box);
    return metrics.horizontalAdvance(*text) +
           box->style()->pixelMetric(QStyle::PM_IndicatorWidth, &option, box) +
           box->style()->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, &option, box);
  }
  if (auto* button = qobject_cast<QPushButton*>(widget)) {
    *text = shown_text(button->text());
    QStyleOptionButton option;
    option.initFrom(button);
    return metrics.horizontalAdvance(*text) +
           2 * button->style()->pixelMetric(QStyle::PM_ButtonMargin, &option, button);
  }
  return 0;
}

// How much of `widget`'s width its parents up to `window` leave visible. Only
// the sides count: a row scrolled out of view below is not cut.
inline int shown_width(QWidget* widget, QWidget* window) {
  int left = 0, right = widget->width();
  for (QWidget* w = widget; w != window && w->parentWidget(); w = w->parentWidget()) {
    QWidget* parent = w->parentWidget();
    const int parent_left = parent->mapTo(window, QPoint()).x() - widget->mapTo(window, QPoint()).x();
    left = std::max(left, parent_left);
    right = std::min(right, parent_left + parent->width());
  }
  return std::max(0, right - left);
}

}  // namespace clipped_captions_detail

// One line per cut text: the text, the width shown and the width needed.
inline QStringList clipped_captions(QWidget* window) {
  using namespace clipped_captions_detail;
  QStringList clipped;
  for (QWidget* widget : window->findChildren<QWidget*>()) {
    if (!widget->isVisibleTo(window)) continue;
    QString text;
    const int needed = needed_width(widget, &text);
    if (needed == 0) continue;
    const int shown = shown_width(widget, window);
    if (shown < needed)
      clipped << QStringLiteral("%1 (%2): %3 < %4").arg(text, widget->objectName()).arg(shown).arg(needed);
  }
  for (QHeaderView* header : window->findChildren<QHeaderView*>()) {
    if (!header->isVisibleTo(window) || !header->model()) continue;
    const int margin = header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
    for (int section = 0; section < header->count(); ++section) {
      if (header->isSectionHidden(section)) continue;
      const QString title = header->model()->headerData(section, header->orientation()).toString();
      const int needed = header->fontMetrics().horizontalAdvance(title) + 2 * margin;
      if (header->orientation() == Qt::Horizontal && header->sectionSize(section) < needed)
        clipped << QStringLiteral("%1 (header): %2 < %3")
                       .arg(title)
                       .arg(header->sectionSize(section))
                       .arg(needed);
    }
  }
  return clipped;
}

}  // namespace plandesk::testing
