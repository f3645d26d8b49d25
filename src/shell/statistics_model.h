#pragma once
// The table of the statistics tab: one row per switched-on plan kind; when
// several lotteries are listed, each group of rows under a heading row with
// the lottery's name and newest issue.

#include <QAbstractTableModel>
#include <cstdint>
#include <vector>

#include "session/published_cycle.h"
#include "statistics/statistics_rows.h"

namespace plandesk {

class StatisticsModel : public QAbstractTableModel {
  Q_OBJECT
 public:
  using QAbstractTableModel::QAbstractTableModel;

  void set_rows(std::vector<StatisticsRow> rows);
  // The lotteries in the order given, each under its heading row.
  void set_groups(const std::vector<LotteryStatistics>& groups);
  const std::vector<StatisticsRow>& rows() const { return rows_; }
  // The column of the open plan's prediction.
  static int prediction_column_index();
  // The column of the open plan's span of issues.
  static int issues_column_index();
  // The kind's row behind a table row; null for a heading row.
  const StatisticsRow* row_at(int table_row) const;
  // The heading of a table row ("" for a kind's row): it spans the table.
  QString heading_at(int table_row) const;

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

 private:
  struct Line {
    QString heading;      // a heading row when not empty
    std::size_t row = 0;  // otherwise the kind's row in rows_
  };
  std::vector<StatisticsRow> rows_;
  std::vector<Line> lines_;
};

// The heading of a lottery's rows: "北京PK10  最新 第500期".
QString lottery_heading(LotteryCode lottery, const std::string& newest_issue);

// A fraction as a percentage with one decimal: 0.875 -> "87.5%".
QString percent_text(double fraction);

// The success rate of `hits` out of `run` settled plans as a percentage with
// one decimal, beside the expected rate: 42 of 48 -> "87.5%", "—" before
// any plan is settled. Rounded to the nearest tenth, except that it shows
// "100.0%" only when every plan hit and "0.0%" only when none did.
QString success_rate_text(std::int64_t hits, std::int64_t run);

}  // namespace plandesk
