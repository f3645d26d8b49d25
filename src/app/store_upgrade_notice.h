#pragma once
// What the window program shows while it upgrades the plan store of an
// older version after the login (the main window needs the store): a small
// window of its own, not modal, saying why it waits. Closing it, or its
// "退出" button, asks to end the program (`rejected`); the upgrade stops
// with the store as it was and the next start finishes it.

#include <QDialog>

namespace plandesk {

class StoreUpgradeNotice : public QDialog {
  Q_OBJECT
 public:
  explicit StoreUpgradeNotice(QWidget* parent = nullptr);
};

}  // namespace plandesk
