// GBK <-> UTF-8, GBK lengths and cuts, and the leading-number rule, fed
// arbitrary bytes. Conversions must give valid UTF-8 and round-trip what is
// valid; leading_int must agree with a plain reading of its rule.

#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

#include "fuzz_support.h"
#include "text/gbk.h"
#include "text/gbk_cut.h"
#include "text/leading_int.h"

namespace {

using namespace plandesk;
using namespace plandesk::fuzz;

std::size_t count_of(std::string_view text, char c) {
  std::size_t n = 0;
  for (const char x : text) n += x == c ? 1 : 0;
  return n;
}

// Blanks, a sign, digits; the value in a wider type, clamped to 64 bits.
std::int64_t reference_leading_int(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  constexpr __int128 max = std::numeric_limits<std::int64_t>::max();
  __int128 value = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    value = value * 10 + (text[i] - '0');
    if (value > max)
      return negative ? std::numeric_limits<std::int64_t>::min() : std::numeric_limits<std::int64_t>::max();
  }
  return static_cast<std::int64_t>(negative ? -value : value);
}

void check_from_gbk(std::string_view gbk) {
  const std::string utf8 = gbk_to_utf8(gbk);
  check(is_valid_utf8(utf8), "GBK converts to valid UTF-8", utf8);
  // No "?" was put in for a bad sequence: the text was valid GBK and must
  // come back unchanged.
  if (count_of(utf8, '?') == count_of(gbk, '?'))
    check(utf8_to_gbk(utf8) == gbk, "valid GBK survives a trip through UTF-8", utf8);
}

void check_from_utf8(std::string_view utf8) {
  const std::string gbk = utf8_to_gbk(utf8);
  check(gbk_length(utf8) == gbk.size(), "gbk_length is the length of the conversion");
  const std::string back = gbk_to_utf8(gbk);
  check(is_valid_utf8(back), "any bytes end up as valid UTF-8", back);
  if (is_valid_utf8(utf8)) {
    if (count_of(gbk, '?') == count_of(utf8, '?'))
      check(back == utf8, "a text GBK holds comes back as typed");
  }
}

void check_cuts(std::string_view utf8, std::size_t bytes) {
  const std::string left = gbk_left(utf8, bytes);
  const std::string right = gbk_right(utf8, bytes);
  check(utf8.starts_with(left) && gbk_length(left) <= bytes, "gbk_left is a head within the limit");
  check(utf8.ends_with(right) && gbk_length(right) <= bytes, "gbk_right is a tail within the limit");
  if (is_valid_utf8(utf8)) {
    check(is_valid_utf8(left) && is_valid_utf8(right), "cuts never split a character");
    // The longest: one more character would not fit.
    if (left.size() < utf8.size()) {
      std::size_t n = 1;
      while (left.size() + n < utf8.size() &&
             (static_cast<unsigned char>(utf8[left.size() + n]) & 0xC0) == 0x80)
        ++n;
      check(gbk_length(utf8.substr(0, left.size() + n)) > bytes, "gbk_left takes the longest head");
    }
    if (right.size() < utf8.size()) {
      std::size_t start = utf8.size() - right.size() - 1;
      while (start > 0 && (static_cast<unsigned char>(utf8[start]) & 0xC0) == 0x80) --start;
      check(gbk_length(utf8.substr(start)) > bytes, "gbk_right takes the longest tail");
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  check(leading_int(bytes) == reference_leading_int(bytes), "leading_int agrees with the plain reading");
  check_from_gbk(bytes);
  check_from_utf8(bytes);
  check_cuts(gbk_to_utf8(bytes), size == 0 ? 0 : data[0] % 32);
  return 0;
}
