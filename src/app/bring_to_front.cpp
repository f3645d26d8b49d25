#include "app/bring_to_front.h"

#include <QWidget>

namespace plandesk {

void bring_to_front(QWidget& window) {
  // Not minimised, and shown again when the tray had hidden it; the
  // program's windows have a fixed size, so nothing else changes.
  window.showNormal();
  window.raise();
  window.activateWindow();
}

}  // namespace plandesk
