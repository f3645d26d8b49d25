/*
 * Turns a GBK poll reply into a PollResult. Issue texts are collected with the lottery's length
 * limit and numbers texts are scanned with its pattern; draw i pairs the two by position. Every
 * numbers match is counted, but only as many are kept as there are issues.
 */
#include "feed/parse_draws.h"

#include <cstddef>
#include <limits>
#include <vector>

#include "feed/extract_between.h"
#include "feed/feed_profile.h"
#include "feed/numbers_scan.h"
#include "text/ascii.h"
#include "text/gbk.h"

namespace plandesk {
namespace {

// Only text holding non-ASCII bytes goes through the GBK conversion; pure ASCII is copied as it
// is.
std::string to_utf8(std::string_view gbk) {
  return is_ascii(gbk) ? std::string(gbk) : gbk_to_utf8(gbk);
}

}  // namespace

PollResult parse_draws(std::string_view gbk_reply, LotteryCode lottery) {
  const FeedProfile profile = feed_profile(lottery);
  std::vector<std::string_view> issues;
  issues.reserve(64);
  collect_between(gbk_reply, "[", "-", true, profile.longest_issue, 0, issues);

  // Numbers texts beyond the issues count as matches but are not kept.
  std::vector<std::string_view> numbers;
  numbers.reserve(issues.size());
  std::size_t matches = 0;
  scan_numbers(gbk_reply, profile.numbers, [&](std::string_view text) {
    if (matches < issues.size()) numbers.push_back(text);
    ++matches;
  });

  PollResult result;
  constexpr auto int_max = static_cast<std::size_t>(std::numeric_limits<int>::max());
  // A count above the int maximum is stored as that maximum, so the narrowing cast cannot
  // overflow.
  result.match_count = static_cast<int>(matches < int_max ? matches : int_max);
  result.draws.reserve(issues.size());
  // Checked once for the whole reply: if it is all ASCII, no issue needs its own check or
  // conversion.
  const bool ascii = is_ascii(gbk_reply);
  for (std::size_t i = 0; i < issues.size(); ++i) {
    // Numbers texts are digits and commas: the same in GBK and UTF-8.
    result.draws.push_back({ascii ? std::string(issues[i]) : to_utf8(issues[i]),
                            i < numbers.size() ? std::string(numbers[i]) : std::string()});
  }
  return result;
}

}  // namespace plandesk
