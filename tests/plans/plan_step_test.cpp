/*
 * Tests the plan step, mostly through plan_step_with_report, which also returns the report: each
 * step gets the newest issue and its draw, a cycle, a plan type and a count, settles that type's
 * pending plan as hit, miss or still pending, and opens the next plan when one is needed.
 * Parameterised settle cases cover each family of kinds; single tests cover the prediction
 * written, first-run reports, issues jumping past a plan, pruning, cycle zero, repeated and older
 * issues, day boundaries, clock order and odd input. The fixture gives add_pending, plans,
 * table_rows and a settable clock; clear_plans empties the store between cases.
 */
#include "plans/plan_step.h"

#include <gtest/gtest.h>

#include "plans/plan_report.h"
#include "store_fixture.h"
#include "support/engine/plan_step_with_report.h"

namespace plandesk::testing {
namespace {

// The status texts a plan row holds.
constexpr std::string_view pending = "等开";
// These compare against the jieguo text of a stored row.
constexpr std::string_view hit = "中";
constexpr std::string_view miss = "挂";

// The open plan before the step, and what the step must leave.
struct SettleCase {
  const char* name;
  int type;
  std::int64_t qihao1;
  std::int64_t qihao2;
  const char* ych;
  const char* issue;
  const char* numbers;
  std::int64_t cycle;
  // The old plan afterwards: its jieguo, zjqihao (nullptr: NULL) and kjh.
  std::string_view jieguo;
  const char* zjqihao;
  const char* kjh;
  // The plan opened by the step, if any.
  std::optional<std::pair<std::int64_t, std::int64_t>> opened;
};

// A settled plan opens issue + 1 for cycle issues, so SingleHit at 2 opens 3..5, and a day game
// caps the range at its last issue, 120: cycle 5 from 119 gives 119..120. After 120 the next plan
// is 1..3. Day issues write a three-digit zjqihao, 3001 the whole issue, 3002 and 3003 the last
// three. A draw too short never hits and misses only at the last issue. "34 56 " misses 45, whose
// digits stand either side of a blank, and FourIsSmall shows 4 counted as small.
std::vector<SettleCase> settle_cases() {
  using R = std::pair<std::int64_t, std::int64_t>;
  return {
      // five-digit single position
      {"SingleHit", 1001, 1, 3, "05", "20261211-002", "12345", 3, hit, "002", "12345", R{3, 5}},
      {"SingleWaits", 1001, 1, 3, "0", "20261211-002", "12345", 3, pending, nullptr, "", std::nullopt},
      {"SingleMissAtLastIssue", 1001, 1, 3, "0", "20261211-003", "12345", 3, miss, nullptr, "", R{4, 6}},
      {"SingleCappedAtDayEnd", 1001, 116, 118, "0", "20261211-118", "12345", 5, miss, nullptr, "",
       R{119, 120}},
      {"DayEndOpensTheNextDay", 2001, 118, 120, "0", "20261211-120", "12345", 3, miss, nullptr, "", R{1, 3}},
      {"DayEndHit", 2001, 118, 120, "5", "20261211-120", "12345", 3, hit, "120", "12345", R{1, 3}},
      {"RunningIssueHitWritesWholeIssue", 3001, 1234566, 1234568, "5", "1234567", "12345", 3, hit, "1234567",
       "12345", R{1234568, 1234570}},
      {"ShortDrawNeverHits", 1001, 1, 3, "0123456789", "20261211-002", "1234", 3, pending, nullptr, "",
       std::nullopt},
      {"ShortDrawMissesAtLastIssue", 1001, 1, 3, "0123456789", "20261211-003", "", 3, miss, nullptr, "",
       R{4, 6}},
      // big/small
      {"BigHit", 1002, 1, 3, "大", "20261211-001", "12345", 3, hit, "001", "12345", R{2, 4}},
      {"SmallWaits", 1002, 1, 3, "小", "20261211-001", "12345", 3, pending, nullptr, "", std::nullopt},
      {"SmallMisses", 1002, 1, 3, "小", "20261211-003", "12345", 3, miss, nullptr, "", R{4, 6}},
      {"FourIsSmall", 3002, 1234510, 1234512, "小", "1234511", "12344", 3, hit, "511", "12344",
       R{1234512, 1234514}},
      // two- and three-digit straight
      {"PairsAcrossBlankDoNotHit", 1003, 1, 3, "34 56 ", "20261211-002", "12345", 3, pending, nullptr, "",
       std::nullopt},
      {"PairHit", 1003, 1, 3, "34 45 ", "20261211-002", "12345", 3, hit, "002", "12345", R{3, 5}},
      {"BlankInDrawIsNoPair", 1003, 1, 3, "34 56 ", "20261211-002", "123 5", 3, pending, nullptr, "",
       std::nullopt},
      {"HssscPairWritesLastThree", 3003, 1234566, 1234568, "45 ", "1234567", "12345", 3, hit, "567", "12345",
       R{1234568, 1234570}},
      {"TripleHit", 2004, 1, 3, "123 345 ", "20261211-003", "12345", 3, hit, "003", "12345", R{4, 6}},
      {"TripleMiss", 2004, 1, 3, "234 ", "20261211-003", "12345", 3, miss, nullptr, "", R{4, 6}},
      // pick-five positions
      {"PickFiveSecondHits", 5002, 26121101, 26121103, "02,07,09", "26121102", "03,07,01,11,05", 3, hit,
       "26121102", "03,07,01,11,05", R{26121103, 26121105}},
      {"PickFiveThirdWaits", 5003, 26121101, 26121103, "02,07,09", "26121102", "03,07,01,11,05", 3, pending,
       nullptr, "", std::nullopt},
      {"PickFiveThirdMisses", 5003, 26121101, 26121102, "02,07,09", "26121102", "03,07,01,11,05", 3, miss,
       nullptr, "", R{26121103, 26121105}},
      // race positions
      {"RaceSecondHits", 4002, 733001, 733003, "02,07,10", "733001", "03,07,01,10,05,02,09,04,08,06", 3, hit,
       "733001", "03,07,01,10,05,02,09,04,08,06", R{733002, 733004}},
      {"RaceFirstHits", 4001, 733001, 733003, "03", "733002", "03,07,01,10,05,02,09,04,08,06", 2, hit,
       "733002", "03,07,01,10,05,02,09,04,08,06", R{733003, 733004}},
      {"RaceThirdMisses", 4003, 733001, 733003, "02,07,10", "733003", "03,07,01,10,05,02,09,04,08,06", 3,
       miss, nullptr, "", R{733004, 733006}},
  };
}

// Each case adds its pending plan and one of another type; after the step plans(c.type) lists the
// old plan first and any new one last.
class PlanSettleTest : public StoreTest, public ::testing::WithParamInterface<SettleCase> {};

TEST_P(PlanSettleTest, SettlesOpensAndKeepsOnePendingPlan) {
  const SettleCase& c = GetParam();
  const auto old_id = add_pending(c.type, c.qihao1, c.qihao2, c.ych);
  // 1001 and 1002 swap so the other type always differs from the case's own.
  const int other = c.type == 1001 ? 1002 : 1001;
  add_pending(other, c.qihao1, c.qihao2, c.ych);  // another type, untouched
  const auto other_before = plans(other);

  // Count 5 is passed to every case, but these cases check only settling and the new range, not
  // the prediction.
  const auto result = plan_step_with_report(*store_, {c.issue, c.numbers, c.cycle, type_of(c.type), 5});
  ASSERT_TRUE(result.ok) << result.error;

  const auto after = plans(c.type);
  ASSERT_FALSE(after.empty());
  EXPECT_EQ(after.front().id, old_id);
  EXPECT_EQ(after.front().jieguo, c.jieguo);
  if (c.zjqihao)
    EXPECT_EQ(after.front().zjqihao, std::optional<std::string>(c.zjqihao));
  else
    EXPECT_EQ(after.front().zjqihao, std::nullopt);
  EXPECT_EQ(after.front().kjh, c.kjh);
  // Settling keeps the prediction the plan was opened with.
  EXPECT_EQ(after.front().ych, c.ych);
  if (c.opened) {
    ASSERT_EQ(after.size(), 2u);
    EXPECT_EQ(after.back().jieguo, pending);
    EXPECT_EQ(after.back().qihao1, c.opened->first);
    EXPECT_EQ(after.back().qihao2, c.opened->second);
    EXPECT_EQ(after.back().kjh, "");
    EXPECT_EQ(after.back().zjqihao, std::nullopt);
    EXPECT_EQ(after.back().type, c.type);
  } else {
    EXPECT_EQ(after.size(), 1u);
  }
  // The other type's plan count is unchanged, so the step touches only its own type.
  EXPECT_EQ(plans(other).size(), other_before.size());
}

INSTANTIATE_TEST_SUITE_P(Kinds, PlanSettleTest, ::testing::ValuesIn(settle_cases()),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

using PlanStepTest = StoreTest;

// The prediction written by each kind, for a given count.
TEST_F(PlanStepTest, NewPlanPredictsWithTheKindsPicker) {
  struct Case {
    int type;
    std::int64_t count;
    const char* issue;
    const char* numbers;
    std::string expected;  // "" with check set: only its size is known
    std::size_t size;
  };
  // A count above the choices caps: 14 for 1001 still gives the ten digits. 3003 writes 50 entries
  // of 3 bytes (150), 1004 writes 500 of 4 bytes (2000). Pick-five with 11 numbers is 22 digits
  // and 10 commas, 32 bytes, and 6 give 17; race counts 10 and 12 both give all ten numbers, 29
  // bytes; a negative count gives an empty prediction.
  const Case cases[] = {
      {1001, 10, "20261211-001", "12345", "0123456789", 10},
      {1001, 0, "20261211-001", "12345", "", 0},
      {1001, 14, "20261211-001", "12345", "0123456789", 10},
      {2001, 5, "20261211-001", "12345", "", 5},
      {3003, 50, "1234567", "12345", "", 150},
      {1004, 500, "20261211-001", "12345", "", 2000},
      {5001, 11, "26121101", "03,07,01,11,05", "01,02,03,04,05,06,07,08,09,10,11", 32},
      {5002, 6, "26121101", "03,07,01,11,05", "", 17},
      {4003, 10, "733001", "03,07,01,10,05,02,09,04,08,06", "01,02,03,04,05,06,07,08,09,10", 29},
      {4001, 12, "733001", "03,07,01,10,05,02,09,04,08,06", "01,02,03,04,05,06,07,08,09,10", 29},
      {4002, -3, "733001", "03,07,01,10,05,02,09,04,08,06", "", 0},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(plan_step_with_report(*store_, {c.issue, c.numbers, 3, type_of(c.type), c.count}).ok);
    const auto all = plans(c.type);
    ASSERT_EQ(all.size(), 1u) << c.type;
    EXPECT_EQ(all[0].ych.size(), c.size) << c.type << " count " << c.count;
    if (!c.expected.empty()) {
      EXPECT_EQ(all[0].ych, c.expected) << c.type;
    }
    ASSERT_TRUE(clear_plans(*store_).ok);
  }
  // Big/small writes one of its two labels even with count 0; twenty runs each check that the
  // picker wrote one of them.
  for (int i = 0; i < 20; ++i) {
    ASSERT_TRUE(plan_step_with_report(*store_, {"20261211-001", "12345", 3, type_of(1002), 0}).ok);
    const auto all = plans(1002);
    ASSERT_EQ(all.size(), 1u);
    EXPECT_TRUE(all[0].ych == "大" || all[0].ych == "小") << all[0].ych;
    ASSERT_TRUE(clear_plans(*store_).ok);
  }
}

TEST_F(PlanStepTest, FirstRunOpensAPlanAndReportsIt) {
  struct Case {
    int type;
    const char* issue;
    const char* numbers;
    std::int64_t cycle;
    std::int64_t count;
    std::string report;
  };
  // The summary of a type with nothing settled, followed by the line ends every report ends with.
  const std::string none = "共执行计划0个，中0个，挂0个，成功率：—\r\n\r\n\r\n\r\n\r\n";
  // Issue 23 opens 024..026; 2001 at 118 with cycle 5 is capped at 119..120; 1001 at 120 opens
  // 001..003; "12", which has no date, still opens 013..015; and race count 10 puts its ten
  // numbers between rules.
  const Case cases[] = {
      {1001, "20261211-023", "12345", 3, 10,
       "024→026期  后一定位  预测【0123456789】\r\n\r\n后一定位" + none},
      {2001, "20261211-118", "12345", 5, 0, "119→120期  后一定位  预测【】\r\n\r\n后一定位" + none},
      {1001, "20261211-120", "12345", 3, 0, "001→003期  后一定位  预测【】\r\n\r\n后一定位" + none},
      {1001, "12", "12345", 3, 0, "013→015期  后一定位  预测【】\r\n\r\n后一定位" + none},
      {3004, "1234567", "12345", 3, 0,
       "1234568→1234570期  后三直选单式  预测【】\r\n\r\n后三直选单式" + none},
      {5002, "26121101", "03,07,01,11,05", 3, 0,
       "26121102→26121104期  千位定位  预测【】\r\n\r\n千位定位" + none},
      {4003, "733001", "03,07,01,10,05,02,09,04,08,06", 2, 0,
       "733002→733003期  第3名定位  预测【】\r\n\r\n第3名定位" + none},
      {4001, "733001", "03,07,01,10,05,02,09,04,08,06", 2, 10,
       "733002→733003期  第1名定位\r\n----------------------------\r\n01,02,03,04,05,06,07,08,09,10\r\n"
       "----------------------------\r\n\r\n第1名定位" +
           none},
  };
  for (const Case& c : cases) {
    const auto result =
        plan_step_with_report(*store_, {c.issue, c.numbers, c.cycle, type_of(c.type), c.count});
    ASSERT_TRUE(result.ok) << result.error;
    EXPECT_EQ(result.report, c.report) << c.type;
    ASSERT_TRUE(clear_plans(*store_).ok);
  }
}

TEST_F(PlanStepTest, BigSmallReportShowsTheLabel) {
  // The label is read back from the store because the picker chooses it.
  const auto result = plan_step_with_report(*store_, {"20261211-023", "12345", 3, type_of(1002), 0});
  ASSERT_TRUE(result.ok);
  const auto label = plans(1002).at(0).ych;
  EXPECT_EQ(result.report,
            "024→026期  后一（个位）大小  预测【" + label +
                "】\r\n\r\n后一（个位）大小共执行计划0个，中0个，挂0个，成功率：—\r\n\r\n\r\n\r\n\r\n");
}

TEST_F(PlanStepTest, IssueJumpingPastThePlanReplacesIt) {
  struct Case {
    int type;
    std::int64_t qihao1, qihao2;
    const char* issue;
    std::int64_t first, last;
  };
  // Issue 9 passes plan 5..7, so the plan is replaced by 10..12 and only that one remains; a new
  // day's first issue replaces a plan waiting for 120 with 2..4.
  const Case cases[] = {
      {1001, 5, 7, "20261211-009", 10, 12},
      // A new day starts while the plan still waits for issue 120.
      {2001, 119, 120, "20261212-001", 2, 4},
      {5001, 26121101, 26121103, "26121201", 26121202, 26121204},
  };
  for (const Case& c : cases) {
    // An empty prediction, so the old plan cannot hit before it is passed.
    add_pending(c.type, c.qihao1, c.qihao2, "");
    ASSERT_TRUE(plan_step_with_report(*store_, {c.issue, "03,07,01,11,05", 3, type_of(c.type), 0}).ok);
    const auto all = plans(c.type);
    ASSERT_EQ(all.size(), 1u) << c.type;
    EXPECT_EQ(all[0].qihao1, c.first);
    EXPECT_EQ(all[0].qihao2, c.last);
    EXPECT_EQ(all[0].jieguo, pending);
  }
}

TEST_F(PlanStepTest, PruningKeepsThePlanAddedLast) {
  add_pending(1001, 50, 52, "1");
  add_pending(1001, 40, 42, "2");
  const auto last = add_pending(1001, 30, 32, "3");
  add_pending(1002, 30, 32, "小");
  // Issue 30 is covered but not settled; the older pending plans go.
  ASSERT_TRUE(plan_step_with_report(*store_, {"20261211-030", "12345", 3, type_of(1001), 5}).ok);
  const auto all = plans(1001);
  ASSERT_EQ(all.size(), 1u);
  // The plan added last survives whatever its range, and no new plan opens since it still waits
  // for issues 31 and 32.
  EXPECT_EQ(all[0].id, last);
  EXPECT_EQ(plans(1002).size(), 1u);
}

// A plan of cycle 0 covers no issue: every step replaces it, nothing settles.
TEST_F(PlanStepTest, CycleZeroNeverSettles) {
  for (const char* issue : {"1000", "1001", "1002"}) {
    // Cycle 0 gives the range issue + 1 .. issue, first above last: issue 1000 opens 1001..1000,
    // which the step at 1001 replaces.
    ASSERT_TRUE(plan_step_with_report(*store_, {issue, "12345", 0, type_of(3001), 10}).ok);
    const auto all = plans(3001);
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all[0].jieguo, pending);
    EXPECT_EQ(all[0].qihao1, std::stoll(issue) + 1);
    EXPECT_EQ(all[0].qihao2, std::stoll(issue));
  }
}

// A restart before the next draw runs the step again for the same issue.
TEST_F(PlanStepTest, RunningTwiceForTheSameIssueChangesNothing) {
  struct Case {
    const char* name;
    int type;
    std::optional<std::pair<std::int64_t, std::int64_t>> plan;
    const char* ych;
    const char* issue;
    const char* numbers;
  };
  using R = std::pair<std::int64_t, std::int64_t>;
  // Each case steps twice with the same input; the second run must leave both the table rows and
  // the report as the first left them.
  const Case cases[] = {
      {"hit", 1001, R{1, 3}, "0123456789", "20261211-002", "12345"},
      {"miss", 1001, R{1, 3}, "", "20261211-003", "12345"},
      {"day end", 2004, R{118, 120}, "", "20261211-120", "12345"},
      {"first plan", 3002, std::nullopt, "", "1234567", "12345"},
      {"pick-five hit", 5003, R{26121101, 26121103}, "01", "26121102", "03,07,01,11,05"},
      {"race miss", 4002, R{733001, 733002}, "", "733002", "03,07,01,10,05,02,09,04,08,06"},
  };
  for (const Case& c : cases) {
    // The first-plan case has no plan before the step, so the step only opens one.
    if (c.plan) add_pending(c.type, c.plan->first, c.plan->second, c.ych);
    const PlanStepInput input{c.issue, c.numbers, 3, type_of(c.type), 4};
    const auto first = plan_step_with_report(*store_, input);
    ASSERT_TRUE(first.ok) << first.error;
    const auto once = table_rows(file());
    const auto second = plan_step_with_report(*store_, input);
    ASSERT_TRUE(second.ok) << second.error;
    EXPECT_EQ(table_rows(file()), once) << c.name;
    EXPECT_EQ(second.report, first.report) << c.name;
    ASSERT_TRUE(clear_plans(*store_).ok);
  }
}

// A step on an issue drawn before the newest one stepped for the lottery,
// by any kind, changes nothing: no plan on issues already drawn, no open
// plan pruned. A later issue, on its day, steps as ever.
TEST_F(PlanStepTest, AnIssueDrawnBeforeTheNewestSteppedChangesNothing) {
  struct Case {
    int newer_type, older_type;
    const char* newer;
    const char* older;
    const char* later;  // past the plan opened at `newer`: it is replaced
    const char* numbers;
  };
  // The second case crosses days, 20261211-120 being before 20261212-002; the fifth has 26121187
  // before 26121201.
  const Case cases[] = {
      {1001, 1003, "20261211-044", "20261211-042", "20261211-048", "12345"},
      {2002, 2002, "20261212-002", "20261211-120", "20261212-006", "12345"},
      {3001, 3004, "2612110044", "2612110042", "2612110048", "12345"},
      {4001, 4003, "733044", "733042", "733048", "03,07,01,10,05,02,09,04,08,06"},
      {5002, 5002, "26121201", "26121187", "26121205", "03,07,01,11,05"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.older);
    // Both types step at the newer issue, so the lottery's newest issue is newer than the older
    // one whichever type steps next.
    ASSERT_TRUE(plan_step_with_report(*store_, {c.newer, c.numbers, 3, type_of(c.newer_type), 4}).ok);
    ASSERT_TRUE(plan_step_with_report(*store_, {c.newer, c.numbers, 3, type_of(c.older_type), 4}).ok);
    const auto stepped = table_rows(file());
    const auto older = plan_step_with_report(*store_, {c.older, c.numbers, 3, type_of(c.older_type), 4});
    ASSERT_TRUE(older.ok) << older.error;
    // An older issue for older_type, a kind other than the newer type's in three cases, leaves the
    // table as it was.
    EXPECT_EQ(table_rows(file()), stepped);
    ASSERT_TRUE(plan_step_with_report(*store_, {c.later, c.numbers, 3, type_of(c.older_type), 4}).ok);
    // The later issue passes the plan opened at the newer one, so the table must change.
    EXPECT_NE(table_rows(file()), stepped);
    ASSERT_TRUE(clear_plans(*store_).ok);
  }
}

// A whole run of cqssc over a day's end: all-digit predictions hit at the
// first issue, empty ones miss at the last.
TEST_F(PlanStepTest, RunOverSeveralDraws) {
  // Cycle 2, type 1001, draw 12345: a ten-digit prediction always holds the last digit 5, an empty
  // one never does.
  const auto step = [&](const char* issue, std::int64_t count) {
    const auto result = plan_step_with_report(*store_, {issue, "12345", 2, type_of(1001), count});
    EXPECT_TRUE(result.ok) << result.error;
    return result.report;
  };
  step("20261211-117", 0);  // opens 118..119, empty
  // The empty plan 118..119 waits at 118, so no plan opens here and this count goes unused.
  step("20261211-118", 10);
  step("20261211-119", 10);  // miss at 119, opens 120..120 with all digits
  step("20261211-120", 0);   // hit at 120, opens 1..2, empty
  step("20261212-001", 0);
  const auto report = step("20261212-002", 0);  // miss at 2, opens 3..4
  EXPECT_EQ(report,
            "118→119期  后一定位  挂\r\n"
            "120→120期  后一定位  第120期 开奖号码<12345> → 中\r\n"
            "001→002期  后一定位  挂\r\n"
            "003→004期  后一定位  预测【】\r\n\r\n"
            "后一定位共执行计划3个，中1个，挂2个，成功率：33%\r\n\r\n\r\n\r\n\r\n");
}

// cqssc and jxssc number their issues within a day: a plan is settled only
// by draws of the day it was opened for, and the step stays idempotent at
// the day's end.
TEST_F(PlanStepTest, PlanBelongsToItsDay) {
  struct Plan {
    std::int64_t qihao1;
    std::int64_t qihao2;
    std::string_view jieguo;
    std::optional<std::string> day;
    bool operator==(const Plan&) const = default;
  };
  struct Case {
    const char* name;
    int type;
    std::int64_t cycle;
    std::int64_t count;
    std::vector<const char*> issues;  // newest issue of each step, in order
    std::vector<Plan> expected;       // the type's plans after the last step
  };
  // Yesterday's plan 51..53 is replaced by 53..55 dated 20150302 rather than hit by that day's 52.
  // With cycle 120 the range is capped at 120, and after 120 the next plan is 1..120 of the next
  // day; a repeated 120 adds nothing. The plan of 20150302 hits at 20150302001. 20150228120 rolls
  // over to 20150301, "12" has no day, and 3001 takes the whole number as a running issue.
  const Case cases[] = {
      {"YesterdaysPlanDoesNotHitToday",
       1001,
       3,
       10,
       {"20150301050", "20150302052"},
       {{53, 55, pending, "20150302"}}},
      {"DayEndPlanWaitsForTheNextDay",
       1001,
       120,
       0,
       {"20150301119", "20150301120", "20150301120"},
       {{120, 120, miss, "20150301"}, {1, 120, pending, "20150302"}}},
      {"DayEndPlanIsNoFalseHit",
       2001,
       120,
       10,
       {"20150301119", "20150301120", "20150301120"},
       {{120, 120, hit, "20150301"}, {1, 120, pending, "20150302"}}},
      {"NextDayPlanSettlesOnItsDay",
       1001,
       120,
       10,
       {"20150301120", "20150302001"},
       {{1, 120, hit, "20150302"}, {2, 120, pending, "20150302"}}},
      {"MonthEnd", 1001, 3, 0, {"20150228120"}, {{1, 3, pending, "20150301"}}},
      {"IssueWithoutDateCarriesNoDay", 1001, 3, 0, {"12"}, {{13, 15, pending, std::nullopt}}},
      {"RunningIssuesCarryNoDay",
       3001,
       3,
       0,
       {"20150301050"},
       {{20150301051, 20150301053, pending, std::nullopt}}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> before_last;
    for (std::size_t i = 0; i < c.issues.size(); ++i) {
      // A snapshot before the last step, compared below when that step repeats the previous issue.
      if (i + 1 == c.issues.size()) before_last = table_rows(file());
      const auto result =
          plan_step_with_report(*store_, {c.issues[i], "12345", c.cycle, type_of(c.type), c.count});
      ASSERT_TRUE(result.ok) << result.error;
    }
    // `after` views the texts of the listed plans, so the list outlives it.
    const auto listed = plans(c.type);
    std::vector<Plan> after;
    for (const auto& plan : listed) after.push_back({plan.qihao1, plan.qihao2, plan.jieguo, plan.plan_day});
    EXPECT_EQ(after, c.expected) << c.name;
    // Only when the last two issues are the same: the repeat must leave the store as it was.
    if (c.issues.size() > 1 && std::string_view(c.issues.back()) == c.issues[c.issues.size() - 2]) {
      EXPECT_EQ(table_rows(file()), before_last) << c.name << ": the repeated step changed the store";
    }
    ASSERT_TRUE(clear_plans(*store_).ok);
  }
}

// The open plan is listed by its opening time, which a clock set back puts
// first; the summary still counts every settled plan.
TEST_F(PlanStepTest, SummaryCountsEverySettledPlanWhereverTheOpenPlanStands) {
  // Three steps at time 20000 open 1000001, then 1000002 and 1000003; setting the clock back to
  // 10000 dates the plan opened at 1000003, 1000004, before them all, so it is listed first. The
  // summary still counts 1000001 hit and the two misses: 1 / 3 gives 33%.
  clock_.set(20000);
  const auto step = [&](const char* issue, std::int64_t count) {
    const auto result = plan_step_with_report(*store_, {issue, "12345", 1, type_of(3001), count});
    EXPECT_TRUE(result.ok) << result.error;
    return result.report;
  };
  step("1000000", 10);
  step("1000001", 0);  // hit, opens an empty prediction
  step("1000002", 0);  // miss
  clock_.set(10000);
  EXPECT_EQ(step("1000003", 0),  // miss; the new plan is dated before the others
            "1000004→1000004期  后一定位  预测【】\r\n\r\n"
            "后一定位共执行计划3个，中1个，挂2个，成功率：33%\r\n\r\n\r\n"
            "1000001→1000001期  后一定位  第1000001期 开奖号码<12345> → 中\r\n"
            "1000002→1000002期  后一定位  挂\r\n"
            "1000003→1000003期  后一定位  挂\r\n"
            "\r\n\r\n");
}

TEST_F(PlanStepTest, OddInputsNeverCrash) {
  struct Case {
    int type;
    const char* issue;
    const char* numbers;
    enum Opened { no_plan, one_plan } opened;  // what the step leaves in the store
    std::string report;
  };
  // An empty issue, letters, or dashes with an empty draw each return ok, open no plan and give a
  // report of the two closing line ends alone.
  const Case cases[] = {
      {1001, "", "12345", Case::no_plan, "\r\n\r\n"},
      {1001, "abc", "12345", Case::no_plan, "\r\n\r\n"},
      {4001, "--", "", Case::no_plan, "\r\n\r\n"},
  };
  for (const Case& c : cases) {
    const auto result = plan_step_with_report(*store_, {c.issue, c.numbers, 3, type_of(c.type), 3});
    EXPECT_TRUE(result.ok) << result.error;
    EXPECT_EQ(result.report, c.report) << c.type << " " << c.issue;
    EXPECT_EQ(plans(c.type).size(), c.opened == Case::one_plan ? 1u : 0u) << c.type << " " << c.issue;
    ASSERT_TRUE(clear_plans(*store_).ok);
  }
}

// The product's step, which lays out no report, opens and settles as the
// checked step above does.
TEST_F(PlanStepTest, StepAloneChangesTheStoreTheSameWay) {
  // Step at 1234567 with count 10 opens 1234568..1234570 with the ten digits; the step at 1234568
  // settles it as a hit, since the draw's last digit is among them, and opens a second plan.
  ASSERT_TRUE(plan_step(*store_, {"1234567", "12345", 3, type_of(3001), 10}).ok);
  ASSERT_EQ(plans(3001).size(), 1u);
  ASSERT_TRUE(plan_step(*store_, {"1234568", "12345", 3, type_of(3001), 10}).ok);
  const auto all = plans(3001);
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(all[0].jieguo, hit);
}

}  // namespace
}  // namespace plandesk::testing
