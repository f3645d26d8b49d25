#pragma once
// One step of a plan kind on the newest draw: settle the kind's pending plan
// against every draw of the feed reply that falls in its range, in issue
// order (the first hit, or a miss once its last issue is among them), open
// the next plan when one ends or none covers the newest or the next issue,
// prune surplus pending plans. The store
// changes are one transaction: a failure leaves the store as it was before
// the step.

#include <cstdint>
#include <span>
#include <string_view>

#include "lottery/plan_type.h"
#include "plans/plan_store.h"

namespace plandesk {

// A draw of the feed reply, as the step compares it with a pending plan.
struct DrawnIssue {
  std::string_view issue;
  std::string_view numbers;
};

struct PlanStepInput {
  std::string_view issue;    // newest issue text as received
  std::string_view numbers;  // newest numbers text ("12345", "03,07,01,11,05", 29-byte pk10 form)
  std::int64_t cycle = 0;
  PlanType type = PlanType::cqssc_single;  // for pk10 / 11x5 its slot is the place
  std::int64_t count = 0;                  // not used by the big/small kind
};

// `drawn` holds every draw of the feed reply, in any order (the newest may be
// among them). Draws that fell between two polls settle the pending plan
// before the newest issue is stepped, so a hit between polls is never lost
// and a plan whose range passed meanwhile still gets its result. Comparing a
// draw a second time changes nothing. An issue text without a number changes
// nothing, and so does an issue drawn before the newest one the store has
// seen stepped for the lottery (`drawn_before`); the step records its issue
// as that newest one in its transaction. A store failure is the status
// returned. The reports are read apart, through ReportDocument.
StoreStatus plan_step(PlanStore& store, const PlanStepInput& input, std::span<const DrawnIssue> drawn = {});

}  // namespace plandesk
