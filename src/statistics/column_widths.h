#pragma once
// How a table's columns share the width it has: each column wants the width
// of its whole content and needs at least its minimum (enough to show where
// its content starts). When every wanted width fits, each column gets it and
// the last one takes what is left; otherwise every column gets its minimum
// and the width beyond the minimums goes to the columns that want more, in
// proportion to how much more they want. Plain C++.

#include <vector>

namespace plandesk {

struct ColumnWidth {
  int minimum = 0;
  int wanted = 0;  // raised to the minimum when smaller
};

// The widths of `columns` within `available` pixels; never below a column's
// minimum, so the table scrolls sideways when even the minimums do not fit.
std::vector<int> share_column_widths(const std::vector<ColumnWidth>& columns, int available);

}  // namespace plandesk
