// The draw feed's reply reading: parse_draws for every lottery and the
// numbers scans, each compared with the plain readings of reference_feed.h.
// Issues must come out as valid UTF-8 and numbers texts as bytes of the
// reply.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "feed/numbers_scan.h"
#include "feed/parse_draws.h"
#include "fuzz_support.h"
#include "reference_feed.h"
#include "text/gbk.h"

namespace {

using namespace plandesk;
using namespace plandesk::fuzz;

// Collects the numbers texts in the order scan_numbers reports them through its callback, then
// compares the whole list with reference_numbers for the same form, so a missed, extra or
// reordered match fails the run.
void check_scan(std::string_view reply, NumbersForm form) {
  std::vector<std::string_view> found;
  scan_numbers(reply, form, [&](std::string_view numbers) { found.push_back(numbers); });
  check(found == reference_numbers(reply, form), "the numbers scan agrees with a one-start-at-a-time search");
}

// The reference reads issues as case-sensitive segments between "[" and "-", from offset 0, at
// most profile.longest_issue bytes long, and reads numbers in the lottery's own form.
void check_parse(std::string_view reply, LotteryCode lottery) {
  const FeedProfile profile = feed_profile(lottery);
  const PollResult result = parse_draws(reply, lottery);
  const auto issues = reference_between(reply, "[", "-", true, profile.longest_issue, 0);
  const auto numbers = reference_numbers(reply, profile.numbers);

  // The sign is checked first so a negative count cannot turn into a huge size_t and pass the
  // comparison.
  check(result.match_count >= 0 && static_cast<std::size_t>(result.match_count) == numbers.size(),
        "match_count counts every numbers match");
  check(result.draws.size() == issues.size(), "one draw per issue segment");
  for (std::size_t i = 0; i < result.draws.size(); ++i) {
    const DrawRecord& draw = result.draws[i];
    check(is_valid_utf8(draw.issue), "issues are valid UTF-8", draw.issue);
    check(draw.issue == gbk_to_utf8(issues[i]), "issue i is segment i read as GBK", draw.issue);
    check(!draw.issue.empty(), "no draw has an empty issue");
    // Draws past the last numbers match must carry empty numbers; with 3 issues and 2 matches,
    // draw 2 expects an empty view.
    const std::string_view expected = i < numbers.size() ? numbers[i] : std::string_view{};
    check(draw.numbers == expected, "draw i carries numbers match i", draw.numbers);
    check(draw.numbers.empty() || contains(reply, draw.numbers), "numbers are bytes of the reply");
  }
  // A usable poll pairs every issue with numbers.
  if (result.usable()) check(numbers.size() >= issues.size(), "a usable poll has numbers for every draw");
}

}  // namespace

// Runs every numbers form, then every lottery, over the same bytes; a failed check aborts, so
// returning 0 means all properties held.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view reply(reinterpret_cast<const char*>(data), size);
  for (const auto form : {NumbersForm::five_digits, NumbersForm::ten_pairs, NumbersForm::five_pairs})
    check_scan(reply, form);
  for (const auto lottery : all_lotteries) check_parse(reply, lottery);
  return 0;
}
