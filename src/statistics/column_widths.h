#pragma once
// How a table's columns share the width it has: each column wants the width
// of its whole content and needs at least its minimum (enough to show where
// its content starts). When every wanted width fits, each column gets it and
// the last one takes what is left; otherwise every column gets its minimum
// and the width beyond the minimums goes to the columns that want more, in
// proportion to how much more they want. When not even the minimums fit, the
// columns whose entries read well cut short give up width below their
// minimum, down to their shortest, so that the others stay readable and the
// table need not scroll sideways. Plain C++.

#include <optional>
#include <vector>

namespace plandesk {

struct ColumnWidth {
  ColumnWidth(int minimum_width, int wanted_width, std::optional<int> shortest_width = std::nullopt)
      : minimum(minimum_width), wanted(wanted_width), shortest(shortest_width) {}

  int minimum = 0;
  int wanted = 0;  // raised to the minimum when smaller
  // The narrowest the column may be cut to when the minimums do not fit
  // (kept within 0 and the minimum); none: it keeps its minimum.
  std::optional<int> shortest;
};

// The widths of `columns` within `available` pixels; never below a column's
// shortest (or its minimum when it has none), so the table scrolls sideways
// only when even those do not fit.
std::vector<int> share_column_widths(const std::vector<ColumnWidth>& columns, int available);

}  // namespace plandesk
