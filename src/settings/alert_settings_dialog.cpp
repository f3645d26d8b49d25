#include "settings/alert_settings_dialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QVBoxLayout>
#include <algorithm>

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
  // Its frame and title bar come from the decorator (dress); the header is
  // kept small so the rows have the window.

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

  sound_ = new QCheckBox(QStringLiteral("提醒声音"), this);
  sound_->setObjectName(QStringLiteral("提醒声音"));
  sound_->setChecked(preferences_.sound_enabled());
  connect(sound_, &QCheckBox::toggled, this, [this](bool on) { preferences_.set_sound_enabled(on); });
  layout->addWidget(sound_);

  auto* hint = new QLabel(
      QStringLiteral("连续未中的计划达到设定个数时提醒，0 表示不提醒；每个计划只提醒一次。"), this);
  hint->setObjectName(QStringLiteral("标签_提醒说明"));
  hint->setWordWrap(true);
  layout->addWidget(hint);

  auto* buttons = new QDialogButtonBox(this);
  auto* keep = buttons->addButton(QStringLiteral("确定"), QDialogButtonBox::AcceptRole);
  keep->setObjectName(QStringLiteral("按钮_确定"));
  keep->setDefault(true);
  auto* undo = buttons->addButton(QStringLiteral("取消"), QDialogButtonBox::RejectRole);
  undo->setObjectName(QStringLiteral("按钮_取消"));
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  layout->addWidget(buttons);
}

void AlertSettingsDialog::dress(WindowDecorator& decorator) {
  dress_like_login(decorator, this, header_height);
  layout()->setContentsMargins(16, header_height + 6, 16, 16);
}

void AlertSettingsDialog::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (event->spontaneous()) return;  // shown again after a minimise: no new opening
  opening_.kinds.clear();
  for (const auto type : all_plan_types) {
    const auto wanted = preferences_.kind_alerts(type);
    opening_.kinds[type.code()] = {wanted.miss_threshold, wanted.hit_alerts};
  }
  opening_.sound = preferences_.sound_enabled();
}

// Puts back each value changed since the window opened; the preferences
// write only what differs, so an unchanged file is not written at all.
void AlertSettingsDialog::reject() {
  for (const auto type : all_plan_types) {
    const auto found = opening_.kinds.find(type.code());
    if (found == opening_.kinds.end()) continue;
    preferences_.set_miss_threshold(type, found->second.miss_threshold);
    preferences_.set_hit_alerts(type, found->second.hit_alerts);
  }
  preferences_.set_sound_enabled(opening_.sound);
  show_values();
  QDialog::reject();
}

// The controls from the preferences, without sending their changes back.
void AlertSettingsDialog::show_values() {
  const QSignalBlocker quiet_sound(sound_);
  sound_->setChecked(preferences_.sound_enabled());
  for (const auto type : all_plan_types) {
    const auto wanted = preferences_.kind_alerts(type);
    if (auto* threshold = rows_->findChild<QSpinBox*>(QStringLiteral("未中提醒期数_%1").arg(type.code()))) {
      const QSignalBlocker quiet(threshold);
      threshold->setValue(wanted.miss_threshold);
    }
    if (auto* hits = rows_->findChild<QCheckBox*>(QStringLiteral("中奖提醒_%1").arg(type.code()))) {
      const QSignalBlocker quiet(hits);
      hits->setChecked(wanted.hit_alerts);
    }
  }
}

// As tall as every row needs, within the screen; on a smaller screen the
// list scrolls.
void AlertSettingsDialog::fit_height() {
  layout()->activate();
  const int rows_height = rows_->sizeHint().height() + 2 * scroll_->frameWidth();
  const int wanted = layout()->sizeHint().height() - scroll_->sizeHint().height() + rows_height;
  const QScreen* screen = this->screen();
  const int room = screen ? screen->availableGeometry().height() : wanted;
  resize(std::max(width(), layout()->minimumSize().width()), std::clamp(wanted, 200, std::max(room, 200)));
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
  fit_height();
}

}  // namespace plandesk
