#pragma once
// What happens after a dispatch: the alerts of its kinds go out as desktop
// notifications (or into the window's banner when no service answers) with
// an optional short sound, and the tray icon's tooltip shows the newest
// predictions. Nothing here waits: the notification call is asynchronous.

#include <QDBusConnection>
#include <QObject>
#include <functional>
#include <vector>

#include "feed/dispatch_table.h"
#include "lottery/lottery.h"

namespace plandesk {

class AlertBanner;
class AlertTray;
class DesktopNotifier;
class PlanStore;
class Preferences;

class AlertCenter : public QObject {
  Q_OBJECT
 public:
  // `tray` may be null: not every desktop has a tray.
  AlertCenter(PlanStore& store, Preferences& preferences, QDBusConnection bus, AlertBanner& banner,
              AlertTray* tray, QObject* parent = nullptr);

  void after_dispatch(LotteryCode lottery, const std::vector<DispatchStep>& steps);

  // The short sound; QApplication::beep() unless replaced (tests count it).
  void set_sound(std::function<void()> sound) { sound_ = std::move(sound); }
  DesktopNotifier& notifier() const { return *notifier_; }

 private:
  PlanStore& store_;
  Preferences& preferences_;
  AlertBanner& banner_;
  AlertTray* tray_;
  DesktopNotifier* notifier_ = nullptr;
  std::function<void()> sound_;
};

}  // namespace plandesk
