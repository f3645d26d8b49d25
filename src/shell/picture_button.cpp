/*
 * Draws a button from three resource pictures, the given base name plus _normal, _hover or _down,
 * stretched over its whole rect; enter and leave keep hovered_ and repaint, and painting picks the
 * picture from them.
 */
#include "shell/picture_button.h"

#include <QPainter>

#include "shell/picture_button_accessible.h"

namespace plandesk {

PictureButton::PictureButton(const QString& object_name, const QString& picture, QWidget* parent)
    : QAbstractButton(parent),
      normal_(QStringLiteral(":/pictures/%1_normal.png").arg(picture)),
      hover_(QStringLiteral(":/pictures/%1_hover.png").arg(picture)),
      down_(QStringLiteral(":/pictures/%1_down.png").arg(picture)) {
  setObjectName(object_name);
  install_picture_button_accessibility();
  setCursor(Qt::PointingHandCursor);
  setFocusPolicy(Qt::NoFocus);
  resize(sizeHint());
}

QSize PictureButton::sizeHint() const {
  // A null normal picture gives 32 by 32; otherwise the picture's device-independent size, so
  // high-DPI pictures keep their on-screen size.
  return normal_.isNull() ? QSize(32, 32) : normal_.deviceIndependentSize().toSize();
}

void PictureButton::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const QPixmap* picture = &normal_;
  // Down or checked wins over hover.
  if (isDown() || isChecked())
    picture = &down_;
  else if (hovered_)
    picture = &hover_;
  painter.drawPixmap(rect(), *picture);
}

void PictureButton::enterEvent(QEnterEvent* event) {
  hovered_ = true;
  update();
  QAbstractButton::enterEvent(event);
}

void PictureButton::leaveEvent(QEvent* event) {
  hovered_ = false;
  update();
  QAbstractButton::leaveEvent(event);
}

}  // namespace plandesk
