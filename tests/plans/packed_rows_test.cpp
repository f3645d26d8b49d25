// The packed rows against plain arrays under every kind of change, with ids
// of every spacing: the usual small steps, steps back, long jumps and the
// extremes of the type.
#include "plans/packed_rows.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <random>
#include <utility>
#include <vector>

namespace plandesk {
namespace {

using Model = std::vector<std::pair<std::int64_t, RowState>>;

// Sizes are compared first so the indexed reads below stay in range; ASSERT stops at the first
// differing position, so one broken row yields one failure naming its index.
void expect_same(const PackedRows& rows, const Model& model) {
  ASSERT_EQ(rows.size(), model.size());
  for (std::size_t at = 0; at < model.size(); ++at) {
    ASSERT_EQ(rows.id_at(at), model[at].first) << "at " << at;
    ASSERT_EQ(rows.state_at(at), model[at].second) << "at " << at;
  }
}

TEST(PackedRows, KeepsIdsOfEverySpacing) {
  constexpr auto lowest = std::numeric_limits<std::int64_t>::min();
  constexpr auto highest = std::numeric_limits<std::int64_t>::max();
  // Twenty-two seeds that put every gap between neighbours into the rows: small steps up, steps
  // back, jumps of 2^20 and 2^40, and both extremes next to each other and to zero.
  const std::vector<std::int64_t> ids = {1,         5,      23,      24,      10, -7,     lowest, highest,
                                         0,         lowest, highest, 1 << 20, 3,  -1,     130,    129,
                                         1LL << 40, 1,      highest, lowest,  0,  highest};
  PackedRows rows;
  Model model;
  // 200 pushes walk the seed list about nine times; round n adds n / 22 in unsigned arithmetic, so
  // highest plus one wraps to lowest without signed overflow. For n = 29 the seed is ids[7] =
  // highest, plus 1, giving lowest.
  for (std::size_t n = 0; n < 200; ++n) {
    // Shifted a little each round, wrapping at the extremes.
    const auto id =
        static_cast<std::int64_t>(static_cast<std::uint64_t>(ids[n % ids.size()]) + n / ids.size());
    // States take the values 0, 1 and 2 in turn, so each state meets each kind of gap.
    const auto state = static_cast<RowState>(n % 3);
    rows.push_back(id, state);
    model.emplace_back(id, state);
  }
  expect_same(rows, model);
}

TEST(PackedRows, FollowsInsertsErasesAndSettlesAnywhere) {
  // A fixed seed makes the 3000 changes the same on every run, so a failure repeats.
  std::mt19937_64 random(20261213);
  PackedRows rows;
  Model model;
  std::int64_t next_id = 1;
  for (int change = 0; change < 3000; ++change) {
    const auto pick = random() % 10;
    // Five picks in ten append, two insert anywhere including the end, one erases and two set a
    // state; an empty model always appends, since erase and set_state need a row.
    if (pick < 5 || model.empty()) {
      // Appended ids grow by 0 to 39, so equal neighbours appear as well as gaps.
      next_id += static_cast<std::int64_t>(random() % 40);
      rows.push_back(next_id, RowState::pending);
      model.emplace_back(next_id, RowState::pending);
    } else if (pick < 7) {
      const std::size_t at = random() % (model.size() + 1);
      // Inserted ids lie in -50000..49999 whatever their neighbours are, which puts steps back and
      // long jumps in the middle of the rows.
      const std::int64_t id = static_cast<std::int64_t>(random() % 100000) - 50000;
      rows.insert(at, id, RowState::miss);
      model.insert(model.begin() + static_cast<std::ptrdiff_t>(at), {id, RowState::miss});
    } else if (pick < 8) {
      const std::size_t at = random() % model.size();
      rows.erase(at);
      model.erase(model.begin() + static_cast<std::ptrdiff_t>(at));
    } else {
      const std::size_t at = random() % model.size();
      const auto state = random() % 2 == 0 ? RowState::hit : RowState::miss;
      rows.set_state(at, state);
      model[at].second = state;
    }
    if (change % 100 == 0) expect_same(rows, model);
  }
  expect_same(rows, model);
  // Erasing from the front until nothing is left, then appending, shows that rows emptied by
  // erasure take a new row.
  while (!model.empty()) {
    rows.erase(0);
    model.erase(model.begin());
  }
  expect_same(rows, model);
  rows.push_back(9, RowState::hit);
  model.emplace_back(9, RowState::hit);
  expect_same(rows, model);
}

}  // namespace
}  // namespace plandesk
