#pragma once
// The statistics tab "统计": per switched-on plan kind of the selected
// lottery its open plan, its figures and the rate it would reach by chance,
// with a chart of the selected kind below. It shows the rows the feed
// publishes with each draw's reports. A caption above the table names the
// lottery; following every lottery, the group rows name theirs.

#include <QWidget>
#include <map>
#include <optional>

#include "session/published_cycle.h"
#include "statistics/column_widths.h"

class QCheckBox;
class QHBoxLayout;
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
  // Shows the followed lotteries' rows built elsewhere (after the plans were
  // cleared, for instance), in place of all the table held.
  void show_statistics(const std::vector<LotteryStatistics>& statistics);
  // A lottery was selected: its rows come with its next cycle, first.
  void show_selection(LotteryCode lottery);
  // Lists every followed lottery, grouped, or only the selected one; the
  // switch "后台跟踪全部彩种" shows it without sending `follow_all_toggled`.
  void set_follow_all(bool on);

 signals:
  // The user switched "后台跟踪全部彩种".
  void follow_all_toggled(bool on);

 public:
  const StatisticsModel& model() const { return *model_; }
  const StatisticsChart& chart() const { return *chart_; }
  // The narrowest each column of the table is while every column's fits:
  // its heading and the start of each of its entries (the issue spans
  // whole). Beyond that only the spans and the predictions are cut.
  std::vector<int> minimum_column_widths() const;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void show_selected_kind();
  void show_groups();
  void set_table_height(bool following);
  int room_for_table() const;
  void show_caption();
  std::vector<ColumnWidth> column_widths() const;
  void fit_columns();

  StatisticsModel* model_ = nullptr;
  QTableView* table_ = nullptr;
  StatisticsChart* chart_ = nullptr;
  QLabel* caption_ = nullptr;
  QLabel* notice_ = nullptr;
  QCheckBox* follow_all_ = nullptr;
  QHBoxLayout* top_row_ = nullptr;
  std::optional<LotteryCode> selected_;
  std::map<LotteryCode, LotteryStatistics> groups_;
};

}  // namespace plandesk
