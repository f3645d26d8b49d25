#include "feed/plan_dispatch.h"

#include "lottery/plan_type.h"
#include "plans/plan_report.h"
#include "plans/plan_step.h"

namespace plandesk {
namespace {

PlanStepResult report_of(PlanStore& store, const DispatchStep& step) {
  // A step of a kind without a name shows no report either.
  const std::string kind_name = plan_kind_name(step.plan_type, step.position);
  if (kind_name.empty()) return {};
  PlanReportResult report = plan_report(store, step.plan_type, kind_name);
  return {report.ok, std::move(report.text), std::move(report.error)};
}

}  // namespace

DispatchOutcome run_dispatch(PlanStore& store, FeedState& state, LotteryCode lottery,
                             const CycleDecision& decision) {
  DispatchOutcome outcome;
  if (!decision.dispatch && !decision.report_only) return outcome;
  for (const auto& step : decision.steps) {
    const PlanStepResult result = decision.report_only
                                      ? report_of(store, step)
                                      : plan_step(store, {decision.issue, decision.numbers, step.cycle,
                                                          step.plan_type, step.position, step.count});
    if (result.ok) {
      outcome.reports += result.report;
      continue;
    }
    outcome.failed = true;
    outcome.reports += "【" + plan_kind_name(step.plan_type, step.position) +
                       "】计划数据库出错，下一轮将重试：" + result.error + "\r\n\r\n";
  }
  if (outcome.failed) note_dispatch_failed(state, lottery);
  return outcome;
}

}  // namespace plandesk
