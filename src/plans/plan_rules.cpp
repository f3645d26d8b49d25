/*
 * Holds the rules a draw settles a plan by: which bytes of the draw's numbers text a kind
 * compares, the big/small label of a digit, the hit test against a prediction, and how much of the
 * issue text is stored on a hit. hit_text and plan_hits work as a pair: an empty compared part
 * never hits.
 */
#include "plans/plan_rules.h"

#include <algorithm>

#include "plans/issue_math.h"

namespace plandesk {
namespace {

bool all_digits(std::string_view text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// `length` bytes from 0-based `offset`, or empty when they are not all there.
std::string_view part(std::string_view numbers, std::int64_t offset, std::size_t length) {
  if (offset < 0) return {};
  const auto start = static_cast<std::uint64_t>(offset);
  // The start is checked against the size first, so the subtraction cannot wrap.
  if (start > numbers.size() || numbers.size() - start < length) return {};
  return numbers.substr(static_cast<std::size_t>(start), length);
}

}  // namespace

std::string_view hit_text(PlanKind kind, std::string_view numbers, std::int64_t position) {
  std::string_view text;
  switch (kind) {
    case PlanKind::single_digit:
    case PlanKind::big_small:
      text = part(numbers, 4, 1);
      break;
    case PlanKind::two_digit:
      text = part(numbers, 3, 2);
      break;
    case PlanKind::three_digit:
      text = part(numbers, 2, 3);
      break;
    case PlanKind::position:
      // Positions beyond any draw's length are cut off before the product
      // could overflow.
      if (position >= 1 && position <= 1000) text = part(numbers, 3 * (position - 1), 2);
      break;
  }
  // all_digits is true for the empty text, so a part that is missing stays empty, and a part with
  // a non-digit byte becomes empty.
  return all_digits(text) ? text : std::string_view{};
}

std::string_view size_label(int digit) {
  return digit < 5 ? "小" : "大";
}

bool plan_hits(PlanKind kind, std::string_view hit, std::string_view ych) {
  if (hit.empty()) return false;
  // The label of the first compared digit must equal the whole prediction.
  if (kind == PlanKind::big_small) return size_label(hit[0] - '0') == ych;
  return ych.find(hit) != std::string_view::npos;
}

std::string_view hit_issue_text(PlanType type, std::string_view issue) {
  const LotteryCode lottery = type.lottery();
  const bool whole = lottery == LotteryCode::pk10 || lottery == LotteryCode::x11x5 ||
                     (lottery == LotteryCode::hsssc && type.kind() == PlanKind::single_digit);
  // pk10, 11x5 and hsssc single-digit keep the whole issue; every other type keeps what last_bytes
  // gives for 3.
  return whole ? issue : last_bytes(issue, 3);
}

}  // namespace plandesk
