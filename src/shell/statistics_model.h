#pragma once
// The table of the statistics tab: one row per switched-on plan kind.

#include <QAbstractTableModel>
#include <cstdint>
#include <vector>

#include "statistics/statistics_rows.h"

namespace plandesk {

class StatisticsModel : public QAbstractTableModel {
  Q_OBJECT
 public:
  using QAbstractTableModel::QAbstractTableModel;

  void set_rows(std::vector<StatisticsRow> rows);
  const std::vector<StatisticsRow>& rows() const { return rows_; }

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

 private:
  std::vector<StatisticsRow> rows_;
};

// A fraction as a percentage with one decimal: 0.875 -> "87.5%".
QString percent_text(double fraction);

// The success rate of `hits` out of `run` settled plans as a percentage with
// one decimal, beside the expected rate: 42 of 48 -> "87.5%", "—" before
// any plan is settled. Rounded to the nearest tenth, except that it shows
// "100.0%" only when every plan hit and "0.0%" only when none did.
QString success_rate_text(std::int64_t hits, std::int64_t run);

}  // namespace plandesk
