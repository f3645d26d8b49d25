/*
 * Checks the typed plan settings against each kind's range. whole_number reads a box as a plain
 * decimal, fits compares the result with a SettingRange, and add_problems collects one kind's
 * cycle problem and then its count problem. check_plan_settings runs this over the switched-on
 * kinds and joins describe's lines with line breaks. kind_settings_problem names one kind once and
 * joins its problems with a Chinese comma.
 */
#include "settings/setting_check.h"

#include <array>
#include <limits>
#include <optional>

namespace plandesk {
namespace {

using K = SettingsKind;

// Indexed by the kind's value cast to a number, so the order must follow SettingsKind's
// enumerators.
constexpr std::array<std::string_view, plan_kind_count> captions = {
    "时时彩后一定位", "时时彩后一大小", "时时彩后二", "时时彩后三", "PK10第一名",
    "PK10第二名",     "PK10第三名",     "11选5万位",  "11选5千位",  "11选5百位",
};

// The whole number spelt by `text`; nullopt for anything else, an empty
// text and a number too large to read included.
std::optional<std::int64_t> whole_number(std::string_view text) {
  if (text.empty()) return std::nullopt;
  std::int64_t value = 0;
  constexpr auto largest = std::numeric_limits<std::int64_t>::max();
  for (const char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    const int digit = c - '0';
    // Stops before overflow. With value 922337203685477580, digit 7 still fits and gives the
    // largest int64. Digit 8 makes value exceed (largest - 8) / 10 = 922337203685477579, so the
    // text is refused.
    if (value > (largest - digit) / 10) return std::nullopt;
    value = value * 10 + digit;
  }
  return value;
}

bool fits(std::string_view text, SettingRange range) {
  const auto value = whole_number(text);
  return value && *value >= range.min && *value <= range.max;
}

// "计划周期须是不小于 1 的整数", without the kind.
std::string requirement(const SettingProblem& problem) {
  if (problem.field == SettingField::cycle)
    return "计划周期须是不小于 " + std::to_string(problem.range.min) + " 的整数";
  return "注数须是 " + std::to_string(problem.range.min) + " 到 " + std::to_string(problem.range.max) +
         " 之间的整数";
}

std::string describe(const SettingProblem& problem) {
  return std::string(kind_caption(problem.kind)) + "的" + requirement(problem);
}

// The kind's cycle, then its count, where they are not of their range.
void add_problems(const PlanSettings& settings, SettingsKind kind, std::vector<SettingProblem>& problems) {
  const auto& values = settings[kind];
  if (!fits(values.cycle, cycle_range())) problems.push_back({kind, SettingField::cycle, cycle_range()});
  if (kind_has_count(kind) && !fits(values.count, count_range(kind)))
    problems.push_back({kind, SettingField::count, count_range(kind)});
}

}  // namespace

SettingRange cycle_range() {
  return {1, std::numeric_limits<std::int64_t>::max()};
}

SettingRange count_range(SettingsKind kind) {
  switch (kind) {
    case K::ssc_single:
      return {1, 10};
    case K::ssc_size:
      // An empty range (min > max), so no text fits it; add_problems only checks a count where
      // kind_has_count holds.
      return {1, 0};
    case K::ssc_two:
      return {1, 100};
    case K::ssc_three:
      return {1, 1000};
    case K::pk10_first:
    case K::pk10_second:
    case K::pk10_third:
      return {1, 10};
    case K::x11x5_first:
    case K::x11x5_second:
    case K::x11x5_third:
      return {1, 11};
  }
  // Reached only for a value outside the enumerators; gives the same empty range.
  return {1, 0};
}

std::string_view kind_caption(SettingsKind kind) {
  return captions[static_cast<std::size_t>(kind)];
}

SettingsCheck check_plan_settings(const PlanSettings& settings) {
  SettingsCheck check;
  for (std::size_t i = 0; i < plan_kind_count; ++i) {
    const auto kind = static_cast<SettingsKind>(i);
    if (settings[kind].enabled) add_problems(settings, kind, check.problems);
  }
  for (const auto& problem : check.problems) {
    if (!check.error.empty()) check.error += "\n";
    check.error += describe(problem);
  }
  check.ok = check.problems.empty();
  return check;
}

std::string kind_settings_problem(const PlanSettings& settings, SettingsKind kind) {
  std::vector<SettingProblem> problems;
  add_problems(settings, kind, problems);
  std::string line;
  // The first problem carries the caption through describe; each later one gets only its
  // requirement after "，", so the kind is named once.
  for (const auto& problem : problems) line += line.empty() ? describe(problem) : "，" + requirement(problem);
  return line;
}

}  // namespace plandesk
