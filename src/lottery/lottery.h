#pragma once
// The five number lotteries whose draws the client follows, and the rules
// that depend on the lottery alone.

#include <array>
#include <optional>
#include <string_view>

namespace plandesk {

enum class LotteryCode { cqssc, jxssc, hsssc, pk10, x11x5 };

inline constexpr std::array<LotteryCode, 5> all_lotteries = {
    LotteryCode::cqssc, LotteryCode::jxssc, LotteryCode::hsssc, LotteryCode::pk10, LotteryCode::x11x5};

// The code as the program writes it: "cqssc", "jxssc", "hsssc", "pk10", "11x5".
constexpr std::string_view lottery_text(LotteryCode code) {
  switch (code) {
    case LotteryCode::cqssc:
      return "cqssc";
    case LotteryCode::jxssc:
      return "jxssc";
    case LotteryCode::hsssc:
      return "hsssc";
    case LotteryCode::pk10:
      return "pk10";
    case LotteryCode::x11x5:
      return "11x5";
  }
  return {};
}

// The lottery's name as the user reads it: the plans tab's buttons, the
// alerts, the copied plans and the export all use it.
constexpr std::string_view lottery_name(LotteryCode code) {
  switch (code) {
    case LotteryCode::cqssc:
      return "重庆时时彩";
    case LotteryCode::jxssc:
      return "江西时时彩";
    case LotteryCode::hsssc:
      return "和盛时时彩";
    case LotteryCode::pk10:
      return "北京PK10";
    case LotteryCode::x11x5:
      return "山东11选5";
  }
  return {};
}

constexpr std::optional<LotteryCode> lottery_from_text(std::string_view text) {
  for (const auto code : all_lotteries)
    if (lottery_text(code) == text) return code;
  return std::nullopt;
}

// The code the service's draw feed knows the lottery by: the program's own
// text, except "sd11x5" for 11x5.
constexpr std::string_view feed_request_code(LotteryCode code) {
  return code == LotteryCode::x11x5 ? std::string_view("sd11x5") : lottery_text(code);
}

// The three five-digit games share their four plan kinds and settings.
constexpr bool is_five_digit(LotteryCode code) {
  return code == LotteryCode::cqssc || code == LotteryCode::jxssc || code == LotteryCode::hsssc;
}

// cqssc and jxssc number their issues 1 to 120 within each day (the day
// issue); the others number them on without a daily restart (the running
// issue).
constexpr bool uses_day_issue(LotteryCode code) {
  return code == LotteryCode::cqssc || code == LotteryCode::jxssc;
}

}  // namespace plandesk
