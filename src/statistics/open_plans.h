#pragma once
// The open plans of a lottery as a short text to paste into a chat: the
// lottery, the newest issue and one line per switched-on kind with its
// issues and prediction.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "lottery/lottery.h"
#include "plans/plan_store.h"
#include "settings/plan_settings.h"

namespace plandesk {

struct OpenPlan {
  std::string kind_name;
  std::int64_t qihao1 = 0;
  std::int64_t qihao2 = 0;
  std::string ych;
};

struct OpenPlansResult {
  StoreStatus status;
  std::vector<OpenPlan> plans;  // report order; kinds without an open plan left out
};

// The open plan of one kind: its pending row added last, found in the
// kind's ledger and read by id. No row when the kind has no open plan.
PlanRowResult open_plan_row(PlanStore& store, PlanType type);

// The open plan of each switched-on kind of `lottery`: the pending row added
// last, found in the kind's ledger and read by id, so the cost does not
// grow with the stored plans.
OpenPlansResult open_plans(PlanStore& store, LotteryCode lottery, const PlanSettings& settings);

// The text to copy, lines ended with "\n"; "" when there is no plan.
// `newest_issue` may be empty (no draw yet): its part is left out.
std::string open_plans_text(std::string_view lottery_name, std::string_view newest_issue,
                            std::span<const OpenPlan> plans);

}  // namespace plandesk
