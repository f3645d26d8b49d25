#include "shell/main_window.h"

#include <QButtonGroup>
#include <QDBusConnection>
#include <QIcon>
#include <QSystemTrayIcon>
#include <QTabWidget>
#include <array>

#include "account/account_tab.h"
#include "alerts/alert_banner.h"
#include "alerts/alert_center.h"
#include "alerts/alert_tray.h"
#include "promotion/promotion_tab.h"
#include "settings/preferences.h"
#include "settings/settings_tab.h"
#include "shell/background_box.h"
#include "shell/connection_status_line.h"
#include "shell/feed_controller.h"
#include "shell/picture_button.h"
#include "shell/plan_export_actions.h"
#include "shell/plans_tab.h"
#include "shell/statistics_tab.h"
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

MainWindow::MainWindow(MainWindowDeps deps, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint), messages_(deps.messages) {
  setObjectName(QStringLiteral("启动窗口"));
  setWindowTitle(QStringLiteral("PlanDesk 彩票计划助手"));
  setWindowIcon(QIcon(QStringLiteral(":/pictures/program_icon.png")));
  setFixedSize(800, 565);
  move(50, 50);
  setFont(cjk_font(9.5));

  build_frame();

  tabs_ = new QTabWidget(this);
  tabs_->setObjectName(QStringLiteral("选择夹1"));
  tabs_->setGeometry(8, 120, 784, 435);
  plans_ = new PlansTab;
  settings_ = new SettingsTab(deps.data_dir, deps.messages);
  account_ = new AccountTab;
  promotion_ = new PromotionTab;
  tabs_->addTab(plans_, QStringLiteral("计划"));
  tabs_->addTab(settings_, QStringLiteral("设置"));
  tabs_->addTab(account_, QStringLiteral("账号"));
  tabs_->addTab(promotion_, QStringLiteral("推广"));
  statistics_ = new StatisticsTab(deps.store, *settings_);
  tabs_->addTab(statistics_, QStringLiteral("统计"));

  auto* group = new QButtonGroup(this);
  for (std::size_t i = 0; i < tab_buttons.size(); ++i) {
    const auto& entry = tab_buttons[i];
    auto* button = new PictureButton(QString::fromUtf8(entry.name), QString::fromUtf8(entry.picture), this);
    button->setGeometry(entry.x, tab_button_top, 64, 84);
    button->setCheckable(true);
    group->addButton(button, static_cast<int>(i));
  }
  group->button(0)->setChecked(true);
  connect(group, &QButtonGroup::idClicked, tabs_, &QTabWidget::setCurrentIndex);
  connect(tabs_, &QTabWidget::currentChanged, group, [group](int index) {
    if (auto* button = group->button(index)) button->setChecked(true);
  });

  // In the tab bar's empty right-hand corner: every placed control keeps
  // its place and size.
  status_line_ = new ConnectionStatusLine(deps.service, std::move(deps.clock));
  tabs_->setCornerWidget(status_line_, Qt::TopRightCorner);

  feed_ = new FeedController(std::move(deps.service), deps.store, *plans_, *settings_, deps.messages, this);

  preferences_ = std::make_unique<Preferences>(deps.data_dir);
  settings_->attach_preferences(*preferences_);
  // Preferences send a failure once, not once per alert.
  connect(preferences_.get(), &Preferences::write_failed, this, [this](const QString& reason) {
    messages_.show(this, MessageIcon::warning,
                   QStringLiteral("提醒设置没有保存成功，本次运行中仍然有效；重新启动后，"
                                  "已经提醒过的计划可能再次提醒。\n%1")
                       .arg(reason));
  });
  connect(preferences_.get(), &Preferences::kept_aside, this, [this](const QString& path) {
    messages_.show(
        this, MessageIcon::information,
        QStringLiteral("原来的提醒设置文件过大，无法使用，已改名保存为“%1”；提醒设置已写入新的文件。")
            .arg(path));
  });
  // In the header, right of the tab buttons, clear of the tabs.
  alert_banner_ = new AlertBanner(this);
  alert_banner_->setGeometry(572, 30, 220, 84);
  if (QSystemTrayIcon::isSystemTrayAvailable()) tray_ = new AlertTray(*this, this);
  alerts_ =
      new AlertCenter(deps.store, *preferences_, QDBusConnection::sessionBus(), *alert_banner_, tray_, this);
  connect(feed_, &FeedController::plans_dispatched, alerts_, &AlertCenter::after_dispatch);
  connect(plans_, &PlansTab::lottery_clicked, this, &MainWindow::select_lottery);
  connect(plans_, &PlansTab::clear_plans_clicked, feed_, &FeedController::clear_all_plans);

  if (!deps.save_dialog) {
    own_save_dialog_ = std::make_unique<QtSaveDialog>();
    deps.save_dialog = own_save_dialog_.get();
  }
  export_actions_ = new PlanExportActions(
      {deps.store, feed_->state(), *settings_, deps.messages, *deps.save_dialog}, *plans_);
  connect(feed_, &FeedController::poll_finished, status_line_, &ConnectionStatusLine::note_poll);
  connect(feed_, &FeedController::reports_shown, statistics_,
          [this](LotteryCode lottery, const QString& issue) {
            statistics_->show_lottery(lottery, issue.toStdString());
          });
  connect(feed_, &FeedController::plans_cleared, statistics_, &StatisticsTab::refresh);
}

MainWindow::~MainWindow() = default;

void MainWindow::build_frame() {
  auto* background = new BackgroundBox(QStringLiteral("图片框1"), QStringLiteral("background"), this);
  background->setGeometry(0, 0, 800, 565);

  auto* minimise = new PictureButton(QStringLiteral("图形按钮1"), QStringLiteral("minimise"), this);
  minimise->setGeometry(744, -2, 28, 20);
  minimise->setToolTip(QStringLiteral("最小化"));
  connect(minimise, &PictureButton::clicked, this, &QWidget::showMinimized);

  auto* close_button = new PictureButton(QStringLiteral("图形按钮2"), QStringLiteral("close"), this);
  close_button->setGeometry(772, -2, 28, 20);
  close_button->setToolTip(QStringLiteral("关闭"));
  connect(close_button, &PictureButton::clicked, this, &QWidget::close);
}

void MainWindow::select_lottery(LotteryCode lottery) {
  statistics_->clear_rows();
  feed_->select_lottery(lottery);
}

void MainWindow::load_settings() {
  settings_->load_settings();
  if (!preferences_->load_problem().isEmpty())
    messages_.show(
        this, MessageIcon::warning,
        QStringLiteral("读取提醒设置失败，暂时使用默认的提醒设置。\n%1").arg(preferences_->load_problem()));
}

}  // namespace plandesk
