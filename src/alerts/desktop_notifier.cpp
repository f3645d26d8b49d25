/*
 * Sends each alert as a Notify call to the freedesktop notification service and reports the
 * outcome as a signal. On success, delivered carries the service's id. On an error or time-out,
 * undelivered carries the alert's own text so the caller can show it elsewhere. Both signals come
 * through the event loop, never from inside notify.
 */
#include "alerts/desktop_notifier.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QStringList>
#include <QTimer>
#include <QVariantMap>

namespace plandesk {
namespace {

constexpr int call_timeout_ms = 3000;
constexpr int shown_for_ms = 10000;

}  // namespace

DesktopNotifier::DesktopNotifier(QDBusConnection bus, QObject* parent)
    : Notifier(parent), bus_(std::move(bus)) {}

void DesktopNotifier::notify(const QString& summary, const QString& body) {
  if (!bus_.isConnected()) {
    // Still after the caller returns, as an answer from the bus would be.
    QTimer::singleShot(0, this, [this, summary, body] { emit undelivered(summary, body); });
    return;
  }
  auto message = QDBusMessage::createMethodCall(
      QStringLiteral("org.freedesktop.Notifications"), QStringLiteral("/org/freedesktop/Notifications"),
      QStringLiteral("org.freedesktop.Notifications"), QStringLiteral("Notify"));
  // Notify's arguments in order: application name, replaces-id 0 for a new notification, no icon,
  // summary, body, no actions, no hints, and the expiry in milliseconds.
  message << QStringLiteral("PlanDesk") << uint{0} << QString() << summary << body << QStringList()
          << QVariantMap() << shown_for_ms;
  auto* watcher = new QDBusPendingCallWatcher(bus_.asyncCall(message, call_timeout_ms), this);
  connect(watcher, &QDBusPendingCallWatcher::finished, this,
          [this, summary, body](QDBusPendingCallWatcher* call) {
            // deleteLater rather than delete, since the watcher is still emitting finished.
            call->deleteLater();
            const QDBusPendingReply<uint> reply = *call;
            if (reply.isError())
              emit undelivered(summary, body);
            else
              emit delivered(reply.value());
          });
}

}  // namespace plandesk
