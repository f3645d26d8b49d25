#pragma once
// Plain, slow readings of the draw feed's rules, written from their
// descriptions, for the targets to compare the real code with.

#include <cstddef>
#include <string_view>
#include <vector>

#include "feed/feed_profile.h"
#include "fuzz_support.h"

namespace plandesk::fuzz {

// Length of the GBK character at text[i]: a lead byte 81..FE followed by a
// trail byte 40..FE other than 7F makes two bytes; anything else one.
inline std::size_t gbk_char_length(std::string_view text, std::size_t i) {
  const auto lead = static_cast<unsigned char>(text[i]);
  if (lead < 0x81 || lead > 0xFE || i + 1 >= text.size()) return 1;
  const auto trail = static_cast<unsigned char>(text[i + 1]);
  return trail >= 0x40 && trail <= 0xFE && trail != 0x7F ? 2 : 1;
}

// The first position at or after `from` where `needle` stands, trying only
// the character starts met when walking from `from`.
inline std::size_t reference_find(std::string_view text, std::string_view needle, std::size_t from,
                                  bool case_sensitive) {
  for (std::size_t i = from; i + needle.size() <= text.size(); i += gbk_char_length(text, i)) {
    bool same = true;
    for (std::size_t k = 0; k < needle.size() && same; ++k)
      same = case_sensitive ? text[i + k] == needle[k] : ascii_lower(text[i + k]) == ascii_lower(needle[k]);
    if (same) return i;
  }
  return std::string_view::npos;
}

// The segment without its leading and trailing blanks (" " and "\xA1\xA1"),
// characters counted from the segment's start.
inline std::string_view reference_trim(std::string_view segment) {
  std::size_t begin = segment.size(), end = 0;
  for (std::size_t i = 0; i < segment.size();) {
    const std::size_t n = gbk_char_length(segment, i);
    const std::string_view c = segment.substr(i, n);
    if (c != " " && c != "\xA1\xA1") {
      if (begin == segment.size()) begin = i;
      end = i + n;
    }
    i += n;
  }
  return begin == segment.size() ? std::string_view{} : segment.substr(begin, end - begin);
}

// collect_between as its comment tells it.
inline std::vector<std::string_view> reference_between(std::string_view text, std::string_view start,
                                                       std::string_view end, bool case_sensitive,
                                                       std::size_t longest, std::size_t from) {
  std::vector<std::string_view> segments;
  if (start.empty() || end.empty()) return segments;
  std::size_t pos = from == 0 ? 0 : from - 1;
  while (pos <= text.size()) {
    const std::size_t p = reference_find(text, start, pos, case_sensitive);
    if (p == std::string_view::npos) break;
    const std::size_t begin = p + start.size();
    if (begin >= text.size()) break;
    // The end delimiter is looked for from the segment's second character on.
    const std::size_t g = reference_find(text, end, begin + gbk_char_length(text, begin), case_sensitive);
    if (g == std::string_view::npos) break;
    const std::string_view segment = reference_trim(text.substr(begin, g - begin));
    if (segment.empty() || (longest != 0 && segment.size() > longest)) break;
    segments.push_back(segment);
    pos = g;
  }
  return segments;
}

inline bool is_digit(char c) {
  return c >= '0' && c <= '9';
}

// The numbers text of a match of the form's pattern at text[p], or nullopt.
inline bool numbers_match_at(std::string_view text, std::size_t p, NumbersForm form,
                             std::string_view& numbers, std::size_t& length) {
  if (form == NumbersForm::five_digits) {
    length = 7;
    if (p + length > text.size() || text[p] != '-' || text[p + 6] != ']') return false;
    for (std::size_t k = 1; k <= 5; ++k)
      if (!is_digit(text[p + k])) return false;
    numbers = text.substr(p + 1, 5);
    return true;
  }
  const std::size_t groups = form == NumbersForm::ten_pairs ? 10 : 5;
  length = groups * 3 - 1;
  if (p + length > text.size()) return false;
  for (std::size_t k = 0; k < length; ++k)
    if (k % 3 == 2 ? text[p + k] != ',' : !is_digit(text[p + k])) return false;
  numbers = text.substr(p, length);
  return true;
}

// A left-to-right search for non-overlapping matches, one start at a time.
inline std::vector<std::string_view> reference_numbers(std::string_view text, NumbersForm form) {
  std::vector<std::string_view> found;
  for (std::size_t p = 0; p < text.size();) {
    std::string_view numbers;
    std::size_t length = 0;
    if (numbers_match_at(text, p, form, numbers, length)) {
      found.push_back(numbers);
      p += length;
    } else {
      ++p;
    }
  }
  return found;
}

}  // namespace plandesk::fuzz
