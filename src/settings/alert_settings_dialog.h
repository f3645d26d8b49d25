#pragma once
// The alert settings: for each switched-on plan kind of each lottery the
// number of misses in a row that alerts (0: none) and whether a hit alerts,
// and the sound for all of them. A small window beside the main one that
// blocks nothing; every change is saved to the preferences at once.

#include <QDialog>

#include "settings/plan_settings.h"

class QGridLayout;

namespace plandesk {

class Preferences;

class AlertSettingsDialog : public QDialog {
  Q_OBJECT
 public:
  AlertSettingsDialog(Preferences& preferences, QWidget* parent = nullptr);

  // Lists the kinds `settings` switches on, with their saved preferences.
  void show_kinds(const PlanSettings& settings);

 private:
  Preferences& preferences_;
  QWidget* rows_ = nullptr;
};

}  // namespace plandesk
