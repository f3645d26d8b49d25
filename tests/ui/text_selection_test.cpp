// The selection arithmetic of the lines view: words, steps, the columns a
// selection covers on each line and the text between two positions.

#include "ui/text_selection.h"

#include <gtest/gtest.h>

#include "test_lines.h"
#include "ui/laid_out_line.h"

namespace plandesk {
namespace {

using testing::GeneratedLines;
using testing::VectorLines;

TEST(WordAt, SelectsTheRunOfSameClassCharacters) {
  struct Case {
    const char* line;
    qsizetype column;
    ColumnRange word;
  } cases[] = {
      {"plan 12345 ok", 0, {0, 4}},
      {"plan 12345 ok", 2, {0, 4}},
      {"plan 12345 ok", 4, {4, 5}},  // the space after the word
      {"plan 12345 ok", 7, {5, 10}},
      {"plan 12345 ok", 13, {11, 13}},  // at the line's end: the word before
      {"第一期，中", 1, {0, 3}},        // CJK characters form one run
      {"第一期，中", 3, {3, 4}},        // the full-width comma stands alone
      {"第一期，中", 4, {4, 5}},
      {"abc中文def", 1, {0, 3}},  // letters and CJK characters are different runs
      {"abc中文def", 4, {3, 5}},
      {"snake_case x", 3, {0, 10}},
      {"a--->b", 2, {1, 5}},
      {"x\xF0\x9F\x98\x80\xF0\x9F\x98\x80y", 2, {1, 5}},  // two emoji: surrogate pairs stay whole
      {"cafe\xCC\x81 bar", 4, {0, 5}},                    // a combining accent joins its letter
      {"", 0, {0, 0}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(word_at(QString::fromUtf8(c.line), c.column), c.word) << c.line << " @" << c.column;
  }
}

TEST(WordSteps, SkipAWordAndTheSpaceAfterIt) {
  const auto line = QString::fromUtf8("abc  中文，x");
  struct Case {
    qsizetype from;
    qsizetype next;
    qsizetype previous;
  } cases[] = {
      {0, 5, 0}, {2, 5, 0}, {5, 7, 0}, {7, 8, 5}, {8, 9, 7}, {9, 9, 8},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(next_word_column(line, c.from), c.next) << c.from;
    EXPECT_EQ(previous_word_column(line, c.from), c.previous) << c.from;
  }
}

TEST(ColumnSteps, NeverSplitASurrogatePairOrAnAccentedLetter) {
  const auto line = QString::fromUtf8(
      "a\xF0\x9F\x98\x80"
      "e\xCC\x81z");  // a, emoji (2 units), e + accent, z
  EXPECT_EQ(next_column(line, 0), 1);
  EXPECT_EQ(next_column(line, 1), 3);
  EXPECT_EQ(next_column(line, 3), 5);
  EXPECT_EQ(next_column(line, 6), 6);
  EXPECT_EQ(previous_column(line, 6), 5);
  EXPECT_EQ(previous_column(line, 5), 3);
  EXPECT_EQ(previous_column(line, 3), 1);
  EXPECT_EQ(previous_column(line, 0), 0);
}

TEST(SelectedColumns, CoverEachLineOfTheSelection) {
  // Lines 1..3 selected from column 2 of line 1 to column 4 of line 3,
  // selected from either end.
  const TextPosition from{1, 2};
  const TextPosition to{3, 4};
  struct Case {
    std::size_t line;
    qsizetype length;
    std::optional<SelectedColumns> columns;
  } cases[] = {
      {0, 10, std::nullopt},
      {1, 10, SelectedColumns{2, 10, true}},
      {1, 2, SelectedColumns{2, 2, true}},  // only the line end of line 1
      {2, 7, SelectedColumns{0, 7, true}},
      {3, 10, SelectedColumns{0, 4, false}},
      {4, 10, std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(selected_columns({from, to}, c.line, c.length), c.columns) << c.line;
    EXPECT_EQ(selected_columns({to, from}, c.line, c.length), c.columns) << c.line;
  }
  EXPECT_EQ(selected_columns({{3, 4}, {3, 4}}, 3, 10), std::nullopt);
  const TextPosition line_start{3, 0};
  EXPECT_EQ(selected_columns({from, line_start}, 3, 10), std::nullopt);
}

TEST(TextBetween, JoinsLinesWithNewlines) {
  const VectorLines lines({"第一行abc", "", "第三行", "end"});
  struct Case {
    TextPosition start;
    TextPosition end;
    const char* text;
  } cases[] = {
      {{0, 1}, {0, 3}, "一行"},
      {{0, 3}, {2, 2}, "abc\n\n第三"},
      {{0, 0}, {3, 3}, "第一行abc\n\n第三行\nend"},
      {{0, 6}, {1, 0}, "\n"},
      {{2, 3}, {2, 3}, ""},
      {{3, 1}, {9, 0}, "nd"},  // an end past the text stops at its end
      {{2, 0}, {1, 0}, ""},    // reversed: nothing
  };
  for (const auto& c : cases) {
    EXPECT_EQ(text_between(lines, c.start, c.end), QString::fromUtf8(c.text)) << c.text;
  }
  EXPECT_EQ(text_between(VectorLines({}), {0, 0}, {5, 5}), QString());
}

TEST(TextBetween, ReadsTheLinesBetweenInOneBulkRead) {
  const GeneratedLines lines(1'000'000);
  const auto text = text_between(lines, {0, 0}, end_of_text(lines));
  EXPECT_EQ(lines.bulk_reads, 1);
  EXPECT_LE(lines.asked.size(), 4u);  // the first and the last line, not each line
  EXPECT_TRUE(text.startsWith(QString::fromUtf8("第0行 plan 0\n第1行 plan 1\n")));
  EXPECT_TRUE(text.endsWith(QString::fromUtf8("\n第999999行 plan 999999")));
  EXPECT_EQ(text.count(u'\n'), 999'999);
}

TEST(ClampPosition, StaysInsideTheText) {
  const VectorLines lines({"ab", "x\xF0\x9F\x98\x80"});
  struct Case {
    TextPosition position;
    TextPosition clamped;
  } cases[] = {
      {{0, 1}, {0, 1}}, {{0, 9}, {0, 2}}, {{7, 0}, {1, 0}}, {{1, 2}, {1, 1}},  // inside the emoji: before it
  };
  for (const auto& c : cases) {
    const auto clamped = clamp_position(lines, c.position);
    EXPECT_EQ(clamped, c.clamped) << c.position.line << ":" << c.position.column;
  }
  EXPECT_EQ(clamp_position(VectorLines({}), {3, 3}), TextPosition{});
  EXPECT_EQ(end_of_text(lines), (TextPosition{1, 3}));
}

TEST(DisplayableText, ShowsControlCharactersInTheirPlace) {
  struct Case {
    QString text;
    QString shown;
  } cases[] = {
      {QString::fromUtf8("a\tb"), QString::fromUtf8("a b")},
      {QString::fromUtf8("a\rb\nc"), QString::fromUtf8("a\xEF\xBF\xBD"
                                                       "b\xEF\xBF\xBD"
                                                       "c")},
      {QString(QChar(0)) + u'x', QString::fromUtf8("\xEF\xBF\xBDx")},
      {QString::fromUtf8("a\xE2\x80\xA8"
                         "b"),
       QString::fromUtf8("a\xEF\xBF\xBD"
                         "b")},  // U+2028
      {QString::fromUtf8("中文 ok"), QString::fromUtf8("中文 ok")},
  };
  for (const auto& c : cases) EXPECT_EQ(displayable_text(c.text), c.shown) << c.text.toStdString();
}

}  // namespace
}  // namespace plandesk
