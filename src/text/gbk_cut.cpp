/*
 * Cuts UTF-8 text to a budget of GBK bytes. It walks whole UTF-8 characters and asks gbk_length
 * what each one costs. gbk_left walks from the front, gbk_right from the back, and gbk_shortened
 * builds on gbk_left.
 */
#include "text/gbk_cut.h"

#include "text/gbk.h"

namespace plandesk {
namespace {

bool is_continuation(char c) {
  return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// Byte length of the UTF-8 character at the start of `s` (1 for a stray byte).
std::size_t char_length(std::string_view s) {
  std::size_t n = 1;
  while (n < s.size() && is_continuation(s[n])) ++n;
  return n;
}

}  // namespace

std::string gbk_left(std::string_view text, std::size_t bytes) {
  std::size_t used = 0, end = 0;
  while (end < text.size()) {
    const auto n = char_length(text.substr(end));
    const auto width = gbk_length(text.substr(end, n));
    // Example: "中a" with 2 bytes keeps "中" (2) and stops at "a"; with 1 byte it keeps nothing.
    if (used + width > bytes) break;
    used += width;
    end += n;
  }
  return std::string(text.substr(0, end));
}

std::string gbk_right(std::string_view text, std::size_t bytes) {
  std::size_t used = 0, begin = text.size();
  while (begin > 0) {
    auto start = begin - 1;
    while (start > 0 && is_continuation(text[start])) --start;
    const auto width = gbk_length(text.substr(start, begin - start));
    if (used + width > bytes) break;
    used += width;
    begin = start;
  }
  return std::string(text.substr(begin));
}

std::string gbk_shortened(std::string_view text, std::size_t bytes) {
  if (gbk_length(text) <= bytes) return std::string(text);
  // The "…" comes on top of the budget and is not counted in it.
  return gbk_left(text, bytes) + "…";
}

}  // namespace plandesk
