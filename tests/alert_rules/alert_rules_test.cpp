// The alert rules over a kind's ledger: thresholds, 0 = off, hit alerts and
// the plan an alert was already raised for.

#include "alert_rules/alert_rules.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace plandesk {
namespace {

// Rows in report order, one letter each: H hit, M miss, P pending; ids 1, 2, ...
KindLedger ledger_of(std::string_view rows) {
  KindLedger ledger;
  std::int64_t id = 0;
  for (const char row : rows) {
    // Any letter other than H or M, P included, becomes a pending row.
    const auto state = row == 'H' ? RowState::hit : row == 'M' ? RowState::miss : RowState::pending;
    ++id;
    // Each row gets its own timestamp, ten seconds plus its id; for example, id 3 gives 00:00:13.
    ledger.append(id, state, "2024-01-01 00:00:" + std::to_string(10 + id));
  }
  return ledger;
}

// One parametrised case: the ledger rows, the three settings passed to find_alert, and the
// expected event or none.
struct RuleCase {
  const char* name;
  const char* rows;
  std::int64_t miss_threshold;
  bool hit_alerts;
  // The plan an alert was last raised for; an event for that same plan is not raised again, while
  // an older plan id does not block it.
  std::optional<std::int64_t> last_alerted_plan;
  std::optional<AlertEvent> expected;
};

constexpr auto miss = AlertReason::miss_run;
constexpr auto hit = AlertReason::hit;

class AlertRulesTest : public ::testing::TestWithParam<RuleCase> {};

TEST_P(AlertRulesTest, FindsTheEventOfTheNewestSettledPlan) {
  const auto& c = GetParam();
  const auto ledger = ledger_of(c.rows);
  // The settings are passed in declaration order: miss threshold, the hit-alerts switch, then the
  // last alerted plan.
  EXPECT_EQ(find_alert(ledger, {c.miss_threshold, c.hit_alerts, c.last_alerted_plan}), c.expected);
}

// In run_reaches_threshold, HMMMP gives ids 1 to 5, and misses 2, 3 and 4 make a run of 3 that
// ends at plan 4 with the open plan 5 ignored, so the event is a miss run at plan 4 with count 3.
// With HMMMMP the run reaches 4 and gives nothing, because the threshold was met one plan earlier.
INSTANTIATE_TEST_SUITE_P(
    Cases, AlertRulesTest,
    ::testing::Values(
        RuleCase{"empty_kind", "", 3, true, std::nullopt, std::nullopt},
        RuleCase{"only_the_open_plan", "P", 1, true, std::nullopt, std::nullopt},
        RuleCase{"run_reaches_threshold", "HMMMP", 3, false, std::nullopt, AlertEvent{miss, 4, 3}},
        RuleCase{"run_from_the_first_plan", "MMMP", 3, false, std::nullopt, AlertEvent{miss, 3, 3}},
        RuleCase{"run_below_threshold", "HMMP", 3, false, std::nullopt, std::nullopt},
        RuleCase{"run_past_threshold_alerted_once_only", "HMMMMP", 3, false, std::nullopt, std::nullopt},
        RuleCase{"threshold_one", "HMP", 1, false, std::nullopt, AlertEvent{miss, 2, 1}},
        RuleCase{"threshold_zero_is_off", "HMMMP", 0, true, std::nullopt, std::nullopt},
        RuleCase{"no_open_plan_yet", "HMMM", 3, false, std::nullopt, AlertEvent{miss, 4, 3}},
        RuleCase{"pending_rows_inside_the_run_are_stepped_over", "HMPMMP", 3, false, std::nullopt,
                 AlertEvent{miss, 5, 3}},
        RuleCase{"run_alerted_before", "HMMMP", 3, false, 4, std::nullopt},
        RuleCase{"older_plan_alerted_before", "HMMMP", 3, false, 1, AlertEvent{miss, 4, 3}},
        RuleCase{"hit_with_hit_alerts", "MMHP", 3, true, std::nullopt, AlertEvent{hit, 3, 0}},
        RuleCase{"hit_without_hit_alerts", "MMHP", 3, false, std::nullopt, std::nullopt},
        RuleCase{"hit_alerted_before", "MMHP", 3, true, 3, std::nullopt},
        RuleCase{"hit_ends_a_run_at_threshold", "MMMHP", 3, false, std::nullopt, std::nullopt}),
    [](const ::testing::TestParamInfo<RuleCase>& param) { return std::string(param.param.name); });

// Each text is built by miss_run_alert_text or hit_alert_text and compared whole with the expected
// string.
TEST(AlertTexts, NameTheKindAndTheEvent) {
  struct Case {
    std::string text;
    std::string expected;
  } cases[] = {
      // A run counts plans, whatever the cycle each of them ran for.
      {miss_run_alert_text("后一定位", 3), "后一定位 已连续 3 个计划未中"},
      {miss_run_alert_text("后一（个位）大小", 1), "后一（个位）大小 已连续 1 个计划未中"},
      {hit_alert_text("后一定位", "023"), "后一定位 中了：第023期"},
      // The next plan's issues as the report pads them.
      {hit_alert_text("后一定位", "023", FollowingPlan{24, 28, "1 3 5"}),
       "后一定位 中了：第023期\n下一计划 024→028期 预测【1 3 5】"},
      {hit_alert_text("第1名定位", "20261212064", FollowingPlan{1234567, 1234569, "01 02"}),
       "第1名定位 中了：第20261212064期\n下一计划 1234567→1234569期 预测【01 02】"},
  };
  // The texts were all built when the array was initialised, so this loop only compares them.
  for (const auto& c : cases) EXPECT_EQ(c.text, c.expected);
}

}  // namespace
}  // namespace plandesk
