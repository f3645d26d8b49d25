#include "shell/main_window.h"

#include <QButtonGroup>
#include <QDir>
#include <QIcon>
#include <QRect>
#include <QShortcut>
#include <QSystemTrayIcon>
#include <QTabWidget>
#include <algorithm>
#include <array>
#include <vector>

#include "account/account_tab.h"
#include "alerts/alert_banner.h"
#include "alerts/alert_center.h"
#include "alerts/alert_tray.h"
#include "alerts/notifier.h"
#include "alerts/outage_watch.h"
#include "promotion/promotion_tab.h"
#include "session/feed_controller.h"
#include "session/session.h"
#include "settings/live_plan_settings.h"
#include "settings/preferences.h"
#include "settings/settings_tab.h"
#include "shell/about_box.h"
#include "shell/background_box.h"
#include "shell/connection_status_line.h"
#include "shell/picture_button.h"
#include "shell/plan_export_actions.h"
#include "shell/plans_tab.h"
#include "shell/statistics_tab.h"
#include "shell/window_placement.h"
#include "ui/look.h"
#include "ui/message_box.h"
#include "ui/save_dialog.h"

namespace plandesk {
namespace {

struct TabButton {
  const char* name;
  const char* picture;
  int x;
};

// Left to right: plans, settings, account, promotion, statistics.
constexpr std::array<TabButton, 5> tab_buttons = {{
    {"图形按钮6", "tab_plans", 239},
    {"图形按钮3", "tab_settings", 324},
    {"图形按钮4", "tab_account", 409},
    {"图形按钮5", "tab_promotion", 495},
    {"图形按钮7", "tab_statistics", 580},
}};

constexpr int tab_button_top = 22;

}  // namespace

MainWindow::MainWindow(Session& session, MainWindowDeps deps, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint), session_(session), messages_(deps.messages) {
  setObjectName(QStringLiteral("启动窗口"));
  setWindowTitle(QStringLiteral("PlanDesk 彩票计划助手"));
  setWindowIcon(QIcon(QStringLiteral(":/pictures/program_icon.png")));
  setFixedSize(800, 565);
  setFont(cjk_font(9.5));
  // From the path's own UTF-16 form: string() goes through the ANSI code
  // page on Windows, which cannot hold every folder name.
  data_dir_text_ = QDir::toNativeSeparators(QString::fromStdU16String(session.data_dir().u16string()));
  service_url_ = QString::fromStdString(deps.service.base_url);

  build_frame();

  tabs_ = new QTabWidget(this);
  tabs_->setObjectName(QStringLiteral("选择夹1"));
  tabs_->setGeometry(8, 120, 784, 435);
  plans_ = new PlansTab(deps.clock);
  settings_ = new SettingsTab(session.data_dir(), deps.messages);
  account_ = new AccountTab;
  promotion_ = new PromotionTab;
  tabs_->addTab(plans_, QStringLiteral("计划"));
  tabs_->addTab(settings_, QStringLiteral("设置"));
  tabs_->addTab(account_, QStringLiteral("账号"));
  tabs_->addTab(promotion_, QStringLiteral("推广"));
  statistics_ = new StatisticsTab;
  tabs_->addTab(statistics_, QStringLiteral("统计"));

  auto* group = new QButtonGroup(this);
  for (std::size_t i = 0; i < tab_buttons.size(); ++i) {
    const auto& entry = tab_buttons[i];
    auto* button = new PictureButton(QString::fromUtf8(entry.name), QString::fromUtf8(entry.picture), this);
    button->setGeometry(entry.x, tab_button_top, 64, 84);
    button->setCheckable(true);
    // The caption is drawn in the picture; a screen reader reads it here.
    button->setAccessibleName(tabs_->tabText(static_cast<int>(i)));
    button->setAccessibleDescription(QStringLiteral("打开“%1”页").arg(tabs_->tabText(static_cast<int>(i))));
    group->addButton(button, static_cast<int>(i));
  }
  group->button(0)->setChecked(true);
  connect(group, &QButtonGroup::idClicked, tabs_, &QTabWidget::setCurrentIndex);
  connect(tabs_, &QTabWidget::currentChanged, group, [group](int index) {
    if (auto* button = group->button(index)) button->setChecked(true);
  });

  // In the tab bar's empty right-hand corner: every placed control keeps
  // its place and size.
  status_line_ = new ConnectionStatusLine(deps.service, deps.clock);
  tabs_->setCornerWidget(status_line_, Qt::TopRightCorner);

  // The plan settings as typed, saved or not: what every cycle reads.
  session.take_settings(settings_->settings());
  connect(settings_, &SettingsTab::settings_edited, &session,
          [this] { session_.take_settings(settings_->settings()); });

  Preferences& preferences = session.preferences();
  settings_->attach_preferences(preferences);
  // Where the user left the window (first start: 50, 50).
  placement_ = std::make_unique<WindowPlacement>(*this, preferences);
  // Preferences send a failure once, not once per alert.
  connect(&preferences, &Preferences::write_failed, this, [this](const QString& reason) {
    messages_.show(this, MessageIcon::warning,
                   QStringLiteral("提醒设置没有保存成功，本次运行中仍然有效；重新启动后，"
                                  "已经提醒过的计划可能再次提醒。\n%1")
                       .arg(reason));
  });
  connect(&preferences, &Preferences::kept_aside, this, [this](const QString& path) {
    messages_.show(
        this, MessageIcon::information,
        QStringLiteral("原来的提醒设置文件过大，无法使用，已改名保存为“%1”；提醒设置已写入新的文件。")
            .arg(path));
  });

  FeedController& feed = session.feed();

  // Over the header's name, between the logo and the tab buttons, never
  // over either; a long alert grows down over the tabs until it goes, as
  // far down as three long alerts need at this width.
  alert_banner_ = new AlertBanner(this);
  alert_banner_->place(QRect(QPoint(logo_area.right() + 5, 10), QPoint(tab_buttons.front().x - 5, 449)));
  if (QSystemTrayIcon::isSystemTrayAvailable()) {
    tray_ = new AlertTray(*this, this);
    connect(tray_, &AlertTray::about_requested, this, &MainWindow::show_about);
  }
  auto* help = new QShortcut(QKeySequence(Qt::Key_F1), this);
  connect(help, &QShortcut::activated, this, &MainWindow::show_about);
  alerts_ = new AlertCenter(preferences, make_system_notifier(tray_, this), *alert_banner_, tray_, this);
  outage_watch_ = new OutageWatch(deps.clock, this);
  connect(outage_watch_, &OutageWatch::alert, alerts_, &AlertCenter::notify);

  // The views only show what the feed publishes, in this order: the state
  // of the connection, the plans, what the user hears, the figures.
  connect(&feed, &FeedController::lottery_selected, plans_, &PlansTab::show_selection);
  connect(&feed, &FeedController::lottery_selected, statistics_, &StatisticsTab::show_selection);
  connect(&feed, &FeedController::lottery_selected, this, [this](LotteryCode lottery) {
    status_line_->forget_background(lottery);
    follow_lotteries_changed();
  });
  connect(&feed, &FeedController::cycle_applied, status_line_, [this](const PublishedCycle& cycle) {
    if (cycle.background)
      status_line_->note_background_poll(cycle.lottery, cycle.problem);
    else
      status_line_->note_poll(cycle.problem);
  });
  connect(&feed, &FeedController::cycle_applied, outage_watch_, [this](const PublishedCycle& cycle) {
    if (!cycle.background) outage_watch_->note_poll(cycle.problem);
  });
  connect(&feed, &FeedController::cycle_applied, plans_, &PlansTab::show_cycle);
  connect(&feed, &FeedController::cycle_applied, alerts_, &AlertCenter::show_cycle);
  connect(&feed, &FeedController::cycle_applied, statistics_, &StatisticsTab::show_cycle);
  connect(&feed, &FeedController::plans_cleared, this,
          [this](const std::vector<LotteryStatistics>& statistics) {
            plans_->clear_plan_text();
            statistics_->show_statistics(statistics);
          });

  // "后台跟踪全部彩种": the session follows what its preferences say.
  statistics_->set_follow_all(feed.follow_all());
  connect(statistics_, &StatisticsTab::follow_all_toggled, this, [this](bool on) {
    session_.set_follow_all(on);
    statistics_->set_follow_all(on);
    follow_lotteries_changed();
  });
  connect(&session.live_settings(), &LivePlanSettings::changed, this, [this] { follow_lotteries_changed(); });
  connect(plans_, &PlansTab::lottery_clicked, this, &MainWindow::select_lottery);
  connect(plans_, &PlansTab::clear_plans_clicked, this, &MainWindow::ask_to_clear_plans);

  if (!deps.save_dialog) {
    own_save_dialog_ = std::make_unique<QtSaveDialog>();
    deps.save_dialog = own_save_dialog_.get();
  }
  export_actions_ = new PlanExportActions(
      {session.store().path(), feed, session.live_settings(), deps.messages, *deps.save_dialog, deps.clock},
      *plans_);
  connect(export_actions_, &PlanExportActions::note, status_line_, &ConnectionStatusLine::show_note);
}

MainWindow::~MainWindow() = default;

void MainWindow::build_frame() {
  auto* background = new BackgroundBox(QStringLiteral("图片框1"), QStringLiteral("background"), this);
  background->setGeometry(0, 0, 800, 565);
  background->setAccessibleName(QStringLiteral("PlanDesk 彩票计划助手"));
  background->setAccessibleDescription(QStringLiteral("按住左键拖动可以移动窗口"));

  auto* minimise = new PictureButton(QStringLiteral("图形按钮1"), QStringLiteral("minimise"), this);
  minimise->setGeometry(744, -2, 28, 20);
  minimise->setToolTip(QStringLiteral("最小化"));
  minimise->setAccessibleName(QStringLiteral("最小化"));
  minimise->setAccessibleDescription(QStringLiteral("把主窗口最小化到任务栏"));
  connect(minimise, &PictureButton::clicked, this, &QWidget::showMinimized);

  auto* close_button = new PictureButton(QStringLiteral("图形按钮2"), QStringLiteral("close"), this);
  close_button->setGeometry(772, -2, 28, 20);
  close_button->setToolTip(QStringLiteral("关闭"));
  close_button->setAccessibleName(QStringLiteral("关闭"));
  close_button->setAccessibleDescription(QStringLiteral("关闭主窗口，退出程序"));
  connect(close_button, &PictureButton::clicked, this, &QWidget::close);
}

void MainWindow::show_about() {
  if (!about_) {
    about_ = new AboutBox({QStringLiteral(PLANDESK_VERSION), data_dir_text_, service_url_}, this);
    about_->setAttribute(Qt::WA_DeleteOnClose);
  }
  // Not modal: the plans go on while it is open.
  about_->show();
  about_->raise();
  about_->activateWindow();
}

void MainWindow::select_lottery(LotteryCode lottery) {
  session_.feed().select_lottery(lottery);
}

void MainWindow::follow_lotteries_changed() {
  const FeedController& feed = session_.feed();
  std::vector<LotteryCode> followed;
  if (feed.selected_lottery()) followed.push_back(*feed.selected_lottery());
  const auto background = feed.background_lotteries();
  followed.insert(followed.end(), background.begin(), background.end());
  // What is no longer followed leaves the tooltip and the status line.
  for (const LotteryCode lottery : all_lotteries)
    if (std::find(followed.begin(), followed.end(), lottery) == followed.end())
      status_line_->forget_background(lottery);
  alerts_->follow_lotteries(followed);
}

void MainWindow::ask_to_clear_plans() {
  // Years of plans go with one click: say how many, from the ledger in
  // memory (no scan of the store), and delete only when the user agrees.
  // While the ledger is still being read the counts are not known yet.
  QString question = QStringLiteral("将删除所有彩种的全部计划，删除后无法恢复。确定清空吗？");
  if (const auto counts = session_.feed().plan_counts())
    question = QStringLiteral("将删除 %1 个彩种的 %2 个计划，删除后无法恢复。确定清空吗？")
                   .arg(counts->lotteries)
                   .arg(counts->plans);
  messages_.confirm(plans_, question, [this](bool accepted) {
    if (!accepted) return;
    session_.feed().clear_all_plans([this](const StoreStatus& cleared) {
      if (!cleared.ok)
        messages_.show(
            plans_, MessageIcon::warning,
            QStringLiteral("清空计划失败，计划保持不变。\n%1").arg(QString::fromStdString(cleared.error)));
    });
  });
}

void MainWindow::load_settings() {
  settings_->load_settings();
  const QString& problem = session_.preferences().load_problem();
  if (!problem.isEmpty())
    messages_.show(this, MessageIcon::warning,
                   QStringLiteral("读取提醒设置失败，暂时使用默认的提醒设置。\n%1").arg(problem));
}

}  // namespace plandesk
