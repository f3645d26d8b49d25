#pragma once
// One feed cycle of a lottery: given a poll, what the plans tab shows,
// whether the plan text area is emptied and which plan kinds run
// (`decide_feed_cycle`, plain data in and out), and the one way a cycle is
// applied to the store (`apply_feed_cycle`), which the selected lottery,
// the lotteries followed in the background and the headless mode all take.

#include <array>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "feed/dispatch_table.h"
#include "feed/draw_record.h"
#include "lottery/lottery.h"
#include "plans/issue_math.h"
#include "plans/report_document.h"
#include "settings/plan_settings.h"

namespace plandesk {

// How often the selected lottery is polled, by `FeedController` and by the
// headless run.
inline constexpr std::chrono::milliseconds feed_cycle_interval{5000};

// Put into the plan text area when a poll brings no usable draws.
inline constexpr std::string_view no_data_notice = "暂时没有获取到开奖数据，请稍候……";

// cqssc and jxssc share one last-seen issue; every other lottery has its own.
enum class LotteryGroup { cqssc_jxssc, hsssc, pk10, x11x5 };
LotteryGroup lottery_group(LotteryCode lottery);

// The state of the feed of one lottery or, as one value, of the lotteries a
// caller shows in turn; nothing of it is saved, but
// `newest_dispatched` is brought up to the store's newest issues at each
// cycle (see `apply_feed_cycle`).
struct FeedState {
  std::optional<LotteryCode> selected_lottery;
  std::array<std::string, 4> last_seen_issue;  // by LotteryGroup
  bool forced_refresh = false;
  // The plan text area holds the no-data notice instead of the reports: the
  // next usable poll puts the reports back.
  bool notice_shown = false;
  // The plan text area lacks the selected lottery's reports: a selection
  // emptied it or the no-data notice took their place.
  bool reports_missing = false;
  // The newest issue each lottery has handed to its plan kinds, by this
  // process or, as the store records it, any before; a poll drawn before it
  // (`drawn_before`) changes nothing.
  std::array<std::string, 5> newest_dispatched;  // by LotteryCode

  std::string& last_seen(LotteryCode lottery) {
    return last_seen_issue[static_cast<std::size_t>(lottery_group(lottery))];
  }
  std::string& newest_dispatched_of(LotteryCode lottery) {
    return newest_dispatched[static_cast<std::size_t>(lottery)];
  }
  const std::string& newest_dispatched_of(LotteryCode lottery) const {
    return newest_dispatched[static_cast<std::size_t>(lottery)];
  }
};

// A selection: the lottery becomes the polled one and the next usable cycle
// is forced. The plans tab empties the plan text area at the same time
// (`FeedController::lottery_selected`).
void note_selection(FeedState& state, LotteryCode lottery);

// Plan steps of a dispatch failed: the group's issue is forgotten, so the
// next usable cycle runs its plan kinds again (a step on the same issue
// twice changes nothing the second time).
void note_dispatch_failed(FeedState& state, LotteryCode lottery);

struct HistoryRow {
  std::string num;  // 1 for the newest draw
  std::string issue;
  std::string numbers;
  bool operator==(const HistoryRow&) const = default;
};

// How the newest numbers are shown: a five-digit draw large, the longer
// numbers of pk10 and 11x5 smaller. The plans tab chooses the sizes.
enum class NumbersSize { large, small };

// What the plans tab shows of a poll.
struct DrawDisplay {
  std::string issue_caption;    // "当前期号：" and the newest issue
  std::string numbers_caption;  // the newest numbers
  NumbersSize numbers_size = NumbersSize::large;
  std::vector<HistoryRow> history;  // every draw, newest first
};

DrawDisplay draw_display(LotteryCode lottery, const PollResult& poll);

struct CycleDecision {
  bool show_notice = false;            // set the plan text area to no_data_notice
  std::optional<DrawDisplay> display;  // show the poll
  bool dispatch = false;               // empty the plan text area and run `steps`
  // Put the reports of `steps` into the emptied plan text area without
  // running a plan step: the store stays as it is.
  bool report_only = false;
  std::vector<DispatchStep> steps;  // switched-on kinds, in dispatch order
  std::string issue;                // newest draw of the poll (dispatch or report only)
  std::string numbers;
  // Every draw of the poll, newest first, for a dispatch: the steps settle
  // pending plans against the draws that fell between two polls too.
  std::vector<DrawRecord> draws;
};

// Decides one cycle of `lottery` and updates the state: last-seen issue,
// forced refresh and the notice flag. Settings are read afresh every cycle.
CycleDecision decide_feed_cycle(FeedState& state, LotteryCode lottery, const PollResult& poll,
                                const PlanSettings& settings);

struct DispatchOutcome {
  // Every kind's report in dispatch order; a kind whose store operations
  // failed, or whose settings cannot work, gives a line saying so instead.
  // Never null.
  std::shared_ptr<ReportDocument> reports = std::make_shared<ReportDocument>();
  bool failed = false;  // some kind failed: the next usable cycle runs them again
  // Per step of the decision, in its order: how its plan step and report went.
  std::vector<StoreStatus> kind_status;
};

// How a cycle is applied.
struct CycleOptions {
  // Lay out the kinds' reports after the steps. Off for a lottery followed
  // in the background, whose reports no one shows, and for a caller showing
  // only what a draw changed, which must not wait for the store's ledger.
  bool lay_out_reports = true;
  // Called with the decision before any plan step runs: what the store
  // held before the draw (the headless mode's pending plans) is read here,
  // so the cycle is decided once.
  std::function<void(const CycleDecision&)> before_steps;
};

struct AppliedCycle {
  CycleDecision decision;
  DispatchOutcome outcome;  // empty unless the decision dispatched or asked for reports
};

// One applied poll of `lottery`: the store's outside changes noticed, the
// newest issue the store records for the lottery taken in (so a reply older
// than a draw an earlier process or another caller handled changes
// nothing), the cycle decided and the dispatch it asks for run. Runs on the
// thread that owns `store`.
AppliedCycle apply_feed_cycle(PlanStore& store, FeedState& state, LotteryCode lottery, const PollResult& poll,
                              const PlanSettings& settings, const CycleOptions& options = {});

// Asked before each cycle's decision: when another program changed the store
// (or a row on screen vanished), the store reads its ledger again and the
// cycle lays the reports out anew even when no plan step runs.
void notice_store_changes(PlanStore& store, FeedState& state);

// Brings the state's newest dispatched issue of `lottery` up to the one the
// store records, when that is newer.
void take_newest_issue(PlanStore& store, FeedState& state, LotteryCode lottery);

}  // namespace plandesk
