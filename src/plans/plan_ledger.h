#pragma once
// What the client keeps in memory about the plans of its store, so that a
// draw costs the same after years of plans as after one day: per plan type,
// the ids of its rows in report order and whether each is a hit, a miss or
// pending, with the summary's figures. Row texts stay in the store and are
// read only for the lines on screen. Only one process uses a data folder,
// so the ledger can trust that every change of the store passes through it.

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "lottery/plan_type.h"
#include "plans/kind_statistics.h"
#include "plans/packed_rows.h"
#include "plans/plan_ledger_state.h"

namespace plandesk {

// The state of a row from its `jieguo`: every settled text other than a hit
// counts as a miss, as the report counts it.
RowState row_state_of(std::string_view jieguo);

// A pending row and where it stands in report order.
struct PendingRow {
  std::size_t position = 0;
  std::int64_t id = 0;
};

class KindLedger {
 public:
  std::size_t size() const { return rows_.size(); }
  std::int64_t id_at(std::size_t position) const { return rows_.id_at(position); }
  RowState state_at(std::size_t position) const { return rows_.state_at(position); }
  // Every row's state in report order (a copy: they are kept packed).
  std::vector<RowState> states() const;
  // Ascending by position; usually one, the open plan.
  const std::vector<PendingRow>& pending() const { return pending_; }
  // The open plan: the pending row added last (ids only grow), wherever a
  // clock set back has put it in report order. 0 when none is pending.
  std::int64_t open_plan_id() const;
  std::int64_t settled() const { return settled_; }
  std::int64_t misses() const { return misses_; }
  // Runs, newest results and the rate over time of the settled rows.
  const KindStatistics& statistics() const { return statistics_; }
  // The opening time of the newest row ever added; a new row at this time
  // or later belongs at the end.
  const std::string& newest_time() const { return newest_time_; }
  // Counts the changes; with `retired`, tells a report on screen that what
  // it was built from is no longer the store's.
  std::uint64_t revision() const { return revision_; }
  // Set when the store dropped or replaced the ledger this belongs to. The
  // one part of a shared kind the store's thread still changes, so it may
  // be asked from the thread that shows a report.
  bool retired() const { return retired_.get(); }
  void retire() { retired_.set(); }

  // A settled row at the end, or a pending row settled after every settled
  // row, updates the statistics in O(1); a row settled or inserted before a
  // settled one (a plan opened with the clock set back) has them counted
  // again from the states in memory.
  void append(std::int64_t id, RowState state, std::string_view time);
  void insert(std::size_t position, std::int64_t id, RowState state);
  // Settles a pending row; false when `id` is not pending here.
  bool settle(std::int64_t id, RowState state);
  // Removes pending rows; false when one of `ids` is not pending here.
  bool remove_pending(std::span<const std::int64_t> ids);

 private:
  void add_settled(std::size_t position, RowState state);
  PackedRows rows_;
  std::vector<PendingRow> pending_;
  std::int64_t settled_ = 0;
  std::int64_t misses_ = 0;
  std::string newest_time_;
  KindStatistics statistics_;
  // One past the position of the last settled row; 0 when none is settled.
  std::size_t settled_end_ = 0;
  std::uint64_t revision_ = 0;
  // A copy is a ledger of its own, not retired.
  class RetiredFlag {
   public:
    RetiredFlag() = default;
    RetiredFlag(const RetiredFlag&) {}
    RetiredFlag& operator=(const RetiredFlag&) { return *this; }
    void set() { value_.store(true, std::memory_order_release); }
    bool get() const { return value_.load(std::memory_order_acquire); }

   private:
    std::atomic<bool> value_{false};
  };
  RetiredFlag retired_;
};

class PlanLedger {
 public:
  // The ledger of a type; an empty one for a type without rows.
  const KindLedger& kind(PlanType type) const;
  // For a change: a kind that a report holds (shared) is copied first, so
  // that what is handed out is never changed again and can be read on
  // another thread. The copy is the kind's packed rows, a few bytes a plan.
  KindLedger& kind(PlanType type);
  // Shared, so that a report never points into a ledger that was dropped,
  // read again or changed since (see `kind`).
  std::shared_ptr<const KindLedger> shared_kind(PlanType type);
  // Marks every kind retired: the ledger is being dropped or replaced.
  void retire();
  // Settles the pending row `id` of whichever type holds it; false when no
  // type holds it pending.
  bool settle(std::int64_t id, RowState state);

 private:
  std::array<std::shared_ptr<KindLedger>, plan_type_count> kinds_;  // by PlanType::index()
};

// What clearing the store deletes: its plans, and of how many lotteries.
struct PlanCounts {
  std::size_t lotteries = 0;  // lotteries with at least one plan
  std::size_t plans = 0;
};
// Counted from the ledger in memory, without reading the store.
PlanCounts count_plans(const PlanLedger& ledger);

struct LedgerLoadResult {
  bool ok = true;
  PlanLedger ledger;
  std::string error;
};

// Reads the ledger of the store file at `path` over a read-only connection
// of its own, so that it can run on any thread while the store's own
// connection stays with the user-interface thread.
LedgerLoadResult load_plan_ledger(const std::filesystem::path& path);

}  // namespace plandesk
