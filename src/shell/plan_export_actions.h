#pragma once
// The two buttons of the plans tab that take plans out of the program:
// "复制计划" puts the open plans of the selected lottery (and of every
// lottery followed in the background) on the clipboard as a short text for
// a chat, "导出计划" writes stored plans (of every lottery or of the
// selected one, as the user chooses in the save dialog) to a CSV file or an
// Excel workbook, on a worker, with a progress dialog whose "取消" ends it
// and leaves no file.

#include <QObject>
#include <functional>
#include <memory>

#include "promotion/date_time_clock.h"

class QProgressDialog;
class QPushButton;
class QTimer;

namespace plandesk {

class FeedController;
class MessageBox;
class PlanStore;
class PlansTab;
class SaveDialog;
class LivePlanSettings;

struct PlanExportDeps {
  PlanStore& store;
  const FeedController& feed;        // the selected and followed lotteries, their newest issues
  const LivePlanSettings& settings;  // the kinds switched on now
  MessageBox& messages;
  SaveDialog& save_dialog;
  DateTimeClock clock;  // the day in the suggested file name
};

class PlanExportActions : public QObject {
  Q_OBJECT
 public:
  // Puts the buttons onto `tab`.
  PlanExportActions(PlanExportDeps deps, PlansTab& tab);
  // An export still running is told to stop.
  ~PlanExportActions() override;

  void copy_plans();
  void export_plans();

  // Run on the worker after each piece of an export is written: a test
  // holds an export there to cancel it halfway.
  void set_piece_written_hook(std::function<void()> hook) { piece_written_hook_ = std::move(hook); }

  struct ExportJob;

 signals:
  // A short note for the status line ("已复制").
  void note(const QString& text);

 private:
  void write_export(const QString& path, bool selected_only, bool workbook);
  void show_progress();
  void export_finished();

  PlanExportDeps deps_;
  PlansTab& tab_;
  QPushButton* export_button_ = nullptr;  // disabled while an export is written
  std::shared_ptr<ExportJob> job_;        // the export being written, if any
  QProgressDialog* progress_ = nullptr;
  QTimer* progress_timer_ = nullptr;
  std::function<void()> piece_written_hook_;
  int last_filter_ = 0;  // the file type chosen last, offered first the next time
};

}  // namespace plandesk
