#pragma once
// Which plan kinds run for a lottery, in which order, and with which
// arguments from the settings tab.

#include <cstdint>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "lottery/lottery.h"
#include "lottery/plan_type.h"
#include "settings/plan_settings.h"

namespace plandesk {

struct DispatchRow {
  PlanType plan_type;     // the kind whose plan steps the row runs
  SettingsKind settings;  // switch, cycle and count that drive it
};

// A type's row: the settings kind that drives it.
constexpr DispatchRow dispatch_row(PlanType type) {
  return {type, settings_kind(type)};
}

// The rows of a lottery in dispatch order; the reports follow this order.
std::span<const DispatchRow> dispatch_rows(LotteryCode lottery);

// One plan step to run with the kind's cycle and count.
struct DispatchStep {
  DispatchStep(PlanType type, std::int64_t cycle_of = 0, std::int64_t count_of = 0, std::string problem = {})
      : plan_type(type), cycle(cycle_of), count(count_of), settings_problem(std::move(problem)) {}

  PlanType plan_type;
  std::int64_t cycle = 0;
  std::int64_t count = 0;  // 0 for the big/small kind, which has none
  // Non-empty: the kind's settings cannot work (a cycle of 0, a count of
  // "abc" or beyond its outcomes), and this line says what to mend. Such a
  // step runs no plan (cycle and count are 0); its report is the line,
  // until the settings are mended.
  std::string settings_problem;
  bool operator==(const DispatchStep&) const = default;
};

// The steps of the lottery's switched-on kinds, in dispatch order. The
// live settings are not those saved: whatever the settings tab refuses to
// save is refused here as well.
std::vector<DispatchStep> dispatch_steps(LotteryCode lottery, const PlanSettings& settings);

// What a kind's report shows instead while its settings cannot work, without
// a line end: "【后一定位】设置有误，未运行：时时彩后一定位的计划周期须是…".
std::string settings_problem_line(const DispatchStep& step);

}  // namespace plandesk
