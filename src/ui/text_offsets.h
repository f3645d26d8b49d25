#pragma once
// Character offsets over a TextLines text, as screen readers count them: the
// UTF-16 units of the lines joined with "\n". A text may hold millions of
// lines, so the offsets are not kept per line: the start of every block of
// lines is learnt once, in bulk reads, only as far as a question reaches,
// and a block's line lengths are read again when a question falls inside it.
// QtCore only, so it is tested without painting.

#include <QString>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "ui/text_selection.h"

namespace plandesk {

class TextLines;

// The UTF-16 length of UTF-8 bytes as QString::fromUtf8 reads them.
qsizetype utf16_length(std::string_view utf8);

// One instance serves one text: the owner makes a new one when the text is
// replaced, and passes the same text to every call.
class TextOffsets {
 public:
  static constexpr std::size_t block_lines = 256;

  std::uint64_t character_count(const TextLines& lines);
  // Where `position` is; a column past its line's end counts as the end.
  std::uint64_t offset_of(const TextLines& lines, TextPosition position);
  // The position at `offset`; an offset past the end is the end.
  TextPosition position_of(const TextLines& lines, std::uint64_t offset);
  // The offset of the first character of `line` (of the end for a line past
  // the last).
  std::uint64_t line_start(const TextLines& lines, std::size_t line);
  qsizetype line_length(const TextLines& lines, std::size_t line);
  // Whether `offset` lies in the text, its end included; learns no further
  // than that offset.
  bool reaches(const TextLines& lines, std::uint64_t offset);

 private:
  // Learns block starts until `block` has one, or the text ends.
  void learn_through_block(const TextLines& lines, std::size_t block);
  // Learns block starts until one lies past `offset`, or the text ends.
  void learn_past_offset(const TextLines& lines, std::uint64_t offset);
  void learn_blocks(const TextLines& lines, std::size_t blocks);
  const std::vector<qsizetype>& block_lengths(const TextLines& lines, std::size_t block);
  // Each line's length in [first, last), from one bulk read.
  static void read_lengths(const TextLines& lines, std::size_t first, std::size_t last,
                           std::vector<qsizetype>& out);

  // block_starts_[k]: the offset of line k * block_lines; one past the last
  // block, the offset the next line would start at (the length plus one).
  std::vector<std::uint64_t> block_starts_ = {0};
  bool complete_ = false;
  // The line lengths of the block asked about last.
  std::size_t lengths_block_ = SIZE_MAX;
  std::vector<qsizetype> lengths_;
};

}  // namespace plandesk
