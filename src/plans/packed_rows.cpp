/*
 * Keeps each block's first id whole and the rest as zigzag LEB128 differences, so a row is read by
 * decoding forward from its block's start. Insert and erase cut the rows from the affected block
 * onwards, edit them in a plain vector and append them again, which keeps blocks, bytes and states
 * in step.
 */
#include "plans/packed_rows.h"

namespace plandesk {
namespace {

// Differences are taken in unsigned arithmetic: ids of any value (a hand
// edit may store negative ones) wrap around without overflow.
std::uint64_t zigzag(std::int64_t from, std::int64_t to) {
  // E.g. 100 to 103: difference 3, zigzag 6, one byte; 103 to 100: the difference wraps to 2^64 -
  // 3, and the flip gives 5.
  const std::uint64_t difference = static_cast<std::uint64_t>(to) - static_cast<std::uint64_t>(from);
  const bool negative = (difference >> 63) != 0;
  return (difference << 1) ^ (negative ? ~std::uint64_t{0} : 0);
}

std::int64_t unzigzag(std::int64_t from, std::uint64_t value) {
  // Undoes zigzag: 5 shifts to 2 and, with its low bit set, flips to -3 as unsigned, so 103 plus
  // it wraps to 100.
  const std::uint64_t difference = (value >> 1) ^ ((value & 1) != 0 ? ~std::uint64_t{0} : 0);
  return static_cast<std::int64_t>(static_cast<std::uint64_t>(from) + difference);
}

}  // namespace

std::int64_t PackedRows::id_at(std::size_t position) const {
  const Block& block = blocks_[position / block_rows];
  std::int64_t id = block.first_id;
  const std::uint8_t* byte = bytes_.data() + block.offset;
  for (std::size_t step = position % block_rows; step > 0; --step) {
    std::uint64_t value = 0;
    // Seven bits per byte, lowest first; a byte with a clear high bit ends the value.
    for (int shift = 0;; shift += 7) {
      const std::uint8_t b = *byte++;
      value |= std::uint64_t{b & 0x7fu} << shift;
      if ((b & 0x80u) == 0) break;
    }
    id = unzigzag(id, value);
  }
  return id;
}

RowState PackedRows::state_at(std::size_t position) const {
  // Two bits per row, four rows to a byte: row 5 sits in byte 1 at bits 2 and 3.
  return static_cast<RowState>((states_[position / 4] >> (position % 4 * 2)) & 3u);
}

void PackedRows::set_state(std::size_t position, RowState state) {
  const unsigned shift = static_cast<unsigned>(position % 4 * 2);
  std::uint8_t& byte = states_[position / 4];
  byte = static_cast<std::uint8_t>((byte & ~(3u << shift)) | (static_cast<unsigned>(state) << shift));
}

void PackedRows::push_back(std::int64_t id, RowState state) {
  // A block's first row adds no bytes, only its whole id and the offset where the block's
  // differences will start.
  if (size_ % block_rows == 0) {
    blocks_.push_back({id, bytes_.size()});
  } else {
    for (std::uint64_t value = zigzag(last_id_, id);; value >>= 7) {
      if (value < 0x80) {
        bytes_.push_back(static_cast<std::uint8_t>(value));
        break;
      }
      bytes_.push_back(static_cast<std::uint8_t>(value | 0x80));
    }
  }
  last_id_ = id;
  if (size_ % 4 == 0) states_.push_back(0);
  set_state(size_++, state);
}

std::vector<PackedRows::Row> PackedRows::take_tail(std::size_t position) {
  const std::size_t block = position / block_rows;
  const std::size_t first = block * block_rows;
  std::vector<Row> rows;
  rows.reserve(size_ - first);
  for (std::size_t at = first; at < size_; ++at) rows.push_back({id_at(at), state_at(at)});
  bytes_.resize(blocks_[block].offset);
  blocks_.resize(block);
  size_ = first;
  // first is a multiple of 64, so whole state bytes go and no stale bits are left for the next
  // push.
  states_.resize((first + 3) / 4);
  // The next push_back encodes its difference from this id; at zero it opens a new block and needs
  // none.
  if (first > 0) last_id_ = id_at(first - 1);
  return rows;
}

void PackedRows::insert(std::size_t position, std::int64_t id, RowState state) {
  if (position >= size_) {
    push_back(id, state);
    return;
  }
  const std::size_t first = position / block_rows * block_rows;
  std::vector<Row> rows = take_tail(position);
  rows.insert(rows.begin() + static_cast<std::ptrdiff_t>(position - first), {id, state});
  for (const Row& row : rows) push_back(row.id, row.state);
}

void PackedRows::erase(std::size_t position) {
  const std::size_t first = position / block_rows * block_rows;
  std::vector<Row> rows = take_tail(position);
  rows.erase(rows.begin() + static_cast<std::ptrdiff_t>(position - first));
  for (const Row& row : rows) push_back(row.id, row.state);
}

}  // namespace plandesk
