/*
 * Reads issue numbers out of issue texts, orders issues, and derives from the newest issue the
 * range a new plan covers and the days it falls on. Day games take their number from the last
 * three characters and their day from the first eight, so ordering compares the day first; running
 * games read the whole text. `issue_frame` gives a plan's numbers and `issue_days` its draw days,
 * and `feed_issue_text` joins a day and a number back into an issue text.
 */
#include "plans/issue_math.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <limits>

#include "plans/plan_report.h"
#include "text/leading_int.h"

namespace plandesk {
namespace {

// Checks against the limits before adding, since signed overflow is undefined; a huge cycle thus
// ends the plan at the largest int64 instead of wrapping negative.
std::int64_t saturating_add(std::int64_t a, std::int64_t b) {
  constexpr auto max = std::numeric_limits<std::int64_t>::max();
  constexpr auto min = std::numeric_limits<std::int64_t>::min();
  if (b > 0 && a > max - b) return max;
  if (b < 0 && a < min - b) return min;
  return a + b;
}

// The calendar date written as "YYYYMMDD" at the start of a text.
std::optional<std::chrono::year_month_day> leading_date(std::string_view text) {
  // Needs eight ASCII digits that make a real date: "20150230" fails `ok()` because February has
  // no 30th.
  if (text.size() < 8) return std::nullopt;
  int digits[8];
  for (std::size_t i = 0; i < 8; ++i) {
    if (text[i] < '0' || text[i] > '9') return std::nullopt;
    digits[i] = text[i] - '0';
  }
  const int year = digits[0] * 1000 + digits[1] * 100 + digits[2] * 10 + digits[3];
  const auto month = static_cast<unsigned>(digits[4] * 10 + digits[5]);
  const auto day = static_cast<unsigned>(digits[6] * 10 + digits[7]);
  const std::chrono::year_month_day date{std::chrono::year{year}, std::chrono::month{month},
                                         std::chrono::day{day}};
  if (!date.ok()) return std::nullopt;
  return date;
}

std::string date_text(const std::chrono::year_month_day& date) {
  char text[16];
  std::snprintf(text, sizeof text, "%04d%02u%02u", static_cast<int>(date.year()),
                static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()));
  return text;
}

}  // namespace

std::string_view last_bytes(std::string_view text, std::size_t n) {
  if (text.size() <= n) return text;
  // Moves the start past UTF-8 continuation bytes (10xxxxxx), so the view never begins inside a
  // character and may hold fewer than n bytes.
  std::size_t start = text.size() - n;
  while (start < text.size() && (static_cast<unsigned char>(text[start]) & 0xC0) == 0x80) ++start;
  return text.substr(start);
}

std::optional<std::int64_t> issue_number(std::string_view text) {
  const auto first = text.find_first_not_of(" \t");
  // Only a digit may follow the blanks: "", "  " or "-5" give nullopt before leading_int is
  // reached.
  if (first == std::string_view::npos || text[first] < '0' || text[first] > '9') return std::nullopt;
  return leading_int(text);
}

std::optional<std::int64_t> day_issue(std::string_view issue) {
  return issue_number(last_bytes(issue, 3));
}

std::optional<std::int64_t> running_issue(std::string_view issue) {
  return issue_number(issue);
}

std::optional<std::int64_t> lottery_issue_number(LotteryCode lottery, std::string_view issue) {
  return uses_day_issue(lottery) ? day_issue(issue) : running_issue(issue);
}

bool issue_is_older(std::string_view issue, std::string_view than) {
  const auto digits = [](std::string_view text) {
    std::string out;
    for (const char c : text)
      if (c >= '0' && c <= '9' && !(out.empty() && c == '0')) out += c;
    return out;
  };
  // A text without digits reduces to "", which would otherwise rank below every number.
  const bool any_digit = issue.find_first_of("0123456789") != std::string_view::npos &&
                         than.find_first_of("0123456789") != std::string_view::npos;
  if (!any_digit) return false;
  const std::string a = digits(issue), b = digits(than);
  return a.size() != b.size() ? a.size() < b.size() : a < b;
}

bool drawn_before(LotteryCode lottery, std::string_view issue, std::string_view than) {
  if (!uses_day_issue(lottery)) return issue_is_older(issue, than);
  // Both days are "YYYYMMDD", so text order is date order: "20150301120" comes before
  // "20150302001" although 120 > 1.
  const auto day = issue_days(lottery, issue).newest, than_day = issue_days(lottery, than).newest;
  const auto number = day_issue(issue), than_number = day_issue(than);
  if (!day || !than_day || !number || !than_number) return false;
  return *day != *than_day ? *day < *than_day : *number < *than_number;
}

bool is_last_issue_of_day(std::string_view issue) {
  return issue.size() >= 3 && last_bytes(issue, 3) == "120";
}

std::optional<IssueFrame> issue_frame(LotteryCode lottery, std::string_view issue, std::int64_t cycle) {
  const bool by_day = uses_day_issue(lottery);
  const auto n = lottery_issue_number(lottery, issue);
  if (!n) return std::nullopt;
  IssueFrame frame;
  frame.newest = *n;
  frame.next = saturating_add(*n, 1);
  frame.plan_first = frame.next;
  frame.plan_last = saturating_add(*n, cycle);
  if (by_day) {
    // E.g. "20150301118" with cycle 5 gives next 119 and a plan of 119 to 123, cut to 120 below;
    // "20150301120" gives next 1 and a plan of 1 to 5.
    if (is_last_issue_of_day(issue)) {
      // The next issue is the first of the next day.
      frame.next = 1;
      frame.plan_first = 1;
      frame.plan_last = cycle;
    }
    // Also cuts a cycle above 120 after the day's last issue, so a plan never runs past the day's
    // numbering.
    frame.plan_last = std::min(frame.plan_last, last_issue_of_day);
  }
  return frame;
}

IssueDays issue_days(LotteryCode lottery, std::string_view issue) {
  if (!uses_day_issue(lottery)) return {};
  const auto date = leading_date(issue);
  if (!date) return {};
  IssueDays days;
  days.newest = date_text(*date);
  // Only the day's last issue moves to the following day; sys_days arithmetic carries across month
  // and year ends, e.g. 20151231 to 20160101.
  const auto next = is_last_issue_of_day(issue)
                        ? std::chrono::year_month_day{std::chrono::sys_days{*date} + std::chrono::days{1}}
                        : *date;
  // Years beyond four digits cannot be written as a day; the plan then
  // carries none.
  if (next.year() <= std::chrono::year{9999}) days.next = date_text(next);
  return days;
}

std::string feed_issue_text(LotteryCode lottery, const std::optional<std::string>& day, std::int64_t number) {
  if (!uses_day_issue(lottery)) return std::to_string(number);
  return day ? *day + pad_issue(number) : pad_issue(number);
}

}  // namespace plandesk
