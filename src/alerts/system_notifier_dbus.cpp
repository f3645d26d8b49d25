/*
 * Uses the desktop notifier on the session bus; the tray is not needed here.
 */
#include <QDBusConnection>

#include "alerts/desktop_notifier.h"
#include "alerts/notifier.h"

namespace plandesk {

Notifier* make_system_notifier(AlertTray*, QObject* parent) {
  return new DesktopNotifier(QDBusConnection::sessionBus(), parent);
}

}  // namespace plandesk
