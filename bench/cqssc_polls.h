#pragma once
// The draws the benchmarks feed: cqssc replies of 50 draws with day issues
// 1 to 120 on consecutive days, numbered by a serial, so that each new
// serial is one new draw.

#include <cstdio>
#include <string>

#include "feed/draw_record.h"
#include "lottery/plan_type.h"

namespace plandesk::bench {

inline constexpr PlanType cqssc_types[] = {PlanType::cqssc_single, PlanType::cqssc_big_small,
                                           PlanType::cqssc_two_digit, PlanType::cqssc_three_digit};

inline std::string issue_of(long long serial) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "2015%04lld%03lld", 101 + serial / 120 % 9000, serial % 120 + 1);
  return buffer;
}

inline PollResult poll_of(long long serial) {
  PollResult poll;
  poll.match_count = 50;
  for (int i = 0; i < 50; ++i) {
    char numbers[8];
    std::snprintf(numbers, sizeof numbers, "%05lld", (serial - i) * 7919 % 100000);
    poll.draws.push_back({issue_of(serial - i), numbers});
  }
  return poll;
}

}  // namespace plandesk::bench
