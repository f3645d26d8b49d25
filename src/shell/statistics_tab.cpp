#include "shell/statistics_tab.h"

#include <QHeaderView>
#include <QLabel>
#include <QTableView>
#include <QVBoxLayout>

#include "settings/settings_tab.h"
#include "shell/statistics_chart.h"
#include "shell/statistics_model.h"
#include "statistics/statistics_rows.h"

namespace plandesk {
namespace {

constexpr int column_widths[] = {112, 72, 84, 56, 42, 36, 36, 52, 72, 60, 60, 60};

}  // namespace

StatisticsTab::StatisticsTab(PlanStore& store, SettingsTab& settings, QWidget* parent)
    : QWidget(parent), store_(store), settings_(settings) {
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
  table_->horizontalHeader()->setStretchLastSection(true);
  for (int column = 0; column < static_cast<int>(std::size(column_widths)); ++column)
    table_->setColumnWidth(column, column_widths[column]);
  table_->setFixedHeight(24 + 4 * 22 + 4);

  notice_ = new QLabel(this);
  notice_->setObjectName(QStringLiteral("统计提示"));
  notice_->setWordWrap(true);
  notice_->hide();

  chart_ = new StatisticsChart(this);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(4, 4, 4, 4);
  layout->setSpacing(4);
  layout->addWidget(table_);
  layout->addWidget(notice_);
  layout->addWidget(chart_, 1);

  connect(table_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
          [this] { show_selected_kind(); });
}

void StatisticsTab::show_lottery(LotteryCode lottery, std::string newest_issue) {
  lottery_ = lottery;
  newest_issue_ = std::move(newest_issue);
  refresh();
}

void StatisticsTab::refresh() {
  if (!lottery_) return;
  // Keep the user's chosen kind across a redraw of the rows.
  const int selected = table_->currentIndex().isValid() ? table_->currentIndex().row() : 0;
  auto built = statistics_rows(store_, *lottery_, settings_.settings(), newest_issue_);
  notice_->setVisible(!built.error.empty());
  notice_->setText(QStringLiteral("统计读取失败：%1").arg(QString::fromStdString(built.error)));
  model_->set_rows(std::move(built.rows));
  if (model_->rowCount() > 0)
    table_->setCurrentIndex(model_->index(std::min(selected, model_->rowCount() - 1), 0));
  show_selected_kind();
}

void StatisticsTab::clear_rows() {
  lottery_.reset();
  newest_issue_.clear();
  notice_->hide();
  model_->set_rows({});
  chart_->clear();
}

void StatisticsTab::show_selected_kind() {
  const QModelIndex current = table_->currentIndex();
  const auto& rows = model_->rows();
  if (!current.isValid() || current.row() >= static_cast<int>(rows.size())) {
    chart_->clear();
    return;
  }
  const StatisticsRow& row = rows[static_cast<std::size_t>(current.row())];
  chart_->show_kind(QString::fromStdString(row.kind_name), row.statistics, row.expected_rate);
}

}  // namespace plandesk
