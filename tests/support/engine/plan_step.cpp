/*
 * Runs plan_step_without_report and, only if it succeeded, rebuilds the kind's whole report, whose
 * text becomes the result; a failed step comes back unchanged.
 */
#include "support/engine/plan_step.h"

#include <utility>

#include "lottery/plan_type.h"
#include "support/engine/plan_report.h"

namespace plandesk {

PlanStepResult plan_step(PlanStore& store, const PlanStepInput& input, std::span<const DrawnIssue> drawn) {
  PlanStepResult step = plan_step_without_report(store, input, drawn);
  if (!step.ok) return step;
  PlanReportResult report = plan_report(store, input.type, plan_kind_name(input.type));
  if (!report.ok) return {false, {}, report.error};
  return {true, std::move(report.text), {}};
}

}  // namespace plandesk
