#include "shell/statistics_tab.h"

#include <QCheckBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QResizeEvent>
#include <QSignalBlocker>
#include <QStyle>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>

#include "shell/statistics_chart.h"
#include "shell/statistics_model.h"
#include "statistics/column_widths.h"
#include "statistics/statistics_rows.h"

namespace plandesk {
StatisticsTab::StatisticsTab(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("统计"));
  model_ = new StatisticsModel(this);
  table_ = new QTableView(this);
  table_->setObjectName(QStringLiteral("统计表"));
  table_->setModel(model_);
  table_->setSelectionBehavior(QAbstractItemView::SelectRows);
  table_->setSelectionMode(QAbstractItemView::SingleSelection);
  table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  table_->verticalHeader()->hide();
  table_->verticalHeader()->setDefaultSectionSize(22);
  // The widths are shared out by fit_columns whenever the rows or the
  // table's width change; a column the user drags wider stays so until then.
  QHeaderView* header = table_->horizontalHeader();
  header->setSectionResizeMode(QHeaderView::Interactive);
  header->setStretchLastSection(false);
  table_->viewport()->installEventFilter(this);
  header->installEventFilter(this);
  set_table_height(false);

  caption_ = new QLabel(this);
  caption_->setObjectName(QStringLiteral("统计彩种"));
  caption_->setTextFormat(Qt::PlainText);
  QFont bold = caption_->font();
  bold.setBold(true);
  caption_->setFont(bold);

  notice_ = new QLabel(this);
  notice_->setObjectName(QStringLiteral("统计提示"));
  notice_->setWordWrap(true);
  notice_->hide();

  chart_ = new StatisticsChart(this);

  follow_all_ = new QCheckBox(QStringLiteral("后台跟踪全部彩种"), this);
  follow_all_->setObjectName(QStringLiteral("选择框_后台跟踪"));
  follow_all_->setToolTip(
      QStringLiteral("开启后，所有开启了计划的彩种都在后台每30秒更新一次，"
                     "计划、统计和提醒保持最新；计划页只显示选中的彩种。"));
  connect(follow_all_, &QCheckBox::toggled, this, [this](bool on) {
    set_table_height(on);
    emit follow_all_toggled(on);
  });

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(4, 4, 4, 4);
  layout->setSpacing(4);
  top_row_ = new QHBoxLayout;
  top_row_->addWidget(caption_, 1);
  top_row_->addWidget(follow_all_);
  layout->addLayout(top_row_);
  layout->addWidget(table_);
  layout->addWidget(notice_);
  layout->addWidget(chart_, 1);

  connect(table_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
          [this] { show_selected_kind(); });
}

void StatisticsTab::set_table_height(bool following) {
  // Four kinds of one lottery; following every lottery, as many whole rows
  // of the groups as the tab leaves above the chart, up to nine, the rest
  // behind a scroll bar. The header and the frame as tall as the style and
  // the font make them (the skin pads the header), so four kinds need no
  // scroll bar.
  const int row_height = table_->verticalHeader()->defaultSectionSize();
  const int around_rows = table_->horizontalHeader()->sizeHint().height() + 2 * table_->frameWidth();
  const int rows = following ? std::clamp((room_for_table() - around_rows) / row_height, 4, 9) : 4;
  table_->setFixedHeight(around_rows + rows * row_height);
  fit_columns();
}

int StatisticsTab::room_for_table() const {
  // The tab's height less all else its layout stacks: the chart at its least.
  const auto* stack = static_cast<const QBoxLayout*>(layout());
  if (!stack) return 0;
  const QMargins margins = stack->contentsMargins();
  int room = height() - margins.top() - margins.bottom() - top_row_->sizeHint().height() -
             2 * stack->spacing() - chart_->minimumHeight();
  if (!notice_->isHidden()) {
    const int wrapped = notice_->heightForWidth(width() - margins.left() - margins.right());
    room -= (wrapped > 0 ? wrapped : notice_->sizeHint().height()) + stack->spacing();
  }
  return room;
}

void StatisticsTab::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  if (event->oldSize().height() != height()) set_table_height(follow_all_->isChecked());
}

void StatisticsTab::set_follow_all(bool on) {
  const QSignalBlocker quiet(follow_all_);
  follow_all_->setChecked(on);
  set_table_height(on);
  if (!on) {
    for (auto it = groups_.begin(); it != groups_.end();)
      it = it->first == selected_ ? std::next(it) : groups_.erase(it);
  }
  show_groups();
}

void StatisticsTab::show_selection(LotteryCode lottery) {
  selected_ = lottery;
  // Following one lottery, the table waits for its next draw; following all,
  // the other lotteries' groups stay.
  if (!follow_all_->isChecked())
    groups_.clear();
  else
    groups_.erase(lottery);
  show_groups();
}

void StatisticsTab::show_cycle(const PublishedCycle& cycle) {
  if (!cycle.statistics) return;
  if (cycle.background && !follow_all_->isChecked()) return;
  groups_[cycle.lottery] = {cycle.lottery, cycle.issue, *cycle.statistics};
  show_groups();
}

void StatisticsTab::show_statistics(const std::vector<LotteryStatistics>& statistics) {
  groups_.clear();
  for (const auto& group : statistics) groups_[group.lottery] = group;
  show_groups();
}

