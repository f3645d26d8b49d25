/*
 * Builds, steps and checks issue numbers and checks drawn-number strings for each game. Daily
 * games form an issue from an eight-digit date plus a three-digit draw count. The other games use
 * a running number whose width, range and wrap point come from running_form. digits_value assumes
 * all_digits has held and the length has been checked.
 */
#include "plandesk-service/lottery_game.h"

#include <cstdint>

#include "plandesk-service/date_time.h"

namespace plandesk::stand_in {
namespace {

// Running issue numbers: fixed width, no leading zero. The hsssc number stays
// below 2^31 so that readers keeping it in a 32-bit int are safe.
struct RunningForm {
  std::size_t width;
  std::int64_t lowest;  // the smallest number of that width
  // Where a fresh history starts, and where a number past last wraps to.
  std::int64_t first;
  // The largest accepted value, and the point at which next_issue wraps.
  std::int64_t last;
};

RunningForm running_form(Game game) {
  switch (game) {
    case Game::hsssc:
      return {10, 1000000000, 1000000001, 2147483647};
    case Game::pk10:
      return {6, 100000, 100001, 999999};
    default:
      // Every game not named above uses eight-digit running numbers.
      return {8, 10000000, 10000001, 99999999};
  }
}

bool all_digits(std::string_view text) {
  if (text.empty()) return false;
  for (const char c : text)
    if (c < '0' || c > '9') return false;
  return true;
}

std::int64_t digits_value(std::string_view text) {
  std::int64_t value = 0;
  for (const char c : text) value = value * 10 + (c - '0');
  return value;
}

// 1 to 999 as three digits.
std::string three_digits(int value) {
  std::string text = std::to_string(value);
  // 7 becomes "007"; 120 stays "120".
  return std::string(text.size() < 3 ? 3 - text.size() : 0, '0') + text;
}

}  // namespace

std::string_view game_code(Game game) {
  return feed_request_code(game);
}

std::optional<Game> game_from_code(std::string_view code) {
  // Codes not matching any game give nullopt.
  for (const Game game : all_games)
    if (game_code(game) == code) return game;
  return std::nullopt;
}

std::size_t game_index(Game game) {
  return static_cast<std::size_t>(game);
}

std::string first_issue(Game game, std::chrono::year_month_day start_day) {
  if (uses_day_issue(game)) return compact_date_text(start_day) + three_digits(1);
  return std::to_string(running_form(game).first);
}

std::string next_issue(Game game, std::string_view issue) {
  if (uses_day_issue(game)) {
    const auto day = parse_compact_date(issue.substr(0, 8));
    // "045" gives 46, so the next issue ends "046"; "120" equals draws_per_day, so the next issue
    // is "001" of the following day.
    const int number = static_cast<int>(digits_value(issue.substr(8)));
    if (number < draws_per_day) return std::string(issue.substr(0, 8)) + three_digits(number + 1);
    const std::chrono::year_month_day next_day{std::chrono::sys_days{*day} + std::chrono::days{1}};
    return compact_date_text(next_day) + three_digits(1);
  }
  const RunningForm form = running_form(game);
  const std::int64_t value = digits_value(issue);
  // For pk10, 999999 wraps to 100001, and 123456 becomes 123457.
  return std::to_string(value >= form.last ? form.first : value + 1);
}

bool valid_issue(Game game, std::string_view issue) {
  if (!all_digits(issue)) return false;
  if (uses_day_issue(game)) {
    // 11 digits: 8 of the date and 3 of the draw count.
    if (issue.size() != 11 || !parse_compact_date(issue.substr(0, 8))) return false;
    const auto number = digits_value(issue.substr(8));
    return number >= 1 && number <= draws_per_day;
  }
  const RunningForm form = running_form(game);
  if (issue.size() != form.width) return false;
  const std::int64_t value = digits_value(issue);
  return value >= form.lowest && value <= form.last;
}

bool valid_numbers(Game game, std::string_view numbers) {
  if (is_five_digit(game)) return numbers.size() == 5 && all_digits(numbers);
  const std::size_t count = game == Game::pk10 ? 10 : 5;
  const int largest = game == Game::pk10 ? 10 : 11;
  // Each two-digit group but the last is followed by a comma: 10 groups give 29 characters, 5
  // groups give 14.
  if (numbers.size() != count * 3 - 1) return false;
  // Indexed by value 1 to 11, so 12 entries cover the largest value; a repeated number is refused.
  bool seen[12] = {};
  for (std::size_t i = 0; i < count; ++i) {
    const std::string_view group = numbers.substr(i * 3, 2);
    if (!all_digits(group)) return false;
    if (i + 1 < count && numbers[i * 3 + 2] != ',') return false;
    const auto value = digits_value(group);
    // "00" is refused, as is "11" for pk10 or "12" for the others.
    if (value < 1 || value > largest || seen[static_cast<std::size_t>(value)]) return false;
    seen[static_cast<std::size_t>(value)] = true;
  }
  return true;
}

}  // namespace plandesk::stand_in
