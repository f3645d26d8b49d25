/*
 * Starts a throwaway session dbus-daemon for the tests, connects named clients to it, and provides
 * a notification service that records each Notify call. The constructor reads the address the
 * daemon prints. connect remembers each connection name, so the destructor can disconnect every
 * one before stopping the daemon.
 */
#include "alerts/private_bus.h"

#include <QDBusConnection>

#include "support/eventually.h"

namespace plandesk::testing {

PrivateBus::PrivateBus() {
  daemon_.start(QStringLiteral("dbus-daemon"),
                {QStringLiteral("--session"), QStringLiteral("--print-address"), QStringLiteral("--nofork")});
  // If the daemon cannot start, no address is read.
  if (!daemon_.waitForStarted()) return;
  // The address line can arrive some time after the process starts, so the read waits for it.
  eventually([&] { return daemon_.canReadLine(); });
  address_ = QString::fromUtf8(daemon_.readLine()).trimmed();
}

PrivateBus::~PrivateBus() {
  for (const auto& name : names_) QDBusConnection::disconnectFromBus(name);
  daemon_.terminate();
  daemon_.waitForFinished();
}

QDBusConnection PrivateBus::connect(const QString& name) {
  names_.append(name);
  return QDBusConnection::connectToBus(address_, name);
}

uint NotificationService::Notify(const QString& app_name, uint, const QString&, const QString& summary,
                                 const QString& body, const QStringList&, const QVariantMap&,
                                 int expire_timeout) {
  received.push_back({app_name, summary, body, expire_timeout});
  // Ids count up from 1 with each call received, so the first notification gets 1.
  return static_cast<uint>(received.size());
}

QString NotificationService::GetServerInformation(QString& vendor, QString& version, QString& spec_version) {
  vendor = QStringLiteral("PlanDesk tests");
  version = QStringLiteral("1");
  spec_version = QStringLiteral("1.2");
  return QStringLiteral("recording notification service");
}

}  // namespace plandesk::testing
