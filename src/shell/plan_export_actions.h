#pragma once
// The two buttons of the plans tab that take plans out of the program:
// "复制计划" puts the open plans of the selected lottery (and of every
// lottery followed in the background) on the clipboard as a short text for
// a chat, "导出计划" writes stored plans (of every lottery or of the
// selected one, as the user chooses in the save dialog) to a CSV file or an
// Excel workbook, on a worker, with a progress dialog whose "取消" ends it
// and leaves no file. They take what they show from the feed's published
// cycles (the open plans, the newest issues, how many plans are stored),
// never from the store or the feed's state; the export reads the file over
// a read-only connection of its own on its worker. Everything here but that
// worker runs on the user-interface thread.

#include <QObject>
#include <array>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "lottery/lottery.h"
#include "promotion/date_time_clock.h"
#include "session/published_cycle.h"

class QProgressDialog;
class QPushButton;
class QTimer;

namespace plandesk {

class FeedController;
class MessageBox;
class PlansTab;
class SaveDialog;
class LivePlanSettings;

struct PlanExportDeps {
  std::filesystem::path store_file;  // read by the export over its own connection
  const FeedController& feed;        // the selected and followed lotteries and their cycles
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
  void take_cycle(const PublishedCycle& cycle);
  void plans_cleared();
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
  // As the cycles last published them, per lottery: the open plans and the
  // newest issue they are for; and the plans stored per type.
  struct Followed {
    std::vector<OpenPlan> open_plans;
    std::string newest_issue;
  };
  std::array<Followed, all_lotteries.size()> followed_;
  std::optional<StoredPlans> stored_plans_;
};

}  // namespace plandesk
