#pragma once
// The dispatch of one feed cycle: the plan steps its decision asks for, in
// dispatch order, and the report text they leave for the plan text area.
// Callers apply a cycle with `apply_feed_cycle` (feed_cycle.h), which runs
// this after its decision.

#include "feed/feed_cycle.h"
#include "lottery/lottery.h"
#include "plans/report_document.h"

namespace plandesk {

// Runs the steps of a dispatch decision, or for a report-only decision
// reads the kinds' reports without changing the store. A failure is noted in
// `state`, so that the next usable cycle of `lottery` runs its kinds again.
// A decision that asks for neither gives an empty outcome. Without
// `lay_out_reports` only the steps run and `reports` stays empty: the
// reports need the store's ledger, which a caller showing only what a draw
// changed must not wait for.
DispatchOutcome run_dispatch(PlanStore& store, FeedState& state, LotteryCode lottery,
                             const CycleDecision& decision, bool lay_out_reports = true);

}  // namespace plandesk
