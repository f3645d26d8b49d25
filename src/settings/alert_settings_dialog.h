#pragma once
// The alert settings: for each switched-on plan kind of each lottery the
// number of misses in a row that alerts (0: none) and whether a hit alerts,
// and the sound for all of them. A small window beside the main one that
// blocks nothing; every change is saved to the preferences at once.

#include <QDialog>

#include "settings/plan_settings.h"

class QGridLayout;
class QScrollArea;

namespace plandesk {

class Preferences;
class WindowDecorator;

class AlertSettingsDialog : public QDialog {
  Q_OBJECT
 public:
  AlertSettingsDialog(Preferences& preferences, QWidget* parent = nullptr);

  // Dresses the window through `decorator` as the login window is.
  void dress(WindowDecorator& decorator);
  // Lists the kinds `settings` switches on, with their saved preferences,
  // the window wide enough to show every row whole.
  void show_kinds(const PlanSettings& settings);

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void fit_header();

  Preferences& preferences_;
  WindowDecorator* decorator_ = nullptr;
  QScrollArea* scroll_ = nullptr;
  QWidget* rows_ = nullptr;
};

}  // namespace plandesk
