/*
 * Turns statistics rows into a Qt table model. It keeps a flat list of lines, each either a
 * heading or an index into rows_, so set_groups can interleave lottery headings with kind rows.
 * data answers the display, tooltip, alignment, font and accessibility roles from that list, and
 * row_at returns null for heading lines. Free helpers format the percentages and success rates
 * that the chart shows too.
 */
#include "shell/statistics_model.h"

#include <QFont>
#include <algorithm>
#include <array>

namespace plandesk {
namespace {

// The order matters: it indexes headers and spoken_columns, column_count sizes both arrays, and
// every column from run_column on is right-aligned.
enum Column {
  kind_column,
  issues_column,
  prediction_column,
  position_column,
  run_column,
  hits_column,
  misses_column,
  rate_column,
  expected_column,
  current_misses_column,
  longest_misses_column,
  longest_hits_column,
  column_count
};

constexpr std::array<const char*, column_count> headers = {"计划类型",   "当前计划", "预测",     "进度",
                                                           "执行",       "中",       "挂",       "成功率",
                                                           "理论成功率", "当前连挂", "最长连挂", "最长连中"};

QString number(std::int64_t value) {
  return QString::number(value);
}

// What a screen reader says for a column's header, where the header alone is
// a single character or needs its unit, and what the column means.
struct SpokenColumn {
  const char* header;
  const char* meaning;
};

// Indexed by Column, so the entries must stay in the enum's order. header replaces the display
// header for a screen reader, and meaning becomes the accessible description of the header and of
// every cell in the column.
constexpr std::array<SpokenColumn, column_count> spoken_columns = {{
    {"计划类型", "计划的种类"},
    {"当前计划", "正在进行的计划从第几期到第几期"},
    {"预测", "正在进行的计划预测的号码"},
    {"进度", "最新一期是正在进行的计划的第几期"},
    {"执行计划数", "已经结算的计划个数"},
    {"中的计划数", "已经结算并且中了的计划个数"},
    {"挂的计划数", "已经结算并且挂了的计划个数"},
    {"成功率", "中的计划占已经结算的计划的比例"},
    {"理论成功率", "随机开奖时这种计划中的比例"},
    {"当前连挂", "最近连续挂了的计划个数"},
    {"最长连挂", "最多连续挂了的计划个数"},
    {"最长连中", "最多连续中了的计划个数"},
}};

QString spoken_count(std::int64_t value) {
  return QStringLiteral("%1个计划").arg(value);
}

// "081→083" -> "第081期到第083期".
QString spoken_issues(const std::string& issues) {
  const auto text = QString::fromStdString(issues);
  // Text without exactly one arrow is spoken as it stands.
  const auto parts = text.split(QStringLiteral("→"));
  if (parts.size() != 2) return text;
  return QStringLiteral("第%1期到第%2期").arg(parts[0], parts[1]);
}

// "第2/3期" -> "第2期，共3期".
QString spoken_position(const std::string& position) {
  const auto text = QString::fromStdString(position);
  const auto slash = text.indexOf(u'/');
  // Text not of the form 第…/…期 is spoken as it stands. For "第2/3期" the slash is at 2, so mid(1, 1)
  // gives "2" and mid(3, 5 - 2 - 2) gives "3".
  if (!text.startsWith(u'第') || !text.endsWith(u'期') || slash < 0) return text;
  return QStringLiteral("第%1期，共%2期")
      .arg(text.mid(1, slash - 1), text.mid(slash + 1, text.size() - slash - 2));
}

}  // namespace

QString percent_text(double fraction) {
  return QString::number(fraction * 100, 'f', 1) + QStringLiteral("%");
}

QString success_rate_text(std::int64_t hits, std::int64_t run) {
  if (run < 1) return QStringLiteral("—");
  // In whole tenths of a percent, so no binary fraction tips the rounding.
  std::int64_t tenths = (hits * 2000 + run) / (2 * run);
  // Keeps a near-total rate from rounding up to 100: 1999 of 2000 rounds to 1000 tenths, which is
  // held at 999, shown as "99.9%".
  if (hits < run) tenths = std::min<std::int64_t>(tenths, 999);
  // Likewise, 1 of 3000 rounds to 0 tenths and is raised to 1, shown as "0.1%".
  if (hits > 0) tenths = std::max<std::int64_t>(tenths, 1);
  return QStringLiteral("%1.%2%").arg(tenths / 10).arg(tenths % 10);
}

QString lottery_heading(LotteryCode lottery, const std::string& newest_issue) {
  const auto name = lottery_name(lottery);
  // Converted with the name's explicit size, so the name need not end in a terminator.
  QString heading = QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()));
  if (!newest_issue.empty())
    heading += QStringLiteral("  最新 第%1期").arg(QString::fromStdString(newest_issue));
  return heading;
}

int StatisticsModel::prediction_column_index() {
  return plandesk::prediction_column;
}

int StatisticsModel::issues_column_index() {
  return plandesk::issues_column;
}

void StatisticsModel::set_rows(std::vector<StatisticsRow> rows) {
  // The reset brackets the whole replacement, so attached views re-read every row and lose their
  // current index, which the tab restores afterwards.
  beginResetModel();
  rows_ = std::move(rows);
  lines_.clear();
  // With no headings, each line points at the row with the same index.
  for (std::size_t i = 0; i < rows_.size(); ++i) lines_.push_back({{}, i});
  endResetModel();
}

