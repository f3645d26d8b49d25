#pragma once
// Shows a top-level window to the user wherever it was: minimised, hidden
// in the tray or behind other windows.

class QWidget;

namespace plandesk {

void bring_to_front(QWidget& window);

}  // namespace plandesk
