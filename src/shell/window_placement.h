#pragma once
// The main window reopens where the user left it. Its place is kept in the
// preferences: after it has come to rest (not on every step of a drag) and
// when it closes. A place no screen shows any more (a screen unplugged, a
// smaller desktop) is moved back onto the nearest screen.

#include <QList>
#include <QObject>
#include <QPoint>
#include <QRect>
#include <QSize>

class QTimer;
class QWidget;

namespace plandesk {

class Preferences;

// Where a window of `size` goes whose saved top-left corner is `saved`,
// given the screens' available areas: `saved` while enough of the window
// lies on one of them to be grabbed, else the place nearest to it wholly
// on the nearest screen (top-left aligned on a screen too small to hold it).
QPoint reachable_position(QPoint saved, QSize size, const QList<QRect>& screens);

class WindowPlacement : public QObject {
  Q_OBJECT
 public:
  // Moves `window` to its saved place at once and keeps each new place.
  // Both must outlive this object.
  WindowPlacement(QWidget& window, Preferences& preferences);
  // Saves a place that is still waiting for the window to come to rest.
  ~WindowPlacement() override;

 private:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void save();

  QWidget& window_;
  Preferences& preferences_;
  QTimer* rest_timer_ = nullptr;
  QPoint saved_;  // the place the preferences hold (or the default)
};

}  // namespace plandesk
