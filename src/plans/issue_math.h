#pragma once
// Issue arithmetic of the plan kinds. cqssc and jxssc number their issues
// 1 to 120 within each day (`day_issue`, read from the issue text's last
// three characters); hsssc, pk10 and 11x5 number them on without a daily
// restart (`running_issue`, read from the whole text).

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "lottery/lottery.h"

namespace plandesk {

inline constexpr std::int64_t last_issue_of_day = 120;

// The text's last `n` bytes (fewer when that would start inside a UTF-8
// sequence), or the whole text when it is shorter. Issue texts are ASCII in
// practice, where bytes and characters are the same.
std::string_view last_bytes(std::string_view text, std::size_t n);

// The leading decimal number of an issue text (blanks before it allowed);
// nullopt when the text does not start with a digit, so that an empty or
// garbled issue is never taken for issue 0.
std::optional<std::int64_t> issue_number(std::string_view text);

// cqssc / jxssc: the value of the last three characters ("...023" -> 23).
std::optional<std::int64_t> day_issue(std::string_view issue);

// hsssc / pk10 / 11x5: the value of the whole issue text.
std::optional<std::int64_t> running_issue(std::string_view issue);

// The issue's number as its lottery counts: `day_issue` for the day games,
// `running_issue` for the others.
std::optional<std::int64_t> lottery_issue_number(LotteryCode lottery, std::string_view issue);

// Whether `issue` comes before `than`, both read as whole numbers (every
// digit of the text, the date included). False when either has no digit.
bool issue_is_older(std::string_view issue, std::string_view than);

// Whether `issue` of `lottery` was drawn before `than`, on its day: the day
// games by draw day, then by day issue, since their numbers restart daily
// (an issue text without a date tells nothing, so it is never older); the
// other games as whole numbers.
bool drawn_before(LotteryCode lottery, std::string_view issue, std::string_view than);

// The day's last issue of cqssc / jxssc: its last three characters are "120".
bool is_last_issue_of_day(std::string_view issue);

// A number of a plan's range in the form the feed serves the issue: a day
// game's draw day and its three digits ("20150301071"; the three digits
// alone for a plan stored without its day), the whole running number for
// the other games.
std::string feed_issue_text(LotteryCode lottery, const std::optional<std::string>& day, std::int64_t number);

// What one plan step of a lottery works with.
struct IssueFrame {
  std::int64_t newest = 0;      // n: the newest issue's number
  std::int64_t next = 0;        // the issue after it
  std::int64_t plan_first = 0;  // range of a plan opened now, both ends included
  std::int64_t plan_last = 0;
};

// The frame of `issue` for a lottery and cycle; nullopt when the issue text
// holds no number. Day games: the plan covers n + 1 to n + cycle, cut at 120;
// after the day's last issue it covers 1 to min(cycle, 120) of the next day.
// Other games: n + 1 to n + cycle. Sums saturate instead of overflowing.
std::optional<IssueFrame> issue_frame(LotteryCode lottery, std::string_view issue, std::int64_t cycle);

// The draw days of one step of a day game, each "YYYYMMDD": `newest` is the
// day of the newest issue (the issue text's first eight characters), `next`
// the day of the issue after it and of a plan opened now (the following day
// after the day's last issue). Both are nullopt for a running-issue game and
// for an issue text that does not start with a calendar date; plans of such
// steps carry no day, as the rows of stores from before days were recorded.
struct IssueDays {
  std::optional<std::string> newest;
  std::optional<std::string> next;
};
IssueDays issue_days(LotteryCode lottery, std::string_view issue);

}  // namespace plandesk
