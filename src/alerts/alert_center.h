#pragma once
// What the user hears of a published cycle: its alerts go out as the
// platform's notifications (or into the window's banner when none can be
// shown) with the event sound unless switched off, and the tray icon's tooltip
// shows the newest predictions. Nothing here waits: the notification call
// and the sound are asynchronous.

#include <QObject>
#include <map>
#include <string>
#include <vector>

#include "session/published_cycle.h"

namespace plandesk {

class AlertBanner;
class AlertTray;
class EventSound;
class Notifier;
class Preferences;

class AlertCenter : public QObject {
  Q_OBJECT
 public:
  // `notifier` (the platform's, make_system_notifier) becomes the
  // centre's. `tray` may be null: not every desktop has a tray.
  AlertCenter(Preferences& preferences, Notifier* notifier, AlertBanner& banner, AlertTray* tray,
              QObject* parent = nullptr);

  void show_cycle(const PublishedCycle& cycle);
  // A notice of the program's own (the service lost or back), delivered as
  // an alert is.
  void notify(const QString& summary, const QString& body);
  // The tray tooltip covers these lotteries (the selected one first, then
  // those followed in the background); the others' predictions go.
  void follow_lotteries(const std::vector<LotteryCode>& lotteries);

  Notifier& notifier() const { return *notifier_; }
  EventSound& sound() const { return *sound_; }

 private:
  void show_predictions();

  AlertBanner& banner_;
  AlertTray* tray_;
  Notifier* notifier_ = nullptr;
  // The followed lotteries in the tooltip's order, and the newest
  // predictions known of each.
  std::vector<LotteryCode> followed_;
  std::map<LotteryCode, std::string> predictions_;
  EventSound* sound_ = nullptr;
};

}  // namespace plandesk
