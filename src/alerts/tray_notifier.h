#pragma once
// An alert as the tray icon's message (a balloon or a toast, as the system
// shows it): the notification on Windows, which has no notification
// service on a bus. Without a tray that shows messages the alert is handed
// back.

#include "alerts/notifier.h"

namespace plandesk {

class TrayNotifier : public Notifier {
  Q_OBJECT
 public:
  explicit TrayNotifier(AlertTray* tray, QObject* parent = nullptr);

  void notify(const QString& summary, const QString& body) override;

 signals:
  void delivered();

 private:
  AlertTray* tray_;
};

}  // namespace plandesk
