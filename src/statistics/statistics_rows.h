#pragma once
// What the statistics tab shows for a lottery: one row per switched-on plan
// kind, in dispatch order, built from the kinds' ledgers and their open
// plans alone, so a draw costs the same whatever the size of the store.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "lottery/lottery.h"
#include "lottery/plan_type.h"
#include "plans/kind_statistics.h"
#include "settings/plan_settings.h"

namespace plandesk {

class PlanStore;

struct StatisticsRow {
  PlanType plan_type = PlanType::cqssc_single;
  std::string kind_name;
  std::string open_issues;       // "051→053", empty without an open plan
  std::string prediction;        // the open plan's prediction in full
  std::string prediction_shown;  // shortened with "…" when long
  std::string cycle_position;    // "第2/3期": the open plan's issue the lottery is at
  double expected_rate = 0;      // a fraction: the kind's rate if the draws were random
  KindStatistics statistics;
};

struct StatisticsRowsResult {
  std::vector<StatisticsRow> rows;
  std::string error;  // the store could not be read; rows so far are kept
};

// Predictions longer than this many GBK bytes are shortened in the table.
inline constexpr std::size_t longest_shown_prediction = 24;

// The rows of `lottery`'s switched-on kinds. `newest_issue` is the newest
// draw's issue text ("" when not known yet: no cycle position then).
StatisticsRowsResult statistics_rows(PlanStore& store, LotteryCode lottery, const PlanSettings& settings,
                                     std::string_view newest_issue);

// "第k/n期" for the plan `first`..`last` when the issue after `newest` is
// its k-th; empty when that issue lies outside the plan.
std::string cycle_position_text(std::int64_t first, std::int64_t last, std::optional<std::int64_t> next);

}  // namespace plandesk
