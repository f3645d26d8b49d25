#include "text/ascii.h"

#include <gtest/gtest.h>

#include <string>

namespace plandesk {
namespace {

TEST(Ascii, TellsAsciiTextsAcrossTheEightByteSteps) {
  struct Case {
    std::string text;
    bool ascii;
  } cases[] = {
      {"", true},
      {"abc", true},
      {"0123456789abcdef", true},
      {"01234567\x80", false},  // the high byte in the tail after a full step
      {"\xD6\xD0", false},
      {"abcdefg\xFFhijklmno", false},
  };
  for (const auto& c : cases) EXPECT_EQ(is_ascii(c.text), c.ascii) << c.text;
}

TEST(Ascii, LowersLettersOnly) {
  EXPECT_EQ(lower_ascii("HTTP://Host:8080/\xD6\xD0"), "http://host:8080/\xD6\xD0");
}

TEST(AsciiMarker, StandsAsWholeCharactersInGbkOrUtf8) {
  struct Case {
    std::string bytes;
    std::string marker;
    std::size_t at;
  } cases[] = {
      {"willcome", "willcome", 0},
      {"", "ok", std::string::npos},
      // UTF-8 "您" is E6 82 A8: read as GBK, A8 would take the "w" along.
      {"\xE6\x82\xA8willcome", "willcome", 3},
      // GBK: 81 6F is one character, so no "o" stands there.
      {"\x81\x6Fk", "ok", std::string::npos},
      {"\x81\x6Fok", "ok", 2},
      // Not valid GBK either: a byte that starts no character stands alone.
      {"\xFFwillcome", "willcome", 1},
      {"\x80no user", "no user", 1},
      {"\xD6\xD0\xB9\xFAno user", "no user", 4},
  };
  for (const auto& c : cases) EXPECT_EQ(find_ascii_marker(c.bytes, c.marker), c.at) << c.bytes;
}

TEST(AsciiMarker, AWordHasNoLatinLetterBesideIt) {
  struct Case {
    std::string bytes;
    bool found;
  } cases[] = {
      {"ok", true},
      {"ok!", true},
      {"ok1", true},
      {"\xB0\xF3ok", true},      // GBK "绑" before it
      {"\xB0\x61ok", true},      // a GBK character whose second byte is "a"
      {"\xE7\xBB\x91ok", true},  // UTF-8 "绑" before it
      {"broken", false},
      {"okay", false},
      {"book ok", true},
      {"xok okx", false},
      {"OK", false},
  };
  for (const auto& c : cases) EXPECT_EQ(contains_ascii_word(c.bytes, "ok"), c.found) << c.bytes;
}

}  // namespace
}  // namespace plandesk
