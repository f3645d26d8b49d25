// extract_between with arbitrary delimiters and options, compared with the
// plain reading of reference_feed.h. Every segment must be bytes of the
// text with no blank at either end and within the length limit, and each
// entry must be built from its segment as the options say.

#include "feed/extract_between.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_support.h"
#include "reference_feed.h"
#include "support/engine/extract_between.h"

using namespace plandesk;
using namespace plandesk::fuzz;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Input in(data, size);
  const std::uint8_t flags = in.byte();
  const bool case_sensitive = (flags & 1) != 0;
  const bool keep_start = (flags & 2) != 0;
  const bool keep_end = (flags & 4) != 0;
  const bool decorate = (flags & 8) != 0;
  const std::size_t longest = in.byte() % 16;
  const std::size_t from = in.byte() % 32;
  // Delimiters of 0 to 3 bytes, so the empty one is tried too.
  const std::string_view start = in.bytes(in.byte() % 4);
  const std::string_view end = in.bytes(in.byte() % 4);
  const std::string_view text = in.rest();
  const std::string_view prefix = decorate ? "<" : "";
  const std::string_view suffix = decorate ? ">" : "";

  const auto expected = reference_between(text, start, end, case_sensitive, longest, from);
  for (const std::string_view segment : expected) {
    check(segment.data() >= text.data() && segment.data() + segment.size() <= text.data() + text.size(),
          "segments are bytes of the text");
    check(segment.front() != ' ' && segment.back() != ' ', "segments lose their blanks");
    check(longest == 0 || segment.size() <= longest, "segments keep to the length limit");
  }

  std::vector<std::string_view> collected;
  collect_between(text, start, end, case_sensitive, longest, from, collected);
  check(collected.size() == expected.size(), "collect_between finds as many segments as the reference");
  for (std::size_t i = 0; i < collected.size(); ++i) {
    check(collected[i] == expected[i], "segment i agrees with the reference", collected[i]);
    check(collected[i].data() == expected[i].data(), "segment i stands where the reference found it");
  }

  std::vector<std::string> list = {"earlier entry"};
  const std::size_t returned = extract_between(text, start, end, list, case_sensitive, longest, prefix,
                                               suffix, keep_start, keep_end, from);
  check(list.size() == 1 + expected.size(), "extract_between appends one entry per segment");
  check(list.front() == "earlier entry", "entries already in the list stay");
  check(returned == (expected.empty() ? 0 : list.size()), "the size of the list is returned when it grew");
  for (std::size_t i = 0; i < expected.size(); ++i) {
    std::string entry;
    if (keep_start) entry.append(start);
    entry.append(prefix).append(expected[i]).append(suffix);
    if (keep_end) entry.append(end);
    check(list[i + 1] == entry, "each entry is built from its segment", list[i + 1]);
  }
  return 0;
}
