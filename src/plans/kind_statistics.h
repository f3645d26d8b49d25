#pragma once
// The figures a user looks for first about one plan kind: its summary, its
// runs of hits and misses, its newest results and its success rate over
// time. Kept up to date a settled result at a time, so a draw costs the same
// whatever the number of stored plans.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <span>
#include <vector>

#include "plans/plan_ledger_state.h"

namespace plandesk {

// The success rate after the first `run` settled plans, of which `hits` hit.
struct RatePoint {
  std::int64_t run = 0;
  std::int64_t hits = 0;
  bool operator==(const RatePoint&) const = default;
};

class KindStatistics {
 public:
  // How many of the newest settled results are kept for the strip.
  static constexpr std::size_t recent_limit = 100;
  // How many points the rate series holds at most: when it would hold more,
  // every other point goes and the spacing doubles, so a long history costs
  // the same room as a short one and each addition costs O(1) on average.
  static constexpr std::size_t series_limit = 200;

  std::int64_t run() const { return run_; }
  std::int64_t hits() const { return hits_; }
  std::int64_t misses() const { return run_ - hits_; }
  // The report summary's figure: hits * 100 / run rounded down, 100 with no
  // plans run.
  std::int64_t success_rate() const { return run_ < 1 ? 100 : hits_ * 100 / run_; }
  // Settled plans missed in a row up to now.
  std::int64_t current_miss_run() const { return tail_state_ == RowState::miss ? tail_run_ : 0; }
  std::int64_t longest_miss_run() const { return longest_miss_run_; }
  std::int64_t longest_hit_run() const { return longest_hit_run_; }
  // The newest settled results, oldest first.
  const std::deque<RowState>& recent() const { return recent_; }
  // Points at every `series_spacing()`-th settled plan, oldest first.
  const std::vector<RatePoint>& rate_series() const { return series_; }
  std::int64_t series_spacing() const { return spacing_; }

  // A settled result after every settled one so far; pending is ignored.
  void add(RowState state);
  // The figures of rows in report order (pending rows ignored).
  static KindStatistics of(std::span<const RowState> states);

  bool operator==(const KindStatistics&) const = default;

 private:
  std::int64_t run_ = 0;
  std::int64_t hits_ = 0;
  RowState tail_state_ = RowState::pending;  // pending: nothing settled yet
  std::int64_t tail_run_ = 0;
  std::int64_t longest_miss_run_ = 0;
  std::int64_t longest_hit_run_ = 0;
  std::deque<RowState> recent_;
  std::vector<RatePoint> series_;
  std::int64_t spacing_ = 1;
};

}  // namespace plandesk
