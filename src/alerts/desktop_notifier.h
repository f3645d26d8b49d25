#pragma once
// Shows an alert as a desktop notification through the freedesktop
// notification service on the session bus. The call is asynchronous with a
// short time-out, so a missing or hung service never holds the window up;
// when no service answers, `undelivered` hands the alert back so the window
// can show it itself.

#include <QDBusConnection>
#include <QString>

#include "alerts/notifier.h"

namespace plandesk {

class DesktopNotifier : public Notifier {
  Q_OBJECT
 public:
  // `bus` is the session bus in the program, a private one in tests.
  explicit DesktopNotifier(QDBusConnection bus, QObject* parent = nullptr);

  void notify(const QString& summary, const QString& body) override;

 signals:
  void delivered(uint notification_id);

 private:
  QDBusConnection bus_;
};

}  // namespace plandesk
