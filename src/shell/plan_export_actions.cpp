#include "shell/plan_export_actions.h"

#include <QClipboard>
#include <QDir>
#include <QGuiApplication>
#include <QPushButton>
#include <QSaveFile>
#include <vector>

#include "feed/feed_cycle.h"
#include "feed/open_plans.h"
#include "plans/plan_csv.h"
#include "plans/plan_store.h"
#include "settings/settings_tab.h"
#include "shell/plans_tab.h"
#include "ui/message_box.h"
#include "ui/save_dialog.h"

namespace plandesk {
namespace {

QString to_qt(const std::string& utf8) {
  return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

}  // namespace

PlanExportActions::PlanExportActions(PlanExportDeps deps, PlansTab& tab)
    : QObject(&tab), deps_(deps), tab_(tab) {
  // Between the newest draw and "清空计划重新开始", above the plan text.
  auto* copy_button = new QPushButton(QStringLiteral("复制计划"), &tab);
  copy_button->setObjectName(QStringLiteral("复制计划按钮"));
  copy_button->setGeometry(458, 56, 60, 30);
  copy_button->setToolTip(QStringLiteral("把当前彩种各计划的预测复制到剪贴板"));
  connect(copy_button, &QPushButton::clicked, this, &PlanExportActions::copy_plans);

  auto* export_button = new QPushButton(QStringLiteral("导出计划"), &tab);
  export_button->setObjectName(QStringLiteral("导出计划按钮"));
  export_button->setGeometry(520, 56, 60, 30);
  export_button->setToolTip(QStringLiteral("把保存的计划导出为 CSV 表格文件"));
  connect(export_button, &QPushButton::clicked, this, &PlanExportActions::export_plans);
}

void PlanExportActions::copy_plans() {
  const auto& state = deps_.feed_state;
  if (!state.selected_lottery) {
    deps_.messages.show(&tab_, MessageIcon::information, QStringLiteral("请先选择彩种。"));
    return;
  }
  const LotteryCode lottery = *state.selected_lottery;
  const auto found = open_plans(deps_.store, lottery, deps_.settings.settings());
  if (!found.status.ok) {
    deps_.messages.show(&tab_, MessageIcon::warning,
                        QStringLiteral("读取计划失败，没有复制。\n%1").arg(to_qt(found.status.error)));
    return;
  }
  const std::string text =
      open_plans_text(lottery_caption(lottery).toStdString(),
                      state.newest_dispatched[static_cast<std::size_t>(lottery)], found.plans);
  if (text.empty()) {
    deps_.messages.show(&tab_, MessageIcon::information, QStringLiteral("当前没有可复制的计划。"));
    return;
  }
  QGuiApplication::clipboard()->setText(to_qt(text));
}

void PlanExportActions::export_plans() {
  const auto selected = deps_.feed_state.selected_lottery;
  QStringList filters{QStringLiteral("全部彩种的计划 (*.csv)")};
  if (selected) filters.append(QStringLiteral("%1的计划 (*.csv)").arg(lottery_caption(*selected)));
  deps_.save_dialog.ask(&tab_, QStringLiteral("导出计划"), QDir::home().filePath(QStringLiteral("计划.csv")),
                        filters,
                        [this, has_selection = selected.has_value()](std::optional<SaveChoice> choice) {
                          if (choice) write_export(choice->path, has_selection && choice->filter == 1);
                        });
}

void PlanExportActions::write_export(const QString& path, bool selected_only) {
  std::vector<PlanType> types;
  for (const PlanType type : all_plan_types)
    if (!selected_only || type.lottery() == deps_.feed_state.selected_lottery) types.push_back(type);

  // Written beside the target and renamed over it at the end: a failure
  // leaves no file, and an older file of that name as it was.
  QSaveFile file(path);
  const auto fail = [&](const QString& reason) {
    file.cancelWriting();
    deps_.messages.show(
        &tab_, MessageIcon::warning,
        QStringLiteral("导出失败，没有写入文件。\n%1\n%2").arg(QDir::toNativeSeparators(path), reason));
  };
  if (!file.open(QIODevice::WriteOnly)) return fail(file.errorString());
  const auto written = write_plans_csv(deps_.store, types, [&](std::string_view piece) {
    return file.write(piece.data(), static_cast<qint64>(piece.size())) == static_cast<qint64>(piece.size());
  });
  if (!written.status.ok)
    return fail(file.error() != QFileDevice::NoError ? file.errorString() : to_qt(written.status.error));
  if (!file.commit()) return fail(file.errorString());
  deps_.messages.show(
      &tab_, MessageIcon::information,
      QStringLiteral("已导出 %1 个计划到\n%2").arg(written.rows).arg(QDir::toNativeSeparators(path)));
}

}  // namespace plandesk
