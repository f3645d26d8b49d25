#include "alerts/tray_notifier.h"

#include <QSystemTrayIcon>
#include <QTimer>

#include "alerts/alert_tray.h"

namespace plandesk {
namespace {

constexpr int shown_for_ms = 10000;

}  // namespace

TrayNotifier::TrayNotifier(AlertTray* tray, QObject* parent) : Notifier(parent), tray_(tray) {}

void TrayNotifier::notify(const QString& summary, const QString& body) {
  // Answered after the caller returns, as the bus's notifier answers.
  QTimer::singleShot(0, this, [this, summary, body] {
    // A tray the desktop lost since the window began shows nothing.
    if (tray_ && QSystemTrayIcon::isSystemTrayAvailable() && QSystemTrayIcon::supportsMessages() &&
        tray_->icon().isVisible()) {
      tray_->icon().showMessage(summary, body, QSystemTrayIcon::Information, shown_for_ms);
      emit delivered();
    } else {
      emit undelivered(summary, body);
    }
  });
}

}  // namespace plandesk
