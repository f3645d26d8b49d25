// A pending plan is settled against every draw of the feed reply that falls
// in its range, not only against the newest one: draws between two polls (a
// laptop that slept, an outage, a switch to another lottery) still count.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "plans/plan_step.h"
#include "store_fixture.h"
#include "support/engine/plan_step_with_report.h"

namespace plandesk::testing {
namespace {

constexpr std::string_view pending = "等开";
constexpr std::string_view hit = "中";
constexpr std::string_view miss = "挂";
constexpr std::string_view pruned = "";  // the plan is gone without a result

using Range = std::pair<std::int64_t, std::int64_t>;

struct ReplyCase {
  const char* name;
  int type;
  // The pending plan before the step.
  Range plan;
  const char* ych;
  std::optional<std::string> plan_day;
  // The reply, newest first: the step is run for its first draw.
  std::vector<std::pair<std::string, std::string>> reply;
  // The old plan afterwards (`pruned`: deleted), its zjqihao and kjh.
  std::string_view jieguo;
  std::optional<std::string> zjqihao;
  std::string kjh;
  // The range of the pending plan left after the step.
  Range open;
};

// Five-digit draws of one day whose last digit is `last` unless the issue
// is listed in `others` with its own numbers.
std::vector<std::pair<std::string, std::string>> day_draws(
    const std::string& day, int newest, int oldest,
    const std::vector<std::pair<int, std::string>>& others = {}) {
  std::vector<std::pair<std::string, std::string>> draws;
  for (int issue = newest; issue >= oldest; --issue) {
    char text[8];
    std::snprintf(text, sizeof text, "%03d", issue);
    std::string numbers = "11111";
    for (const auto& [at, own] : others)
      if (at == issue) numbers = own;
    draws.emplace_back(day + text, numbers);
  }
  return draws;
}

// Running-issue draws with the same numbers except where listed.
std::vector<std::pair<std::string, std::string>> running_draws(
    std::int64_t newest, std::int64_t oldest, const std::string& numbers,
    const std::vector<std::pair<std::int64_t, std::string>>& others = {}) {
  std::vector<std::pair<std::string, std::string>> draws;
  for (std::int64_t issue = newest; issue >= oldest; --issue) {
    std::string own = numbers;
    for (const auto& [at, text] : others)
      if (at == issue) own = text;
    draws.emplace_back(std::to_string(issue), own);
  }
  return draws;
}

template <typename A, typename B>
std::vector<std::pair<std::string, std::string>> concat(A a, const B& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

const std::string race = "01,02,03,04,05,06,08,09,10,07";
const std::string race_seven_second = "01,07,03,04,05,06,08,09,10,02";
const std::string pick = "01,02,03,04,05";
const std::string pick_eleven_first = "11,02,03,04,05";

std::vector<ReplyCase> reply_cases() {
  return {
      // five-digit games
      {"DayGameHitOnASkippedDraw",
       1001,
       {5, 7},
       "3",
       "20261211",
       day_draws("20261211", 9, 1, {{6, "11113"}}),
       hit,
       "006",
       "11113",
       {10, 12}},
      {"DayGameFirstHitInIssueOrderWins",
       1003,
       {5, 7},
       "13 ",
       "20261211",
       day_draws("20261211", 9, 1, {{5, "11113"}, {7, "11113"}}),
       hit,
       "005",
       "11113",
       {10, 12}},
      {"DayGameMissOverASkippedRange",
       1001,
       {5, 7},
       "3",
       "20261211",
       day_draws("20261211", 9, 1),
       miss,
       std::nullopt,
       "",
       {10, 12}},
      {"DayGameHitBeforeTheNewestStillInRange",
       2002,
       {5, 7},
       "大",
       "20261211",
       day_draws("20261211", 6, 1, {{5, "11119"}}),
       hit,
       "005",
       "11119",
       {7, 9}},
      {"DayGameRangeBeyondTheReplyIsPruned",
       1001,
       {5, 7},
       "3",
       "20261211",
       day_draws("20261211", 60, 11),
       pruned,
       std::nullopt,
       "",
       {61, 63}},
      {"DayEndHitSettlesOnItsOwnDay",
       1001,
       {118, 120},
       "9",
       "20261211",
       concat(day_draws("20261212", 2, 1), day_draws("20261211", 120, 100, {{120, "11119"}})),
       hit,
       "120",
       "11119",
       {3, 5}},
      {"DayEndMissOnceTheLastIssueIsIn",
       2001,
       {118, 120},
       "9",
       "20261211",
       concat(day_draws("20261212", 2, 1), day_draws("20261211", 120, 100)),
       miss,
       std::nullopt,
       "",
       {3, 5}},
      // The same issue numbers of the next day would hit, but they are not
      // the plan's day; its own issues are no longer in the reply.
      {"APlanOfThePreviousDayIgnoresTodaysIssues",
       1001,
       {5, 7},
       "3",
       "20261211",
       day_draws("20261212", 9, 1, {{6, "11113"}}),
       pruned,
       std::nullopt,
       "",
       {10, 12}},
      {"RunningIssueMissOverASkippedRange",
       3001,
       {1000005, 1000007},
       "3",
       std::nullopt,
       running_draws(1000009, 1000001, "11111"),
       miss,
       std::nullopt,
       "",
       {1000010, 1000012}},
      {"RunningIssueHitWritesItsLastThree",
       3002,
       {1000005, 1000007},
       "大",
       std::nullopt,
       running_draws(1000009, 1000001, "11111", {{1000006, "11117"}}),
       hit,
       "006",
       "11117",
       {1000010, 1000012}},
      // race game
      {"RaceHitOnASkippedDraw",
       4002,
       {100082, 100084},
       "07",
       std::nullopt,
       running_draws(100090, 100041, race, {{100083, race_seven_second}}),
       hit,
       "100083",
       race_seven_second,
       {100091, 100093}},
      {"RaceMissOverASkippedRange",
       4002,
       {100082, 100084},
       "07",
       std::nullopt,
       running_draws(100090, 100041, race),
       miss,
       std::nullopt,
       "",
       {100091, 100093}},
      {"RaceRangeBeyondTheReplyIsPruned",
       4001,
       {100001, 100003},
       "07",
       std::nullopt,
       running_draws(100090, 100041, race),
       pruned,
       std::nullopt,
       "",
       {100091, 100093}},
      // pick-five game
      {"PickFiveHitOnASkippedDraw",
       5001,
       {26121105, 26121107},
       "11",
       std::nullopt,
       running_draws(26121109, 26121101, pick, {{26121107, pick_eleven_first}}),
       hit,
       "26121107",
       pick_eleven_first,
       {26121110, 26121112}},
      {"PickFiveMissOverASkippedRange",
       5002,
       {26121105, 26121107},
       "11",
       std::nullopt,
       running_draws(26121109, 26121101, pick, {{26121107, pick_eleven_first}}),
       miss,
       std::nullopt,
       "",
       {26121110, 26121112}},
      {"PickFiveRangeBeyondTheReplyIsPruned",
       5003,
       {26121101, 26121103},
       "03",
       std::nullopt,
       running_draws(26121160, 26121111, pick),
       pruned,
       std::nullopt,
       "",
       {26121161, 26121163}},
  };
}

class PlanStepReplyTest : public StoreTest, public ::testing::WithParamInterface<ReplyCase> {};

TEST_P(PlanStepReplyTest, SettlesAgainstEveryDrawOfItsRange) {
  const ReplyCase& c = GetParam();
  const PlanType type = type_of(c.type);
  ASSERT_TRUE(store_->open_plan(NewPlan{type, c.plan.first, c.plan.second, c.ych, c.plan_day}).ok);
  const std::int64_t old_id = plans(c.type).front().id;

  std::vector<DrawnIssue> drawn;
  for (const auto& [issue, numbers] : c.reply) drawn.push_back({issue, numbers});
  const auto& newest = c.reply.front();
  const auto step = [&] {
    return plan_step_with_report(*store_, {newest.first, newest.second, 3, type, 1}, drawn);
  };
  ASSERT_TRUE(step().ok);

  const auto after = plans(c.type);
  ASSERT_FALSE(after.empty());
  if (c.jieguo == pruned) {
    EXPECT_NE(after.front().id, old_id) << "the unsettled plan is pruned";
  } else {
    EXPECT_EQ(after.front().id, old_id);
    EXPECT_EQ(after.front().jieguo, c.jieguo);
    EXPECT_EQ(after.front().zjqihao, c.zjqihao);
    EXPECT_EQ(after.front().kjh, c.kjh);
  }
  EXPECT_EQ(after.back().jieguo, pending);
  EXPECT_EQ(after.back().qihao1, c.open.first);
  EXPECT_EQ(after.back().qihao2, c.open.second);
  EXPECT_EQ(after.size(), c.jieguo == pruned ? 1u : 2u);

  // The same reply a second time (a restart, a re-selection) changes nothing.
  const auto rows = table_rows(file());
  ASSERT_TRUE(step().ok);
  EXPECT_EQ(table_rows(file()), rows);
}

INSTANTIATE_TEST_SUITE_P(Families, PlanStepReplyTest, ::testing::ValuesIn(reply_cases()),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

}  // namespace
}  // namespace plandesk::testing
