// GBK <-> UTF-8, GBK lengths and cuts, and the leading-number rule, fed
// arbitrary bytes. Each conversion must give exactly what converting the
// text one character at a time gives (a character that does not convert
// becoming "?"), and a text whose every character converts and comes back
// must survive the round trip; leading_int must agree with a plain reading
// of its rule.

#include <iconv.h>

#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

#include "fuzz_support.h"
#include "text/gbk.h"
#include "text/gbk_cut.h"
#include "text/leading_int.h"

namespace {

using namespace plandesk;
using namespace plandesk::fuzz;

// One character through its own iconv descriptor, apart from the
// converter under test: nullopt when iconv refuses it, takes only part of
// it or gives nothing for it (glibc drops the tag characters, which the
// converter refuses).
class OneCharacter {
 public:
  OneCharacter(const char* to, const char* from) : cd_(iconv_open(to, from)) {
    if (cd_ == reinterpret_cast<iconv_t>(-1)) fail("iconv_open failed");
  }
  ~OneCharacter() { iconv_close(cd_); }
  OneCharacter(const OneCharacter&) = delete;
  OneCharacter& operator=(const OneCharacter&) = delete;

  std::optional<std::string> convert(std::string_view character) {
    iconv(cd_, nullptr, nullptr, nullptr, nullptr);
    char* src = const_cast<char*>(character.data());
    std::size_t src_left = character.size();
    char buffer[16];
    char* dst = buffer;
    std::size_t dst_left = sizeof buffer;
    if (iconv(cd_, &src, &src_left, &dst, &dst_left) == static_cast<std::size_t>(-1) || src_left != 0 ||
        dst == buffer)
      return std::nullopt;
    return std::string(buffer, static_cast<std::size_t>(dst - buffer));
  }

 private:
  iconv_t cd_;
};

OneCharacter& gbk_of_one() {
  static OneCharacter c("CP936", "UTF-8");
  return c;
}

OneCharacter& utf8_of_one() {
  static OneCharacter c("UTF-8", "CP936");
  return c;
}

// The first character of valid UTF-8.
std::size_t utf8_step(std::string_view s) {
  const auto lead = static_cast<unsigned char>(s[0]);
  return lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
}

// The first character of GBK bytes: a lead byte with a trail byte, or one
// byte of any other kind, which converts alone or becomes one "?".
std::size_t gbk_step(std::string_view s) {
  const auto lead = static_cast<unsigned char>(s[0]);
  if (lead < 0x81 || lead == 0xFF || s.size() < 2) return 1;
  const auto trail = static_cast<unsigned char>(s[1]);
  return trail >= 0x40 && trail <= 0xFE && trail != 0x7F ? 2 : 1;
}

struct Reference {
  std::string converted;  // "?" for each character that does not convert
  bool faithful = true;   // every character converted and converts back to itself
};

template <typename Step>
Reference convert_by_character(std::string_view text, Step step, OneCharacter& forth, OneCharacter& back) {
  Reference out;
  while (!text.empty()) {
    const std::string_view character = text.substr(0, step(text));
    text.remove_prefix(character.size());
    const auto converted = forth.convert(character);
    if (!converted) {
      out.converted += '?';
      out.faithful = false;
      continue;
    }
    out.converted += *converted;
    if (back.convert(*converted) != character) out.faithful = false;
  }
  return out;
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
  const Reference reference = convert_by_character(gbk, gbk_step, utf8_of_one(), gbk_of_one());
  check(utf8 == reference.converted, "GBK converts as its characters do one by one", utf8);
  if (reference.faithful) check(utf8_to_gbk(utf8) == gbk, "valid GBK survives a trip through UTF-8", utf8);
}

void check_from_utf8(std::string_view utf8) {
  const std::string gbk = utf8_to_gbk(utf8);
  check(gbk_length(utf8) == gbk.size(), "gbk_length is the length of the conversion");
  const std::string back = gbk_to_utf8(gbk);
  check(is_valid_utf8(back), "any bytes end up as valid UTF-8", back);
  // How many "?" a broken sequence gives is the converter's choice; a valid
  // text has one right conversion.
  if (!is_valid_utf8(utf8)) return;
  const Reference reference = convert_by_character(utf8, utf8_step, gbk_of_one(), utf8_of_one());
  check(gbk == reference.converted, "UTF-8 converts as its characters do one by one", gbk);
  check(fits_gbk(utf8) == reference.faithful, "fits_gbk says whether every character comes back", utf8);
  if (reference.faithful) check(back == utf8, "a text GBK holds comes back as typed", back);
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
