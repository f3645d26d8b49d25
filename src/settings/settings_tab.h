#pragma once
// The settings tab: for every plan kind its switch, cycle and bet count, and
// the button that saves them to "mcmpz.ini". Every change of a control is
// told (`settings_edited`), so the feed takes it at the next draw, saved or
// not.

#include <QWidget>
#include <array>
#include <filesystem>

#include "settings/plan_settings.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace plandesk {

class AlertSettingsDialog;
class MessageBox;
class Preferences;
class WindowDecorator;

class SettingsTab : public QWidget {
  Q_OBJECT
 public:
  SettingsTab(std::filesystem::path data_dir, MessageBox& messages, QWidget* parent = nullptr);

  PlanSettings settings() const;
  void set_settings(const PlanSettings& settings);

  // Fills the controls from the file, writing the default file first when
  // there is none. A file that cannot be used (unreadable, too large) is
  // reported; the controls then show the defaults. A file without any plan
  // setting is reported too, and its empty reading shown. Called once per
  // start, so each report comes once.
  void load_settings();
  // What "保存设置" does. False, after telling the user, when a cycle or
  // count is not a whole number of its range (nothing is written then) or
  // the file could not be written; the controls keep their values.
  bool save_settings();
  // Adds the button "提醒设置", which opens the alert settings kept in
  // `preferences` (not in "mcmpz.ini").
  void attach_preferences(Preferences& preferences);
  void open_alert_settings();
  // Dresses the windows the tab opens (the alert settings) through
  // `decorator`, as the login window is dressed.
  void dress_windows(WindowDecorator& decorator);

 signals:
  // A control changed, or the controls were filled anew.
  void settings_edited();

 private:
  // "设置已保存" holds only until a control changes: after that the controls
  // no longer show what the file holds.
  void forget_saved_note();

  struct KindControls {
    QCheckBox* enabled = nullptr;
    QLineEdit* cycle = nullptr;
    QLineEdit* count = nullptr;  // none for the big/small kind
  };

  std::filesystem::path data_dir_;
  MessageBox& messages_;
  std::array<KindControls, plan_kind_count> kinds_{};
  QPushButton* save_button_ = nullptr;
  QLabel* saved_note_ = nullptr;
  AlertSettingsDialog* alert_settings_ = nullptr;
};

}  // namespace plandesk
