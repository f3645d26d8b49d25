#pragma once
// Every stored column of a plan type's plans, all at once, for tests that
// compare whole rows.

#include <vector>

#include "lottery/plan_type.h"
#include "plans/plan_store.h"

namespace plandesk {

struct PlanListResult {
  StoreStatus status;
  std::vector<PlanRecord> plans;
};

// The plans of `type`, oldest first, as PlanStore::visit_records visits them.
PlanListResult list_plans(PlanStore& store, PlanType type);

}  // namespace plandesk
