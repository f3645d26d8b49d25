/*
 * Checks extract_between against a table of cases. It gathers the trimmed text between each start
 * delimiter and the next end delimiter, with options for case, a byte-length limit, decoration,
 * kept delimiters and a 1-based starting byte. A second test checks that results are appended to
 * an existing list and what count comes back.
 */
#include "feed/extract_between.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/engine/extract_between.h"

namespace plandesk {
namespace {

using Texts = std::vector<std::string>;

// Defaults are "[" and "-" delimiters, case-sensitive matching, 0 meaning no length limit, no
// decoration and from 0. Each case sets only the fields it changes, through designated
// initializers that must stay in declaration order.
struct Case {
  const char* name;
  std::string text;
  std::string start = "[";
  std::string end = "-";
  bool case_sensitive = true;
  std::size_t longest = 0;
  std::string prefix = {};
  std::string suffix = {};
  bool keep_start = false, keep_end = false;
  std::size_t from = 0;
  Texts expected = {};
};

TEST(ExtractBetween, Cases) {
  // The cases show that the first empty or too-long segment ends the whole extraction. For
  // example, with longest 3, "abcd" has four bytes, so "[e-3]" is never reached; and from 2 starts
  // past the first "[", which drops "a".
  const Case cases[] = {
      {.name = "records", .text = "[a-1][b-2]x[c-3]", .expected = {"a", "b", "c"}},
      {.name = "nothing", .text = "no records", .expected = {}},
      {.name = "empty text", .text = "", .expected = {}},
      {.name = "no end delimiter", .text = "[abc]", .expected = {}},
      {.name = "end searched from the second byte", .text = "[-5-12345]", .expected = {"-5"}},
      {.name = "single byte segment", .text = "[-]", .expected = {}},
      {.name = "blanks trimmed",
       .text = "[ 20150301023 -1][\xA1\xA1 7\xA1\xA1-2]",
       .expected = {"20150301023", "7"}},
      {.name = "inner blanks kept", .text = "[a b-1]", .expected = {"a b"}},
      {.name = "empty segment stops", .text = "[a-1][ \xA1\xA1 -2][c-3]", .expected = {"a"}},
      {.name = "longest counts bytes after trimming",
       .text = "[ abc -1][abcd-2][e-3]",
       .longest = 3,
       .expected = {"abc"}},
      {.name = "no limit", .text = "[abcd-1]", .longest = 0, .expected = {"abcd"}},
      {.name = "longest counts GBK bytes",
       .text = "[\xD6\xD0\xCE\xC4-1][\xD6\xD0-2]",
       .longest = 3,
       .expected = {}},
      {.name = "decorated",
       .text = "[a-1]",
       .prefix = "<",
       .suffix = ">",
       .keep_start = true,
       .keep_end = true,
       .expected = {"[<a>-"}},
      {.name = "from is 1-based", .text = "[a-1][b-2]", .from = 1, .expected = {"a", "b"}},
      {.name = "from skips a record", .text = "[a-1][b-2]", .from = 2, .expected = {"b"}},
      {.name = "from beyond the text", .text = "[a-1]", .from = 99, .expected = {}},
      {.name = "case-sensitive", .text = "<B>1</b><b>2</B>", .start = "<b>", .end = "</b>", .expected = {}},
      {.name = "case-insensitive",
       .text = "<B>1</b><b>2</B>",
       .start = "<b>",
       .end = "</b>",
       .case_sensitive = false,
       .expected = {"1", "2"}},
      // 81 5B is one character whose second byte happens to be "[".
      {.name = "no delimiter inside a character", .text = "\x81[ab-1][cd-2]", .expected = {"cd"}},
      // 81 20 is no character: the lead byte stands alone and "[" is seen.
      {.name = "stray lead byte", .text = "\x81 [ab-1]", .expected = {"ab"}},
      {.name = "Chinese segment", .text = "[\xD6\xD0 -1]", .expected = {"\xD6\xD0"}},
      {.name = "empty start delimiter", .text = "[a-1]", .start = "", .expected = {}},
  };
  // Each case gets a fresh empty list, so the returned count must equal the expected size. With a
  // non-empty list the count also covers earlier entries.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Texts list;
    const auto count = extract_between(c.text, c.start, c.end, list, c.case_sensitive, c.longest, c.prefix,
                                       c.suffix, c.keep_start, c.keep_end, c.from);
    EXPECT_EQ(list, c.expected);
    EXPECT_EQ(count, c.expected.size());
  }
}

// The count is the list's whole size after appending: 1 kept + 2 found = 3. When nothing is found
// it is 0 even though the list still holds 3, and the list is left untouched.
TEST(ExtractBetween, CountsTheWholeListOrZero) {
  Texts list = {"kept"};
  EXPECT_EQ(extract_between("[a-1][b-2]", "[", "-", list), 3u);
  EXPECT_EQ(list, (Texts{"kept", "a", "b"}));
  EXPECT_EQ(extract_between("nothing here", "[", "-", list), 0u);
  EXPECT_EQ(list.size(), 3u);
}

}  // namespace
}  // namespace plandesk
