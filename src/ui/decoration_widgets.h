#pragma once
// The two layers a WindowDecorator lays into a window: the background under
// every control (picture, header gradient, light panel, frame) and the title
// bar over them (icon, caption, minimise, close). Both follow the shared
// theme and the window's size and caption.

#include <QLabel>
#include <QPixmap>
#include <QPoint>
#include <QToolButton>
#include <QWidget>

namespace plandesk {

class DecoratorTheme;

class DecorationBackground : public QWidget {
  Q_OBJECT

 public:
  DecorationBackground(DecoratorTheme& theme, QWidget* window);
  void set_header_height(int height);
  int header_height() const { return header_height_; }
  // The header as it is painted (the picture's header band under the veil),
  // drawn for the window's device pixel ratio and kept until the theme, the
  // size or the ratio changes.
  const QPixmap& header_pixmap();

  // How many of the top rows of a theme picture are its header: the login
  // and registration pictures are drawn for windows with a header that
  // tall, their title and subtitle inside it.
  static constexpr int picture_header_rows = 110;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  void paint_body(QPainter& p) const;

  DecoratorTheme& theme_;
  int header_height_ = 25;
  QPixmap header_pixmap_;
};

class DecorationTitleBar : public QWidget {
  Q_OBJECT

 public:
  static constexpr int height_px = 25;

  DecorationTitleBar(DecoratorTheme& theme, QWidget* window);
  void refresh();  // caption, icon and colours from the window and theme

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  DecoratorTheme& theme_;
  QLabel* icon_;
  QLabel* caption_;
  QToolButton* minimise_;
  QToolButton* close_;
  bool dragging_ = false;
  QPoint drag_offset_;
};

}  // namespace plandesk
