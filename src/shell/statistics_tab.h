#pragma once
// The statistics tab "统计": per switched-on plan kind of the selected
// lottery its open plan, its figures and the rate it would reach by chance,
// with a chart of the selected kind below. It shows the rows the feed
// publishes with each draw's reports.

#include <QWidget>

#include "session/published_cycle.h"

class QLabel;
class QTableView;

namespace plandesk {

class StatisticsChart;
class StatisticsModel;

class StatisticsTab : public QWidget {
  Q_OBJECT
 public:
  explicit StatisticsTab(QWidget* parent = nullptr);

  // Shows the rows a published cycle carries (a cycle without new reports
  // leaves the table as it is).
  void show_cycle(const PublishedCycle& cycle);
  // Shows rows built elsewhere (after the plans were cleared, for instance).
  void show_rows(const StatisticsRowsResult& rows);
  // Empties the table until the next draw (a new lottery was selected).
  void clear_rows();

  const StatisticsModel& model() const { return *model_; }
  const StatisticsChart& chart() const { return *chart_; }

 private:
  void show_selected_kind();

  StatisticsModel* model_ = nullptr;
  QTableView* table_ = nullptr;
  StatisticsChart* chart_ = nullptr;
  QLabel* notice_ = nullptr;
};

}  // namespace plandesk
