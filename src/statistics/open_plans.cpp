/*
 * Reads the open plan of each switched-on kind of a lottery through that kind's ledger, and turns
 * those plans into chat text. open_plans gathers the plans that open_plans_text formats; the row
 * reader is also used by the statistics rows.
 */
#include "statistics/open_plans.h"

#include "feed/dispatch_table.h"
#include "plans/plan_report.h"

namespace plandesk {

PlanRowResult open_plan_row(PlanStore& store, PlanType type) {
  const auto access = store.kind_ledger(type);
  if (!access.status.ok) return {access.status, std::nullopt};
  const std::int64_t open_id = access.kind->open_plan_id();
  // An id of 0 means the kind has no open plan, so a default result with no row comes back.
  if (open_id == 0) return {};
  return store.read_row(open_id);
}

OpenPlansResult open_plans(PlanStore& store, LotteryCode lottery, const PlanSettings& settings) {
  OpenPlansResult result;
  for (const auto& step : dispatch_steps(lottery, settings)) {
    const std::string kind_name = plan_kind_name(step.plan_type);
    const auto read = open_plan_row(store, step.plan_type);
    // The first failed read ends the loop, and plans gathered before it stay in the result.
    if (!read.status.ok) {
      result.status = read.status;
      return result;
    }
    if (!read.row) continue;
    result.plans.push_back({kind_name, read.row->qihao1, read.row->qihao2, read.row->ych});
  }
  return result;
}

std::string open_plans_text(std::string_view lottery_name, std::string_view newest_issue,
                            std::span<const OpenPlan> plans) {
  // No plans means no header line either.
  if (plans.empty()) return {};
  std::string text(lottery_name);
  if (!newest_issue.empty()) {
    text += " 最新开奖：第";
    text += newest_issue;
    text += "期";
  }
  text += '\n';
  for (const auto& plan : plans) {
    text += plan.kind_name;
    text += ' ';
    text += pad_issue(plan.qihao1);
    text += "→";
    text += pad_issue(plan.qihao2);
    text += "期 预测【";
    text += plan.ych;
    text += "】\n";
  }
  return text;
}

}  // namespace plandesk
