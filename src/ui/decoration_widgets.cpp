#include "ui/decoration_widgets.h"

#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QWindow>
#include <algorithm>

#include "ui/decorator_theme.h"
#include "ui/look.h"

namespace plandesk {

DecorationBackground::DecorationBackground(DecoratorTheme& theme, QWidget* window)
    : QWidget(window), theme_(theme) {
  setObjectName("decoration_background");
  setAttribute(Qt::WA_TransparentForMouseEvents);
  connect(&theme_, &DecoratorTheme::changed, this, [this] {
    header_pixmap_ = QPixmap();
    update();
  });
}

void DecorationBackground::set_header_height(int height) {
  const int header = std::max(height, DecorationTitleBar::height_px);
  if (header == header_height_) return;
  header_height_ = header;
  header_pixmap_ = QPixmap();
  update();
}

namespace {

// The picture's header band in a header `target` tall: its left half, where
// the title and subtitle stand, keeps its proportions (cut at the right in a
// narrow window), the rest stretches over the width left. A window with a
// header of the band's height shows the band as it was drawn.
void draw_header_band(QPainter& p, const QImage& picture, QSize target) {
  const int band = std::min(DecorationBackground::picture_header_rows, picture.height());
  if (band < 1 || target.isEmpty()) return;
  const double scale = double(target.height()) / band;
  const int kept = std::min(picture.width() / 2, static_cast<int>(target.width() / scale));
  const double kept_width = kept * scale;
  p.drawImage(QRectF(0, 0, kept_width, target.height()), picture, QRectF(0, 0, kept, band));
  if (kept_width < target.width())
    p.drawImage(QRectF(kept_width, 0, target.width() - kept_width, target.height()), picture,
                QRectF(kept, 0, picture.width() - kept, band));
}

}  // namespace

const QPixmap& DecorationBackground::header_pixmap() {
  const QSize size(width(), std::min(header_height_, std::max(height(), 1)));
  const qreal ratio = devicePixelRatioF();
  if (!header_pixmap_.isNull() && header_pixmap_.deviceIndependentSize().toSize() == size &&
      qFuzzyCompare(header_pixmap_.devicePixelRatio(), ratio))
    return header_pixmap_;
  // Drawn in device pixels from the full-size picture, so a 2x screen gets
  // a sharp title rather than a 1x picture scaled up.
  header_pixmap_ = QPixmap(size * ratio);
  header_pixmap_.setDevicePixelRatio(ratio);
  header_pixmap_.fill(Qt::transparent);
  QPainter p(&header_pixmap_);
  p.setRenderHint(QPainter::SmoothPixmapTransform);
  const QImage& picture = theme_.picture();
  if (picture.isNull())
    p.fillRect(QRect(QPoint(), size), theme_.colour().lighter(160));
  else if (theme_.stretched())
    draw_header_band(p, picture, size);
  else
    p.drawTiledPixmap(QRect(QPoint(), size), QPixmap::fromImage(picture));

  // The header fades from a light veil into the picture, so the caption and
  // whatever the window shows at its top stay readable on any picture.
  QLinearGradient veil(0, 0, 0, header_height_);
  QColor veil_colour = colour(ColourRole::decorator_veil);
  veil.setColorAt(0, veil_colour);
  veil_colour.setAlpha(0);
  veil.setColorAt(1, veil_colour);
  p.fillRect(QRect(QPoint(), size), veil);
  return header_pixmap_;
}

// Below the header: the rest of the picture over the rest of the window.
void DecorationBackground::paint_body(QPainter& p) const {
  const QRect body(0, header_height_, width(), height() - header_height_);
  if (body.height() <= 0) return;
  const QImage& picture = theme_.picture();
  if (picture.isNull()) {
    p.fillRect(body, theme_.colour().lighter(160));
  } else if (theme_.stretched()) {
    // A picture no taller than a header fills the body whole as well.
    const int band = picture.height() > picture_header_rows ? picture_header_rows : 0;
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawImage(body, picture, QRect(0, band, picture.width(), picture.height() - band));
  } else {
    p.drawTiledPixmap(body, QPixmap::fromImage(picture), QPoint(0, header_height_ % picture.height()));
  }
}

void DecorationBackground::paintEvent(QPaintEvent*) {
  QPainter p(this);
  const QRect all = rect();
  p.drawPixmap(0, 0, header_pixmap());
  paint_body(p);

  if (theme_.effects() && all.height() > header_height_ + 16) {
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    QColor panel = colour(ColourRole::decorator_panel);
    panel.setAlpha(theme_.panel_alpha());
    p.setBrush(panel);
    p.drawRoundedRect(QRectF(8, header_height_, all.width() - 16, all.height() - header_height_ - 8), 6, 6);
    p.setRenderHint(QPainter::Antialiasing, false);
  }

  p.setPen(theme_.colour());
  p.setBrush(Qt::NoBrush);
  p.drawRect(all.adjusted(0, 0, -1, -1));
}

namespace {

QToolButton* title_button(const QString& name, const QString& text, const QString& tip, QWidget* parent) {
  auto* b = new QToolButton(parent);
  b->setObjectName(name);
  b->setText(text);
  b->setToolTip(tip);
  // The text is a glyph ("–", "×"); a screen reader says what it does.
  b->setAccessibleName(tip);
  b->setAutoRaise(true);
  b->setFocusPolicy(Qt::NoFocus);
  b->setFixedSize(28, 20);
  return b;
}

}  // namespace

DecorationTitleBar::DecorationTitleBar(DecoratorTheme& theme, QWidget* window)
    : QWidget(window),
      theme_(theme),
      icon_(new QLabel(this)),
      caption_(new QLabel(this)),
      minimise_(title_button("decoration_minimise", QStringLiteral("\u2013"), "最小化", this)),
      close_(title_button("decoration_close", QStringLiteral("\u00d7"), "关闭", this)) {
  setObjectName("decoration_title_bar");
  icon_->setObjectName("decoration_icon");
  caption_->setObjectName("decoration_caption");
  icon_->setGeometry(6, 4, 17, 17);
  caption_->move(28, 0);
  connect(minimise_, &QToolButton::clicked, window, &QWidget::showMinimized);
  connect(close_, &QToolButton::clicked, window, &QWidget::close);
  connect(&theme_, &DecoratorTheme::changed, this, &DecorationTitleBar::refresh);
  refresh();
}

void DecorationTitleBar::refresh() {
  QWidget* w = window();
  resize(w->width(), height_px);
  icon_->setPixmap(theme_.icon().pixmap(17, 17));
  caption_->setText(w->windowTitle());
  caption_->resize(std::max(0, w->width() - 28 - 2 * 28 - 4), height_px);
  close_->move(w->width() - 28, 0);
  minimise_->move(w->width() - 2 * 28, 0);
  // Built from the theme, which a window may change at any time, and shown
  // on the login window before the skin exists: the skin cannot hold these.
  const QString text = theme_.colour().darker(180).name();
  caption_->setStyleSheet(QStringLiteral("color: %1; font-weight: bold; background: transparent;").arg(text));
  const QString buttons = QStringLiteral(
                              "QToolButton { color: %1; border: none; background: transparent; }"
                              "QToolButton:hover { background: %2; color: %3; }")
                              .arg(text, theme_.colour().name(), colour(ColourRole::title_hover_text).name());
  minimise_->setStyleSheet(buttons);
  close_->setStyleSheet(buttons);
}

// The title bar moves its window: through the window system where it can do
// so, otherwise by following the mouse.
void DecorationTitleBar::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return QWidget::mousePressEvent(event);
  QWindow* handle = window()->windowHandle();
  if (handle && handle->startSystemMove()) return;
  dragging_ = true;
  drag_offset_ = event->globalPosition().toPoint() - window()->frameGeometry().topLeft();
}

void DecorationTitleBar::mouseMoveEvent(QMouseEvent* event) {
  if (dragging_) window()->move(event->globalPosition().toPoint() - drag_offset_);
}

void DecorationTitleBar::mouseReleaseEvent(QMouseEvent*) {
  dragging_ = false;
}

}  // namespace plandesk
