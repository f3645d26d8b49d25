#include "feed/plan_dispatch.h"

#include <string>
#include <vector>

#include "lottery/plan_type.h"
#include "plans/issue_math.h"
#include "plans/plan_step.h"

namespace plandesk {

DispatchOutcome run_dispatch(PlanStore& store, FeedState& state, LotteryCode lottery,
                             const CycleDecision& decision, bool lay_out_reports) {
  DispatchOutcome outcome;
  if (!decision.dispatch && !decision.report_only) return outcome;

  // Every step runs before any report is laid out: a failed step drops the
  // store's ledger, which would otherwise outdate the reports of the kinds
  // stepped before it and leave their lines empty.
  std::vector<StoreStatus> stepped(decision.steps.size());
  if (decision.dispatch) {
    std::vector<DrawnIssue> drawn;
    drawn.reserve(decision.draws.size());
    for (const DrawRecord& draw : decision.draws) drawn.push_back({draw.issue, draw.numbers});
    // One durable commit for the draw's kinds: each step a savepoint that
    // fails alone, the sync of the file paid once.
    const StoreStatus batch = store.batch([&] {
      for (std::size_t i = 0; i < decision.steps.size(); ++i) {
        const DispatchStep& step = decision.steps[i];
        if (!step.settings_problem.empty()) continue;
        const PlanStepInput input{decision.issue, decision.numbers, step.cycle, step.plan_type, step.count};
        const StoreStatus result = plan_step(store, input, drawn);
        if (!result.ok) stepped[i] = result;
      }
      // With every kind switched off no step records the issue: it is
      // recorded alone, so kinds switched on later take no older reply for
      // news either. A failure here costs only that; the decision stands.
      if (decision.steps.empty())
        store.transaction([&] { return store.note_newest_issue(lottery, decision.issue); });
      return StoreStatus{};
    });
    // Not begun or not committed: no kind's step holds.
    if (!batch.ok)
      for (std::size_t i = 0; i < decision.steps.size(); ++i)
        if (decision.steps[i].settings_problem.empty()) stepped[i] = batch;
  }

  for (std::size_t i = 0; i < decision.steps.size(); ++i) {
    const DispatchStep& step = decision.steps[i];
    StoreStatus status = stepped[i];
    const std::string kind_name = plan_kind_name(step.plan_type);
    // Nothing failed: the kind waits for its settings, and says for which.
    if (!step.settings_problem.empty()) {
      outcome.kind_status.push_back(status);
      if (lay_out_reports) outcome.reports->add_text(settings_problem_line(step) + "\r\n\r\n");
      continue;
    }
    if (status.ok && lay_out_reports) status = outcome.reports->add_kind(store, step.plan_type, kind_name);
    outcome.kind_status.push_back(status);
    if (status.ok) continue;
    outcome.failed = true;
    outcome.reports->add_text("【" + kind_name + "】计划数据库出错，下一轮将重试：" + status.error +
                              "\r\n\r\n");
  }
  if (outcome.failed) note_dispatch_failed(state, lottery);
  return outcome;
}

}  // namespace plandesk
