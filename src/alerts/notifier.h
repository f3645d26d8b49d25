#pragma once
// Where an alert goes first: the platform's own notifications (the desktop's
// notification service, or the tray's message on Windows). What it cannot
// deliver it hands back, so the window can show it itself.

#include <QObject>
#include <QString>

namespace plandesk {

class AlertTray;

class Notifier : public QObject {
  Q_OBJECT
 public:
  using QObject::QObject;

  virtual void notify(const QString& summary, const QString& body) = 0;

 signals:
  void undelivered(const QString& summary, const QString& body);
};

// The platform's notifier; `tray` may be null (no tray on this desktop).
Notifier* make_system_notifier(AlertTray* tray, QObject* parent);

}  // namespace plandesk
