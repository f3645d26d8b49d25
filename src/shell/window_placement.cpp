#include "shell/window_placement.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <limits>

#include "settings/preferences.h"

namespace plandesk {
namespace {

// How much of the window must show on a screen for the user to drag it
// back: its background takes a press anywhere.
constexpr int grab_width = 100;
constexpr int grab_height = 40;

// A moving window is saved once it has been still this long.
constexpr int rest_ms = 500;

// Squared distance from `point` to the nearest point of `area`.
qint64 distance_squared(QPoint point, const QRect& area) {
  const qint64 dx = std::max({area.left() - point.x(), 0, point.x() - area.right()});
  const qint64 dy = std::max({area.top() - point.y(), 0, point.y() - area.bottom()});
  return dx * dx + dy * dy;
}

int clamped(int start, int length, int area_start, int area_length) {
  if (length >= area_length) return area_start;
  return std::clamp(start, area_start, area_start + area_length - length);
}

QList<QRect> available_areas() {
  QList<QRect> areas;
  for (const QScreen* screen : QGuiApplication::screens()) areas.append(screen->availableGeometry());
  return areas;
}

}  // namespace

QPoint reachable_position(QPoint saved, QSize size, const QList<QRect>& screens) {
  const QRect window(saved, size);
  const int need_width = std::min(size.width(), grab_width);
  const int need_height = std::min(size.height(), grab_height);
  for (const QRect& area : screens) {
    const QRect shown = area.intersected(window);
    if (shown.width() >= need_width && shown.height() >= need_height) return saved;
  }
  const QRect* nearest = nullptr;
  qint64 best = std::numeric_limits<qint64>::max();
  for (const QRect& area : screens) {
    const qint64 distance = distance_squared(window.center(), area);
    if (distance < best) {
      best = distance;
      nearest = &area;
    }
  }
  if (!nearest) return saved;  // no screen at all: nothing better to offer
  return {clamped(saved.x(), size.width(), nearest->x(), nearest->width()),
          clamped(saved.y(), size.height(), nearest->y(), nearest->height())};
}

WindowPlacement::WindowPlacement(QWidget& window, Preferences& preferences)
    : window_(window), preferences_(preferences), rest_timer_(new QTimer(this)) {
  saved_ = preferences_.main_window_position();
  window_.move(reachable_position(saved_, window_.size(), available_areas()));
  rest_timer_->setSingleShot(true);
  rest_timer_->setInterval(rest_ms);
  connect(rest_timer_, &QTimer::timeout, this, &WindowPlacement::save);
  window_.installEventFilter(this);
}

WindowPlacement::~WindowPlacement() {
  window_.removeEventFilter(this);
  if (rest_timer_->isActive()) save();
}

bool WindowPlacement::eventFilter(QObject* watched, QEvent* event) {
  if (watched == &window_) {
    if (event->type() == QEvent::Move)
      rest_timer_->start();
    else if (event->type() == QEvent::Close)
      save();
  }
  return QObject::eventFilter(watched, event);
}

void WindowPlacement::save() {
  rest_timer_->stop();
  // Only a real move is written: a window that was never moved leaves the
  // file as it was.
  if (window_.pos() == saved_) return;
  saved_ = window_.pos();
  preferences_.set_main_window_position(saved_);
}

}  // namespace plandesk
