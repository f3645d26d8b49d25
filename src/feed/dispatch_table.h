#pragma once
// Which plan kinds run for a lottery, in which order, and with which
// arguments from the settings tab.

#include <cstdint>
#include <span>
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

// One plan step to run: the settings read as their leading decimal numbers.
struct DispatchStep {
  PlanType plan_type;
  std::int64_t cycle = 0;
  std::int64_t count = 0;  // 0 for the big/small kind, which has none
  bool operator==(const DispatchStep&) const = default;
};

// The steps of the lottery's switched-on kinds, in dispatch order.
std::vector<DispatchStep> dispatch_steps(LotteryCode lottery, const PlanSettings& settings);

}  // namespace plandesk
