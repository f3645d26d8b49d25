#include "shell/plan_export_actions.h"

#include <QClipboard>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QProgressDialog>
#include <QPushButton>
#include <QSaveFile>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <climits>
#include <optional>
#include <stop_token>
#include <string>
#include <vector>

#include "export/plans_workbook.h"
#include "feed/feed_cycle.h"
#include "plans/plan_csv.h"
#include "plans/plan_store.h"
#include "session/feed_controller.h"
#include "settings/live_plan_settings.h"
#include "shell/plans_tab.h"
#include "statistics/open_plans.h"
#include "ui/message_box.h"
#include "ui/save_dialog.h"
#include "work/background_work.h"

namespace plandesk {
namespace {

QString to_qt(const std::string& utf8) {
  return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

// The file types of the save dialog, in this order.
const QStringList export_filters = {QStringLiteral("CSV 表格文件 (*.csv)"),
                                    QStringLiteral("Excel 工作簿 (*.xlsx)")};
constexpr int workbook_filter = 1;

// Exports of a few thousand plans end before a dialog would be read.
constexpr int progress_after_ms = 500;
constexpr int progress_interval_ms = 100;

}  // namespace

// What the window and the worker of one export share: the worker counts,
// the window reads the count and asks it to stop.
struct PlanExportActions::ExportJob {
  std::atomic<std::int64_t> rows{0};
  // The rows to write, as the worker counted them over its own connection
  // before writing; -1 until then.
  std::atomic<std::int64_t> total{-1};
  std::stop_source stop;
};

PlanExportActions::PlanExportActions(PlanExportDeps deps, PlansTab& tab)
    : QObject(&tab), deps_(deps), tab_(tab) {
  connect(&deps_.feed, &FeedController::cycle_applied, this, &PlanExportActions::take_cycle);
  connect(&deps_.feed, &FeedController::plans_cleared, this, &PlanExportActions::plans_cleared);
  // Between the newest draw and "清空计划重新开始", above the plan text.
  auto* copy_button = new QPushButton(QStringLiteral("复制计划"), &tab);
  copy_button->setObjectName(QStringLiteral("复制计划按钮"));
  copy_button->setProperty("compact", true);
  copy_button->setGeometry(458, 56, 60, 30);
  copy_button->setToolTip(QStringLiteral("把当前彩种和后台关注的各彩种的计划预测复制到剪贴板"));
  connect(copy_button, &QPushButton::clicked, this, &PlanExportActions::copy_plans);
  tab.add_plan_button(copy_button);

  export_button_ = new QPushButton(QStringLiteral("导出计划"), &tab);
  export_button_->setObjectName(QStringLiteral("导出计划按钮"));
  export_button_->setProperty("compact", true);
  export_button_->setGeometry(520, 56, 60, 30);
  export_button_->setToolTip(QStringLiteral("把保存的计划导出为 CSV 表格文件或 Excel 工作簿"));
  connect(export_button_, &QPushButton::clicked, this, &PlanExportActions::export_plans);
  tab.add_plan_button(export_button_);
}

namespace {

struct ExportFileResult {
  std::int64_t rows = 0;
  QString error;  // empty on success
  bool cancelled = false;
};

ExportFileResult write_csv_file(PlanStore& store, const std::vector<PlanType>& types, const QString& path,
                                PlanExportActions::ExportJob& job,
                                const std::function<void()>& piece_written_hook) {
  // Written beside the target and renamed over it at the end: a failure
  // leaves no file, and an older file of that name as it was.
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly)) return {0, file.errorString()};
  const PlanExportProgress progress{job.stop.get_token(), [&](std::int64_t rows) {
                                      job.rows = rows;
                                      if (piece_written_hook) piece_written_hook();
                                    }};
  const auto written = write_plans_csv(
      store, types,
      [&](std::string_view piece) {
        return file.write(piece.data(), static_cast<qint64>(piece.size())) ==
               static_cast<qint64>(piece.size());
      },
      progress);
  // A cancel that comes once every row is written still keeps the file out.
  if (written.stopped || job.stop.stop_requested()) {
    file.cancelWriting();
    return {0, {}, true};
  }
  if (!written.status.ok) {
    const QString reason =
        file.error() != QFileDevice::NoError ? file.errorString() : to_qt(written.status.error);
    file.cancelWriting();
    return {0, reason};
  }
  if (!file.commit()) return {0, file.errorString()};
  return {written.rows, {}};
}

// The workbook keeps an earlier file as it was on a failure or a cancel,
// as the CSV does.
ExportFileResult write_workbook_file(PlanStore& store, const std::vector<PlanType>& types,
                                     const QString& path, const std::string& sheet_name,
                                     PlanExportActions::ExportJob& job,
                                     const std::function<void()>& piece_written_hook) {
  const PlanExportProgress progress{job.stop.get_token(), [&](std::int64_t rows) {
                                      job.rows = rows;
                                      if (piece_written_hook) piece_written_hook();
                                    }};
  const auto written =
      write_plans_workbook(store, types, QFileInfo(path).filesystemFilePath(), sheet_name, progress);
  if (written.stopped) return {0, {}, true};
  if (!written.status.ok) return {0, to_qt(written.status.error)};
  return {written.rows, {}};
}

ExportFileResult write_export_file(const std::filesystem::path& store_file,
                                   const std::vector<PlanType>& types, const QString& path,
                                   const std::optional<std::string>& workbook_sheet,
                                   PlanExportActions::ExportJob& job,
                                   const std::function<void()>& piece_written_hook) {
  const OpenStoreResult reader = open_store_reader(store_file);
  if (!reader.store) return {0, to_qt(reader.error)};
  // Counted from the store's counts and its pending plans, not by reading
  // every row: what the progress is measured against.
  std::int64_t total = 0;
  for (const PlanType type : types) {
    const SettledCounts settled = reader.store->count_settled(type);
    const PendingListResult pending = reader.store->list_pending(type);
    if (!settled.status.ok || !pending.status.ok) {
      total = -1;
      break;
    }
    total += settled.settled + static_cast<std::int64_t>(pending.plans.size());
  }
  if (total >= 0) job.total = total;
  if (workbook_sheet)
    return write_workbook_file(*reader.store, types, path, *workbook_sheet, job, piece_written_hook);
  return write_csv_file(*reader.store, types, path, job, piece_written_hook);
}

// An extension of one of the types decides, as the user typed it; a name
// without one is of the type chosen.
bool is_workbook(const QString& path, int filter) {
  if (path.endsWith(QStringLiteral(".xlsx"), Qt::CaseInsensitive)) return true;
  if (path.endsWith(QStringLiteral(".csv"), Qt::CaseInsensitive)) return false;
  return filter == workbook_filter;
}

}  // namespace

