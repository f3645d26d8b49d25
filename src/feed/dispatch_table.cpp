#include "feed/dispatch_table.h"

#include <array>

#include "text/leading_int.h"

namespace plandesk {
namespace {

using S = SettingsKind;
using T = PlanType;

// The three five-digit games share the four ssc settings.
constexpr std::array<DispatchRow, 4> cqssc_rows = {{
    {T::cqssc_single, S::ssc_single, 0},
    {T::cqssc_big_small, S::ssc_size, 0},
    {T::cqssc_two_digit, S::ssc_two, 0},
    {T::cqssc_three_digit, S::ssc_three, 0},
}};
constexpr std::array<DispatchRow, 4> jxssc_rows = {{
    {T::jxssc_single, S::ssc_single, 0},
    {T::jxssc_big_small, S::ssc_size, 0},
    {T::jxssc_two_digit, S::ssc_two, 0},
    {T::jxssc_three_digit, S::ssc_three, 0},
}};
constexpr std::array<DispatchRow, 4> hsssc_rows = {{
    {T::hsssc_single, S::ssc_single, 0},
    {T::hsssc_big_small, S::ssc_size, 0},
    {T::hsssc_two_digit, S::ssc_two, 0},
    {T::hsssc_three_digit, S::ssc_three, 0},
}};
constexpr std::array<DispatchRow, 3> pk10_rows = {{
    {T::pk10_first, S::pk10_first, 1},
    {T::pk10_second, S::pk10_second, 2},
    {T::pk10_third, S::pk10_third, 3},
}};
constexpr std::array<DispatchRow, 3> x11x5_rows = {{
    {T::x11x5_first, S::x11x5_first, 1},
    {T::x11x5_second, S::x11x5_second, 2},
    {T::x11x5_third, S::x11x5_third, 3},
}};

}  // namespace

std::span<const DispatchRow> dispatch_rows(LotteryCode lottery) {
  switch (lottery) {
    case LotteryCode::cqssc:
      return cqssc_rows;
    case LotteryCode::jxssc:
      return jxssc_rows;
    case LotteryCode::hsssc:
      return hsssc_rows;
    case LotteryCode::pk10:
      return pk10_rows;
    case LotteryCode::x11x5:
      return x11x5_rows;
  }
  return {};
}

std::vector<DispatchStep> dispatch_steps(LotteryCode lottery, const PlanSettings& settings) {
  std::vector<DispatchStep> steps;
  for (const auto& row : dispatch_rows(lottery)) {
    const auto& kind = settings[row.settings];
    if (!kind.enabled) continue;
    steps.push_back({row.plan_type, leading_int(kind.cycle), row.position,
                     kind_has_count(row.settings) ? leading_int(kind.count) : 0});
  }
  return steps;
}

}  // namespace plandesk
