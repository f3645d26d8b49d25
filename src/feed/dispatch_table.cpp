/*
 * Builds, at compile time, one dispatch row per plan type in all_plan_types order, and turns a
 * lottery's share of that table into the steps to run. dispatch_rows finds the lottery's
 * contiguous run of rows. dispatch_steps skips switched-off kinds. A kind whose settings fail the
 * check becomes a step with zero cycle and count that carries the problem text. Every other kind
 * gets its cycle and count parsed from the settings. settings_problem_line turns such a problem
 * step into its report line.
 */
#include "feed/dispatch_table.h"

#include <algorithm>
#include <array>
#include <utility>

#include "settings/setting_check.h"
#include "text/leading_int.h"

namespace plandesk {
namespace {

// The rows in the order of `all_plan_types`, where each lottery's types
// follow one another in slot order: the dispatch order.
template <std::size_t... i>
constexpr std::array<DispatchRow, sizeof...(i)> rows_of(std::index_sequence<i...>) {
  // The pack expansion calls dispatch_row once per index, so index_sequence<0, 1, 2> yields the
  // rows of the first three plan types.
  return {{dispatch_row(all_plan_types[i])...}};
}
constexpr auto all_rows = rows_of(std::make_index_sequence<plan_type_count>());

}  // namespace

std::span<const DispatchRow> dispatch_rows(LotteryCode lottery) {
  const auto first = std::ranges::find_if(
      all_rows, [&](const DispatchRow& row) { return row.plan_type.lottery() == lottery; });
  // Relies on a lottery's rows being adjacent. For a lottery with no rows, first is already end
  // and the span comes out empty.
  const auto last = std::ranges::find_if(
      first, all_rows.end(), [&](const DispatchRow& row) { return row.plan_type.lottery() != lottery; });
  return {first, last};
}

std::vector<DispatchStep> dispatch_steps(LotteryCode lottery, const PlanSettings& settings) {
  std::vector<DispatchStep> steps;
  for (const auto& row : dispatch_rows(lottery)) {
    const auto& kind = settings[row.settings];
    if (!kind.enabled) continue;
    std::string problem = kind_settings_problem(settings, row.settings);
    if (!problem.empty()) {
      // The step is still pushed, so the kind keeps its place in the report order and shows the
      // problem line instead of a plan.
      steps.push_back({row.plan_type, 0, 0, std::move(problem)});
      continue;
    }
    // Whole numbers of their ranges by now.
    steps.push_back(
        {row.plan_type, leading_int(kind.cycle), kind_has_count(row.settings) ? leading_int(kind.count) : 0});
  }
  return steps;
}

std::string settings_problem_line(const DispatchStep& step) {
  return "【" + plan_kind_name(step.plan_type) + "】设置有误，未运行：" + step.settings_problem;
}

}  // namespace plandesk
