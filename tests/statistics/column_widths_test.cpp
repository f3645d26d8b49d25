// How the statistics table's columns share its width.
#include "statistics/column_widths.h"

#include <gtest/gtest.h>

#include <numeric>

namespace plandesk {
namespace {

struct Case {
  const char* what;
  std::vector<ColumnWidth> columns;
  int available;
  std::vector<int> widths;
};

TEST(ShareColumnWidths, GivesEveryColumnItsMinimumAndSharesTheRest) {
  const Case cases[] = {
      {"room for all: each its whole, the last the rest", {{10, 30}, {10, 50}, {5, 5}}, 100, {30, 50, 20}},
      {"exactly the wanted widths", {{10, 30}, {10, 50}}, 80, {30, 50}},
      {"short: minimums, the spare by what each lacks", {{10, 30}, {10, 50}, {5, 5}}, 55, {20, 30, 5}},
      {"a wide column does not starve the others", {{20, 20}, {40, 400}, {20, 20}}, 150, {20, 110, 20}},
      {"rounding leftovers go to the columns that want more", {{0, 10}, {0, 10}, {0, 10}}, 10, {4, 3, 3}},
      {"not even the minimums fit: the minimums", {{30, 60}, {30, 60}}, 40, {30, 30}},
      {"no room at all", {{30, 60}, {5, 5}}, -5, {30, 5}},
      {"a wanted width below the minimum counts as the minimum", {{30, 10}, {10, 20}}, 45, {30, 15}},
      {"no columns", {}, 100, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto widths = share_column_widths(c.columns, c.available);
    EXPECT_EQ(widths, c.widths);
    for (std::size_t i = 0; i < widths.size(); ++i) EXPECT_GE(widths[i], c.columns[i].minimum);
    if (!widths.empty() && c.available >= 0) {
      int minimums = 0;
      for (const auto& column : c.columns) minimums += column.minimum;
      if (minimums <= c.available) {
        EXPECT_EQ(std::accumulate(widths.begin(), widths.end(), 0), c.available) << "the whole width used";
      }
    }
  }
}

}  // namespace
}  // namespace plandesk
