#pragma once
// What one applied poll of the feed tells whoever shows it: the plans tab
// (draw, notice, reports), the statistics tab (its rows), the alerts (new
// events, already recorded as raised), the tray (the newest predictions) and
// the status line (why a poll gave nothing), the copy and export buttons (the
// open plans, how many plans are stored). The views only show it; none of
// them reaches back into the feed or the store for it. It is built on the
// feed's store thread and handed over whole; its report reads rows through
// a read-only reader of its own.

#include <array>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "feed/dispatch_table.h"
#include "feed/draw_record.h"
#include "feed/feed_cycle.h"
#include "lottery/lottery.h"
#include "plans/report_document.h"
#include "session/alert_collection.h"
#include "statistics/open_plans.h"
#include "statistics/statistics_rows.h"

namespace plandesk {

// How many plans the store holds of each type (by `PlanType::index()`).
using StoredPlans = std::array<std::size_t, plan_type_count>;

struct PublishedCycle {
  LotteryCode lottery = LotteryCode::cqssc;
  // A lottery followed in the background, not the one on screen: nothing on
  // the plans tab moves for it; its figures, alerts and problems count.
  bool background = false;
  PollProblem problem = PollProblem::none;
  bool show_notice = false;            // the no-data notice takes the reports' place
  std::optional<DrawDisplay> display;  // the draw to show, when the screen changes
  // The kinds' reports laid out anew (a dispatch or a report-only cycle);
  // null when the reports on screen stay as they are.
  std::shared_ptr<const ReportDocument> reports;
  std::string issue;                // the draw the reports are for
  std::vector<DispatchStep> steps;  // the kinds the reports cover, in dispatch order
  bool dispatched = false;          // plan steps ran and the store holds their plans
  // With new reports: the statistics tab's rows of the lottery.
  std::optional<StatisticsRowsResult> statistics;
  // After a dispatch: the alerts it raised and the tray's newest predictions.
  std::vector<AlertMessage> alerts;
  std::optional<std::string> newest_predictions;
  // With new reports: the open plan of each switched-on kind, to copy.
  std::optional<OpenPlansResult> open_plans;
  // The plans stored per type, when the ledger is in memory.
  std::optional<StoredPlans> stored_plans;
};

// A lottery's statistics as the tab lists them: its name, its newest draw
// and the rows of its switched-on kinds.
struct LotteryStatistics {
  LotteryCode lottery = LotteryCode::cqssc;
  std::string newest_issue;
  StatisticsRowsResult rows;
};

}  // namespace plandesk
