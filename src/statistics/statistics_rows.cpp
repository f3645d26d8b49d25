/*
 * Builds one statistics row for each dispatch step of a lottery. Each row holds the kind's
 * expected rate and ledger statistics. When the kind has an open plan, the row also holds that
 * plan's issues, its prediction and the cycle position.
 */
#include "statistics/statistics_rows.h"

#include "feed/dispatch_table.h"
#include "plans/expected_rate.h"
#include "plans/issue_math.h"
#include "plans/plan_report.h"
#include "plans/plan_store.h"
#include "settings/plan_settings.h"
#include "statistics/open_plans.h"
#include "text/gbk_cut.h"

namespace plandesk {

std::string cycle_position_text(std::int64_t first, std::int64_t last, std::optional<std::int64_t> next) {
  // Empty when there is no next issue, the range is reversed, or next lies outside it. For
  // example, first 51, last 53 and next 52 give k = 52-51+1 = 2 and n = 53-51+1 = 3.
  if (!next || first > last || *next < first || *next > last) return {};
  return "第" + std::to_string(*next - first + 1) + "/" + std::to_string(last - first + 1) + "期";
}

StatisticsRowsResult statistics_rows(PlanStore& store, LotteryCode lottery, const PlanSettings& settings,
                                     std::string_view newest_issue) {
  StatisticsRowsResult result;
  for (const DispatchStep& step : dispatch_steps(lottery, settings)) {
    const std::string kind_name = plan_kind_name(step.plan_type);
    const auto access = store.kind_ledger(step.plan_type);
    // Any store failure stops the loop at once, and the rows already pushed are kept.
    if (!access.status.ok) {
      result.error = access.status.error;
      return result;
    }
    StatisticsRow row;
    row.plan_type = step.plan_type;
    row.kind_name = kind_name;
    row.expected_rate = expected_rate(step.plan_type.kind(), lottery, step.count, step.cycle);
    row.statistics = access.kind->statistics();
    // Only the open plan's row is read.
    const auto read = open_plan_row(store, step.plan_type);
    if (!read.status.ok) {
      result.error = read.status.error;
      return result;
    }
    // A kind without an open plan still gets a row, with its plan fields left empty.
    if (read.row) {
      row.open_issues = pad_issue(read.row->qihao1) + "→" + pad_issue(read.row->qihao2);
      row.prediction = read.row->ych;
      row.prediction_shown = gbk_shortened(row.prediction, longest_shown_prediction);
      std::optional<std::int64_t> next;
      if (const auto frame = issue_frame(lottery, newest_issue, step.cycle)) next = frame->next;
      row.cycle_position = cycle_position_text(read.row->qihao1, read.row->qihao2, next);
    }
    result.rows.push_back(std::move(row));
  }
  return result;
}

}  // namespace plandesk
