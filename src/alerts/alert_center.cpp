#include "alerts/alert_center.h"

#include <QApplication>

#include "alerts/alert_banner.h"
#include "alerts/alert_tray.h"
#include "alerts/desktop_notifier.h"
#include "settings/preferences.h"

namespace plandesk {

AlertCenter::AlertCenter(Preferences& preferences, QDBusConnection bus, AlertBanner& banner, AlertTray* tray,
                         QObject* parent)
    : QObject(parent),
      preferences_(preferences),
      banner_(banner),
      tray_(tray),
      notifier_(new DesktopNotifier(std::move(bus), this)),
      // Qt Multimedia is not among the libraries the client builds with;
      // the system's beep is the short sound.
      sound_([] { QApplication::beep(); }) {
  connect(notifier_, &DesktopNotifier::undelivered, &banner_, &AlertBanner::show_alert);
}

void AlertCenter::show_cycle(const PublishedCycle& cycle) {
  for (const auto& alert : cycle.alerts)
    notifier_->notify(QString::fromStdString(alert.summary), QString::fromStdString(alert.body));
  if (!cycle.alerts.empty() && preferences_.sound_enabled() && sound_) sound_();
  if (tray_ && cycle.newest_predictions)
    tray_->set_tooltip(QString::fromStdString(*cycle.newest_predictions));
}

}  // namespace plandesk
