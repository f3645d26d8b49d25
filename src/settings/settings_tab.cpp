/*
 * Builds the settings tab by hand. There are three fixed-position group boxes, and each row of
 * kind_rows gets a switch, a cycle box and, where the row names one, a count box, all stored in
 * kinds_ by kind. settings() and set_settings() copy between those controls and a PlanSettings,
 * and every control change runs forget_saved_note, which clears the saved note and emits
 * settings_edited. save_settings checks the typed values with check_plan_settings before
 * plandesk::save_settings writes them. attach_preferences adds the alert-settings button and
 * dialog later, once preferences exist.
 */
#include "settings/settings_tab.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "platform/path_text.h"
#include "settings/alert_settings_dialog.h"
#include "settings/setting_check.h"
#include "ui/look.h"
#include "ui/message_box.h"

namespace plandesk {
namespace {

struct KindRow {
  SettingsKind kind;
  int group;  // 0: 时时彩, 1: PK10, 2: 11选5
  const char* check_name;
  const char* caption;
  // What a screen reader says before the label of the kind's boxes: the
  // caption without its "开启".
  const char* spoken;
  const char* cycle_name;
  const char* count_name;  // nullptr: no bet count
};

using S = SettingsKind;

// Rows are laid out in table order within their group, 42 pixels apart from y 30. The four 时时彩
// rows land at 30, 72, 114 and 156 inside a 206-high box, and the three-row groups fit their
// 162-high boxes.
constexpr std::array<KindRow, plan_kind_count> kind_rows = {{
    {S::ssc_single, 0, "选择框_ssc后一定位", "开启后一定位计划", "后一定位", "编辑框_ssc后一定位",
     "编辑框_ssc后一定位注数"},
    {S::ssc_size, 0, "选择框_ssc后一大小", "开启后一大小计划", "后一大小", "编辑框_ssc后一大小", nullptr},
    {S::ssc_two, 0, "选择框_ssc后二", "开启后二计划", "后二", "编辑框_ssc后二", "编辑框_ssc后二注数"},
    {S::ssc_three, 0, "选择框_ssc后三", "开启后三计划", "后三", "编辑框_ssc后三", "编辑框_ssc后三注数"},
    {S::pk10_first, 1, "选择框_PK第一名", "开启第一名定位", "第一名定位", "编辑框_PK第一名",
     "编辑框_PK第一名注数"},
    {S::pk10_second, 1, "选择框_PK第二名", "开启第二名定位", "第二名定位", "编辑框_PK第二名",
     "编辑框_PK第二名注数"},
    {S::pk10_third, 1, "选择框_PK第三名", "开启第三名定位", "第三名定位", "编辑框_PK第三名",
     "编辑框_PK第三名注数"},
    {S::x11x5_first, 2, "选择框_11x5万位", "开启万位定位", "万位定位", "编辑框_11x5万位",
     "编辑框_11x5万位注数"},
    {S::x11x5_second, 2, "选择框_11x5千位", "开启千位定位", "千位定位", "编辑框_11x5千位",
     "编辑框_11x5千位注数"},
    {S::x11x5_third, 2, "选择框_11x5百位", "开启百位定位", "百位定位", "编辑框_11x5百位",
     "编辑框_11x5百位注数"},
}};

struct GroupBox {
  const char* name;
  const char* title;
  QRect geometry;
};

const std::array<GroupBox, 3> group_boxes = {{
    {"分组框4", "时时彩设置", QRect(12, 8, 372, 206)},
    {"分组框5", "PK10设置", QRect(398, 8, 372, 162)},
    {"分组框6", "11选5设置", QRect(398, 180, 372, 162)},
}};

// Takes the bytes as UTF-8, the reverse of toStdString in settings().
QString text_of(const std::string& utf8) {
  return QString::fromStdString(utf8);
}

}  // namespace

SettingsTab::SettingsTab(std::filesystem::path data_dir, MessageBox& messages, QWidget* parent)
    : QWidget(parent), data_dir_(std::move(data_dir)), messages_(messages) {
  setObjectName(QStringLiteral("设置页"));

  std::array<QGroupBox*, 3> groups{};
  for (std::size_t g = 0; g < groups.size(); ++g) {
    // Owned by the tab through Qt parenting; the row controls below become their children.
    groups[g] = new QGroupBox(QString::fromUtf8(group_boxes[g].title), this);
    groups[g]->setObjectName(QString::fromUtf8(group_boxes[g].name));
    groups[g]->setGeometry(group_boxes[g].geometry);
  }

  std::array<int, 3> rows_in_group{};
  for (const auto& row : kind_rows) {
    auto* group = groups[static_cast<std::size_t>(row.group)];
    // The post-increment gives the row's place within its own group, so each group counts from
    // zero on its own.
    const int y = 30 + 42 * rows_in_group[static_cast<std::size_t>(row.group)]++;
    // Indexed by the kind's value, not the table position, so kinds_[i] lines up with
    // settings.kinds[i] in settings() and set_settings().
    auto& controls = kinds_[static_cast<std::size_t>(row.kind)];
    const auto caption = QString::fromUtf8(row.caption);

    controls.enabled = new QCheckBox(caption, group);
    controls.enabled->setObjectName(QString::fromUtf8(row.check_name));
    controls.enabled->setGeometry(14, y, 138, 24);
    // Each change, including those made by set_settings, clears the saved note and emits
    // settings_edited.
    connect(controls.enabled, &QCheckBox::toggled, this, &SettingsTab::forget_saved_note);

    auto* cycle_label = new QLabel(QStringLiteral("计划周期："), group);
    cycle_label->setObjectName(QStringLiteral("标签_%1周期").arg(caption));
    cycle_label->setGeometry(156, y, 70, 24);
    controls.cycle = new QLineEdit(group);
    controls.cycle->setObjectName(QString::fromUtf8(row.cycle_name));
    controls.cycle->setGeometry(226, y, 44, 24);
    // Every row's boxes share the same label: without the kind a screen
    // reader would say only the label, or Qt would fall back to the group.
    cycle_label->setBuddy(controls.cycle);
    // Gives, for example, "后一定位 计划周期", so each box is told apart from the other rows that share
    // its label text.
    controls.cycle->setAccessibleName(QStringLiteral("%1 计划周期").arg(QString::fromUtf8(row.spoken)));
    connect(controls.cycle, &QLineEdit::textChanged, this, &SettingsTab::forget_saved_note);

    // Without a count name, controls.count stays nullptr, and settings() and set_settings() skip
    // it.
    if (row.count_name) {
      auto* count_label = new QLabel(QStringLiteral("注数："), group);
      count_label->setObjectName(QStringLiteral("标签_%1注数").arg(caption));
      count_label->setGeometry(282, y, 44, 24);
      controls.count = new QLineEdit(group);
      controls.count->setObjectName(QString::fromUtf8(row.count_name));
      controls.count->setGeometry(322, y, 40, 24);
      count_label->setBuddy(controls.count);
      controls.count->setAccessibleName(QStringLiteral("%1 注数").arg(QString::fromUtf8(row.spoken)));
      connect(controls.count, &QLineEdit::textChanged, this, &SettingsTab::forget_saved_note);
    }
  }

  auto* hint =
      new QLabel(QStringLiteral("修改后从下一期开奖起生效；点击“保存设置”后，下次启动仍然保留。"), this);
  hint->setObjectName(QStringLiteral("标签_设置说明"));
  hint->setGeometry(14, 226, 370, 40);
  hint->setWordWrap(true);
  hint->setProperty("role", QStringLiteral("hint"));

  save_button_ = new QPushButton(QStringLiteral("保存设置"), this);
  save_button_->setObjectName(QStringLiteral("按钮3"));
  save_button_->setGeometry(650, 354, 120, 32);
  connect(save_button_, &QPushButton::clicked, this, &SettingsTab::save_settings);

  saved_note_ = new QLabel(this);
  saved_note_->setObjectName(QStringLiteral("标签_保存结果"));
  saved_note_->setGeometry(398, 358, 240, 24);
  saved_note_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  saved_note_->setProperty("role", QStringLiteral("done"));

  // The initial texts are the default file's, so the tab and the file agree
  // before anything is loaded. Last, since every change clears the saved note.
  set_settings(default_plan_settings());
}

PlanSettings SettingsTab::settings() const {
  PlanSettings settings;
  for (std::size_t i = 0; i < plan_kind_count; ++i) {
    const auto& controls = kinds_[i];
    auto& kind = settings.kinds[i];
    kind.enabled = controls.enabled->isChecked();
    kind.cycle = controls.cycle->text().toStdString();
    // A kind without a count box keeps whatever count a default PlanSettings holds.
    if (controls.count) kind.count = controls.count->text().toStdString();
  }
  return settings;
}

void SettingsTab::set_settings(const PlanSettings& settings) {
  for (std::size_t i = 0; i < plan_kind_count; ++i) {
    const auto& controls = kinds_[i];
    const auto& kind = settings.kinds[i];
    controls.enabled->setChecked(kind.enabled);
    controls.cycle->setText(text_of(kind.cycle));
    if (controls.count) controls.count->setText(text_of(kind.count));
  }
}

void SettingsTab::load_settings() {
  const auto loaded = plandesk::load_settings(data_dir_);
  set_settings(loaded.settings);
  // These are done explicitly because set_settings only triggers the connected slots for controls
  // whose value actually changed. An identical file would otherwise leave the note standing and
  // send no signal.
  saved_note_->clear();
  emit settings_edited();
  // An error report takes precedence; a file without plan settings is only reported when it was
  // read without error.
  if (!loaded.error.empty())
    messages_.show(this, MessageIcon::warning,
                   QStringLiteral("读取设置文件失败，暂时使用默认设置。\n%1").arg(text_of(loaded.error)));
  else if (loaded.no_plan_settings)
    messages_.show(this, MessageIcon::warning,
                   QStringLiteral("设置文件“%1”中没有任何计划设置，所有计划暂时关闭。\n"
                                  "文件保持原样；在“设置”页选好后点击“保存设置”即可写入。")
                       .arg(QString::fromStdString(path_utf8(data_dir_ / settings_file_name))));
}

bool SettingsTab::save_settings() {
  // A cycle or count no plan can work with is refused before anything is
  // written: the file keeps what it held, the boxes what the user typed.
  const auto typed = settings();
  // A failed check has at least one problem, so front() has an element: the first box in tab
  // order, cycle before count.
  if (const auto check = check_plan_settings(typed); !check.ok) {
    saved_note_->clear();
    const auto& first = check.problems.front();
    const auto& controls = kinds_[static_cast<std::size_t>(first.kind)];
    QLineEdit* box = first.field == SettingField::cycle ? controls.cycle : controls.count;
    box->setFocus();
    box->selectAll();
    messages_.show(this, MessageIcon::warning,
                   QStringLiteral("设置没有保存，请改正后再保存：\n%1").arg(text_of(check.error)));
    return false;
  }
  // Writes the values just checked, not a fresh reading of the controls.
  const auto saved = plandesk::save_settings(data_dir_, typed);
  if (!saved.ok) {
    saved_note_->clear();
    messages_.show(
        this, MessageIcon::warning,
        QStringLiteral("设置没有保存成功，当前设置仍然有效，请稍后重试。\n%1").arg(text_of(saved.error)));
    return false;
  }
  saved_note_->setText(QStringLiteral("设置已保存"));
  // A non-empty set_aside means the old oversized file was kept under another name and a new file
  // written. This is told after the note, as information rather than a warning.
  if (!saved.set_aside.empty())
    messages_.show(this, MessageIcon::information,
                   QStringLiteral("原来的设置文件过大，无法使用，已改名保存为“%1”；设置已写入新的设置文件。")
                       .arg(QString::fromStdString(path_utf8(saved.set_aside))));
  return true;
}

void SettingsTab::attach_preferences(Preferences& preferences) {
  // A second call adds no second button or dialog.
  if (alert_settings_) return;
  alert_settings_ = new AlertSettingsDialog(preferences, this);
  auto* button = new QPushButton(QStringLiteral("提醒设置"), this);
  button->setObjectName(QStringLiteral("提醒设置按钮"));
  button->setGeometry(14, 354, 120, 32);
  // A child added after the tab is already visible stays hidden until shown.
  button->show();
  connect(button, &QPushButton::clicked, this, &SettingsTab::open_alert_settings);
}

void SettingsTab::open_alert_settings() {
  if (!alert_settings_) return;
  // The kinds switched on now, saved or not, as the dispatch reads them.
  alert_settings_->show_kinds(settings());
  // Together with raise and activateWindow, this brings an already-open dialog to the front
  // instead of leaving it behind the main window.
  alert_settings_->show();
  alert_settings_->raise();
  alert_settings_->activateWindow();
}

void SettingsTab::dress_windows(WindowDecorator& decorator) {
  // Before attach_preferences there is no dialog to dress, and the call does nothing.
  if (alert_settings_) alert_settings_->dress(decorator);
}

void SettingsTab::forget_saved_note() {
  saved_note_->clear();
  emit settings_edited();
}

}  // namespace plandesk
