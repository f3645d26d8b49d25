/*
 * Builds the tray icon and its menu for one window and keeps the menu's show and hide entries in
 * step with it. An event filter on the window reruns offer_what_applies on every show, hide or
 * state change, so exactly one of the two entries is visible. The show entry and a plain click on
 * the icon both restore, raise and activate the window. The menu is held by a unique pointer while
 * the icon is a Qt child, so the destructor deletes the icon before the menu goes.
 */
#include "alerts/alert_tray.h"

#include <QEvent>
#include <QMenu>
#include <QSystemTrayIcon>
#include <QWidget>

namespace plandesk {

AlertTray::AlertTray(QWidget& window, QObject* parent)
    : QObject(parent),
      window_(window),
      menu_(std::make_unique<QMenu>()),
      icon_(new QSystemTrayIcon(window.windowIcon(), this)) {
  menu_->setObjectName(QStringLiteral("托盘菜单"));
  show_ = menu_->addAction(QStringLiteral("显示"));
  auto* show = show_;
  show->setObjectName(QStringLiteral("托盘显示"));
  connect(show, &QAction::triggered, &window, [&window] {
    window.showNormal();
    window.raise();
    window.activateWindow();
  });
  hide_ = menu_->addAction(QStringLiteral("隐藏"));
  auto* hide = hide_;
  hide->setObjectName(QStringLiteral("托盘隐藏"));
  connect(hide, &QAction::triggered, &window, &QWidget::hide);
  auto* about = menu_->addAction(QStringLiteral("关于 PlanDesk"));
  about->setObjectName(QStringLiteral("托盘关于"));
  connect(about, &QAction::triggered, this, &AlertTray::about_requested);
  menu_->addSeparator();
  auto* quit = menu_->addAction(QStringLiteral("退出"));
  quit->setObjectName(QStringLiteral("托盘退出"));
  connect(quit, &QAction::triggered, &window, &QWidget::close);

  icon_->setObjectName(QStringLiteral("托盘图标"));
  icon_->setContextMenu(menu_.get());
  icon_->setToolTip(window.windowTitle());
  connect(icon_, &QSystemTrayIcon::activated, &window, [&window](QSystemTrayIcon::ActivationReason reason) {
    // Only a plain click brings the window back; any other activation reason is ignored here.
    if (reason != QSystemTrayIcon::Trigger) return;
    window.showNormal();
    window.raise();
    window.activateWindow();
  });
  icon_->show();
  window.installEventFilter(this);
  // Sets the entries for the window's state at construction, before any event arrives.
  offer_what_applies();
}

bool AlertTray::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
    case QEvent::Show:
    case QEvent::Hide:
    case QEvent::WindowStateChange:
      offer_what_applies();
      break;
    default:
      break;
  }
  // Events are only watched here and are passed on unchanged.
  return QObject::eventFilter(watched, event);
}

// A minimised window is out of sight as much as a hidden one: both are
// brought back by "显示".
void AlertTray::offer_what_applies() {
  const bool in_sight = !window_.isHidden() && !window_.isMinimized();
  show_->setVisible(!in_sight);
  hide_->setVisible(in_sight);
}

AlertTray::~AlertTray() {
  // The icon points at the menu: it goes first.
  delete icon_;
}

void AlertTray::set_tooltip(const QString& text) {
  icon_->setToolTip(text);
}

}  // namespace plandesk
