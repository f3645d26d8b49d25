#pragma once
// The client's main window: a frameless 800 x 565 window with its own drawn
// look, seven picture buttons (one for each of the five tabs, over the tab
// control, then minimise and close). A view of a `Session`, which it is
// handed: it shows what the session's feed publishes and passes the user's
// choices to it, and owns nothing below the windows. Built with everything
// it needs handed in, so it runs the same in the program and in tests.

#include <QPointer>
#include <QRect>
#include <QWidget>
#include <memory>

#include "lottery/lottery.h"
#include "promotion/date_time_clock.h"
#include "service/service_context.h"

class QTabWidget;

namespace plandesk {

class AboutBox;
class AccountTab;
class AlertBanner;
class AlertCenter;
class AlertTray;
class ConnectionStatusLine;
class MessageBox;
class OutageWatch;
class PlanExportActions;
class PlansTab;
class PromotionTab;
class SaveDialog;
class Session;
class SettingsTab;
class StatisticsTab;
class WindowPlacement;

struct MainWindowDeps {
  const ServiceContext& service;  // whose address and user the window names
  MessageBox& messages;
  SaveDialog* save_dialog = nullptr;  // the real dialog when none is handed in
  DateTimeClock clock = system_now;   // the times of the status line
};

class MainWindow : public QWidget {
  Q_OBJECT
 public:
  // `session` outlives the window; its data folder holds "mcmpz.ini".
  MainWindow(Session& session, MainWindowDeps deps, QWidget* parent = nullptr);
  ~MainWindow() override;

  // The round logo the background picture carries at its top left, which
  // the alert banner keeps clear of.
  static constexpr QRect logo_area{20, 32, 52, 52};

  // The handler of the lottery radio buttons and the last step of start-up.
  void select_lottery(LotteryCode lottery);
  // Fills the settings tab from the settings file, and tells the user of a
  // settings or preferences file that could not be read.
  void load_settings();

  PlansTab& plans_tab() const { return *plans_; }
  SettingsTab& settings_tab() const { return *settings_; }
  AccountTab& account_tab() const { return *account_; }
  PromotionTab& promotion_tab() const { return *promotion_; }
  AlertCenter& alerts() const { return *alerts_; }
  OutageWatch& outage_watch() const { return *outage_watch_; }
  StatisticsTab& statistics_tab() const { return *statistics_; }
  // "关于 PlanDesk" (F1, the tray menu): opened beside the window, or
  // brought forward when it is open already.
  void show_about();

 private:
  void build_frame();
  // "清空计划重新开始": asks first, with the counts, "取消" the default.
  void ask_to_clear_plans();
  // The selected lottery or the lotteries followed in the background changed.
  void follow_lotteries_changed();

  Session& session_;
  MessageBox& messages_;
  QTabWidget* tabs_ = nullptr;
  PlansTab* plans_ = nullptr;
  SettingsTab* settings_ = nullptr;
  AccountTab* account_ = nullptr;
  PromotionTab* promotion_ = nullptr;
  StatisticsTab* statistics_ = nullptr;
  std::unique_ptr<WindowPlacement> placement_;
  AlertBanner* alert_banner_ = nullptr;
  AlertTray* tray_ = nullptr;  // only where the desktop has a tray
  AlertCenter* alerts_ = nullptr;
  // Tells, through the alerts, of draws that have stopped coming.
  OutageWatch* outage_watch_ = nullptr;
  std::unique_ptr<SaveDialog> own_save_dialog_;
  PlanExportActions* export_actions_ = nullptr;
  ConnectionStatusLine* status_line_ = nullptr;
  QString data_dir_text_;
  QString service_url_;
  QPointer<AboutBox> about_;
};

}  // namespace plandesk
