// The statistics a kind's ledger keeps: runs of hits and misses, the newest
// results, the rate over time, and the rate a kind would reach by chance.

#include "plans/kind_statistics.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "plans/expected_rate.h"
#include "plans/plan_ledger.h"
#include "plans/plan_step.h"
#include "store_fixture.h"
#include "support/engine/plan_step_with_report.h"
#include "support/temp_dir.h"

namespace plandesk::testing {
namespace {

// "H" hit, "M" miss, "P" pending, in report order.
std::vector<RowState> states_of(std::string_view letters) {
  std::vector<RowState> states;
  for (const char letter : letters)
    states.push_back(letter == 'H' ? RowState::hit : letter == 'M' ? RowState::miss : RowState::pending);
  return states;
}

std::string letters_of(const std::deque<RowState>& states) {
  std::string letters;
  for (const RowState state : states) letters += state == RowState::hit ? 'H' : 'M';
  return letters;
}

struct Figures {
  std::int64_t run, hits, misses, rate, current_miss_run, longest_miss_run, longest_hit_run;
  bool operator==(const Figures&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Figures& f) {
  return out << "run " << f.run << " hits " << f.hits << " misses " << f.misses << " rate " << f.rate
             << " current misses " << f.current_miss_run << " longest misses " << f.longest_miss_run
             << " longest hits " << f.longest_hit_run;
}

Figures figures_of(const KindStatistics& s) {
  return {s.run(),
          s.hits(),
          s.misses(),
          s.success_rate(),
          s.current_miss_run(),
          s.longest_miss_run(),
          s.longest_hit_run()};
}

// The statistics counted the plain way from rows in report order, to hold
// the ledger's step-by-step figures against.
struct Recounted {
  Figures figures;
  std::string recent;
  std::vector<RatePoint> series;
};

Recounted recount(std::span<const RowState> states) {
  std::vector<RowState> settled;
  for (const RowState state : states)
    if (state != RowState::pending) settled.push_back(state);
  Recounted out{};
  const auto run = static_cast<std::int64_t>(settled.size());
  const auto hits = std::ranges::count(settled, RowState::hit);
  std::int64_t longest_hits = 0, longest_misses = 0, current = 0;
  for (std::size_t at = 0; at < settled.size(); ++at) {
    current = at > 0 && settled[at] == settled[at - 1] ? current + 1 : 1;
    auto& longest = settled[at] == RowState::hit ? longest_hits : longest_misses;
    longest = std::max(longest, current);
  }
  std::int64_t current_misses = 0;
  for (auto it = settled.rbegin(); it != settled.rend() && *it == RowState::miss; ++it) ++current_misses;
  out.figures = {
      run, hits, run - hits, run == 0 ? 100 : hits * 100 / run, current_misses, longest_misses, longest_hits};
  for (std::size_t at = settled.size() > 100 ? settled.size() - 100 : 0; at < settled.size(); ++at)
    out.recent += settled[at] == RowState::hit ? 'H' : 'M';
  // Points at every multiple of the smallest power of two that leaves at
  // most 200 of them.
  std::int64_t spacing = 1;
  while (run / spacing > 200) spacing *= 2;
  std::int64_t hits_so_far = 0;
  for (std::int64_t n = 1; n <= run; ++n) {
    if (settled[static_cast<std::size_t>(n - 1)] == RowState::hit) ++hits_so_far;
    if (n % spacing == 0) out.series.push_back({n, hits_so_far});
  }
  return out;
}

void expect_matches_recount(const KindLedger& ledger) {
  const auto expected = recount(ledger.states());
  const auto& statistics = ledger.statistics();
  EXPECT_EQ(figures_of(statistics), expected.figures);
  EXPECT_EQ(letters_of(statistics.recent()), expected.recent);
  EXPECT_EQ(statistics.rate_series(), expected.series);
}

TEST(KindStatistics, RunsAndRatesOfRowsInOrder) {
  struct Case {
    std::string_view rows;
    Figures expected;
  };
  const Case cases[] = {
      {"", {0, 0, 0, 100, 0, 0, 0}},
      {"P", {0, 0, 0, 100, 0, 0, 0}},
      {"M", {1, 0, 1, 0, 1, 1, 0}},
      {"HHMMMH", {6, 3, 3, 50, 0, 3, 2}},
      {"HMMHHHMM", {8, 4, 4, 50, 2, 2, 3}},
      // Pending rows neither break nor extend a run.
      {"MMPMP", {3, 0, 3, 0, 3, 3, 0}},
      {"HPHPMH", {4, 3, 1, 75, 0, 1, 2}},
      // The rate is rounded down: 2 of 3 is 66.
      {"HHM", {3, 2, 1, 66, 1, 1, 2}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.rows));
    EXPECT_EQ(figures_of(KindStatistics::of(states_of(c.rows))), c.expected);
  }
}

TEST(KindStatistics, KeepsTheNewestHundredAndABoundedRateSeries) {
  std::vector<RowState> states;
  for (int n = 1; n <= 450; ++n) states.push_back(n % 3 == 0 ? RowState::miss : RowState::hit);
  const auto statistics = KindStatistics::of(states);

  ASSERT_EQ(statistics.recent().size(), 100u);
  // Row 351 is the first kept; 351 is a multiple of 3, a miss.
  EXPECT_EQ(letters_of(statistics.recent()).substr(0, 6), "MHHMHH");

  // 450 plans: spaced every 4th plan, 112 points, the last after plan 448.
  EXPECT_EQ(statistics.series_spacing(), 4);
  ASSERT_EQ(statistics.rate_series().size(), 112u);
  EXPECT_EQ(statistics.rate_series().front(), (RatePoint{4, 3}));
  EXPECT_EQ(statistics.rate_series().back(), (RatePoint{448, 299}));
}

TEST(ExpectedRate, ShareOfOneDrawOverTheCycle) {
  struct Case {
    PlanKind kind;
    LotteryCode lottery;
    std::int64_t count, cycle;
    double expected;
  };
  const Case cases[] = {
      {PlanKind::single_digit, LotteryCode::cqssc, 5, 2, 0.75},
      {PlanKind::single_digit, LotteryCode::cqssc, 7, 1, 0.7},
      {PlanKind::big_small, LotteryCode::jxssc, 0, 3, 0.875},
      {PlanKind::big_small, LotteryCode::jxssc, 9, 1, 0.5},
      {PlanKind::two_digit, LotteryCode::hsssc, 50, 1, 0.5},
      {PlanKind::two_digit, LotteryCode::hsssc, 10, 2, 0.19},
      {PlanKind::three_digit, LotteryCode::cqssc, 500, 2, 0.75},
      {PlanKind::position, LotteryCode::x11x5, 5, 1, 5.0 / 11},
      {PlanKind::position, LotteryCode::x11x5, 11, 3, 1.0},
      {PlanKind::position, LotteryCode::pk10, 5, 2, 0.75},
      // A cycle of none never hits; a share is clamped to [0, 1].
      {PlanKind::single_digit, LotteryCode::cqssc, 5, 0, 0.0},
      {PlanKind::single_digit, LotteryCode::cqssc, 5, -2, 0.0},
      {PlanKind::single_digit, LotteryCode::cqssc, 12, 1, 1.0},
      {PlanKind::two_digit, LotteryCode::cqssc, -3, 4, 0.0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message()
                 << "kind " << static_cast<int>(c.kind) << " count " << c.count << " cycle " << c.cycle);
    EXPECT_NEAR(expected_rate(c.kind, c.lottery, c.count, c.cycle), c.expected, 1e-12);
  }
}

// Random appends, inserts (a clock set back), settlements and removals
// leave the same statistics as counting the rows afresh.
TEST(KindStatistics, LedgerAfterRandomChangesEqualsARecount) {
  std::mt19937 random(12);
  for (int trial = 0; trial < 20; ++trial) {
    KindLedger ledger;
    std::int64_t next_id = 1;
    for (int change = 0; change < 400; ++change) {
      const auto pick = std::uniform_int_distribution<int>(0, 9)(random);
      const auto state = static_cast<RowState>(std::uniform_int_distribution<int>(0, 2)(random));
      std::string what;
      if (pick < 4) {
        what = "append";
        ledger.append(next_id++, state, "t");
      } else if (pick < 5) {
        what = "insert";
        const auto position = std::uniform_int_distribution<std::size_t>(0, ledger.size())(random);
        ledger.insert(position, next_id++, state);
      } else if (pick < 9 && !ledger.pending().empty()) {
        what = "settle";
        const auto& pending = ledger.pending();
        const auto row = pending[std::uniform_int_distribution<std::size_t>(0, pending.size() - 1)(random)];
        ASSERT_TRUE(ledger.settle(row.id, state == RowState::hit ? RowState::hit : RowState::miss));
      } else if (!ledger.pending().empty()) {
        what = "remove";
        const std::int64_t id = ledger.pending().front().id;
        ASSERT_TRUE(ledger.remove_pending(std::span(&id, 1)));
      }
      SCOPED_TRACE("trial " + std::to_string(trial) + " change " + std::to_string(change) + " " + what);
      expect_matches_recount(ledger);
      if (::testing::Test::HasFailure()) return;
    }
  }
}

using StoreStatistics = StoreTest;

// A store written before the statistics existed: its rows, some added out
// of time order, give the figures as soon as the ledger is read.
TEST(StoreStatisticsOpen, StoreOfTheEarlierVersionGivesItsFigures) {
  TempDir dir;
  const auto file = dir.path() / "mcmcsjk.mdb";
  ASSERT_EQ(
      run_sql(file,
              "CREATE TABLE jihua (id INTEGER PRIMARY KEY AUTOINCREMENT, qihao1 INTEGER, qihao2 INTEGER, "
              "zjqihao TEXT, kjh TEXT, ych TEXT, jieguo TEXT, type INTEGER, yctime TEXT);"
              "INSERT INTO jihua (qihao1, qihao2, zjqihao, kjh, ych, jieguo, type, yctime) VALUES "
              "(1, 3, '002', '12345', '5', '中', 1001, '2015-03-01T01:00:00.000000Z'),"
              "(4, 6, NULL, '', '5', '挂', 1001, '2015-03-01T02:00:00.000000Z'),"
              "(7, 9, NULL, '', '5', '挂', 1001, '2015-03-01T03:00:00.000000Z'),"
              "(10, 12, NULL, '', '0123456789', '等开', 1001, '2015-03-01T05:00:00.000000Z'),"
              "(1, 1, '001', '12345', '大', '中', 1002, '2015-03-01T01:00:00.000000Z'),"
              // Added last but opened earlier: it comes first in report order.
              "(0, 0, NULL, '', '5', '挂', 1001, '2015-03-01T00:30:00.000000Z'),"
              "(13, 15, NULL, '', '5', '挂', 1001, '2015-03-01T04:00:00.000000Z');"),
      "");
  auto opened = open_store(dir.path());
  ASSERT_TRUE(opened.store) << opened.error;
  const auto single = opened.store->kind_ledger(type_of(1001));
  ASSERT_TRUE(single.status.ok) << single.status.error;
  // Report order: M H M M M, then the pending plan.
  EXPECT_EQ(figures_of(single.kind->statistics()), (Figures{5, 1, 4, 20, 3, 3, 1}));
  EXPECT_EQ(letters_of(single.kind->statistics().recent()), "MHMMM");

  // The pending plan covering issue 11 hits: the run of misses ends.
  const auto step = plan_step_with_report(*opened.store, {"20150301011", "12345", 3, type_of(1001), 5});
  ASSERT_TRUE(step.ok) << step.error;
  const auto after = opened.store->kind_ledger(type_of(1001));
  EXPECT_EQ(figures_of(after.kind->statistics()), (Figures{6, 2, 4, 33, 0, 3, 1}));

  const auto big_small = opened.store->kind_ledger(type_of(1002));
  EXPECT_EQ(figures_of(big_small.kind->statistics()), (Figures{1, 1, 0, 100, 0, 0, 1}));
}

// A plan opened with the clock set back lands before settled plans; its
// settlement later changes the runs in the middle of the order.
TEST_F(StoreStatistics, PlanSettledBeforeNewerPlansIsCountedInItsPlace) {
  add_miss(1001, 4, 6, "5");
  add_miss(1001, 7, 9, "5");
  clock_.set(-3600);
  const auto early = add_pending(1001, 1, 3, "5");
  clock_.set(1000);
  add_hit(1001, 10, 12, "5", "011", "12345");
  auto ledger = store_->kind_ledger(type_of(1001));
  EXPECT_EQ(figures_of(ledger.kind->statistics()), (Figures{3, 1, 2, 33, 0, 2, 1}));

  ASSERT_TRUE(store_->settle_miss(early).ok);
  ledger = store_->kind_ledger(type_of(1001));
  // Report order now: M M M H.
  EXPECT_EQ(figures_of(ledger.kind->statistics()), (Figures{4, 1, 3, 25, 0, 3, 1}));
  EXPECT_EQ(letters_of(ledger.kind->statistics().recent()), "MMMH");
  expect_matches_recount(*ledger.kind);
}

}  // namespace
}  // namespace plandesk::testing
