#pragma once
// A session bus of the test's own (dbus-daemon from the dbus package), and a
// freedesktop notification service in the test process that records what it
// is sent: the real D-Bus messages, with no desktop involved.

#include <QDBusConnection>
#include <QObject>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <vector>

namespace plandesk::testing {

class PrivateBus {
 public:
  PrivateBus();
  ~PrivateBus();
  PrivateBus(const PrivateBus&) = delete;
  PrivateBus& operator=(const PrivateBus&) = delete;

  bool started() const { return !address_.isEmpty(); }
  // A new connection to the bus under `name`.
  QDBusConnection connect(const QString& name);

 private:
  QProcess daemon_;
  QString address_;
  QStringList names_;
};

struct ReceivedNotification {
  QString app_name;
  QString summary;
  QString body;
  int expire_timeout = 0;
};

class NotificationService : public QObject {
  Q_OBJECT
  Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")
 public:
  std::vector<ReceivedNotification> received;

 public slots:
  uint Notify(const QString& app_name, uint replaces_id, const QString& app_icon, const QString& summary,
              const QString& body, const QStringList& actions, const QVariantMap& hints, int expire_timeout);
  QString GetServerInformation(QString& vendor, QString& version, QString& spec_version);
};

}  // namespace plandesk::testing
