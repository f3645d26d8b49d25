/*
 * Gives screen readers a view of each PictureButton through a factory that Qt asks about objects,
 * which returns an interface only for picture buttons. Checkable buttons report the page-tab role,
 * with selected and checked following isChecked; other buttons report the button role. Press is
 * the only action, and it clicks the button only while the button is enabled.
 */
#include "shell/picture_button_accessible.h"

#include <QAccessibleWidget>

#include "shell/picture_button.h"

namespace plandesk {
namespace {

// Qt reads a checkable button as a check box; the main window's checkable
// picture buttons choose the open tab, so they are read as page tabs.
class PictureButtonAccessible final : public QAccessibleWidget {
 public:
  explicit PictureButtonAccessible(PictureButton* button) : QAccessibleWidget(button, QAccessible::Button) {}

  QAccessible::Role role() const override {
    return button()->isCheckable() ? QAccessible::PageTab : QAccessible::Button;
  }

  QAccessible::State state() const override {
    auto state = QAccessibleWidget::state();
    // Pressed follows isDown for every button, checkable or not.
    state.pressed = button()->isDown();
    if (button()->isCheckable()) {
      state.selectable = true;
      state.selected = button()->isChecked();
      state.checkable = true;
      state.checked = button()->isChecked();
    }
    return state;
  }

  QStringList actionNames() const override { return {pressAction()}; }
  void doAction(const QString& action) override {
    if (action == pressAction() && button()->isEnabled()) button()->click();
  }
  QStringList keyBindingsForAction(const QString&) const override { return {}; }

 private:
  PictureButton* button() const { return static_cast<PictureButton*>(widget()); }
};

QAccessibleInterface* picture_button_factory(const QString&, QObject* object) {
  // For any other object it returns nullptr, so Qt goes on to its other factories.
  if (auto* button = qobject_cast<PictureButton*>(object)) return new PictureButtonAccessible(button);
  return nullptr;
}

}  // namespace

void install_picture_button_accessibility() {
  QAccessible::installFactory(picture_button_factory);
}

}  // namespace plandesk
