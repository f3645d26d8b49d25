#pragma once
// Which typed cycles and bet counts a plan can work with. The dispatch reads
// a box's leading number, so "abc" would run as cycle 0 (a plan covering no
// issue) and 99 digits out of ten as every digit: such values are refused
// at saving, before anything is written.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "settings/plan_settings.h"

namespace plandesk {

// The whole numbers a box accepts, `min` to `max`.
struct SettingRange {
  std::int64_t min = 1;
  std::int64_t max = 1;
};

// A cycle is at least one issue; the largest is the largest whole number
// the program reads.
SettingRange cycle_range();
// From one outcome to every outcome the kind picks from: 10 digits, 100
// pairs, 1000 triples, 10 race places, 11 pick-five numbers. The big/small
// kind has no count; its range is empty (min > max).
SettingRange count_range(SettingsKind kind);

// The box as the user knows it, such as "时时彩后一定位".
std::string_view kind_caption(SettingsKind kind);

struct SettingProblem {
  SettingsKind kind;
  SettingField field;  // cycle or count
  SettingRange range;
};

struct SettingsCheck {
  bool ok = true;
  std::vector<SettingProblem> problems;  // in the tab's order, cycle before count
  // One line per problem, naming the box and its range, such as
  // "时时彩后一定位的注数须是 1 到 10 之间的整数"; empty when ok.
  std::string error;
};

// Whether every cycle and count of the kinds switched on is a whole number
// of its range: ASCII digits only (no sign, no blanks, not empty). A kind
// switched off runs no plan, and its boxes may stay as a file without its
// section left them (empty); it is checked once it is switched on.
SettingsCheck check_plan_settings(const PlanSettings& settings);

// What keeps one kind's cycle and count from working, in one line naming
// the kind and what its boxes must hold, such as "时时彩后一定位的计划周期须是
// 不小于 1 的整数" ("，注数须是 …" added when the count is wrong too);
// empty when the kind can run. The switch is not looked at.
std::string kind_settings_problem(const PlanSettings& settings, SettingsKind kind);

}  // namespace plandesk
