#include "alerts/alert_center.h"

#include <QApplication>

#include "alerts/alert_banner.h"
#include "alerts/alert_collection.h"
#include "alerts/alert_tray.h"
#include "alerts/desktop_notifier.h"
#include "settings/preferences.h"

namespace plandesk {

AlertCenter::AlertCenter(PlanStore& store, Preferences& preferences, QDBusConnection bus, AlertBanner& banner,
                         AlertTray* tray, QObject* parent)
    : QObject(parent),
      store_(store),
      preferences_(preferences),
      banner_(banner),
      tray_(tray),
      notifier_(new DesktopNotifier(std::move(bus), this)),
      // Qt Multimedia is not among the libraries the client builds with;
      // the system's beep is the short sound.
      sound_([] { QApplication::beep(); }) {
  connect(notifier_, &DesktopNotifier::undelivered, &banner_, &AlertBanner::show_alert);
}

void AlertCenter::after_dispatch(LotteryCode lottery, const std::vector<DispatchStep>& steps) {
  const auto alerts = collect_alerts(store_, lottery, steps, preferences_);
  for (const auto& alert : alerts)
    notifier_->notify(QString::fromStdString(alert.summary), QString::fromStdString(alert.body));
  if (!alerts.empty() && preferences_.sound_enabled() && sound_) sound_();
  if (tray_) tray_->set_tooltip(QString::fromStdString(newest_predictions(store_, lottery, steps)));
}

}  // namespace plandesk
