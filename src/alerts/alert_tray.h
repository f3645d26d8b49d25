#pragma once
// The tray icon of the main window: its tooltip shows the newest
// predictions, its menu shows or hides the window (whichever applies to
// the window as it is now), quits it and asks for the
// program's "关于 PlanDesk" box. Quitting closes
// the window, the same road as its close button.

#include <QObject>
#include <memory>

class QAction;
class QMenu;
class QSystemTrayIcon;
class QWidget;

namespace plandesk {

class AlertTray : public QObject {
  Q_OBJECT
 public:
  explicit AlertTray(QWidget& window, QObject* parent = nullptr);
  ~AlertTray() override;

  void set_tooltip(const QString& text);
  QSystemTrayIcon& icon() const { return *icon_; }
  QMenu& menu() const { return *menu_; }

 signals:
  // "关于 PlanDesk" was chosen; the window that owns the box opens it.
  void about_requested();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void offer_what_applies();

  QWidget& window_;
  std::unique_ptr<QMenu> menu_;  // a menu has no parent widget to own it
  QSystemTrayIcon* icon_ = nullptr;
  QAction* show_ = nullptr;
  QAction* hide_ = nullptr;
};

}  // namespace plandesk
