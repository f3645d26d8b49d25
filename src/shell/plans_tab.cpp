#include "shell/plans_tab.h"

#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeView>

#include "plans/report_document.h"
#include "shell/draw_history_model.h"
#include "shell/report_lines.h"
#include "ui/look.h"
#include "ui/text_lines_view.h"

namespace plandesk {
namespace {

struct LotteryButton {
  const char* name;
  LotteryCode lottery;
};

// Left to right along the top of the tab.
constexpr std::array<LotteryButton, 5> lottery_button_table = {{
    {"单选框1", LotteryCode::hsssc},
    {"单选框2", LotteryCode::cqssc},
    {"单选框3", LotteryCode::jxssc},
    {"单选框4", LotteryCode::pk10},
    {"单选框5", LotteryCode::x11x5},
}};

// The newest numbers of a five-digit draw, and the longer ones of pk10 and
// 11x5.
constexpr int large_numbers_points = 42;
constexpr int small_numbers_points = 22;

QString to_qt(std::string_view utf8) {
  return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

}  // namespace

QString lottery_caption(LotteryCode lottery) {
  return to_qt(lottery_name(lottery));
}

PlansTab::PlansTab(DateTimeClock clock, QWidget* parent) : QWidget(parent), clock_(std::move(clock)) {
  setObjectName(QStringLiteral("计划页"));

  for (std::size_t i = 0; i < lottery_button_table.size(); ++i) {
    const auto& entry = lottery_button_table[i];
    auto* button = new QRadioButton(to_qt(lottery_name(entry.lottery)), this);
    button->setObjectName(QString::fromUtf8(entry.name));
    button->setGeometry(16 + static_cast<int>(i) * 112, 10, 108, 24);
    button->setFont(cjk_font(10.5, true));
    const auto lottery = entry.lottery;
    connect(button, &QRadioButton::clicked, this, [this, lottery] { emit lottery_clicked(lottery); });
    lottery_buttons_[i] = button;
  }

  issue_label_ = new QLabel(QStringLiteral("当前期号："), this);
  issue_label_->setObjectName(QStringLiteral("标签3"));
  issue_label_->setGeometry(16, 42, 440, 24);
  issue_label_->setFont(cjk_font(11, true));
  // The issue comes from the service: shown as it is, never read as markup.
  issue_label_->setTextFormat(Qt::PlainText);

  numbers_label_ = new QLabel(QStringLiteral("00000"), this);
  numbers_label_->setObjectName(QStringLiteral("标签4"));
  numbers_label_->setGeometry(16, 64, 440, 72);
  numbers_label_->setFont(cjk_font(large_numbers_points, true));
  numbers_label_->setTextFormat(Qt::PlainText);
  numbers_label_->setProperty("role", QStringLiteral("drawn_numbers"));

  history_rows_ = new DrawHistoryModel(this);
  history_ = new QTreeView(this);
  history_->setModel(history_rows_);
  history_->setObjectName(QStringLiteral("超级列表框2"));
  history_->setGeometry(8, 140, 440, 258);
  history_->setRootIsDecorated(false);
  history_->header()->setStretchLastSection(false);  // columns keep their design widths
  history_->setUniformRowHeights(true);
  history_->setAlternatingRowColors(true);
  history_->setSelectionMode(QAbstractItemView::SingleSelection);
  history_->setColumnWidth(0, 40);
  history_->setColumnWidth(1, 110);
  history_->setColumnWidth(2, 270);

  plan_text_ = new TextLinesView(this);
  plan_text_->setObjectName(QStringLiteral("编辑框1"));
  plan_text_->setGeometry(456, 96, 316, 302);
  plan_text_->setFont(cjk_font(9.5));
  // Neither list has a caption on screen; a screen reader names them.
  plan_text_->setAccessibleName(QStringLiteral("计划报告"));
  plan_text_->setAccessibleDescription(
      QStringLiteral("每种计划的预测、开奖结果和成功率，只读，可以选择和复制"));
  history_->setAccessibleName(QStringLiteral("开奖历史"));

  // Made last so that Tab reaches it after everything used every day: the
  // one control that throws plans away is never a stray Tab away.
  clear_button_ = new QPushButton(QStringLiteral("清空计划重新开始"), this);
  clear_button_->setObjectName(QStringLiteral("按钮2"));
  clear_button_->setGeometry(584, 56, 180, 30);
  connect(clear_button_, &QPushButton::clicked, this, &PlansTab::clear_plans_clicked);
  last_before_clear_ = plan_text_;
}

void PlansTab::add_plan_button(QWidget* button) {
  setTabOrder(last_before_clear_, button);
  setTabOrder(button, clear_button_);
  last_before_clear_ = button;
}

void PlansTab::show_selection(LotteryCode lottery) {
  for (std::size_t i = 0; i < lottery_button_table.size(); ++i)
    if (lottery_button_table[i].lottery == lottery) lottery_buttons_[i]->setChecked(true);
  clear_plan_text();
}

void PlansTab::show_cycle(const PublishedCycle& cycle) {
  if (cycle.problem == PollProblem::none) last_usable_[cycle.lottery] = clock_();
  // A lottery followed in the background moves nothing on screen.
  if (cycle.background) return;
  if (cycle.show_notice) set_plan_text(no_data_text(cycle.lottery).toStdString());
  if (cycle.display) show_draws(*cycle.display);
  if (cycle.reports) show_reports(cycle.reports);
}

void PlansTab::show_draws(const DrawDisplay& display) {
  issue_label_->setText(to_qt(display.issue_caption));
  auto font = numbers_label_->font();
  font.setPointSize(display.numbers_size == NumbersSize::large ? large_numbers_points : small_numbers_points);
  numbers_label_->setFont(font);
  numbers_label_->setText(to_qt(display.numbers_caption));

  history_rows_->set_rows(display.history);
}

QString PlansTab::no_data_text(LotteryCode lottery) const {
  const QString notice = to_qt(no_data_notice);
  const auto last = last_usable_.find(lottery);
  if (last == last_usable_.end()) return notice;
  // A day-old time alone would read as today's.
  const bool today = last->second.date() == clock_().date();
  return notice + QStringLiteral("（最后更新 %1）")
                      .arg(last->second.toString(today ? QStringLiteral("HH:mm:ss")
                                                       : QStringLiteral("yyyy-MM-dd HH:mm:ss")));
}

void PlansTab::set_plan_text(std::string_view utf8) {
  auto notice = std::make_shared<ReportDocument>();
  notice->add_text(utf8);
  plan_text_->set_lines(std::make_shared<ReportLines>(std::move(notice)));
  opening_ = true;
}

void PlansTab::clear_plan_text() {
  plan_text_->set_lines(nullptr);
  opening_ = true;
}

void PlansTab::show_reports(std::shared_ptr<const ReportDocument> reports) {
  const auto first_open = reports ? reports->first_open_plan_line() : std::nullopt;
  // Left where it was opened, the view follows the first open plan as new
  // settled rows push it down; moved by the user, it stays where they put it.
  const bool follow = opening_ || (placed_top_ && plan_text_->top_line() == *placed_top_);
  plan_text_->set_lines(std::make_shared<ReportLines>(std::move(reports)));
  placed_top_.reset();
  if (!follow || !first_open) return;
  opening_ = false;
  plan_text_->scroll_to_line(*first_open);
  placed_top_ = plan_text_->top_line();
}

QString PlansTab::plan_text() const {
  const auto& lines = plan_text_->lines();
  if (!lines || lines->line_count() == 0) return {};
  std::string text;
  lines->append_lines(0, lines->line_count(), text, "\n");
  text.pop_back();
  return QString::fromStdString(text);
}

}  // namespace plandesk