void StatisticsModel::set_groups(const std::vector<LotteryStatistics>& groups) {
  beginResetModel();
  rows_.clear();
  lines_.clear();
  for (const LotteryStatistics& group : groups) {
    // A heading line's row index is never read; its non-empty text is what marks it as a heading.
    lines_.push_back({lottery_heading(group.lottery, group.newest_issue), 0});
    for (const StatisticsRow& row : group.rows.rows) {
      // The index is taken before the push, so it is the new row's position in rows_.
      lines_.push_back({{}, rows_.size()});
      rows_.push_back(row);
    }
  }
  endResetModel();
}

const StatisticsRow* StatisticsModel::row_at(int table_row) const {
  if (table_row < 0 || table_row >= rowCount()) return nullptr;
  const Line& line = lines_[static_cast<std::size_t>(table_row)];
  return line.heading.isEmpty() ? &rows_[line.row] : nullptr;
}

QString StatisticsModel::heading_at(int table_row) const {
  if (table_row < 0 || table_row >= rowCount()) return {};
  return lines_[static_cast<std::size_t>(table_row)].heading;
}

int StatisticsModel::rowCount(const QModelIndex& parent) const {
  // Counts heading lines as well as kind rows; the table is flat, so a valid parent has no
  // children.
  return parent.isValid() ? 0 : static_cast<int>(lines_.size());
}

int StatisticsModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : column_count;
}

namespace {

// The cell as it is said: the issue range and the cycle position in words,
// the prediction in full where the table shortens it, counts with their
// unit and the rate's dash explained. Empty means "say what is shown".
QString spoken_cell(const StatisticsRow& row, int column) {
  const KindStatistics& s = row.statistics;
  switch (column) {
    case issues_column:
      return row.open_issues.empty() ? QStringLiteral("没有正在进行的计划") : spoken_issues(row.open_issues);
    case prediction_column:
      return row.prediction.empty() ? QStringLiteral("没有预测") : QString::fromStdString(row.prediction);
    case position_column:
      return row.cycle_position.empty() ? QStringLiteral("无") : spoken_position(row.cycle_position);
    case run_column:
      return spoken_count(s.run());
    case hits_column:
      return spoken_count(s.hits());
    case misses_column:
      return spoken_count(s.misses());
    case rate_column:
      // Said in words where the table shows "—".
      return s.run() < 1 ? QStringLiteral("还没有结算的计划") : success_rate_text(s.hits(), s.run());
    case current_misses_column:
      return spoken_count(s.current_miss_run());
    case longest_misses_column:
      return spoken_count(s.longest_miss_run());
    case longest_hits_column:
      return spoken_count(s.longest_hit_run());
    // The kind and expected-rate columns land here and are said as shown.
    default:
      return {};
  }
}

}  // namespace

QVariant StatisticsModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= rowCount()) return {};
  const StatisticsRow* found = row_at(index.row());
  if (!found) {
    // A heading line shows its text only in the first column, which the tab spans across the
    // table; every cell of it is bold.
    if ((role == Qt::DisplayRole || role == Qt::ToolTipRole) && index.column() == kind_column)
      return heading_at(index.row());
    if (role == Qt::FontRole) {
      QFont bold;
      bold.setBold(true);
      return bold;
    }
    return {};
  }
  const StatisticsRow& row = *found;
  const KindStatistics& s = row.statistics;
  // Accessible roles are answered first, so a screen reader gets the spoken form even where the
  // display is shortened.
  if (role == Qt::AccessibleTextRole) return spoken_cell(row, index.column());
  if (role == Qt::AccessibleDescriptionRole && index.column() < column_count)
    return QString::fromUtf8(spoken_columns[static_cast<std::size_t>(index.column())].meaning);
  // Every cell's whole text, for a column narrower than its longest entry;
  // the prediction's in full where the table shows it shortened.
  if (role == Qt::ToolTipRole) {
    if (index.column() == prediction_column) return QString::fromStdString(row.prediction);
    // Every other column's tooltip repeats its display text by asking this method again for
    // DisplayRole.
    return data(index, Qt::DisplayRole);
  }
  if (role == Qt::TextAlignmentRole && index.column() >= run_column)
    return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
  if (role != Qt::DisplayRole) return {};
  switch (index.column()) {
    case kind_column:
      return QString::fromStdString(row.kind_name);
    case issues_column:
      return QString::fromStdString(row.open_issues);
    case prediction_column:
      return QString::fromStdString(row.prediction_shown);
    case position_column:
      return QString::fromStdString(row.cycle_position);
    case run_column:
      return number(s.run());
    case hits_column:
      return number(s.hits());
    case misses_column:
      return number(s.misses());
    case rate_column:
      // Shows "—" until a plan is settled.
      return success_rate_text(s.hits(), s.run());
    case expected_column:
      return percent_text(row.expected_rate);
    case current_misses_column:
      return number(s.current_miss_run());
    case longest_misses_column:
      return number(s.longest_miss_run());
    case longest_hits_column:
      return number(s.longest_hit_run());
    default:
      return {};
  }
}

QVariant StatisticsModel::headerData(int section, Qt::Orientation orientation, int role) const {
  // Vertical sections and sections outside the columns get no data.
  if (orientation != Qt::Horizontal || section < 0 || section >= column_count) return {};
  const auto column = static_cast<std::size_t>(section);
  switch (role) {
    case Qt::DisplayRole:
      return QString::fromUtf8(headers[column]);
    case Qt::AccessibleTextRole:
      return QString::fromUtf8(spoken_columns[column].header);
    case Qt::AccessibleDescriptionRole:
      return QString::fromUtf8(spoken_columns[column].meaning);
    default:
      return {};
  }
}

}  // namespace plandesk
