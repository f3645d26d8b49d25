// Character offsets over lines: they must agree with the joined text a
// screen reader would read, and a question about one place must not format
// the whole of a long text.

#include "ui/text_offsets.h"

#include <gtest/gtest.h>

#include <QStringList>
#include <algorithm>

#include "test_lines.h"

namespace plandesk {
namespace {

using testing::VectorLines;

// Line i reads "行i"; remembers the furthest line any read reached.
class CountingLines final : public TextLines {
 public:
  explicit CountingLines(std::size_t count) : count_(count) {}
  static std::string text_of(std::size_t index) { return "行" + std::to_string(index); }
  std::size_t line_count() const override { return count_; }
  std::string line(std::size_t index) const override {
    note(index + 1);
    return text_of(index);
  }
  void append_lines(std::size_t first, std::size_t last, std::string& out,
                    std::string_view line_end) const override {
    note(last);
    for (auto index = first; index < last; ++index) {
      out += text_of(index);
      out += line_end;
    }
  }
  void note(std::size_t end) const {
    reached = std::max(reached, end);
    ++reads_made;
  }

  mutable std::size_t reached = 0;
  mutable std::size_t reads_made = 0;

 private:
  std::size_t count_;
};

TEST(Utf16Length, MatchesQtsDecodingOfEveryKindOfLine) {
  const std::string cases[] = {
      "",
      "plain ascii",
      "第1行 中文",
      "\xF0\x9F\x8E\xB2 dice",   // a surrogate pair
      "e\xCC\x81",               // a combining accent
      "bad \xFF byte",           // not UTF-8
      "cut \xE4\xB8",            // a sequence cut short
      "\xC0\xAF overlong",       // an overlong slash
      "\xED\xA0\x80 surrogate",  // an encoded surrogate
      "\xEF\xBB\xBF"
      "byte order mark",  // a leading byte order mark
      "mid \xEF\xBB\xBF mark",
  };
  for (const auto& line : cases) EXPECT_EQ(utf16_length(line), QString::fromStdString(line).size()) << line;
}

// The offsets of every position of `lines` against the joined text.
void expect_offsets_match_joined_text(const TextLines& lines) {
  QStringList texts;
  for (std::size_t i = 0; i < lines.line_count(); ++i) texts << line_text(lines, i);
  const QString joined = texts.join(u'\n');
  TextOffsets offsets;
  ASSERT_EQ(offsets.character_count(lines), static_cast<std::uint64_t>(joined.size()));
  std::uint64_t offset = 0;
  for (std::size_t line = 0; line < lines.line_count(); ++line) {
    ASSERT_EQ(offsets.line_start(lines, line), offset) << "line " << line;
    ASSERT_EQ(offsets.line_length(lines, line), texts[static_cast<qsizetype>(line)].size());
    for (qsizetype column = 0; column <= texts[static_cast<qsizetype>(line)].size(); ++column) {
      ASSERT_EQ(offsets.offset_of(lines, {line, column}), offset + static_cast<std::uint64_t>(column));
      ASSERT_EQ(offsets.position_of(lines, offset + static_cast<std::uint64_t>(column)),
                (TextPosition{line, column}));
    }
    offset += static_cast<std::uint64_t>(texts[static_cast<qsizetype>(line)].size()) + 1;
  }
}

TEST(TextOffsets, AgreeWithTheJoinedText) {
  std::vector<std::string> many;
  for (int i = 0; i < 700; ++i)
    many.push_back(i % 7 == 0 ? "" : "第" + std::to_string(i) + "行 \xF0\x9F\x8E\xB2");
  const std::vector<std::vector<std::string>> texts = {
      {},
      {""},
      {"", ""},
      {"one line"},
      {"第一行", "", "\xF0\x9F\x8E\xB2", "bad \xFF",
       "\xEF\xBB\xBF"
       "bom"},
      {"a line holding\na line end", "next"},  // cannot be cut from a bulk read
      many,                                    // across several blocks
  };
  for (const auto& text : texts) {
    SCOPED_TRACE(std::to_string(text.size()) + " lines");
    expect_offsets_match_joined_text(VectorLines(text));
  }
}

TEST(TextOffsets, AnOffsetPastTheEndIsTheEnd) {
  const VectorLines lines({"ab", "第三"});
  TextOffsets offsets;
  EXPECT_EQ(offsets.position_of(lines, 1000), (TextPosition{1, 2}));
  EXPECT_EQ(offsets.offset_of(lines, {7, 0}), 5u);
  EXPECT_EQ(offsets.offset_of(lines, {0, 99}), 2u) << "a column past the line's end is its end";
  EXPECT_TRUE(offsets.reaches(lines, 5));
  EXPECT_FALSE(offsets.reaches(lines, 6));
  const VectorLines empty({});
  EXPECT_EQ(offsets.character_count(empty), 0u);
}

TEST(TextOffsets, ReadOnlyAsFarAsAskedAndCountTheWholeTextOnce) {
  const CountingLines lines(2'000'000);
  TextOffsets offsets;
  EXPECT_EQ(offsets.offset_of(lines, {3, 1}), 3u * 3 + 1);  // "行0\n行1\n行2\n" then one in
  EXPECT_LT(lines.reached, 100'000u) << "a place near the start reads a few blocks, not the text";

  std::uint64_t expected = 0;
  for (std::size_t i = 0; i < lines.line_count(); ++i)
    expected += static_cast<std::uint64_t>(QString::fromStdString(CountingLines::text_of(i)).size()) + 1;
  EXPECT_EQ(offsets.character_count(lines), expected - 1);
  EXPECT_EQ(lines.reached, lines.line_count());

  // Counted once: later questions read a block at most.
  const auto reads = lines.reads_made;
  EXPECT_EQ(offsets.character_count(lines), expected - 1);
  const auto last_line = offsets.position_of(lines, expected - 3);
  EXPECT_EQ(last_line.line, lines.line_count() - 1);
  EXPECT_EQ(offsets.offset_of(lines, {1'999'000, 0}), offsets.line_start(lines, 1'999'000));
  EXPECT_LE(lines.reads_made - reads, 2u);
}

}  // namespace
}  // namespace plandesk
