// How the statistics table's columns share its width.
#include "statistics/column_widths.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>

namespace plandesk {
namespace {

struct Case {
  const char* what;
  std::vector<ColumnWidth> columns;
  int available;
  std::vector<int> widths;
};

// The widths of a case, never below what each column may be cut to, and the
// whole width used whenever that much fits.
void expect_shared(const Case& c) {
  SCOPED_TRACE(c.what);
  const auto widths = share_column_widths(c.columns, c.available);
  EXPECT_EQ(widths, c.widths);
  int least = 0;
  for (std::size_t i = 0; i < widths.size(); ++i) {
    const ColumnWidth& column = c.columns[i];
    const int shortest = std::min(column.shortest.value_or(column.minimum), column.minimum);
    EXPECT_GE(widths[i], shortest);
    least += shortest;
  }
  if (!widths.empty() && c.available >= 0 && least <= c.available) {
    EXPECT_EQ(std::accumulate(widths.begin(), widths.end(), 0), c.available) << "the whole width used";
  }
}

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
  for (const Case& c : cases) expect_shared(c);
}

// Columns whose entries read well cut short give up width below their
// minimum before the table must scroll sideways; the others keep theirs.
TEST(ShareColumnWidths, WhenTheMinimumsDoNotFitCutsOnlyTheColumnsThatMayBeCut) {
  const Case cases[] = {
      {"short of the minimums: the columns that may be cut give it up by how far each may shrink",
       {{30, 60, 10}, {20, 20}, {40, 80, 30}, {20, 20}},
       95,
       {20, 20, 35, 20}},
      {"rounding leftovers come off the first columns that may be cut",
       {{10, 10, 0}, {10, 10, 0}, {10, 10, 0}},
       28,
       {9, 9, 10}},
      {"not even the shortest fit: those cut to it, the others at their minimums",
       {{30, 60, 10}, {20, 20}},
       20,
       {10, 20}},
      {"a shortest above the minimum counts as the minimum", {{30, 30, 50}, {10, 10}}, 30, {30, 10}},
      {"room beyond the minimums: nothing is cut", {{30, 60, 10}, {20, 20}}, 60, {40, 20}},
  };
  for (const Case& c : cases) expect_shared(c);
}

}  // namespace
}  // namespace plandesk
