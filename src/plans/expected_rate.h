#pragma once
// The success rate a plan kind would reach if the draws were random: a plan
// of `cycle` issues whose prediction covers a share p of one draw's outcomes
// hits with probability 1 - (1 - p)^cycle.

#include <cstdint>

#include "lottery/lottery.h"
#include "lottery/plan_type.h"

namespace plandesk {

// The share of one draw's outcomes that a prediction of `count` numbers
// covers, clamped to [0, 1]; big/small covers half whatever `count` says.
double covered_share(PlanKind kind, LotteryCode lottery, std::int64_t count);

// As a fraction in [0, 1]; 0 for a cycle of 0 or less.
double expected_rate(PlanKind kind, LotteryCode lottery, std::int64_t count, std::int64_t cycle);

}  // namespace plandesk
