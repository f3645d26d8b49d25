#include "alerts/alert_tray.h"

#include <QMenu>
#include <QSystemTrayIcon>
#include <QWidget>

namespace plandesk {

AlertTray::AlertTray(QWidget& window, QObject* parent)
    : QObject(parent),
      menu_(std::make_unique<QMenu>()),
      icon_(new QSystemTrayIcon(window.windowIcon(), this)) {
  menu_->setObjectName(QStringLiteral("托盘菜单"));
  auto* show = menu_->addAction(QStringLiteral("显示"));
  show->setObjectName(QStringLiteral("托盘显示"));
  connect(show, &QAction::triggered, &window, [&window] {
    window.showNormal();
    window.raise();
    window.activateWindow();
  });
  auto* hide = menu_->addAction(QStringLiteral("隐藏"));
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
    if (reason != QSystemTrayIcon::Trigger) return;
    window.showNormal();
    window.raise();
    window.activateWindow();
  });
  icon_->show();
}

AlertTray::~AlertTray() {
  // The icon points at the menu: it goes first.
  delete icon_;
}

void AlertTray::set_tooltip(const QString& text) {
  icon_->setToolTip(text);
}

}  // namespace plandesk