void PlanExportActions::take_cycle(const PublishedCycle& cycle) {
  if (cycle.stored_plans) stored_plans_ = cycle.stored_plans;
  if (!cycle.open_plans || !cycle.open_plans->status.ok) return;
  Followed& followed = followed_[static_cast<std::size_t>(cycle.lottery)];
  followed.open_plans = cycle.open_plans->plans;
  followed.newest_issue = cycle.issue;
}

void PlanExportActions::plans_cleared() {
  for (Followed& followed : followed_) followed.open_plans.clear();
  stored_plans_ = StoredPlans{};
}

void PlanExportActions::copy_plans() {
  const auto selected = deps_.feed.selected_lottery();
  if (!selected) {
    deps_.messages.show(&tab_, MessageIcon::information, QStringLiteral("请先选择彩种。"));
    return;
  }
  // The selected lottery first, then those followed in the background.
  std::vector<LotteryCode> lotteries = {*selected};
  for (const LotteryCode other : deps_.feed.background_lotteries()) lotteries.push_back(other);
  std::string text;
  for (const LotteryCode lottery : lotteries) {
    const Followed& followed = followed_[static_cast<std::size_t>(lottery)];
    const std::string part =
        open_plans_text(lottery_caption(lottery).toStdString(), followed.newest_issue, followed.open_plans);
    if (part.empty()) continue;
    if (!text.empty()) text += "\n\n";
    text += part;
  }
  if (text.empty()) {
    deps_.messages.show(&tab_, MessageIcon::information, QStringLiteral("当前没有可复制的计划。"));
    return;
  }
  QGuiApplication::clipboard()->setText(to_qt(text));
  emit note(QStringLiteral("已复制"));
}

