#include "plans/plan_step.h"

#include <algorithm>
#include <optional>
#include <tuple>
#include <vector>

#include "lottery/plan_type.h"
#include "plans/issue_math.h"
#include "plans/pickers.h"
#include "plans/plan_rules.h"

namespace plandesk {
namespace {

std::string predict(PlanKind kind, LotteryCode lottery, std::int64_t count) {
  switch (kind) {
    case PlanKind::single_digit:
      return pick_digits(count);
    case PlanKind::big_small:
      return std::string(size_label(pick_digits(1)[0] - '0'));
    case PlanKind::two_digit:
      return pick_pairs(count);
    case PlanKind::three_digit:
      return pick_triples(count);
    case PlanKind::position:
      return pick_numbers(count, lottery == LotteryCode::pk10 ? 10 : 11);
  }
  return {};
}

// Settles `plan` by the draw of issue number `number`: a hit, or a miss when
// the draw is the plan's last issue. Whether it settled is told in `settled`.
StoreStatus settle_by_draw(PlanStore& store, PlanType type, const PendingPlan& plan, std::int64_t number,
                           std::string_view issue, std::string_view numbers, bool& settled) {
  settled = false;
  const std::string_view hit = hit_text(type.kind(), numbers, type.slot());
  if (plan_hits(type.kind(), hit, plan.ych)) {
    settled = true;
    return store.settle_hit(plan.id, hit_issue_text(type, issue), numbers);
  }
  if (plan.qihao2 == number) {
    settled = true;
    return store.settle_miss(plan.id);
  }
  return {};
}

// Compares the pending plans with every draw of the reply in issue order (by
// draw day first for the day games): each draw settles the first-added
// pending plan whose range holds it on its day, as a step on that draw
// would have. Nothing is opened here: new plans start after the newest issue.
StoreStatus settle_against_reply(PlanStore& store, PlanType type, std::span<const DrawnIssue> reply) {
  if (reply.empty()) return {};
  PendingListResult listed = store.list_pending(type);
  if (!listed.status.ok) return listed.status;
  std::vector<PendingRange>& open = listed.plans;
  if (open.empty()) return {};

  struct Drawn {
    std::optional<std::string> day;
    std::int64_t number = 0;
    const DrawnIssue* draw = nullptr;
  };
  std::vector<Drawn> drawn;
  drawn.reserve(reply.size());
  for (const DrawnIssue& draw : reply) {
    const auto number = lottery_issue_number(type.lottery(), draw.issue);
    if (!number) continue;
    drawn.push_back({issue_days(type.lottery(), draw.issue).newest, *number, &draw});
  }
  std::stable_sort(drawn.begin(), drawn.end(), [](const Drawn& a, const Drawn& b) {
    return std::tie(a.day, a.number) < std::tie(b.day, b.number);
  });
  for (const Drawn& each : drawn) {
    const auto covering = std::find_if(open.begin(), open.end(), [&](const PendingRange& plan) {
      return plan.covers(each.number, each.day);
    });
    if (covering == open.end()) continue;
    bool settled = false;
    const StoreStatus status = settle_by_draw(store, type, covering->plan, each.number, each.draw->issue,
                                              each.draw->numbers, settled);
    if (!status.ok) return status;
    if (settled) open.erase(covering);
    if (open.empty()) break;
  }
  return {};
}

StoreStatus settle_and_open(PlanStore& store, PlanType type, const IssueFrame& frame, const IssueDays& days,
                            const PlanStepInput& input, std::span<const DrawnIssue> drawn) {
  const auto open_next = [&] {
    const std::string ych = predict(type.kind(), type.lottery(), input.count);
    return store.open_plan(NewPlan{type, frame.plan_first, frame.plan_last, ych, days.next});
  };

  if (StoreStatus status = settle_against_reply(store, type, drawn); !status.ok) return status;

  // A day game's plan is settled only by a draw of its own day; a pending
  // plan of another day covers nothing and is pruned once a new plan opens.
  const FindPendingResult covering = store.find_pending_covering(type, frame.newest, days.newest);
  if (!covering.status.ok) return covering.status;
  if (covering.plan) {
    bool settled = false;
    StoreStatus status =
        settle_by_draw(store, type, *covering.plan, frame.newest, input.issue, input.numbers, settled);
    if (status.ok && settled) status = open_next();
    if (!status.ok) return status;
  } else {
    // No plan covers the newest issue: open one unless the coming issue is
    // already covered (the step ran before for this issue).
    const FindPendingResult next = store.find_pending_covering(type, frame.next, days.next);
    if (!next.status.ok) return next.status;
    if (!next.plan) {
      if (StoreStatus status = open_next(); !status.ok) return status;
    }
  }
  return store.prune_pending(type);
}

}  // namespace

StoreStatus plan_step(PlanStore& store, const PlanStepInput& input, std::span<const DrawnIssue> drawn) {
  const PlanType type = input.type;
  const LotteryCode lottery = type.lottery();
  if (const auto frame = issue_frame(lottery, input.issue, input.cycle)) {
    const IssueDays days = issue_days(lottery, input.issue);
    return store.transaction([&]() -> StoreStatus {
      // A reply older than a draw already stepped, by this process or an
      // earlier one, would open a plan on issues drawn before it existed and
      // prune the open one: it changes nothing.
      const NewestIssueResult newest = store.newest_issue(lottery);
      if (!newest.status.ok) return newest.status;
      if (newest.issue && drawn_before(lottery, input.issue, *newest.issue)) return {};
      if (StoreStatus noted = store.note_newest_issue(lottery, input.issue); !noted.ok) return noted;
      return settle_and_open(store, type, *frame, days, input, drawn);
    });
  }
  return {};
}

}  // namespace plandesk
