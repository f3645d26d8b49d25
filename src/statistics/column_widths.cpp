#include "statistics/column_widths.h"

#include <algorithm>
#include <cstdint>

namespace plandesk {

namespace {

int least_width(const ColumnWidth& c) {
  const int minimum = std::max(c.minimum, 0);
  return c.shortest ? std::clamp(*c.shortest, 0, minimum) : minimum;
}

// Every column at its minimum but `lacking` pixels too wide: the columns
// that may be cut give up those pixels in proportion to how far each may
// shrink, or all they can when that is not enough.
std::vector<int> cut_below_minimums(const std::vector<ColumnWidth>& columns, std::int64_t lacking) {
  std::int64_t can_give = 0;
  for (const ColumnWidth& c : columns) can_give += std::max(c.minimum, 0) - least_width(c);
  const std::int64_t giving = std::min(lacking, can_give);
  std::vector<int> widths;
  std::int64_t given = 0;
  for (const ColumnWidth& c : columns) {
    const int minimum = std::max(c.minimum, 0);
    const std::int64_t part = can_give > 0 ? giving * (minimum - least_width(c)) / can_give : 0;
    given += part;
    widths.push_back(minimum - static_cast<int>(part));
  }
  // What rounding down left over comes off the first columns that can give.
  std::int64_t left = giving - given;
  for (std::size_t i = 0; i < columns.size() && left > 0; ++i)
    if (widths[i] > least_width(columns[i])) {
      --widths[i];
      --left;
    }
  return widths;
}

}  // namespace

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
  if (minimums > room) return cut_below_minimums(columns, minimums - room);
  const std::int64_t spare = room - minimums;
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
