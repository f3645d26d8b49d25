#pragma once
// Small builders for the account windows' controls: every control gets its
// design name as objectName and an absolute place, as the windows were laid
// out.

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRect>
#include <algorithm>
#include <initializer_list>

namespace plandesk {

inline QLabel* place_label(QWidget* parent, const QString& text, QRect where,
                           Qt::Alignment align = Qt::AlignRight | Qt::AlignVCenter) {
  auto* label = new QLabel(text, parent);
  label->setGeometry(where);
  label->setAlignment(align);
  return label;
}

// The width that shows each of `labels` whole in its own font (the skin's,
// once polished).
inline int width_of_texts(std::initializer_list<QLabel*> labels) {
  int width = 0;
  for (QLabel* label : labels) {
    label->ensurePolished();
    width = std::max(width, label->fontMetrics().horizontalAdvance(label->text()) + 2 * label->margin() +
                                2 * label->frameWidth());
  }
  return width;
}

inline QLineEdit* place_edit(QWidget* parent, const QString& name, QRect where, bool masked) {
  auto* edit = new QLineEdit(parent);
  edit->setObjectName(name);
  edit->setGeometry(where);
  if (masked) {
    edit->setEchoMode(QLineEdit::Password);
    // A line edit reads its mask character when its style changes. Under an
    // owner's or the application's style sheet, a sheet given to a box not
    // yet polished is no such change, and the platform's "●" would stay.
    edit->ensurePolished();
    edit->setStyleSheet("lineedit-password-character: 42;");  // shown as "*"
  }
  return edit;
}

inline QPushButton* place_button(QWidget* parent, const QString& name, const QString& text, QRect where) {
  auto* button = new QPushButton(text, parent);
  button->setObjectName(name);
  button->setGeometry(where);
  return button;
}

// What a dialog does with Enter and Escape, for the account windows, which
// are plain windows: Enter on a button clicks that button (the buttons are
// made auto-default), Enter in a box reaches the window and clicks `main`;
// Escape clicks `cancel`, or closes the window when it has none. A disabled
// button ignores the click, so a request on its way is not sent twice.
// Returns whether the key was one of these.
inline bool answer_dialog_key(QWidget* window, QKeyEvent* event, QPushButton* main,
                              QPushButton* cancel = nullptr) {
  switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
      main->click();
      return true;
    case Qt::Key_Escape:
      if (cancel)
        cancel->click();
      else
        window->close();
      return true;
    default:
      return false;
  }
}

inline void make_auto_default(std::initializer_list<QPushButton*> buttons) {
  for (QPushButton* button : buttons) button->setAutoDefault(true);
}

}  // namespace plandesk
