#include "statistics/column_widths.h"

#include <algorithm>
#include <cstdint>

namespace plandesk {

std::vector<int> share_column_widths(const std::vector<ColumnWidth>& columns, int available) {
  std::vector<int> widths;
  if (columns.empty()) return widths;
  std::int64_t minimums = 0, wanted = 0;
  for (const ColumnWidth& c : columns) {
    const int minimum = std::max(c.minimum, 0);
    minimums += minimum;
    wanted += std::max(c.wanted, minimum);
  }
  const std::int64_t room = std::max<std::int64_t>(available, 0);
  if (wanted <= room) {
    for (const ColumnWidth& c : columns) widths.push_back(std::max({c.wanted, c.minimum, 0}));
    widths.back() += static_cast<int>(room - wanted);
    return widths;
  }
  const std::int64_t spare = std::max<std::int64_t>(room - minimums, 0);
  const std::int64_t more = wanted - minimums;
  std::int64_t given = 0;
  for (const ColumnWidth& c : columns) {
    const int minimum = std::max(c.minimum, 0);
    const std::int64_t extra = more > 0 ? spare * (std::max(c.wanted, minimum) - minimum) / more : 0;
    given += extra;
    widths.push_back(minimum + static_cast<int>(extra));
  }
  // What rounding down kept back goes to the first columns that want more.
  std::int64_t left = spare - given;
  for (std::size_t i = 0; i < columns.size() && left > 0; ++i)
    if (widths[i] < std::max(columns[i].wanted, columns[i].minimum)) {
      ++widths[i];
      --left;
    }
  return widths;
}

}  // namespace plandesk
