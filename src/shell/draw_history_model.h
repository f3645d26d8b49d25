#pragma once
// The rows of the plans tab's history list. A feed reply can hold hundreds
// of thousands of draws; a widget item per draw cost several hundred bytes
// each, so the texts are kept packed in one buffer and the view asks only
// for the rows it paints.

#include <QAbstractTableModel>
#include <cstdint>
#include <string>
#include <vector>

#include "feed/feed_cycle.h"

namespace plandesk {

class DrawHistoryModel : public QAbstractTableModel {
  Q_OBJECT
 public:
  explicit DrawHistoryModel(QObject* parent = nullptr);

  // Replaces every row: Num, issue and numbers of each draw, newest first.
  void set_rows(const std::vector<HistoryRow>& rows);

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;

 private:
  static constexpr int column_count = 3;
  // UTF-8 texts of every cell, row after row; ends_[i] is where cell i ends.
  std::string texts_;
  std::vector<std::uint32_t> ends_;
};

}  // namespace plandesk
