#pragma once
// A plan step followed by the kind's report, as tests and benches check a
// step: plan_step_without_report, then the full-rebuild plan_report.

#include <span>

#include "plans/plan_step.h"
#include "plans/plan_store.h"

namespace plandesk {

// The step's store changes as plan_step_without_report makes them, then the
// report of the kind. A store failure gives ok = false and the error; when
// only the report cannot be read, the step's committed changes stay.
PlanStepResult plan_step(PlanStore& store, const PlanStepInput& input,
                         std::span<const DrawnIssue> drawn = {});

}  // namespace plandesk
