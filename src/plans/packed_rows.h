#pragma once
// The ids and states of a kind's rows in report order, packed. A plan's id
// is nearly always a little above the one before it in its kind, so each id
// is kept as the difference from its predecessor in a byte or two, with
// every 64th id kept whole so that any row is found by decoding at most 63
// differences; states take two bits. A million rows take about 1.5 MB
// where plain arrays took 9, which is what lets the client follow every
// lottery with years of plans.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "plans/plan_ledger_state.h"

namespace plandesk {

class PackedRows {
 public:
  std::size_t size() const { return size_; }
  std::int64_t id_at(std::size_t position) const;
  RowState state_at(std::size_t position) const;
  void set_state(std::size_t position, RowState state);
  void push_back(std::int64_t id, RowState state);
  // Moving rows re-packs those after `position`: rare (a clock set back, a
  // pruned pending row), and pending rows stand near the end.
  void insert(std::size_t position, std::int64_t id, RowState state);
  void erase(std::size_t position);
  // Every state in order; with `f` called as f(RowState).
  template <class F>
  void for_each_state(F f) const {
    for (std::size_t position = 0; position < size_; ++position) f(state_at(position));
  }

 private:
  struct Row {
    std::int64_t id;
    RowState state;
  };
  static constexpr std::size_t block_rows = 64;
  struct Block {
    std::int64_t first_id = 0;
    std::size_t offset = 0;  // of its differences in `bytes_`
  };
  // Takes the rows from the start of the block holding `position` off the
  // end and returns them, so that they can be changed and pushed back.
  std::vector<Row> take_tail(std::size_t position);

  std::vector<Block> blocks_;
  std::vector<std::uint8_t> bytes_;   // zigzag LEB128 differences, none for a block's first row
  std::vector<std::uint8_t> states_;  // four states a byte
  std::int64_t last_id_ = 0;
  std::size_t size_ = 0;
};

}  // namespace plandesk
