#pragma once
// The dispatch of one feed cycle: the plan steps its decision asks for, in
// dispatch order, and the report text they leave for the plan text area.

#include <memory>
#include <string>
#include <vector>

#include "feed/feed_cycle.h"
#include "lottery/lottery.h"
#include "plans/report_document.h"

namespace plandesk {

struct DispatchOutcome {
  // Every kind's report in dispatch order; a kind whose store operations
  // failed, or whose settings cannot work, gives a line saying so instead.
  // Never null.
  std::shared_ptr<ReportDocument> reports = std::make_shared<ReportDocument>();
  bool failed = false;  // some kind failed: the next usable cycle runs them again
  // Per step of the decision, in its order: how its plan step and report went.
  std::vector<StoreStatus> kind_status;
};

// Runs the steps of a dispatch decision, or for a report-only decision
// reads the kinds' reports without changing the store. A failure is noted in
// `state`, so that the next usable cycle of `lottery` runs its kinds again.
// A decision that asks for neither gives an empty outcome. Without
// `lay_out_reports` only the steps run and `reports` stays empty: the
// reports need the store's ledger, which a caller showing only what a draw
// changed must not wait for.
DispatchOutcome run_dispatch(PlanStore& store, FeedState& state, LotteryCode lottery,
                             const CycleDecision& decision, bool lay_out_reports = true);

// One applied poll of `lottery`: the store's outside changes noticed, the
// newest issue the store has seen stepped taken in (so a reply older than
// a draw an earlier process handled changes nothing), the cycle decided and
// the dispatch it asks for run. The window's feed and the
// headless mode both run exactly this, so the two cannot drift apart.
struct AppliedCycle {
  CycleDecision decision;
  DispatchOutcome outcome;  // empty unless the decision dispatched or asked for reports
};
AppliedCycle apply_feed_cycle(PlanStore& store, FeedState& state, LotteryCode lottery, const PollResult& poll,
                              const PlanSettings& settings, bool lay_out_reports = true);

// Asked before each cycle's decision: when another program changed the store
// (or a row on screen vanished), the store reads its ledger again and the
// cycle lays the reports out anew even when no plan step runs.
void notice_store_changes(PlanStore& store, FeedState& state);

// Brings the state's newest dispatched issue of `lottery` up to the one the
// store records, when that is newer.
void take_newest_issue(PlanStore& store, FeedState& state, LotteryCode lottery);

}  // namespace plandesk
