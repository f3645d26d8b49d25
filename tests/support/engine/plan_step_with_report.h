#pragma once
// A plan step followed by the kind's report, as tests and benches check a
// step: the product's plan_step, then the full-rebuild plan_report.

#include <span>
#include <string>

#include "plans/plan_step.h"
#include "plans/plan_store.h"

namespace plandesk {

struct SteppedReport {
  bool ok = true;
  std::string report;
  std::string error;
};

// The step's store changes as plan_step makes them, then the report of the
// kind. A store failure gives ok = false and the error; when only the
// report cannot be read, the step's committed changes stay.
SteppedReport plan_step_with_report(PlanStore& store, const PlanStepInput& input,
                                    std::span<const DrawnIssue> drawn = {});

}  // namespace plandesk
