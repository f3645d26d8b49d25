/*
 * Uses the tray-message notifier, which shows alerts through the given tray.
 */
#include "alerts/notifier.h"
#include "alerts/tray_notifier.h"

namespace plandesk {

Notifier* make_system_notifier(AlertTray* tray, QObject* parent) {
  return new TrayNotifier(tray, parent);
}

}  // namespace plandesk
