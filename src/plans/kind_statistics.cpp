/*
 * Folds each settled result into totals, runs, a bounded recent strip and a thinned rate series;
 * `of` just replays `add` over the rows.
 */
#include "plans/kind_statistics.h"

#include <algorithm>

namespace plandesk {

void KindStatistics::add(RowState state) {
  if (state == RowState::pending) return;
  ++run_;
  if (state == RowState::hit) ++hits_;
  tail_run_ = state == tail_state_ ? tail_run_ + 1 : 1;
  tail_state_ = state;
  auto& longest = state == RowState::hit ? longest_hit_run_ : longest_miss_run_;
  longest = std::max(longest, tail_run_);
  recent_.push_back(state);
  if (recent_.size() > recent_limit) recent_.pop_front();
  if (run_ % spacing_ != 0) return;
  series_.push_back({run_, hits_});
  if (series_.size() <= series_limit) return;
  // Keep the points at multiples of the doubled spacing: every second one.
  spacing_ *= 2;
  std::size_t kept = 0;
  for (std::size_t at = 1; at < series_.size(); at += 2) series_[kept++] = series_[at];
  series_.resize(kept);
}

KindStatistics KindStatistics::of(std::span<const RowState> states) {
  KindStatistics statistics;
  for (const RowState state : states) statistics.add(state);
  return statistics;
}

}  // namespace plandesk
