#pragma once
// The alert in the main window, for when no desktop notification service
// answers: a label that takes no focus and blocks nothing, placed by the
// window in a room clear of its picture buttons and its logo. It wraps
// between phrases only and grows down to show every line, up to the room's height;
// a click or some seconds without a new alert put it away.

#include <QLabel>
#include <QRect>
#include <QStringList>
#include <chrono>

class QTimer;

namespace plandesk {

class AlertBanner : public QLabel {
  Q_OBJECT
 public:
  static constexpr std::chrono::milliseconds default_shown_for{10000};

  explicit AlertBanner(QWidget* parent = nullptr, std::chrono::milliseconds shown_for = default_shown_for);

  // Where the banner may be: its left, top and width, and the height it may
  // grow to.
  void place(const QRect& room);
  // Shows the alert above the ones still shown, keeping the newest few that
  // fit the room.
  void show_alert(const QString& summary, const QString& body);
  // How long an alert stays without a newer one.
  void set_shown_for(std::chrono::milliseconds shown_for);
  // The alerts shown, newest first, one a line, as written: text() holds
  // them with the marks that keep phrases whole.
  QString alerts_text() const;

 protected:
  void mousePressEvent(QMouseEvent* event) override;

 private:
  void fit();
  void show_lines();
  void put_away();

  QStringList lines_;
  QRect room_;
  QTimer* hide_timer_ = nullptr;
};

}  // namespace plandesk
