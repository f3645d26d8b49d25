#pragma once
// What the user hears of a published cycle: its alerts go out as desktop
// notifications (or into the window's banner when no service answers) with
// an optional short sound, and the tray icon's tooltip shows the newest
// predictions. Nothing here waits: the notification call is asynchronous.

#include <QDBusConnection>
#include <QObject>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "session/published_cycle.h"

namespace plandesk {

class AlertBanner;
class AlertTray;
class DesktopNotifier;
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

  // The short sound; QApplication::beep() unless replaced (tests count it).
  void set_sound(std::function<void()> sound) { sound_ = std::move(sound); }
  DesktopNotifier& notifier() const { return *notifier_; }

 private:
  void show_predictions();

  Preferences& preferences_;
  AlertBanner& banner_;
  AlertTray* tray_;
  DesktopNotifier* notifier_ = nullptr;
  // The followed lotteries in the tooltip's order, and the newest
  // predictions known of each.
  std::vector<LotteryCode> followed_;
  std::map<LotteryCode, std::string> predictions_;
  std::function<void()> sound_;
};

}  // namespace plandesk
