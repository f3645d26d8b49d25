/*
 * Turns a prediction's size into the chance that a plan hits in at least one of its issues.
 */
#include "plans/expected_rate.h"

#include <algorithm>
#include <cmath>

namespace plandesk {

double covered_share(PlanKind kind, LotteryCode lottery, std::int64_t count) {
  const auto share = [&](double outcomes) { return static_cast<double>(count) / outcomes; };
  double p = 0;
  switch (kind) {
    case PlanKind::single_digit:
      p = share(10);
      break;
    case PlanKind::big_small:
      p = 0.5;
      break;
    case PlanKind::two_digit:
      p = share(100);
      break;
    case PlanKind::three_digit:
      p = share(1000);
      break;
    case PlanKind::position:
      p = share(lottery == LotteryCode::x11x5 ? 11 : 10);
      break;
  }
  // A count above the outcomes, such as 12 digits, would give a share above 1.
  return std::clamp(p, 0.0, 1.0);
}

double expected_rate(PlanKind kind, LotteryCode lottery, std::int64_t count, std::int64_t cycle) {
  if (cycle < 1) return 0;
  // Each issue misses with 1 - p on its own; e.g. five single digits over 3 issues give 1 - 0.5^3
  // = 0.875.
  return 1 - std::pow(1 - covered_share(kind, lottery, count), static_cast<double>(cycle));
}

}  // namespace plandesk
