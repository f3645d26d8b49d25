#pragma once
// How the draw feed of each lottery is requested and read.

#include <cstddef>
#include <string_view>

#include "lottery/lottery.h"

namespace plandesk {

enum class NumbersForm {
  five_digits,  // "-" + exactly five digits + "]"; the numbers are the digits
  ten_pairs,    // ten two-digit groups joined by ","; the numbers are the match
  five_pairs,   // five two-digit groups joined by ","; the numbers are the match
};

struct FeedProfile {
  std::string_view request_code;  // the "ssc" value of the request
  std::size_t longest_issue;      // bytes
  NumbersForm numbers;
};

constexpr FeedProfile feed_profile(LotteryCode code) {
  switch (code) {
    case LotteryCode::cqssc:
      return {feed_request_code(code), 11, NumbersForm::five_digits};
    case LotteryCode::jxssc:
      return {feed_request_code(code), 11, NumbersForm::five_digits};
    case LotteryCode::hsssc:
      return {feed_request_code(code), 10, NumbersForm::five_digits};
    case LotteryCode::pk10:
      return {feed_request_code(code), 6, NumbersForm::ten_pairs};
    case LotteryCode::x11x5:
      return {feed_request_code(code), 8, NumbersForm::five_pairs};
  }
  return {feed_request_code(code), 11, NumbersForm::five_digits};
}

}  // namespace plandesk