void StatisticsTab::show_groups() {
  // Keep the user's chosen kind across a redraw of the rows.
  const int chosen = table_->currentIndex().isValid() ? table_->currentIndex().row() : -1;
  std::string errors;
  std::vector<LotteryStatistics> listed;
  if (selected_) {
    if (const auto found = groups_.find(*selected_); found != groups_.end()) listed.push_back(found->second);
  }
  for (const auto& [lottery, group] : groups_)
    if (lottery != selected_) listed.push_back(group);
  for (const auto& group : listed)
    if (!group.rows.error.empty()) errors += (errors.empty() ? "" : "; ") + group.rows.error;
  show_caption();
  notice_->setVisible(!errors.empty());
  notice_->setText(QStringLiteral("统计读取失败：%1").arg(QString::fromStdString(errors)));

  table_->clearSpans();
  if (follow_all_->isChecked()) {
    // Grouped by lottery, the selected one first, each under its heading.
    model_->set_groups(listed);
    for (int row = 0; row < model_->rowCount(); ++row)
      if (!model_->heading_at(row).isEmpty()) table_->setSpan(row, 0, 1, model_->columnCount());
  } else {
    model_->set_rows(listed.empty() ? std::vector<StatisticsRow>{} : listed.front().rows.rows);
  }
  if (model_->rowCount() > 0) {
    int row = std::clamp(chosen, 0, model_->rowCount() - 1);
    while (row < model_->rowCount() - 1 && !model_->row_at(row)) ++row;
    table_->setCurrentIndex(model_->index(row, 0));
  }
  // The notice, shown or gone, moves the room the table has.
  set_table_height(follow_all_->isChecked());
  show_selected_kind();
}

bool StatisticsTab::eventFilter(QObject* watched, QEvent* event) {
  // The viewport, not the table: its width is the one to share, and it has
  // it by the time it hears of the resize.
  if (watched == table_->viewport() && event->type() == QEvent::Resize) fit_columns();
  // The header's height follows its font and style, which it has only once
  // the tab is in the window and polished.
  if (follow_all_ && watched == table_->horizontalHeader() && event->type() == QEvent::Resize &&
      static_cast<QResizeEvent*>(event)->oldSize().height() != table_->horizontalHeader()->height())
    set_table_height(follow_all_->isChecked());
  return QWidget::eventFilter(watched, event);
}

std::vector<int> StatisticsTab::minimum_column_widths() const {
  std::vector<int> minimums;
  for (const auto& column : column_widths()) minimums.push_back(column.minimum);
  return minimums;
}

// Each column wants its heading and its longest entry whole; it needs its
// heading and the start of every entry, so a long prediction never shrinks
// to a lone "…" while a neighbour keeps its whole width. The open plan's
// issues and its prediction read well cut short (the tooltip holds them
// whole): when the minimums do not fit, as with every lottery followed, they
// give up width down to their heading and a shorter start of their entries,
// and the figures stay whole.
std::vector<ColumnWidth> StatisticsTab::column_widths() const {
  constexpr int start_characters = 6;
  constexpr int cut_start_characters = 4;
  const QFontMetrics cell_metrics(table_->font());
  const QHeaderView* header = table_->horizontalHeader();
  const QFontMetrics header_metrics(header->font());
  QStyle* style = table_->style();
  const int cell_padding = 2 * (style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, table_) + 1) + 6;
  const int header_padding = 2 * style->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header) + 8;
  // The width of `text`'s first `characters` and "…", or of the whole text
  // when that is no wider.
  const auto start_width = [&](const QString& text, int characters) {
    const int whole = cell_metrics.horizontalAdvance(text) + cell_padding;
    if (text.size() <= characters) return whole;
    return std::min(
        whole, cell_metrics.horizontalAdvance(text.left(characters) + QStringLiteral("…")) + cell_padding);
  };
  std::vector<ColumnWidth> columns;
  for (int column = 0; column < model_->columnCount(); ++column) {
    const QString heading = model_->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString();
    // The header makes no section narrower than its own minimum.
    const int heading_width =
        std::max(header_metrics.horizontalAdvance(heading) + header_padding, header->minimumSectionSize());
    // A cut issue span says little: that column keeps its entries whole
    // while there is room for every column's minimum.
    const bool issues = column == StatisticsModel::issues_column_index();
    const bool may_be_cut = issues || column == StatisticsModel::prediction_column_index();
    ColumnWidth width{heading_width, heading_width};
    int shortest = heading_width;
    for (int row = 0; row < model_->rowCount(); ++row) {
      if (!model_->row_at(row)) continue;  // a lottery's heading spans the table
      const QString text = model_->index(row, column).data().toString();
      const int whole = cell_metrics.horizontalAdvance(text) + cell_padding;
      width.wanted = std::max(width.wanted, whole);
      width.minimum = std::max(width.minimum, issues ? whole : start_width(text, start_characters));
      shortest = std::max(shortest, start_width(text, cut_start_characters));
    }
    if (may_be_cut) width.shortest = shortest;
    columns.push_back(width);
  }
  return columns;
}

void StatisticsTab::fit_columns() {
  // One pixel kept back: the table scrolls for a row exactly as wide as it.
  const auto widths = share_column_widths(column_widths(), table_->viewport()->width() - 1);
  QHeaderView* header = table_->horizontalHeader();
  for (std::size_t column = 0; column < widths.size(); ++column)
    header->resizeSection(static_cast<int>(column), widths[column]);
}

void StatisticsTab::show_caption() {
  // Following every lottery, each group row names its lottery.
  if (!selected_ || follow_all_->isChecked()) {
    caption_->clear();
    return;
  }
  const auto found = groups_.find(*selected_);
  caption_->setText(lottery_heading(*selected_, found != groups_.end() ? found->second.newest_issue : ""));
}

void StatisticsTab::show_selected_kind() {
  const QModelIndex current = table_->currentIndex();
  const StatisticsRow* row = current.isValid() ? model_->row_at(current.row()) : nullptr;
  if (!row) {
    chart_->clear();
    return;
  }
  chart_->show_kind(QString::fromStdString(row->kind_name), row->statistics, row->expected_rate);
}

}  // namespace plandesk
