/*
 * Keeps the history table's cells as one packed UTF-8 string plus the end offset of each cell, and
 * builds a cell's QString only when the view asks for it. set_rows rebuilds both inside a model
 * reset; the row count is the number of offsets divided by three, and data slices a cell out
 * between the previous cell's end and its own.
 */
#include "shell/draw_history_model.h"

#include <limits>

namespace plandesk {

DrawHistoryModel::DrawHistoryModel(QObject* parent) : QAbstractTableModel(parent) {}

void DrawHistoryModel::set_rows(const std::vector<HistoryRow>& rows) {
  beginResetModel();
  texts_.clear();
  ends_.clear();
  std::size_t size = 0;
  // The bytes are summed first so the buffer is reserved once, capped at what a 32-bit offset can
  // address.
  for (const auto& row : rows) size += row.num.size() + row.issue.size() + row.numbers.size();
  // Offsets are 32-bit to keep a row small; a reply is far below 4 GiB, but
  // rows that would not fit are left out rather than shown wrong.
  constexpr std::size_t max_size = std::numeric_limits<std::uint32_t>::max();
  texts_.reserve(std::min(size, max_size));
  ends_.reserve(rows.size() * column_count);
  for (const auto& row : rows) {
    // The check is made per row, so a row goes in whole with its three ends or not at all, which
    // keeps ends_.size() a multiple of three; after the first row that does not fit, no later row
    // is stored either.
    if (texts_.size() + row.num.size() + row.issue.size() + row.numbers.size() > max_size) break;
    for (const std::string* cell : {&row.num, &row.issue, &row.numbers}) {
      texts_ += *cell;
      ends_.push_back(static_cast<std::uint32_t>(texts_.size()));
    }
  }
  texts_.shrink_to_fit();
  ends_.shrink_to_fit();
  endResetModel();
}

int DrawHistoryModel::rowCount(const QModelIndex& parent) const {
  // A flat table: a valid parent means a child index, which has no rows.
  return parent.isValid() ? 0 : static_cast<int>(ends_.size() / column_count);
}

int DrawHistoryModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : column_count;
}

QVariant DrawHistoryModel::data(const QModelIndex& index, int role) const {
  if (role != Qt::DisplayRole || !index.isValid() || index.row() >= rowCount() ||
      index.column() >= column_count)
    return {};
  const std::size_t cell =
      static_cast<std::size_t>(index.row()) * column_count + static_cast<std::size_t>(index.column());
  // Example: with ends_ {3, 9, 14}, cell 1 (row 0, issue) spans bytes 3 up to 9; cell 0 has no
  // earlier end and starts at 0.
  const std::size_t begin = cell == 0 ? 0 : ends_[cell - 1];
  return QString::fromUtf8(texts_.data() + begin, static_cast<qsizetype>(ends_[cell] - begin));
}

QVariant DrawHistoryModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
  switch (section) {
    case 0:
      return QStringLiteral("Num");
    case 1:
      return QStringLiteral("期号");
    case 2:
      return QStringLiteral("开奖号");
    default:
      return {};
  }
}

Qt::ItemFlags DrawHistoryModel::flags(const QModelIndex& index) const {
  if (!index.isValid()) return Qt::NoItemFlags;
  return Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemNeverHasChildren;
}

}  // namespace plandesk