void PlanExportActions::export_plans() {
  const auto selected = deps_.feed.selected_lottery();
  // The file is named for what it holds and the day it was written, so
  // exports of several days or lotteries sit side by side; the dialog gives
  // it the extension of the type chosen.
  const QString day = deps_.clock().date().toString(Qt::ISODate);
  const auto file_name = [&day](const QString& what) { return QStringLiteral("计划_%1_%2").arg(what, day); };
  SaveRequest request;
  request.title = QStringLiteral("导出计划");
  request.folder = QDir::homePath();
  request.filters = export_filters;
  // The type chosen last time is offered again.
  request.filter = last_filter_;
  request.option_caption = QStringLiteral("导出范围：");
  request.options.append({QStringLiteral("全部彩种"), file_name(QStringLiteral("全部"))});
  if (selected) {
    const QString caption = lottery_caption(*selected);
    request.options.append({QStringLiteral("当前彩种（%1）").arg(caption), file_name(caption)});
    request.option = 1;
  }
  deps_.save_dialog.ask(&tab_, request,
                        [this, has_selection = selected.has_value()](std::optional<SaveChoice> choice) {
                          if (!choice) return;
                          last_filter_ = choice->filter;
                          write_export(choice->path, has_selection && choice->option == 1,
                                       is_workbook(choice->path, choice->filter));
                        });
}

PlanExportActions::~PlanExportActions() {
  if (job_) job_->stop.request_stop();
}

void PlanExportActions::write_export(const QString& path, bool selected_only, bool workbook) {
  const auto selected = deps_.feed.selected_lottery();
  std::vector<PlanType> types;
  for (const PlanType type : all_plan_types)
    if (!selected_only || type.lottery() == selected) types.push_back(type);
  // The workbook's sheet is named for what it holds.
  std::optional<std::string> workbook_sheet;
  if (workbook) workbook_sheet = selected_only && selected ? std::string(lottery_name(*selected)) : "全部";

  // The total comes from the last published cycle at first, and from the
  // worker's count once it has made it. Without either the dialog shows
  // that work goes on.
  std::int64_t total = 0;
  if (stored_plans_)
    for (const PlanType type : types) total += static_cast<std::int64_t>((*stored_plans_)[type.index()]);

  // Years of plans take seconds to write: the export reads them over a
  // connection of its own on a worker, and the window goes on meanwhile.
  export_button_->setEnabled(false);
  job_ = std::make_shared<ExportJob>();
  progress_ = new QProgressDialog(QStringLiteral("正在导出计划……"), QStringLiteral("取消"), 0,
                                  static_cast<int>(std::min<std::int64_t>(total, INT_MAX)), &tab_);
  progress_->setObjectName(QStringLiteral("导出进度"));
  progress_->setWindowTitle(QStringLiteral("导出计划"));
  progress_->setWindowModality(Qt::NonModal);
  progress_->setAutoClose(false);
  progress_->setAutoReset(false);
  progress_->setMinimumDuration(progress_after_ms);
  connect(progress_, &QProgressDialog::canceled, this, [job = job_] { job->stop.request_stop(); });
  progress_->setValue(0);  // shows the dialog once the export has run a while
  progress_timer_ = new QTimer(progress_);
  progress_timer_->setInterval(progress_interval_ms);
  connect(progress_timer_, &QTimer::timeout, this, &PlanExportActions::show_progress);
  progress_timer_->start();

  run_off_ui_thread(
      this,
      [file = deps_.store_file, types, path, workbook_sheet, job = job_, hook = piece_written_hook_] {
        return write_export_file(file, types, path, workbook_sheet, *job, hook);
      },
      [this, path](const ExportFileResult& result) {
        export_finished();
        if (result.cancelled) {
          emit note(QStringLiteral("导出已取消"));
          return;
        }
        if (!result.error.isEmpty()) {
          deps_.messages.show(&tab_, MessageIcon::warning,
                              QStringLiteral("导出失败，没有写入文件。\n%1\n%2")
                                  .arg(QDir::toNativeSeparators(path), result.error));
          return;
        }
        deps_.messages.show(
            &tab_, MessageIcon::information,
            QStringLiteral("已导出 %1 个计划到\n%2").arg(result.rows).arg(QDir::toNativeSeparators(path)));
      });
}

void PlanExportActions::show_progress() {
  if (!progress_ || !job_ || progress_->wasCanceled()) return;
  // Plans added since the total was taken are written too.
  const std::int64_t rows = job_->rows;
  if (const std::int64_t total = job_->total; total > 0 && total != progress_->maximum())
    progress_->setMaximum(static_cast<int>(std::min<std::int64_t>(total, INT_MAX)));
  if (progress_->maximum() > 0)
    progress_->setValue(static_cast<int>(std::min<std::int64_t>(rows, progress_->maximum())));
  else
    progress_->setLabelText(QStringLiteral("正在导出计划……已写入 %1 个").arg(rows));
}

void PlanExportActions::export_finished() {
  job_.reset();
  progress_timer_ = nullptr;
  if (progress_) {
    progress_->hide();
    progress_->deleteLater();
    progress_ = nullptr;
  }
  export_button_->setEnabled(true);
}

}  // namespace plandesk
