/*
 * Collects each record visit_records hands to the visitor, in visit order, beside the store's
 * status.
 */
#include "support/engine/plan_list.h"

namespace plandesk {

PlanListResult list_plans(PlanStore& store, PlanType type) {
  PlanListResult result;
  result.status = store.visit_records(type, [&](const PlanRecord& record) {
    result.plans.push_back(record);
    return true;
  });
  return result;
}

}  // namespace plandesk
