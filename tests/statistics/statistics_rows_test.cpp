// Where an open plan stands in its cycle, as the statistics tab says it.
#include "statistics/statistics_rows.h"

#include <gtest/gtest.h>

namespace plandesk {
namespace {

TEST(CyclePosition, TheIssueAfterTheNewestWithinThePlan) {
  struct Case {
    std::int64_t first, last;
    std::optional<std::int64_t> next;
    const char* expected;
  };
  const Case cases[] = {
      {81, 83, 81, "第1/3期"},
      {81, 83, 82, "第2/3期"},
      {81, 83, 83, "第3/3期"},
      {5, 5, 5, "第1/1期"},
      // Outside the plan, or no newest issue known: nothing to say.
      {81, 83, 80, ""},
      {81, 83, 84, ""},
      {81, 83, std::nullopt, ""},
      // A stored range the wrong way round.
      {83, 81, 82, ""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(cycle_position_text(c.first, c.last, c.next), c.expected)
        << c.first << "→" << c.last << " next " << c.next.value_or(-1);
}

}  // namespace
}  // namespace plandesk
