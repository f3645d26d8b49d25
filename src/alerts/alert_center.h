#pragma once
// What the user hears of a published cycle: its alerts go out as desktop
// notifications (or into the window's banner when no service answers) with
// the desktop's event sound unless switched off, and the tray icon's tooltip
// shows the newest predictions. Nothing here waits: the notification call
// and the sound are asynchronous.

#include <QDBusConnection>
#include <QObject>
#include <map>
#include <string>
#include <vector>

#include "session/published_cycle.h"

namespace plandesk {

class AlertBanner;
class AlertTray;
class DesktopNotifier;
class EventSound;
class Preferences;

class AlertCenter : public QObject {
  Q_OBJECT
 public:
  // `tray` may be null: not every desktop has a tray.
  AlertCenter(Preferences& preferences, QDBusConnection bus, AlertBanner& banner, AlertTray* tray,
              QObject* parent = nullptr);

  void show_cycle(const PublishedCycle& cycle);
  // The tray tooltip covers these lotteries (the selected one first, then
  // those followed in the background); the others' predictions go.
  void follow_lotteries(const std::vector<LotteryCode>& lotteries);

  DesktopNotifier& notifier() const { return *notifier_; }
  EventSound& sound() const { return *sound_; }

 private:
  void show_predictions();

  AlertBanner& banner_;
  AlertTray* tray_;
  DesktopNotifier* notifier_ = nullptr;
  // The followed lotteries in the tooltip's order, and the newest
  // predictions known of each.
  std::vector<LotteryCode> followed_;
  std::map<LotteryCode, std::string> predictions_;
  EventSound* sound_ = nullptr;
};

}  // namespace plandesk
