#pragma once
// The statistics tab "统计": per switched-on plan kind of the selected
// lottery its open plan, its figures and the rate it would reach by chance,
// with a chart of the selected kind below. It follows the same draws as the
// plan text area and reads only the kinds' ledgers and open plans.

#include <QWidget>
#include <optional>
#include <string>

#include "lottery/lottery.h"

class QLabel;
class QTableView;

namespace plandesk {

class PlanStore;
class SettingsTab;
class StatisticsChart;
class StatisticsModel;

class StatisticsTab : public QWidget {
  Q_OBJECT
 public:
  StatisticsTab(PlanStore& store, SettingsTab& settings, QWidget* parent = nullptr);

  // Shows `lottery` after a draw whose issue is `newest_issue`.
  void show_lottery(LotteryCode lottery, std::string newest_issue);
  // Reads the figures of the lottery shown again (after the plans were
  // cleared, for instance).
  void refresh();
  // Empties the table until the next draw (a new lottery was selected).
  void clear_rows();

  const StatisticsModel& model() const { return *model_; }
  const StatisticsChart& chart() const { return *chart_; }

 private:
  void show_selected_kind();

  PlanStore& store_;
  SettingsTab& settings_;
  StatisticsModel* model_ = nullptr;
  QTableView* table_ = nullptr;
  StatisticsChart* chart_ = nullptr;
  QLabel* notice_ = nullptr;
  std::optional<LotteryCode> lottery_;
  std::string newest_issue_;
};

}  // namespace plandesk
