#pragma once
// The alert settings: for each switched-on plan kind of each lottery the
// number of misses in a row that alerts (0: none) and whether a hit alerts,
// and the sound for all of them. A small window beside the main one that
// blocks nothing; every change is saved to the preferences at once, so the
// alerts follow it while the window is open. "确定" keeps the changes;
// "取消", Escape and the close box put back what the window found when it
// opened.

#include <QDialog>
#include <map>

#include "settings/plan_settings.h"

class QCheckBox;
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

  // The header's height, small enough to leave the window to the rows.
  static constexpr int header_height = 80;

  void reject() override;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void fit_height();
  void show_values();

  struct Opening {
    struct Kind {
      int miss_threshold = 0;
      bool hit_alerts = false;
    };
    std::map<int, Kind> kinds;  // by plan type code
    bool sound = true;
  };

  Preferences& preferences_;
  QScrollArea* scroll_ = nullptr;
  QWidget* rows_ = nullptr;
  QCheckBox* sound_ = nullptr;
  Opening opening_;  // the values as the window found them when it opened
};

}  // namespace plandesk
