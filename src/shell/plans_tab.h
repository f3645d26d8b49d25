#pragma once
// The plans tab: lottery selection, the newest draw, the draw history and
// the plan text area where the plan kinds' reports appear. It shows what the
// feed publishes (`show_selection`, `show_cycle`) and tells of clicks.

#include <QDateTime>
#include <QWidget>
#include <array>
#include <map>
#include <memory>
#include <optional>
#include <string_view>

#include "feed/feed_cycle.h"
#include "lottery/lottery.h"
#include "promotion/date_time_clock.h"
#include "session/published_cycle.h"

class QLabel;
class QPushButton;
class QRadioButton;
class QTreeView;

namespace plandesk {

class DrawHistoryModel;
class ReportDocument;
class TextLinesView;

// The caption of the lottery's radio button ("重庆时时彩", ...).
QString lottery_caption(LotteryCode lottery);

class PlansTab : public QWidget {
  Q_OBJECT
 public:
  // `clock` gives the times the no-data notice names.
  explicit PlansTab(DateTimeClock clock = system_now, QWidget* parent = nullptr);

  // A lottery was selected: its radio button checked (without running a
  // selection again) and the plan text area emptied.
  void show_selection(LotteryCode lottery);
  // What a published cycle changes here: the notice, the draw, the reports.
  // The notice names when the lottery's draws last came in, since the
  // history list still shows them.
  void show_cycle(const PublishedCycle& cycle);

  // Captions, the size of the numbers and the history list, rebuilt whole.
  void show_draws(const DrawDisplay& display);

  // A notice in place of the plan text (UTF-8).
  void set_plan_text(std::string_view utf8);
  void clear_plan_text();
  // Puts a dispatch's reports into the plan text area in place of what it
  // held. Reports that come into an emptied area, or one showing a notice,
  // open at the first open plan, so its prediction is read first rather
  // than the last kind's summary, and follow it while the user leaves the
  // view there; once the user scrolls, the view keeps the user's place (or
  // the end, at the end). Only the lines on screen are read from the store.
  void show_reports(std::shared_ptr<const ReportDocument> reports);
  // What the area shows, lines joined with "\n".
  QString plan_text() const;
  // The no-data notice for `lottery`, with the time of its last usable
  // poll when there was one.
  QString no_data_text(LotteryCode lottery) const;

  // Places a button of this tab that works on the plans in the Tab order:
  // after the plan text and the buttons placed before it, and before
  // "清空计划重新开始".
  void add_plan_button(QWidget* button);

 signals:
  // A radio button was clicked, also when it was already checked.
  void lottery_clicked(LotteryCode lottery);
  void clear_plans_clicked();

 private:
  std::array<QRadioButton*, 5> lottery_buttons_{};
  QLabel* issue_label_ = nullptr;
  QLabel* numbers_label_ = nullptr;
  QTreeView* history_ = nullptr;
  DrawHistoryModel* history_rows_ = nullptr;
  TextLinesView* plan_text_ = nullptr;
  QPushButton* clear_button_ = nullptr;
  QWidget* last_before_clear_ = nullptr;
  DateTimeClock clock_;
  std::map<LotteryCode, QDateTime> last_usable_;
  // The area holds no reports (emptied, or a notice): the next ones open at
  // their first open plan.
  bool opening_ = true;
  // Where the view was opened, while the user has not moved it since.
  std::optional<std::size_t> placed_top_;
};

}  // namespace plandesk
