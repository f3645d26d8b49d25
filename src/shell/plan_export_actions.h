#pragma once
// The two buttons of the plans tab that take plans out of the program:
// "复制计划" puts the open plans of the selected lottery (and of every
// lottery followed in the background) on the clipboard as a short text for
// a chat, "导出计划" writes stored plans to a CSV file the
// user chooses.

#include <QObject>

class QPushButton;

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
};

class PlanExportActions : public QObject {
  Q_OBJECT
 public:
  // Puts the buttons onto `tab`.
  PlanExportActions(PlanExportDeps deps, PlansTab& tab);

  void copy_plans();
  void export_plans();

 private:
  void write_export(const QString& path, bool selected_only);

  PlanExportDeps deps_;
  PlansTab& tab_;
  QPushButton* export_button_ = nullptr;  // disabled while an export is written
};

}  // namespace plandesk
