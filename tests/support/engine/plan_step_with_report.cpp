/*
 * Runs the product's plan_step, which gives only a StoreStatus, and on success rebuilds the kind's
 * whole report from the store; either failure returns ok false, no report and that error.
 */
#include "support/engine/plan_step_with_report.h"

#include <utility>

#include "lottery/plan_type.h"
#include "support/engine/plan_report.h"

namespace plandesk {

SteppedReport plan_step_with_report(PlanStore& store, const PlanStepInput& input,
                                    std::span<const DrawnIssue> drawn) {
  const StoreStatus step = plan_step(store, input, drawn);
  if (!step.ok) return {false, {}, step.error};
  PlanReportResult report = plan_report(store, input.type, plan_kind_name(input.type));
  if (!report.ok) return {false, {}, report.error};
  return {true, std::move(report.text), {}};
}

}  // namespace plandesk
