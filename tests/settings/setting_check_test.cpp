/*
 * Tests check_plan_settings by starting from default_plan_settings, changing a few boxes and
 * reading the result's ok flag, its problems list and its joined error text. The first test fixes
 * that the defaults pass, so every later case can blame its one refusal on the box it changed. The
 * cases show the rules: a cycle is an unsigned whole number up to 9223372036854775807, a count
 * runs from 1 to the kind's outcome count, and disabled kinds are skipped.
 */
#include "settings/setting_check.h"

#include <gtest/gtest.h>

#include <string>

namespace plandesk {
namespace {

using K = SettingsKind;
using F = SettingField;

TEST(SettingCheck, TheDefaultsAreUsable) {
  const auto check = check_plan_settings(default_plan_settings());
  EXPECT_TRUE(check.ok) << check.error;
  EXPECT_TRUE(check.problems.empty());
  EXPECT_EQ(check.error, "");
}

// One box changed from the defaults: accepted or refused.
TEST(SettingCheck, EachBoxTakesOnlyAWholeNumberOfItsRange) {
  // Each case sets one box of one kind to text; usable says whether the whole settings then pass.
  struct Case {
    K kind;
    F field;
    std::string text;
    bool usable;
  } cases[] = {
      // Cycles: at least one issue.
      {K::ssc_single, F::cycle, "1", true},
      {K::ssc_size, F::cycle, "120", true},
      {K::pk10_third, F::cycle, "9223372036854775807", true},
      {K::ssc_single, F::cycle, "0", false},
      {K::ssc_size, F::cycle, "", false},
      {K::ssc_two, F::cycle, "abc", false},
      {K::ssc_three, F::cycle, "3abc", false},
      {K::pk10_first, F::cycle, "-3", false},
      {K::pk10_second, F::cycle, "+3", false},
      {K::x11x5_first, F::cycle, " 3", false},
      {K::x11x5_second, F::cycle, "3 ", false},
      {K::x11x5_third, F::cycle, "3.0", false},
      {K::ssc_single, F::cycle, "３", false},  // a full-width digit
      {K::ssc_single, F::cycle, "9223372036854775808", false},
      {K::ssc_single, F::cycle, "03", true},
      // Counts: one to every outcome the kind picks from.
      {K::ssc_single, F::count, "1", true},
      {K::ssc_single, F::count, "10", true},
      {K::ssc_single, F::count, "11", false},
      {K::ssc_single, F::count, "99", false},
      {K::ssc_single, F::count, "0", false},
      {K::ssc_single, F::count, "", false},
      {K::ssc_two, F::count, "100", true},
      {K::ssc_two, F::count, "101", false},
      {K::ssc_three, F::count, "1000", true},
      {K::ssc_three, F::count, "1001", false},
      {K::pk10_first, F::count, "10", true},
      {K::pk10_second, F::count, "11", false},
      {K::pk10_third, F::count, "x", false},
      {K::x11x5_first, F::count, "11", true},
      {K::x11x5_second, F::count, "12", false},
      {K::x11x5_third, F::count, "1", true},
      // The big/small kind has no count box: whatever its record holds.
      {K::ssc_size, F::count, "", true},
      {K::ssc_size, F::count, "abc", true},
  };
  for (const auto& c : cases) {
    // A fresh copy of the defaults for each case, so one case's change never leaks into the next;
    // the line below assigns through the chosen member.
    auto settings = default_plan_settings();
    (c.field == F::cycle ? settings[c.kind].cycle : settings[c.kind].count) = c.text;
    const auto check = check_plan_settings(settings);
    const std::string what =
        std::string(kind_caption(c.kind)) + (c.field == F::cycle ? " cycle " : " count ") + c.text;
    EXPECT_EQ(check.ok, c.usable) << what;
    // A refused case must name exactly its own kind and box, since the defaults give no other
    // problem.
    if (c.usable) continue;
    ASSERT_EQ(check.problems.size(), 1u) << what;
    EXPECT_EQ(check.problems[0].kind, c.kind) << what;
    EXPECT_EQ(check.problems[0].field, c.field) << what;
  }
}

// A kind switched off runs no plan: its boxes are checked once it is on.
TEST(SettingCheck, OnlyKindsSwitchedOnAreChecked) {
  auto settings = default_plan_settings();
  // Off with empty boxes, which would fail if the kind were on.
  settings[K::pk10_first] = {false, "", ""};
  settings[K::ssc_two] = {false, "abc", "101"};
  EXPECT_TRUE(check_plan_settings(settings).ok);
  settings[K::ssc_two].enabled = true;
  const auto check = check_plan_settings(settings);
  // Both of ssc_two's boxes fail, listed cycle first, then count.
  ASSERT_EQ(check.problems.size(), 2u);
  EXPECT_EQ(check.problems[0].field, F::cycle);
  EXPECT_EQ(check.problems[1].field, F::count);
}

// Every problem is named, in the tab's order, with the range that fits.
TEST(SettingCheck, TheErrorNamesEachBoxAndItsRange) {
  auto settings = default_plan_settings();
  settings[K::x11x5_second].count = "12";
  settings[K::ssc_single].count = "99";
  settings[K::ssc_single].cycle = "abc";
  settings[K::ssc_three].count = "";
  const auto check = check_plan_settings(settings);
  EXPECT_FALSE(check.ok);
  // The lines follow the tab's order of kinds, then cycle before count, not the order the boxes
  // were set above.
  EXPECT_EQ(check.error,
            "时时彩后一定位的计划周期须是不小于 1 的整数\n"
            "时时彩后一定位的注数须是 1 到 10 之间的整数\n"
            "时时彩后三的注数须是 1 到 1000 之间的整数\n"
            "11选5千位的注数须是 1 到 11 之间的整数");
  ASSERT_EQ(check.problems.size(), 4u);
  // The last problem, x11x5_second's count, carries its upper bound of 11, matching the text's "1
  // 到 11".
  EXPECT_EQ(check.problems[3].range.max, 11);
}

}  // namespace
}  // namespace plandesk
