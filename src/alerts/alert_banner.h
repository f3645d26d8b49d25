#pragma once
// The alert as a line in the main window, for when no desktop notification
// service answers: a label that takes no focus and blocks nothing; a click
// puts it away.

#include <QLabel>
#include <QStringList>

namespace plandesk {

class AlertBanner : public QLabel {
  Q_OBJECT
 public:
  explicit AlertBanner(QWidget* parent = nullptr);

  // Shows the alert above the ones still shown, keeping the newest few.
  void show_alert(const QString& summary, const QString& body);

 protected:
  void mousePressEvent(QMouseEvent* event) override;

 private:
  QStringList lines_;
};

}  // namespace plandesk
