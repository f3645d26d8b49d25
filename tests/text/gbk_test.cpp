#include "text/gbk.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "text/gbk_cut.h"

namespace plandesk {
namespace {

TEST(Gbk, RoundTripsChineseAndSeparators) {
  const std::string utf8 = "注册成功◆■<br>abc";
  const std::string gbk = utf8_to_gbk(utf8);
  // "注册成功" is 8 bytes, "◆" is A1 F4, "■" is A1 F6.
  EXPECT_EQ(gbk.size(), 8u + 2u + 2u + 4u + 3u);
  EXPECT_EQ(gbk.substr(8, 4), "\xA1\xF4\xA1\xF6");
  EXPECT_EQ(gbk_to_utf8(gbk), utf8);
}

TEST(Gbk, LengthCountsGbkBytes) {
  struct Case {
    const char* text;
    std::size_t bytes;
  } cases[] = {{"", 0}, {"abc", 3}, {"中", 2}, {"用户名：", 8}, {"a中b", 4}, {"　", 2}};
  for (const auto& c : cases) EXPECT_EQ(gbk_length(c.text), c.bytes) << c.text;
}

TEST(Gbk, UnrepresentableAndInvalidBecomeQuestionMarks) {
  EXPECT_EQ(utf8_to_gbk("a\xF0\x9F\x98\x80"
                        "b"),
            "a?b");  // an emoji has no GBK form
  EXPECT_EQ(utf8_to_gbk("a\xFF"
                        "b"),
            "a?b");                               // not UTF-8 at all
  EXPECT_EQ(utf8_to_gbk("\xE4\xB8"), "??");       // cut short
  EXPECT_EQ(gbk_to_utf8("a\x81"), "a?");          // lead byte at the end
  EXPECT_EQ(gbk_to_utf8("a\x81\x7F"), "a?\x7F");  // no valid trail byte: the lead alone is lost
  EXPECT_EQ(gbk_to_utf8(std::string("\xD6\xD0", 2)), "中");
}

// Codes GBK leaves to the user and the private-use characters some systems
// read them as stay refused, as do tag characters (which glibc would drop
// without a word): a text must read the same on every machine.
TEST(Gbk, RefusesUserDefinedCodesAndPrivateUseCharacters) {
  struct Case {
    std::string gbk;
    std::string utf8;
  } to_utf8[] = {
      {"\xAA\xA1", "?"},
      {"a\xAF\xFE"
       "b",
       "a?b"},
      {"\xF8\xA1\xFE\xFE", "??"},
      {"\xA1\x40\xA7\xA0", "??"},
      {"\xFF", "?"},
      {"\x80", "\xE2\x82\xAC"},
      {"\xA1\xA1", "\xE3\x80\x80"},
  };
  for (const auto& c : to_utf8) EXPECT_EQ(gbk_to_utf8(c.gbk), c.utf8) << c.gbk;
  struct Back {
    std::string utf8;
    std::string gbk;
  } to_gbk[] = {
      {"\xEE\x80\x80", "?"},  // U+E000
      {"\xEF\xA3\xB5", "?"},  // U+F8F5
      {"a\xF3\xA0\x81\x81"
       "b",
       "a?b"},                                 // U+E0041, a tag character
      {"\xC2\x80", "?"},                       // U+0080
      {"\xE2\x82\xAC", "\x80"},                // the euro sign
      {"\xED\xA0\x80", "?"},                   // a surrogate
      {"\xE0\x80\x80\xF4\x90\x80\x80", "??"},  // overlong, beyond U+10FFFF
  };
  for (const auto& c : to_gbk) EXPECT_EQ(utf8_to_gbk(c.utf8), c.gbk) << c.utf8;
  EXPECT_FALSE(fits_gbk("\xEE\x80\x80"));
  EXPECT_FALSE(fits_gbk("\xF3\xA0\x81\x81"));
}

struct Converted {
  std::size_t size = 0;
  std::size_t refused = 0;   // "?" in the result
  std::uint64_t digest = 0;  // FNV-1a of the result
  bool operator==(const Converted&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Converted& c) {
  return out << "size " << c.size << ", refused " << c.refused << ", digest " << std::hex << c.digest
             << std::dec;
}

Converted summary(const std::string& text) {
  Converted c{text.size(), 0, 14695981039346656037ull};
  for (const char ch : text) {
    c.refused += ch == '?';
    c.digest = (c.digest ^ static_cast<unsigned char>(ch)) * 1099511628211ull;
  }
  return c;
}

std::string utf8_of(char32_t code_point) {
  std::string s;
  const auto byte = [&](std::uint32_t b) { s += static_cast<char>(b); };
  if (code_point < 0x800) {
    byte(0xC0 | code_point >> 6);
  } else if (code_point < 0x10000) {
    byte(0xE0 | code_point >> 12);
    byte(0x80 | (code_point >> 6 & 0x3F));
  } else {
    byte(0xF0 | code_point >> 18);
    byte(0x80 | (code_point >> 12 & 0x3F));
    byte(0x80 | (code_point >> 6 & 0x3F));
  }
  byte(0x80 | (code_point & 0x3F));
  return s;
}

// Every byte and every two-byte code of GBK, and every Unicode character
// of the first plane with samples of the others, converted as one text
// each way. The figures are those of glibc's CP936
// (21,792 codes, the user-defined ones refused), which every platform's
// converter must give byte for byte.
TEST(Gbk, EveryCodeConvertsAsTheReferenceTable) {
  std::string gbk;
  for (int single = 0x80; single <= 0xFF; ++single) gbk += {static_cast<char>(single), '\n'};
  for (int lead = 0x81; lead <= 0xFE; ++lead)
    for (int trail = 0x40; trail <= 0xFE; ++trail)
      if (trail != 0x7F) gbk += {static_cast<char>(lead), static_cast<char>(trail)};
  EXPECT_EQ(summary(gbk_to_utf8(gbk)), (Converted{67623, 2276, 0x86567132132648eeull}));

  std::string utf8;
  const auto add = [&](char32_t first, char32_t last) {
    for (char32_t code_point = first; code_point <= last; ++code_point)
      if (code_point < 0xD800 || code_point > 0xDFFF) utf8 += utf8_of(code_point);
  };
  add(0x80, 0x100FF);  // GBK holds nothing beyond the first plane
  add(0xE0000, 0xE007F);
  add(0x10FFFF, 0x10FFFF);
  EXPECT_EQ(summary(utf8_to_gbk(utf8)), (Converted{85536, 41953, 0xb6a1ceedf4ca19f0ull}));
}

TEST(Gbk, LongTextCrossesTheConversionBuffer) {
  std::string utf8;
  for (int i = 0; i < 5000; ++i) utf8 += "计划";
  const std::string gbk = utf8_to_gbk(utf8);
  EXPECT_EQ(gbk.size(), 20000u);
  EXPECT_EQ(gbk_to_utf8(gbk), utf8);
}

TEST(Gbk, FitsOnlyWhatGbkCanHold) {
  struct Case {
    const char* text;
    bool fits;
  } cases[] = {
      {"demo123", true}, {"张三丰", true},       {"a?b", true},
      {"pass😀", false},  {"\xE2\x82\xAC", true},  // € exists in GBK (0x80)
      {"한국", false},
  };
  for (const auto& c : cases) EXPECT_EQ(fits_gbk(c.text), c.fits) << c.text;
}

// A glance at a long text keeps whole characters and says it is cut.
TEST(Gbk, ShortenedKeepsShortTextsAndCutsLongOnesWhole) {
  struct Case {
    const char* text;
    std::size_t bytes;
    const char* shown;
  } cases[] = {
      {"01 23 45", 8, "01 23 45"},
      {"01 23 45 67", 8, "01 23 45…"},
      {"大小单双", 8, "大小单双"},
      {"大小单双", 5, "大小…"},
      {"", 0, ""},
  };
  for (const auto& c : cases) EXPECT_EQ(gbk_shortened(c.text, c.bytes), c.shown) << c.text << " " << c.bytes;
}

}  // namespace
}  // namespace plandesk
