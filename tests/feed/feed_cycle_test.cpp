/*
 * Tests the pure decision logic behind the feed cycle. dispatch_steps turns plan settings into
 * each lottery's steps, draw_display formats a poll's newest draw, issue_is_older compares issues,
 * and decide_feed_cycle updates a FeedState. The scenario tests push one FeedState through
 * run_scenario, so each Step's expectation depends on every Step before it. The helpers build
 * polls whose first draw carries the issue under test. A match_count of 11 makes a poll usable; 10
 * makes it unusable.
 */
#include "feed/feed_cycle.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "settings/setting_check.h"

namespace plandesk {
namespace {

using L = LotteryCode;
using S = SettingsKind;

// The plan type of a code written out in a case.
PlanType T(int code) {
  // An unknown code fails the current test but still returns a valid type, so the case table can
  // be finished; cqssc_single is only a filler.
  const auto type = PlanType::from_code(code);
  EXPECT_TRUE(type) << code;
  return type.value_or(PlanType::cqssc_single);
}

PlanSettings default_like_settings() {
  PlanSettings settings;
  // Counts are indexed by kind slot across the sections. Entries 0–3 serve the five-digit games
  // (5, "", 50, 500), 4–6 pk10 and 7–9 11x5. The empty entry is read as 0, which is why 1002 and
  // 2002 expect count 0. Every kind is enabled with cycle "3".
  const char* counts[] = {"5", "", "50", "500", "5", "5", "5", "6", "5", "6"};
  for (std::size_t i = 0; i < plan_kind_count; ++i) settings.kinds[i] = {true, "3", counts[i]};
  return settings;
}

// run_scenario compares decision.numbers with this text, so a lottery's draw and its expected
// numbers always agree.
std::string numbers_for(L lottery) {
  if (is_five_digit(lottery)) return "12345";
  if (lottery == L::pk10) return "03,07,01,10,05,02,09,04,08,06";
  return "03,07,01,11,05";
}

// A usable poll whose newest issue is `issue`, with `rows` draws.
PollResult poll_of(L lottery, const std::string& issue, int rows = 11) {
  PollResult poll;
  poll.match_count = rows;
  for (int i = 0; i < rows; ++i)
    poll.draws.push_back({i == 0 ? issue : issue + "-" + std::to_string(i), numbers_for(lottery)});
  return poll;
}

PollResult unusable_poll(L lottery) {
  // Ten matches is one short of usable, so the issue text plays no part in the decision.
  return poll_of(lottery, "20150301023", 10);
}

// Plan type codes in decision order, compared with Step::kinds; a Step that runs nothing expects
// an empty list.
std::vector<int> types_of(const CycleDecision& decision) {
  std::vector<int> types;
  for (const auto& step : decision.steps) types.push_back(step.plan_type.code());
  return types;
}

TEST(DispatchTable, ReadsTheSettingsInTableOrder) {
  const auto settings = default_like_settings();
  struct Case {
    L lottery;
    std::vector<DispatchStep> steps;
  } cases[] = {
      {L::cqssc, {{T(1001), 3, 5}, {T(1002), 3, 0}, {T(1003), 3, 50}, {T(1004), 3, 500}}},
      {L::jxssc, {{T(2001), 3, 5}, {T(2002), 3, 0}, {T(2003), 3, 50}, {T(2004), 3, 500}}},
      {L::hsssc, {{T(3001), 3, 5}, {T(3002), 3, 0}, {T(3003), 3, 50}, {T(3004), 3, 500}}},
      {L::pk10, {{T(4001), 3, 5}, {T(4002), 3, 5}, {T(4003), 3, 5}}},
      {L::x11x5, {{T(5001), 3, 6}, {T(5002), 3, 5}, {T(5003), 3, 6}}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(dispatch_steps(c.lottery, settings), c.steps) << lottery_text(c.lottery);
}

TEST(DispatchTable, SkipsSwitchedOffKindsAndReadsWholeNumbers) {
  auto settings = default_like_settings();
  // A switched-off kind drops out entirely. Its invalid cycle is never checked, so no
  // settings_problem appears for it.
  settings[S::ssc_two].enabled = false;
  settings[S::ssc_two].cycle = "abc";  // off: not looked at
  // "07" parses as the whole number 7.
  settings[S::ssc_single].cycle = "07";
  // The big/small step keeps count 0 whatever count text is set.
  settings[S::ssc_size].count = "9";  // the big/small kind has no count
  settings[S::pk10_first].enabled = false;
  EXPECT_EQ(dispatch_steps(L::cqssc, settings),
            (std::vector<DispatchStep>{{T(1001), 7, 5, {}}, {T(1002), 3, 0, {}}, {T(1004), 3, 500, {}}}));
  EXPECT_EQ(dispatch_steps(L::pk10, settings),
            (std::vector<DispatchStep>{{T(4002), 3, 5, {}}, {T(4003), 3, 5, {}}}));
}

// Live settings the settings tab would refuse to save run no plan: the
// step stays in its place with a line saying what to mend.
TEST(DispatchTable, SettingsThatCannotWorkRunNoPlan) {
  struct Case {
    S kind;
    const char* cycle;
    const char* count;
    const char* problem;
  } cases[] = {
      {S::ssc_single, "0", "5", "时时彩后一定位的计划周期须是不小于 1 的整数"},
      {S::ssc_single, "3", "abc", "时时彩后一定位的注数须是 1 到 10 之间的整数"},
      {S::ssc_size, "abc", "", "时时彩后一大小的计划周期须是不小于 1 的整数"},
      {S::ssc_two, "-3", "50", "时时彩后二的计划周期须是不小于 1 的整数"},
      {S::ssc_three, "3", "-1", "时时彩后三的注数须是 1 到 1000 之间的整数"},
      {S::ssc_three, "3", "1001", "时时彩后三的注数须是 1 到 1000 之间的整数"},
      {S::pk10_second, "", "11", "PK10第二名的计划周期须是不小于 1 的整数，注数须是 1 到 10 之间的整数"},
      {S::x11x5_third, " 3", "12", "11选5百位的计划周期须是不小于 1 的整数，注数须是 1 到 11 之间的整数"},
      {S::ssc_single, "3x", "0", "时时彩后一定位的计划周期须是不小于 1 的整数，注数须是 1 到 10 之间的整数"},
  };
  for (const auto& c : cases) {
    auto settings = default_like_settings();
    settings[c.kind].cycle = c.cycle;
    settings[c.kind].count = c.count;
    const std::string what = std::string(kind_caption(c.kind)) + " " + c.cycle + "/" + c.count;
    // keys_of gives a 1-based slot, so one is subtracted to index the step list of every lottery
    // that shares the kind's section.
    const std::size_t slot = static_cast<std::size_t>(keys_of(c.kind).slot) - 1;
    for (const L lottery : all_lotteries) {
      if (settings_section(lottery) != keys_of(c.kind).section) continue;
      const auto steps = dispatch_steps(lottery, settings);
      // A bad setting keeps its step in place with cycle and count 0, so the list still matches
      // dispatch_rows in length. When both fields fail, the two problems are joined by "，", as in
      // the pk10_second case.
      ASSERT_EQ(steps.size(), dispatch_rows(lottery).size()) << what;
      for (std::size_t i = 0; i < steps.size(); ++i) {
        if (i != slot) {
          EXPECT_EQ(steps[i].settings_problem, "") << what << ": the other kinds run";
          continue;
        }
        EXPECT_EQ(steps[i].settings_problem, c.problem) << what;
        EXPECT_EQ(steps[i].cycle, 0) << what;
        EXPECT_EQ(steps[i].count, 0) << what;
        EXPECT_EQ(settings_problem_line(steps[i]),
                  "【" + plan_kind_name(steps[i].plan_type) + "】设置有误，未运行：" + c.problem)
            << what;
      }
    }
  }
}

// The five-digit cqssc and jxssc captions take up to 8 leading bytes, a hyphen and the last 3
// bytes. "12345" thus gives "12345-345", and "第1期" (5 GBK bytes) ends in "1期". pk10 shows its
// first five numbers; 11x5 cuts six numbers to five. History rows are numbered from "1".
TEST(DrawDisplay, FormatsTheNewestDrawPerLottery) {
  struct Case {
    L lottery;
    std::string issue;
    std::string numbers;
    const char* caption;
    const char* big_numbers;
    NumbersSize size;
  } cases[] = {
      {L::cqssc, "20150301023", "12345", "当前期号：20150301-023", "12345", NumbersSize::large},
      {L::jxssc, "20150301120", "67890", "当前期号：20150301-120", "67890", NumbersSize::large},
      {L::hsssc, "1503010", "12345", "当前期号：1503010", "12345", NumbersSize::large},
      {L::pk10, "523456", "03,07,01,10,05,02,09,04,08,06", "当前期号：523456  【前5车开奖号】",
       "03,07,01,10,05", NumbersSize::small},
      {L::x11x5, "15030101", "03,07,01,11,05", "当前期号：15030101", "03,07,01,11,05", NumbersSize::small},
      // Short or Chinese issues are cut by GBK bytes without splitting a character.
      {L::cqssc, "12345", "12345", "当前期号：12345-345", "12345", NumbersSize::large},
      {L::cqssc, "第1期", "12345", "当前期号：第1期-1期", "12345", NumbersSize::large},
      {L::x11x5, "1", "01,02,03,04,05,06", "当前期号：1", "01,02,03,04,05", NumbersSize::small},
  };
  for (const auto& c : cases) {
    PollResult poll;
    poll.match_count = 11;
    poll.draws = {{c.issue, c.numbers}, {"older", "other"}};
    const auto display = draw_display(c.lottery, poll);
    EXPECT_EQ(display.issue_caption, c.caption);
    EXPECT_EQ(display.numbers_caption, c.big_numbers) << c.caption;
    EXPECT_EQ(display.numbers_size, c.size) << c.caption;
    EXPECT_EQ(display.history, (std::vector<HistoryRow>{{"1", c.issue, c.numbers}, {"2", "older", "other"}}));
  }
}

// What comes before a poll: a selection of the lottery, or only a tick.
enum Trigger { tick, select };
// What the cycle shows: nothing new (the screen is kept), the draw, or the
// no-data notice.
enum Screen { kept, shown, notice };
// Which kinds run: none, plan steps with their reports, or the reports alone
// (the area was emptied and the issue has already been stepped).
enum Run { none, steps, reports_only };

// One action of a scenario and what the cycle must decide.
struct Step {
  const char* what;
  Trigger trigger;
  L lottery;
  // A nullptr issue makes run_scenario use unusable_poll for this Step.
  const char* issue;  // nullptr: a poll with only 10 matches
  Screen screen;
  Run run;
  std::vector<int> kinds = {};  // the kinds run, in dispatch order
};

void run_scenario(const std::vector<Step>& scenario, FeedState& state) {
  const auto settings = default_like_settings();
  for (const auto& step : scenario) {
    // A selection is noted before its poll, so decide_feed_cycle sees that Step as forced.
    if (step.trigger == select) note_selection(state, step.lottery);
    const auto poll = step.issue ? poll_of(step.lottery, step.issue) : unusable_poll(step.lottery);
    const auto decision = decide_feed_cycle(state, step.lottery, poll, settings);
    EXPECT_EQ(decision.show_notice, step.screen == notice) << step.what;
    EXPECT_EQ(decision.display.has_value(), step.screen == shown) << step.what;
    EXPECT_EQ(decision.dispatch, step.run == steps) << step.what;
    EXPECT_EQ(decision.report_only, step.run == reports_only) << step.what;
    EXPECT_EQ(types_of(decision), step.kinds) << step.what;
    // A report-only cycle names its draw too: what follows the reports (the
    // statistics tab's cycle position) reads it.
    if (decision.dispatch || decision.report_only) {
      EXPECT_EQ(decision.issue, step.issue) << step.what;
      EXPECT_EQ(decision.numbers, numbers_for(step.lottery)) << step.what;
    }
  }
}

// Default dispatch order of each lottery with all kinds on, expected whenever a Step runs its
// kinds.
const std::vector<int> cq = {1001, 1002, 1003, 1004};
const std::vector<int> jx = {2001, 2002, 2003, 2004};
const std::vector<int> hs = {3001, 3002, 3003, 3004};
const std::vector<int> pk = {4001, 4002, 4003};
const std::vector<int> x5 = {5001, 5002, 5003};

// Every selection forces a cycle, even on an issue already run, and a usable forced cycle clears
// forced_refresh. A later tick on the same issue therefore does nothing, and the flag ends false.
TEST(FeedCycle, FiveDigitGamesRunOnNewIssuesAndOnSelections) {
  FeedState state;
  run_scenario(
      {
          {"first forced cycle", select, L::cqssc, "20150301023", shown, steps, cq},
          {"same issue: nothing changes", tick, L::cqssc, "20150301023", kept, none},
          {"new draw", tick, L::cqssc, "20150301024", shown, steps, cq},
          {"re-selecting the same lottery", select, L::cqssc, "20150301024", shown, steps, cq},
          {"to pk10", select, L::pk10, "523456", shown, steps, pk},
          {"back to cqssc before a new draw", select, L::cqssc, "20150301024", shown, steps, cq},
          {"jxssc shares cqssc's last issue", select, L::jxssc, "20150301024", shown, steps, jx},
          {"...and so skips that issue unforced", tick, L::jxssc, "20150301024", kept, none},
      },
      state);
  EXPECT_FALSE(state.forced_refresh);
}

// hsssc never shows the notice. It displays every usable poll, even on the same issue, but
// dispatches only new issues.
TEST(FeedCycle, HssscShowsEveryUsablePollAndKeepsItsScreenOtherwise) {
  FeedState state;
  run_scenario(
      {
          {"forced, but nothing usable", select, L::hsssc, nullptr, kept, none},
          {"first usable poll", tick, L::hsssc, "1503010", shown, steps, hs},
          {"same issue: shown again, no dispatch", tick, L::hsssc, "1503010", shown, none},
          {"nothing usable: screen kept", tick, L::hsssc, nullptr, kept, none},
          {"new issue", tick, L::hsssc, "1503011", shown, steps, hs},
      },
      state);
}

// The forced flag survives an unusable poll, so the next usable tick dispatches. Re-selecting on
// the issue last dispatched gives reports_only and leaves the flag set, so every tick shows the
// draw until a new issue is dispatched.
TEST(FeedCycle, RaceAndPickFiveShowForcedPollsAndNeverFreeze) {
  FeedState state;
  run_scenario(
      {
          {"forced, nothing usable: notice", select, L::pk10, nullptr, notice, none},
          {"forced stays set: new issue dispatched", tick, L::pk10, "523456", shown, steps, pk},
          {"unforced, same issue: nothing", tick, L::pk10, "523456", kept, none},
          {"unforced, new issue: processed", tick, L::pk10, "523457", shown, steps, pk},
          {"re-selected on the issue last dispatched: reports at once", select, L::pk10, "523457", shown,
           reports_only, pk},
          {"forced stays: shown on every cycle", tick, L::pk10, "523457", shown, none},
          {"next draw: dispatched", tick, L::pk10, "523458", shown, steps, pk},
          {"11x5 first selection", select, L::x11x5, "15030101", shown, steps, x5},
          {"11x5 new issue unforced", tick, L::x11x5, "15030102", shown, steps, x5},
          {"11x5 re-selected on the issue last dispatched: reports at once", select, L::x11x5, "15030102",
           shown, reports_only, x5},
          {"11x5 next draw: dispatched", tick, L::x11x5, "15030103", shown, steps, x5},
      },
      state);
  EXPECT_FALSE(state.forced_refresh);
}

// A reply older than the newest issue seen is kept off the screen and runs nothing. After one, the
// newest issue again is shown without dispatch on hsssc but kept on cqssc. A selection on an older
// issue still leaves a forced cycle pending for the next newer poll.
TEST(FeedCycle, AnOlderReplyChangesNothing) {
  FeedState state;
  run_scenario(
      {
          {"hsssc first", select, L::hsssc, "1000024", shown, steps, hs},
          {"an older issue: screen and store kept", tick, L::hsssc, "1000023", kept, none},
          {"the newer one again: already run", tick, L::hsssc, "1000024", shown, none},
          {"the next draw", tick, L::hsssc, "1000025", shown, steps, hs},
          {"cqssc at a day's end", select, L::cqssc, "20150301120", shown, steps, cq},
          {"the next day's first issue is newer", tick, L::cqssc, "20150302001", shown, steps, cq},
          {"the day before is older", tick, L::cqssc, "20150301120", kept, none},
          {"the newer issue again: still on screen, nothing to do", tick, L::cqssc, "20150302001", kept,
           none},
          {"selected on an older issue: nothing", select, L::cqssc, "20150301119", kept, none},
          {"the newer issue again: the forced cycle runs", tick, L::cqssc, "20150302001", shown, steps, cq},
          {"jxssc keeps its own newest issue", select, L::jxssc, "20150301050", shown, steps, jx},
          {"pk10 first", select, L::pk10, "523457", shown, steps, pk},
          {"pk10 older", tick, L::pk10, "523456", kept, none},
          {"11x5 first", select, L::x11x5, "15030102", shown, steps, x5},
          {"11x5 older", tick, L::x11x5, "15030101", kept, none},
      },
      state);
}

TEST(FeedCycle, IssuesCompareAsWholeNumbers) {
  struct Case {
    const char* issue;
    const char* than;
    bool older;
  };
  // Whole-number comparison puts "0999" before "1000". An empty or non-numeric issue on either
  // side never counts as older.
  const Case cases[] = {
      {"1000023", "1000024", true},
      {"1000024", "1000024", false},
      {"1000025", "1000024", false},
      {"20150301120", "20150302001", true},
      {"20150302001", "20150301120", false},
      {"999", "1000", true},
      {"0999", "1000", true},
      {"20150301-120", "20150302-001", true},
      {"523456", "", false},
      {"", "523456", false},
      {"abc", "523456", false},
  };
  for (const Case& c : cases) EXPECT_EQ(issue_is_older(c.issue, c.than), c.older) << c.issue << " " << c.than;
}

// After a notice, the next usable poll runs the kinds again on the same issue, then cycles go
// quiet.
TEST(FeedCycle, TheNoticeGivesWayToTheReportsAtTheNextUsablePoll) {
  FeedState state;
  run_scenario(
      {
          {"running", select, L::cqssc, "20150301023", shown, steps, cq},
          {"poll fails: notice", tick, L::cqssc, nullptr, notice, none},
          {"same issue again: reports rebuilt", tick, L::cqssc, "20150301023", shown, steps, cq},
          {"then quiet", tick, L::cqssc, "20150301023", kept, none},
          {"11x5 running", select, L::x11x5, "15030101", shown, steps, x5},
          {"11x5 poll fails", tick, L::x11x5, nullptr, notice, none},
          {"11x5 same issue: reports rebuilt", tick, L::x11x5, "15030101", shown, steps, x5},
      },
      state);
}

TEST(FeedCycle, AFailedDispatchRunsAgainAtTheNextCycle) {
  FeedState state;
  run_scenario({{"running", select, L::cqssc, "20150301023", shown, steps, cq}}, state);
  // A failed dispatch makes the same issue run once more at the next cycle, and after that it
  // stays quiet.
  note_dispatch_failed(state, L::cqssc);
  run_scenario({{"same issue retried", tick, L::cqssc, "20150301023", shown, steps, cq},
                {"then quiet", tick, L::cqssc, "20150301023", kept, none}},
               state);
}

// An unusable poll (10 matches) runs no kind and changes no state; every
// lottery but hsssc, which keeps its screen, shows the notice.
TEST(FeedCycle, UnusablePollsChangeNoState) {
  for (const auto lottery : all_lotteries) {
    FeedState state;
    note_selection(state, lottery);
    // Marks last_seen so the test can show an unusable poll leaves it untouched, with
    // forced_refresh still set from the selection.
    state.last_seen(lottery) = "keep";
    const auto decision = decide_feed_cycle(state, lottery, unusable_poll(lottery), default_like_settings());
    EXPECT_EQ(decision.show_notice, lottery != L::hsssc) << lottery_text(lottery);
    EXPECT_FALSE(decision.display) << lottery_text(lottery);
    EXPECT_FALSE(decision.dispatch || decision.report_only) << lottery_text(lottery);
    EXPECT_TRUE(decision.steps.empty()) << lottery_text(lottery);
    EXPECT_TRUE(state.forced_refresh) << lottery_text(lottery);
    EXPECT_EQ(state.last_seen(lottery), "keep");
  }
  // Matches enough, but an issue without numbers: not usable either.
  FeedState state;
  auto poll = poll_of(L::cqssc, "20150301023");
  // back() is the oldest draw. Emptying its numbers alone already makes an 11-match poll unusable.
  poll.draws.back().numbers.clear();
  EXPECT_TRUE(decide_feed_cycle(state, L::cqssc, poll, default_like_settings()).show_notice);
}

// With every cqssc kind off, dispatch is still true with no steps, and the forced flag is cleared
// as after any usable run.
TEST(FeedCycle, SwitchedOffKindsAreLeftOutOfTheDispatch) {
  FeedState state;
  auto settings = default_like_settings();
  for (auto kind : {S::ssc_single, S::ssc_size, S::ssc_two, S::ssc_three}) settings[kind].enabled = false;
  note_selection(state, L::cqssc);
  const auto decision = decide_feed_cycle(state, L::cqssc, poll_of(L::cqssc, "20150301023"), settings);
  EXPECT_TRUE(decision.dispatch) << "the plan text area is still emptied";
  EXPECT_TRUE(decision.steps.empty());
  EXPECT_FALSE(state.forced_refresh);
}

}  // namespace
}  // namespace plandesk
