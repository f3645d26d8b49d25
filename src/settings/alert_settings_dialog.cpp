#include "settings/alert_settings_dialog.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QVBoxLayout>

#include "lottery/plan_type.h"
#include "settings/preferences.h"
#include "ui/window_decorator.h"

namespace plandesk {
namespace {

QString lottery_caption(LotteryCode lottery) {
  const std::string_view name = lottery_name(lottery);
  return QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()));
}

}  // namespace

AlertSettingsDialog::AlertSettingsDialog(Preferences& preferences, QWidget* parent)
    : QDialog(parent), preferences_(preferences) {
  setObjectName(QStringLiteral("提醒设置窗口"));
  setWindowTitle(QStringLiteral("提醒设置"));
  setModal(false);
  resize(420, 480);

  auto* layout = new QVBoxLayout(this);
  auto* group = new QGroupBox(QStringLiteral("提醒"), this);
  group->setObjectName(QStringLiteral("分组框_提醒"));
  auto* group_layout = new QVBoxLayout(group);
  scroll_ = new QScrollArea(group);
  scroll_->setWidgetResizable(true);
  // The window is made as wide as the rows (show_kinds): a row is never cut
  // at the right, only the list scrolls down.
  scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  group_layout->addWidget(scroll_);
  rows_ = new QWidget;
  scroll_->setWidget(rows_);
  new QGridLayout(rows_);
  layout->addWidget(group);

  auto* sound = new QCheckBox(QStringLiteral("提醒声音"), this);
  sound->setObjectName(QStringLiteral("提醒声音"));
  sound->setChecked(preferences_.sound_enabled());
  connect(sound, &QCheckBox::toggled, this, [this](bool on) { preferences_.set_sound_enabled(on); });
  layout->addWidget(sound);

  auto* hint = new QLabel(
      QStringLiteral("连续未中的计划达到设定个数时提醒，0 表示不提醒；每个计划只提醒一次。"), this);
  hint->setObjectName(QStringLiteral("标签_提醒说明"));
  hint->setWordWrap(true);
  layout->addWidget(hint);
}

void AlertSettingsDialog::dress(WindowDecorator& decorator) {
  decorator_ = &decorator;
  dress_like_login(decorator, this, login_header_height(height()));
  fit_header();
}

// The header follows the window's height, as the stretched picture does; the
// controls stay inside the panel below it.
void AlertSettingsDialog::fit_header() {
  if (!decorator_) return;
  const int header = login_header_height(height());
  decorator_->decorate(this, header);
  layout()->setContentsMargins(16, header + 6, 16, 16);
}

void AlertSettingsDialog::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  fit_header();
}

void AlertSettingsDialog::show_kinds(const PlanSettings& settings) {
  auto* grid = static_cast<QGridLayout*>(rows_->layout());
  while (auto* item = grid->takeAt(0)) {
    delete item->widget();
    delete item;
  }
  int row = 0;
  for (const auto type : all_plan_types) {
    if (!settings[settings_kind(type)].enabled) continue;
    const int code = type.code();
    const auto wanted = preferences_.kind_alerts(type);
    const auto caption =
        lottery_caption(type.lottery()) + QLatin1Char(' ') + QString::fromStdString(plan_kind_name(type));

    auto* label = new QLabel(caption, rows_);
    label->setObjectName(QStringLiteral("标签_提醒_%1").arg(code));
    grid->addWidget(label, row, 0);

    auto* run_label = new QLabel(QStringLiteral("连续未中："), rows_);
    grid->addWidget(run_label, row, 1);
    auto* threshold = new QSpinBox(rows_);
    threshold->setObjectName(QStringLiteral("未中提醒期数_%1").arg(code));
    threshold->setRange(0, Preferences::largest_miss_threshold);
    threshold->setValue(wanted.miss_threshold);
    // A run counts plans, not the issues each of them ran for.
    threshold->setSuffix(QStringLiteral(" 个计划"));
    connect(threshold, &QSpinBox::valueChanged, this,
            [this, type](int value) { preferences_.set_miss_threshold(type, value); });
    grid->addWidget(threshold, row, 2);

    auto* hits = new QCheckBox(QStringLiteral("中奖提醒"), rows_);
    hits->setObjectName(QStringLiteral("中奖提醒_%1").arg(code));
    hits->setChecked(wanted.hit_alerts);
    connect(hits, &QCheckBox::toggled, this,
            [this, type](bool on) { preferences_.set_hit_alerts(type, on); });
    grid->addWidget(hits, row, 3);
    ++row;
  }
  if (row == 0) {
    auto* none = new QLabel(QStringLiteral("没有开启的计划。"), rows_);
    none->setObjectName(QStringLiteral("标签_没有开启的计划"));
    grid->addWidget(none, 0, 0);
  }
  grid->setRowStretch(row + 1, 1);

  // The rows' width in the fonts they are shown in, with room for the
  // vertical scroll bar.
  rows_->ensurePolished();
  grid->activate();
  scroll_->setMinimumWidth(rows_->sizeHint().width() + scroll_->verticalScrollBar()->sizeHint().width() +
                           2 * scroll_->frameWidth());
}

}  // namespace plandesk
