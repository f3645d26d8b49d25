#pragma once
// Plan kinds: the code stored with every plan (column `type`), the lottery
// a code belongs to, the kind of prediction it makes and the name its
// report carries. A PlanType holds one of the eighteen real codes only; a
// number from elsewhere becomes one through `from_code`.

#include <array>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>

#include "lottery/lottery.h"

namespace plandesk {

// What a plan predicts.
enum class PlanKind {
  single_digit,  // a set of digits for the last digit
  big_small,     // "大" or "小" for the last digit
  two_digit,     // a set of pairs for the last two digits
  three_digit,   // a set of triples for the last three digits
  position,      // a set of two-digit numbers for one place of a pk10 / 11x5 draw
};

class PlanType {
 public:
  // The code is the lottery's number (1 cqssc, 2 jxssc, 3 hsssc, 4 pk10,
  // 5 11x5) times 1000 plus the kind's slot: 1 to 4 for the five-digit
  // games, 1 to 3 for the others.
  static constexpr std::optional<PlanType> from_code(int code) {
    if (code < 1000 || code >= 6000) return std::nullopt;
    const int slot = code % 1000;
    const int slot_count = is_five_digit(lottery_of(code)) ? 4 : 3;
    if (slot < 1 || slot > slot_count) return std::nullopt;
    return PlanType(code);
  }

  constexpr int code() const { return code_; }
  constexpr LotteryCode lottery() const { return lottery_of(code_); }
  // 1 to 4 for the five-digit games; for pk10 and 11x5 the place (1 to 3)
  // the plan predicts.
  constexpr int slot() const { return code_ % 1000; }
  // 0 to 17, the type's place in `all_plan_types`: an index for arrays
  // that hold something per type.
  constexpr std::size_t index() const {
    const auto lottery_number = static_cast<std::size_t>(code_ / 1000 - 1);
    const auto slot_index = static_cast<std::size_t>(slot() - 1);
    return lottery_number < 3 ? lottery_number * 4 + slot_index : 12 + (lottery_number - 3) * 3 + slot_index;
  }
  constexpr PlanKind kind() const {
    if (!is_five_digit(lottery())) return PlanKind::position;
    constexpr PlanKind kinds[] = {PlanKind::single_digit, PlanKind::big_small, PlanKind::two_digit,
                                  PlanKind::three_digit};
    return kinds[slot() - 1];
  }
  constexpr bool operator==(const PlanType&) const = default;

  static const PlanType cqssc_single, cqssc_big_small, cqssc_two_digit, cqssc_three_digit;
  static const PlanType jxssc_single, jxssc_big_small, jxssc_two_digit, jxssc_three_digit;
  static const PlanType hsssc_single, hsssc_big_small, hsssc_two_digit, hsssc_three_digit;
  static const PlanType pk10_first, pk10_second, pk10_third;
  static const PlanType x11x5_first, x11x5_second, x11x5_third;

 private:
  constexpr explicit PlanType(int code) : code_(code) {}
  static constexpr LotteryCode lottery_of(int code) {
    constexpr LotteryCode by_thousand[] = {LotteryCode::cqssc, LotteryCode::jxssc, LotteryCode::hsssc,
                                           LotteryCode::pk10, LotteryCode::x11x5};
    return by_thousand[code / 1000 - 1];
  }
  int code_;
};

inline constexpr PlanType PlanType::cqssc_single{1001};
inline constexpr PlanType PlanType::cqssc_big_small{1002};
inline constexpr PlanType PlanType::cqssc_two_digit{1003};
inline constexpr PlanType PlanType::cqssc_three_digit{1004};
inline constexpr PlanType PlanType::jxssc_single{2001};
inline constexpr PlanType PlanType::jxssc_big_small{2002};
inline constexpr PlanType PlanType::jxssc_two_digit{2003};
inline constexpr PlanType PlanType::jxssc_three_digit{2004};
inline constexpr PlanType PlanType::hsssc_single{3001};
inline constexpr PlanType PlanType::hsssc_big_small{3002};
inline constexpr PlanType PlanType::hsssc_two_digit{3003};
inline constexpr PlanType PlanType::hsssc_three_digit{3004};
inline constexpr PlanType PlanType::pk10_first{4001};
inline constexpr PlanType PlanType::pk10_second{4002};
inline constexpr PlanType PlanType::pk10_third{4003};
inline constexpr PlanType PlanType::x11x5_first{5001};
inline constexpr PlanType PlanType::x11x5_second{5002};
inline constexpr PlanType PlanType::x11x5_third{5003};

inline constexpr std::array<PlanType, 18> all_plan_types = {
    PlanType::cqssc_single, PlanType::cqssc_big_small, PlanType::cqssc_two_digit, PlanType::cqssc_three_digit,
    PlanType::jxssc_single, PlanType::jxssc_big_small, PlanType::jxssc_two_digit, PlanType::jxssc_three_digit,
    PlanType::hsssc_single, PlanType::hsssc_big_small, PlanType::hsssc_two_digit, PlanType::hsssc_three_digit,
    PlanType::pk10_first,   PlanType::pk10_second,     PlanType::pk10_third,      PlanType::x11x5_first,
    PlanType::x11x5_second, PlanType::x11x5_third,
};

inline constexpr std::size_t plan_type_count = all_plan_types.size();
static_assert(
    [] {
      for (std::size_t i = 0; i < plan_type_count; ++i)
        if (all_plan_types[i].index() != i) return false;
      return true;
    }(),
    "index() is the place in all_plan_types");

// The title of a kind's report: "后一定位", "后一（个位）大小", "后二直选单式",
// "后三直选单式" for the five-digit games; "第" + place + "名定位" for pk10
// and "万位定位", "千位定位", "百位定位" for 11x5.
inline std::string plan_kind_name(PlanType type) {
  switch (type.kind()) {
    case PlanKind::single_digit:
      return "后一定位";
    case PlanKind::big_small:
      return "后一（个位）大小";
    case PlanKind::two_digit:
      return "后二直选单式";
    case PlanKind::three_digit:
      return "后三直选单式";
    case PlanKind::position:
      break;
  }
  if (type.lottery() == LotteryCode::pk10) return "第" + std::to_string(type.slot()) + "名定位";
  constexpr const char* pick_five_names[] = {"万位定位", "千位定位", "百位定位"};
  return pick_five_names[type.slot() - 1];
}

}  // namespace plandesk

template <>
struct std::hash<plandesk::PlanType> {
  std::size_t operator()(plandesk::PlanType type) const noexcept { return type.index(); }
};
