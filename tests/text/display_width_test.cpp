/*
 * Tests display_width, which counts wide East Asian and full-width characters as two columns and
 * every other character, stray byte or cut-short sequence as one. It also tests shorten_entries,
 * which keeps as many whole leading entries as fit a column budget and then writes "…" with the
 * total entry count.
 */
#include "text/display_width.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace plandesk {
namespace {

TEST(DisplayWidth, CountsWideEastAsianCharactersTwice) {
  struct Case {
    std::string text;
    std::size_t width;
  } cases[] = {
      {"", 0},         {"07 42", 5}, {"大小", 4}, {"后三直选单式  预测【", 20},
      {"…共500注", 8},  // the ellipsis is one column, as most terminals draw it
      {"ＡＢ", 4},      // full-width forms
      {"\xFF\xFE", 2},  // bytes of no character: one each
      {"\xE5\xA4", 2},  // a sequence cut short
  };
  for (const auto& c : cases) EXPECT_EQ(display_width(c.text), c.width) << c.text;
}

// 500 triples "000 001 … 499 " as the three-digit kind writes them.
std::string triples(int count) {
  // Each "%03d " entry is four characters plus its terminator, so the eight-byte buffer always
  // holds it for the counts used here (0 to 499).
  std::string out;
  for (int i = 0; i < count; ++i) {
    char entry[8];
    std::snprintf(entry, sizeof entry, "%03d ", i);
    out += entry;
  }
  return out;
}

TEST(ShortenEntries, KeepsWholeEntriesAndTellsTheirCount) {
  // For example, "07 42 93 " (9 columns) at 8 columns gives "07…共3注": "07" 2 + "…" 1 + "共" 2 + "3"
  // 1 + "注" 2 = 8.
  struct Case {
    const char* name;
    std::string entries;
    std::size_t max_columns;
    std::string shortened;
  } cases[] = {
      {"fits as it is", "07 42 93 ", 9, "07 42 93 "},
      {"blank-separated", "07 42 93 ", 8, "07…共3注"},
      {"comma-separated", "01,02,03,04,05,06", 14, "01,02,03…共6注"},
      {"no separator: each character an entry", "0123456789", 9, "01…共10注"},
      {"wide entries", "大 小 大 小", 10, "大…共4注"},
      {"not even one entry fits", "0123 4567", 7, "…共2注"},
      {"the count of hundreds", triples(500), 30, "000 001 002 003 004…共500注"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string shortened = shorten_entries(c.entries, c.max_columns);
    EXPECT_EQ(shortened, c.shortened);
    // Only a result that was cut is held to the budget; one that fits is returned equal to its
    // input.
    if (shortened != c.entries) {
      EXPECT_LE(display_width(shortened), c.max_columns);
    }
  }
}

}  // namespace
}  // namespace plandesk
