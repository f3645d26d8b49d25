#include "feed/plan_dispatch.h"

#include "lottery/plan_type.h"
#include "plans/plan_step.h"

namespace plandesk {

DispatchOutcome run_dispatch(PlanStore& store, FeedState& state, LotteryCode lottery,
                             const CycleDecision& decision) {
  DispatchOutcome outcome;
  if (!decision.dispatch && !decision.report_only) return outcome;
  for (const auto& step : decision.steps) {
    StoreStatus status;
    if (!decision.report_only) {
      const PlanStepResult result = plan_step_without_report(
          store, {decision.issue, decision.numbers, step.cycle, step.plan_type, step.position, step.count});
      if (!result.ok) status = {false, result.error};
    }
    // A step of a kind without a name shows no report either.
    const std::string kind_name = plan_kind_name(step.plan_type, step.position);
    if (status.ok && !kind_name.empty()) status = outcome.reports->add_kind(store, step.plan_type, kind_name);
    if (status.ok) continue;
    outcome.failed = true;
    outcome.reports->add_text("【" + kind_name + "】计划数据库出错，下一轮将重试：" + status.error +
                              "\r\n\r\n");
  }
  if (outcome.failed) note_dispatch_failed(state, lottery);
  return outcome;
}

}  // namespace plandesk
