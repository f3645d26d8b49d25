// Issue arithmetic, hit rules and the plan-type table.

#include <gtest/gtest.h>

#include "lottery/plan_type.h"
#include "plans/issue_math.h"
#include "plans/plan_rules.h"

namespace plandesk {
namespace {

// Splitting rules shown by the cases: after a dash the tail is the day issue and the head is the
// running number. Without a dash the last three digits are the day issue and the whole number is
// the running one, so texts of up to three digits are both. A non-digit tail after a dash still
// leaves the head as the running number. An overlong number saturates the running part at
// INT64_MAX while the day part stays its last three digits.
TEST(IssueNumbers, DayAndRunningIssues) {
  struct Case {
    const char* issue;
    std::optional<std::int64_t> day;
    std::optional<std::int64_t> running;
  };
  const Case cases[] = {
      {"20261211-023", 23, 20261211},
      {"20261211023", 23, 20261211023},
      {"20261211-120", 120, 20261211},
      {"1234567", 567, 1234567},
      {"12", 12, 12},
      {"7", 7, 7},
      {"", std::nullopt, std::nullopt},
      {"abc", std::nullopt, std::nullopt},
      {"2026-ab", std::nullopt, 2026},
      {"-12", std::nullopt, std::nullopt},
      {"99999999999999999999999", 999, INT64_MAX},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(day_issue(c.issue), c.day) << c.issue;
    EXPECT_EQ(running_issue(c.issue), c.running) << c.issue;
  }
}

// True only for a strictly older issue, so equal issues give false. Day games compare the date
// first and then the day issue. The running games hsssc, pk10 and x11x5 compare numerically: 99999
// is before 100000, although it would sort after it as text. An empty or non-digit text on either
// side gives false.
TEST(IssueNumbers, DrawnBeforeOnItsDay) {
  using L = LotteryCode;
  struct Case {
    L lottery;
    const char* issue;
    const char* than;
    bool before;
  };
  const Case cases[] = {
      {L::cqssc, "20261213042", "20261213044", true},
      {L::cqssc, "20261213044", "20261213044", false},
      {L::cqssc, "20261213045", "20261213044", false},
      // A higher day issue of the day before is older; a new day's first is not.
      {L::cqssc, "20261213120", "20261214002", true},
      {L::jxssc, "20261214001", "20261213120", false},
      {L::jxssc, "20261213-042", "20261213-044", true},
      // Without a date the day games' numbers, which restart daily, tell nothing.
      {L::cqssc, "001", "120", false},
      {L::cqssc, "119", "120", false},
      {L::cqssc, "20261213042", "120", false},
      {L::hsssc, "2612130042", "2612130044", true},
      {L::hsssc, "2612130044", "2612130042", false},
      {L::pk10, "99999", "100000", true},
      {L::pk10, "100044", "100044", false},
      {L::x11x5, "26121187", "26121201", true},
      {L::x11x5, "26121201", "26121187", false},
      {L::x11x5, "", "26121201", false},
      {L::x11x5, "abc", "26121201", false},
      {L::x11x5, "26121201", "", false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(drawn_before(c.lottery, c.issue, c.than), c.before)
        << lottery_text(c.lottery) << " " << c.issue << " " << c.than;
}

// The cases trace newest, then next = newest + 1 = plan_first, then plan_last = next + cycle - 1.
// For day games plan_last is capped at issue 120: from 118 with cycle 5 the plan runs 119..120,
// not 119..123. After 120 next wraps to 1 and the cap still holds, so cycle 500 ends at 120. A
// cycle of 0 or below gives a last issue before the first (8 + 0 - 1 = 7, 8 - 5 - 1 = 2). hsssc
// counts on without wrapping, and at INT64_MAX every field saturates.
TEST(IssueNumbers, FrameOfANewPlan) {
  struct Case {
    LotteryCode lottery;
    const char* issue;
    std::int64_t cycle;
    IssueFrame expected;
  };
  const Case cases[] = {
      {LotteryCode::cqssc, "20261211-023", 3, {23, 24, 24, 26}},
      {LotteryCode::jxssc, "20261211-117", 3, {117, 118, 118, 120}},
      {LotteryCode::cqssc, "20261211-118", 5, {118, 119, 119, 120}},
      {LotteryCode::cqssc, "20261211-119", 1, {119, 120, 120, 120}},
      // After the day's last issue the plan covers the next day's first ones.
      {LotteryCode::cqssc, "20261211-120", 3, {120, 1, 1, 3}},
      {LotteryCode::jxssc, "20261211-120", 500, {120, 1, 1, 120}},
      {LotteryCode::cqssc, "20261211-001", 3, {1, 2, 2, 4}},
      {LotteryCode::cqssc, "20261211-007", 0, {7, 8, 8, 7}},
      {LotteryCode::cqssc, "20261211-007", -5, {7, 8, 8, 2}},
      {LotteryCode::hsssc, "1234567", 3, {1234567, 1234568, 1234568, 1234570}},
      {LotteryCode::hsssc, "1234120", 3, {1234120, 1234121, 1234121, 1234123}},
      {LotteryCode::pk10, "733001", 200, {733001, 733002, 733002, 733201}},
      {LotteryCode::x11x5, "26121101", 3, {26121101, 26121102, 26121102, 26121104}},
      {LotteryCode::x11x5, "9223372036854775807", 3, {INT64_MAX, INT64_MAX, INT64_MAX, INT64_MAX}},
      {LotteryCode::pk10, "5", INT64_MIN, {5, 6, 6, INT64_MIN + 5}},
  };
  for (const Case& c : cases) {
    const auto frame = issue_frame(c.lottery, c.issue, c.cycle);
    ASSERT_TRUE(frame) << c.issue;
    EXPECT_EQ(frame->newest, c.expected.newest) << c.issue;
    EXPECT_EQ(frame->next, c.expected.next) << c.issue;
    EXPECT_EQ(frame->plan_first, c.expected.plan_first) << c.issue << " cycle " << c.cycle;
    EXPECT_EQ(frame->plan_last, c.expected.plan_last) << c.issue << " cycle " << c.cycle;
  }
  // An empty or non-numeric issue gives no frame at all.
  EXPECT_FALSE(issue_frame(LotteryCode::cqssc, "", 3));
  EXPECT_FALSE(issue_frame(LotteryCode::pk10, "x1", 3));
}

// A plan's range as the feed writes the issues, so that a script can match
// them with the draws.
TEST(IssueNumbers, RangeInTheFeedsForm) {
  // Day games that have a day write the date followed by the number padded to three digits, so day
  // 20261215 with number 1 gives "20261215001". Without a day only the padded number is written.
  // Running games write the plain number and ignore any day.
  struct Case {
    LotteryCode lottery;
    std::optional<std::string> day;
    std::int64_t number;
    const char* text;
  } cases[] = {
      {LotteryCode::cqssc, "20261214", 46, "20261214046"},
      {LotteryCode::jxssc, "20261214", 120, "20261214120"},
      {LotteryCode::cqssc, "20261215", 1, "20261215001"},
      {LotteryCode::cqssc, std::nullopt, 46, "046"},  // stored before days were
      {LotteryCode::hsssc, std::nullopt, 1234567, "1234567"},
      {LotteryCode::pk10, std::nullopt, 733921, "733921"},
      {LotteryCode::x11x5, std::nullopt, 2026121401, "2026121401"},
      {LotteryCode::pk10, "20261214", 733921, "733921"},  // a running game has no day
  };
  for (const auto& c : cases)
    EXPECT_EQ(feed_issue_text(c.lottery, c.day, c.number), c.text) << lottery_text(c.lottery) << c.number;
}

// Digit kinds take the last one, two or three characters of a draw, and big_small takes the last
// digit as single_digit does. Position splits the draw on commas and takes the field at the
// 1-based position. A digit draw must be five digits with nothing else. A position outside
// 1..field count, or a draw with a field that is not two digits wide ("03,7"), gives an empty
// part.
TEST(HitRules, ComparedPartOfTheDraw) {
  struct Case {
    PlanKind kind;
    const char* numbers;
    std::int64_t position;
    const char* expected;
  };
  const Case cases[] = {
      {PlanKind::single_digit, "12345", 0, "5"},
      {PlanKind::big_small, "12340", 0, "0"},
      {PlanKind::two_digit, "12345", 0, "45"},
      {PlanKind::three_digit, "12345", 0, "345"},
      {PlanKind::position, "03,07,01,11,05", 1, "03"},
      {PlanKind::position, "03,07,01,11,05", 2, "07"},
      {PlanKind::position, "03,07,01,11,05", 3, "01"},
      {PlanKind::position, "03,07,01,11,05", 5, "05"},
      {PlanKind::position, "03,07,01,10,05,02,09,04,08,06", 3, "01"},
      // Too short, not digits, or no such position: nothing to compare.
      {PlanKind::single_digit, "1234", 0, ""},
      {PlanKind::single_digit, "", 0, ""},
      {PlanKind::three_digit, "12", 0, ""},
      {PlanKind::two_digit, "123 5", 0, ""},
      {PlanKind::single_digit, "1234,", 0, ""},
      {PlanKind::position, "03,07,01,11,05", 6, ""},
      {PlanKind::position, "03,07,01,11,05", 0, ""},
      {PlanKind::position, "03,07,01,11,05", -4, ""},
      {PlanKind::position, "03,07,01,11,05", INT64_MAX, ""},
      {PlanKind::position, "03,7", 2, ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(hit_text(c.kind, c.numbers, c.position), c.expected) << c.numbers << " @" << c.position;
}

// From the cases: single_digit hits when the digit is one of ych's characters. big_small hits on
// 5..9 for the first mark and 0..4 for the second. Two- and three-digit parts must equal a whole
// blank-separated group, so "45" does not match "34 56 ". Position parts must equal a whole
// comma-separated field. An empty part or an empty ych never hits.
TEST(HitRules, PredictionMatches) {
  struct Case {
    PlanKind kind;
    const char* hit;
    const char* ych;
    bool expected;
  };
  const Case cases[] = {
      {PlanKind::single_digit, "5", "13579", true},
      {PlanKind::single_digit, "4", "13579", false},
      {PlanKind::single_digit, "5", "", false},
      {PlanKind::single_digit, "", "13579", false},  // an empty part never hits
      {PlanKind::big_small, "5", "大", true},
      {PlanKind::big_small, "9", "大", true},
      {PlanKind::big_small, "4", "小", true},
      {PlanKind::big_small, "0", "小", true},
      {PlanKind::big_small, "5", "小", false},
      {PlanKind::big_small, "4", "大", false},
      {PlanKind::big_small, "", "小", false},
      {PlanKind::two_digit, "45", "34 56 ", false},  // 4 and 5 meet only across the blank
      {PlanKind::two_digit, "45", "34 45 56 ", true},
      {PlanKind::three_digit, "345", "234 456 ", false},
      {PlanKind::three_digit, "345", "345 ", true},
      {PlanKind::position, "07", "02,07,09", true},
      {PlanKind::position, "01", "02,07,09", false},
      {PlanKind::position, "10", "01,02", false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(plan_hits(c.kind, c.hit, c.ych), c.expected) << c.hit << " in " << c.ych;
}

// Day-game types (1xxx, 2xxx) write the three-digit day issue. hsssc's 3001 keeps the whole
// running number, while 3002..3004 keep its last three digits. pk10 and 11x5 write the whole
// issue. A short issue such as "23" is written as it stands, without padding.
TEST(HitRules, IssueTextWrittenOnAHit) {
  struct Case {
    int type;
    const char* issue;
    const char* expected;
  };
  const Case cases[] = {
      {1001, "20261211-023", "023"},  {1004, "20261211-023", "023"},
      {2002, "20261211-120", "120"},  {3001, "1234567", "1234567"},
      {3002, "1234567", "567"},       {3003, "1234567", "567"},
      {3004, "1234567", "567"},       {4002, "733002", "733002"},
      {5003, "26121102", "26121102"}, {1001, "23", "23"},
  };
  // ASSERT ends this test at the first code that is not a plan type.
  for (const Case& c : cases) {
    const auto type = PlanType::from_code(c.type);
    ASSERT_TRUE(type);
    EXPECT_EQ(hit_issue_text(*type, c.issue), c.expected) << c.type;
  }
}

// In the cases the thousands digit picks the lottery (1..5) and the last digit is the slot. For
// the three digit games the slot also picks the kind (1 single digit, 2 big/small, 3 two digit, 4
// three digit). pk10 and 11x5 are always position plans, with the slot as the place.
TEST(PlanTypes, CodesLotteriesKindsSlotsAndNames) {
  struct Case {
    int code;
    LotteryCode lottery;
    PlanKind kind;
    int slot;  // for pk10 and 11x5 the place
    const char* name;
  };
  const Case cases[] = {
      {1001, LotteryCode::cqssc, PlanKind::single_digit, 1, "后一定位"},
      {1002, LotteryCode::cqssc, PlanKind::big_small, 2, "后一（个位）大小"},
      {2003, LotteryCode::jxssc, PlanKind::two_digit, 3, "后二直选单式"},
      {3004, LotteryCode::hsssc, PlanKind::three_digit, 4, "后三直选单式"},
      {4001, LotteryCode::pk10, PlanKind::position, 1, "第1名定位"},
      {4002, LotteryCode::pk10, PlanKind::position, 2, "第2名定位"},
      {4003, LotteryCode::pk10, PlanKind::position, 3, "第3名定位"},
      {5001, LotteryCode::x11x5, PlanKind::position, 1, "万位定位"},
      {5002, LotteryCode::x11x5, PlanKind::position, 2, "千位定位"},
      {5003, LotteryCode::x11x5, PlanKind::position, 3, "百位定位"},
  };
  for (const Case& c : cases) {
    const auto type = PlanType::from_code(c.code);
    ASSERT_TRUE(type) << c.code;
    EXPECT_EQ(type->code(), c.code);
    EXPECT_EQ(type->lottery(), c.lottery) << c.code;
    EXPECT_EQ(type->kind(), c.kind) << c.code;
    EXPECT_EQ(type->slot(), c.slot) << c.code;
    EXPECT_EQ(plan_kind_name(*type), c.name) << c.code;
  }
  // A place without a title cannot be asked for: no type holds pk10's
  // fourth or tenth place, nor an 11x5 place beyond the third, and every
  // type has a name.
  for (const int unknown : {0, 1000, 1005, 4004, 4010, 5000, 5004, 6001, -1001, 11001, 999})
    EXPECT_FALSE(PlanType::from_code(unknown)) << unknown;
  for (const PlanType type : all_plan_types) EXPECT_FALSE(plan_kind_name(type).empty()) << type.code();
  // The eighteen plan types are exactly the codes below, each at its index.
  std::vector<int> codes;
  // The indices are dense: each type sits at its own index in all_plan_types, and its hash equals
  // that index, so a type can index a plain array.
  for (const PlanType type : all_plan_types) {
    EXPECT_EQ(all_plan_types[type.index()], type) << type.code();
    EXPECT_EQ(std::hash<PlanType>()(type), type.index()) << type.code();
    codes.push_back(type.code());
  }
  // all_plan_types lists the codes in ascending order, lottery by lottery.
  EXPECT_EQ(codes, (std::vector<int>{1001, 1002, 1003, 1004, 2001, 2002, 2003, 2004, 3001, 3002, 3003, 3004,
                                     4001, 4002, 4003, 5001, 5002, 5003}));
}

}  // namespace
}  // namespace plandesk
