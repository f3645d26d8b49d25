/*
 * Builds the list entries from collect_between's segments, each with the prefix and suffix, and
 * with the start and end markers when they are asked for. It appends to list without clearing it.
 */
#include "support/engine/extract_between.h"

#include <utility>

#include "feed/extract_between.h"

namespace plandesk {

std::size_t extract_between(std::string_view text, std::string_view start, std::string_view end,
                            std::vector<std::string>& list, bool case_sensitive, std::size_t longest,
                            std::string_view prefix, std::string_view suffix, bool keep_start, bool keep_end,
                            std::size_t from) {
  std::vector<std::string_view> segments;
  collect_between(text, start, end, case_sensitive, longest, from, segments);
  for (const auto segment : segments) {
    std::string entry;
    if (keep_start) entry.append(start);
    entry.append(prefix).append(segment).append(suffix);
    if (keep_end) entry.append(end);
    list.push_back(std::move(entry));
  }
  // The count returned is the list's whole size, earlier entries included, or 0 when nothing was
  // found.
  return segments.empty() ? 0 : list.size();
}

}  // namespace plandesk
