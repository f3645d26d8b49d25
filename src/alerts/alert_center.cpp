/*
 * Sends a published cycle to the user: each of its alerts goes to the notifier, one sound follows,
 * and its newest predictions replace those stored for its lottery before the tray tooltip is
 * rebuilt. Alerts the notifier hands back through undelivered land in the banner. The tooltip
 * lists predictions in followed_ order, so follow_lotteries decides which lotteries appear and in
 * what order.
 */
#include "alerts/alert_center.h"

#include <algorithm>

#include "alerts/alert_banner.h"
#include "alerts/alert_tray.h"
#include "alerts/event_sound.h"
#include "alerts/notifier.h"

namespace plandesk {

AlertCenter::AlertCenter(Preferences& preferences, Notifier* notifier, AlertBanner& banner, AlertTray* tray,
                         QObject* parent)
    : QObject(parent),
      banner_(banner),
      tray_(tray),
      notifier_(notifier),
      sound_(new EventSound(preferences, {}, {}, this)) {
  // The centre becomes the notifier's Qt parent, so the notifier is deleted with the centre.
  notifier_->setParent(this);
  connect(notifier_, &Notifier::undelivered, &banner_, &AlertBanner::show_alert);
}

void AlertCenter::show_cycle(const PublishedCycle& cycle) {
  for (const auto& alert : cycle.alerts)
    notifier_->notify(QString::fromStdString(alert.summary), QString::fromStdString(alert.body));
  // One sound per cycle, however many alerts it carries.
  if (!cycle.alerts.empty()) sound_->play();
  if (!cycle.newest_predictions) return;
  predictions_[cycle.lottery] = *cycle.newest_predictions;
  // A lottery not yet followed is appended, so its predictions still reach the tooltip.
  if (std::find(followed_.begin(), followed_.end(), cycle.lottery) == followed_.end())
    followed_.push_back(cycle.lottery);
  show_predictions();
}

void AlertCenter::notify(const QString& summary, const QString& body) {
  notifier_->notify(summary, body);
  sound_->play();
}

void AlertCenter::follow_lotteries(const std::vector<LotteryCode>& lotteries) {
  followed_ = lotteries;
  // Predictions of lotteries no longer followed are dropped, so only the new list's entries
  // remain.
  std::erase_if(predictions_, [&](const auto& entry) {
    return std::find(followed_.begin(), followed_.end(), entry.first) == followed_.end();
  });
  show_predictions();
}

void AlertCenter::show_predictions() {
  if (!tray_) return;
  std::string text;
  for (const LotteryCode lottery : followed_) {
    const auto known = predictions_.find(lottery);
    if (known == predictions_.end()) continue;
    if (!text.empty()) text += "\n\n";
    text += known->second;
  }
  tray_->set_tooltip(QString::fromStdString(text));
}

}  // namespace plandesk
