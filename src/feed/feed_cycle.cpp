#include "feed/feed_cycle.h"

#include <utility>

#include "feed/plan_dispatch.h"
#include "plans/plan_store.h"
#include "text/gbk_cut.h"

namespace plandesk {
namespace {

std::string issue_caption(LotteryCode lottery, const std::string& issue) {
  std::string caption = "当前期号：";
  switch (lottery) {
    case LotteryCode::cqssc:
    case LotteryCode::jxssc:
      caption += gbk_left(issue, 8) + "-" + gbk_right(issue, 3);
      break;
    case LotteryCode::hsssc:
    case LotteryCode::x11x5:
      caption += issue;
      break;
    case LotteryCode::pk10:
      caption += issue + "  【前5车开奖号】";
      break;
  }
  return caption;
}

}  // namespace

LotteryGroup lottery_group(LotteryCode lottery) {
  switch (lottery) {
    case LotteryCode::cqssc:
    case LotteryCode::jxssc:
      return LotteryGroup::cqssc_jxssc;
    case LotteryCode::hsssc:
      return LotteryGroup::hsssc;
    case LotteryCode::pk10:
      return LotteryGroup::pk10;
    case LotteryCode::x11x5:
      return LotteryGroup::x11x5;
  }
  return LotteryGroup::cqssc_jxssc;
}

void note_selection(FeedState& state, LotteryCode lottery) {
  state.forced_refresh = true;
  state.reports_missing = true;
  state.selected_lottery = lottery;
  state.notice_shown = false;
}

void note_dispatch_failed(FeedState& state, LotteryCode lottery) {
  state.last_seen(lottery).clear();
}

DrawDisplay draw_display(LotteryCode lottery, const PollResult& poll) {
  DrawDisplay display;
  if (poll.draws.empty()) return display;
  const auto& newest = poll.draws.front();
  display.issue_caption = issue_caption(lottery, newest.issue);
  if (is_five_digit(lottery)) {
    display.numbers_size = NumbersSize::large;
    display.numbers_caption = newest.numbers;
  } else {
    // The first five numbers of a race, all five of a pick-five draw.
    display.numbers_size = NumbersSize::small;
    display.numbers_caption = gbk_left(newest.numbers, 14);
  }
  display.history.reserve(poll.draws.size());
  for (std::size_t i = 0; i < poll.draws.size(); ++i)
    display.history.push_back({std::to_string(i + 1), poll.draws[i].issue, poll.draws[i].numbers});
  return display;
}

CycleDecision decide_feed_cycle(FeedState& state, LotteryCode lottery, const PollResult& poll,
                                const PlanSettings& settings) {
  CycleDecision decision;
  if (!poll.usable()) {
    // hsssc keeps its screen; the others tell the user why nothing moves.
    if (lottery != LotteryCode::hsssc) {
      decision.show_notice = true;
      state.notice_shown = true;
      state.reports_missing = true;
    }
    return decision;
  }

  const auto& newest = poll.draws.front();
  // A service that serves an older draw after a newer one (a lagging mirror,
  // a cache) changes nothing: the screen stays on the newer draw and no plan
  // is settled or opened for issues already past.
  auto& newest_dispatched = state.newest_dispatched_of(lottery);
  if (drawn_before(lottery, newest.issue, newest_dispatched)) return decision;

  auto& last_seen = state.last_seen(lottery);
  const bool is_new = newest.issue != last_seen;
  const bool recover = std::exchange(state.notice_shown, false);
  const bool forced = state.forced_refresh;

  bool show = false, run = false;
  switch (lottery) {
    case LotteryCode::cqssc:
    case LotteryCode::jxssc:
      show = run = is_new || forced || recover;
      break;
    case LotteryCode::hsssc:
      show = true;
      run = is_new || forced || recover;
      break;
    case LotteryCode::pk10:
    case LotteryCode::x11x5:
      // A forced cycle shows the poll until a new issue is dispatched; a new
      // issue is processed whether forced or not, so the display never freezes.
      show = is_new || forced || recover;
      run = is_new || recover;
      break;
  }

  if (show) decision.display = draw_display(lottery, poll);
  if (run) {
    last_seen = newest.issue;
    newest_dispatched = newest.issue;
    decision.dispatch = true;
    decision.steps = dispatch_steps(lottery, settings);
    decision.issue = newest.issue;
    decision.numbers = newest.numbers;
    decision.draws = poll.draws;
    state.forced_refresh = false;
    state.reports_missing = false;
  } else if (state.reports_missing) {
    // The area was emptied but no step runs on this issue (already run): the
    // kinds' reports come back at once, from the store as it is, for the
    // draw on screen.
    decision.report_only = true;
    decision.steps = dispatch_steps(lottery, settings);
    decision.issue = newest.issue;
    decision.numbers = newest.numbers;
    state.reports_missing = false;
  }
  return decision;
}

void notice_store_changes(PlanStore& store, FeedState& state) {
  if (store.take_outside_change()) state.reports_missing = true;
}

void take_newest_issue(PlanStore& store, FeedState& state, LotteryCode lottery) {
  const NewestIssueResult stored = store.newest_issue(lottery);
  // Unreadable, the steps read it again in their transactions and fail.
  if (!stored.status.ok || !stored.issue) return;
  std::string& newest = state.newest_dispatched_of(lottery);
  if (newest.empty() || drawn_before(lottery, newest, *stored.issue)) newest = *stored.issue;
}

AppliedCycle apply_feed_cycle(PlanStore& store, FeedState& state, LotteryCode lottery, const PollResult& poll,
                              const PlanSettings& settings, const CycleOptions& options) {
  notice_store_changes(store, state);
  take_newest_issue(store, state, lottery);
  AppliedCycle applied;
  applied.decision = decide_feed_cycle(state, lottery, poll, settings);
  if (options.before_steps) options.before_steps(applied.decision);
  applied.outcome = run_dispatch(store, state, lottery, applied.decision, options.lay_out_reports);
  return applied;
}

}  // namespace plandesk
