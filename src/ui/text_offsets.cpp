/*
 * Converts between character offsets and line/column positions over a TextLines text, where an
 * offset counts UTF-16 units with one "\n" between lines. Public questions first learn block
 * starts, through learn_through_block or learn_past_offset. Those call learn_blocks sixteen blocks
 * at a time, which takes lengths from read_lengths and appends one start every block_lines lines.
 * A question then walks the line lengths inside one block, which block_lengths keeps for the block
 * asked about last and reads again when another block is asked. utf16_length supplies each length
 * without building a QString unless the bytes need Qt's repair.
 */
#include "ui/text_offsets.h"

#include <algorithm>
#include <string>

#include "ui/text_lines.h"

namespace plandesk {
namespace {

// Blocks learnt per bulk read: sources read long runs of lines much faster
// than short ones.
constexpr std::size_t blocks_per_read = 16;

}  // namespace

// Decodes each multi-byte sequence to its code point and counts 2 units for one at or above
// U+10000, 1 otherwise; for example C3 A9 gives 0xE9 and counts 1, while F0 9F 98 80 gives 0x1F600
// and counts 2.
qsizetype utf16_length(std::string_view utf8) {
  // Counted without decoding when the bytes are plain UTF-8; anything Qt
  // would repair (bad bytes, surrogates, a leading byte order mark) is left
  // to Qt, so the count always matches the line's QString.
  const auto decoded = [&] {
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())).size();
  };
  qsizetype units = 0;
  std::size_t i = 0;
  while (i < utf8.size()) {
    const auto lead = static_cast<unsigned char>(utf8[i]);
    if (lead < 0x80) {
      ++units;
      ++i;
      continue;
    }
    std::size_t extra = 0;
    char32_t code = 0;
    char32_t least = 0;
    if ((lead & 0xE0) == 0xC0) {
      extra = 1, code = lead & 0x1F, least = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
      extra = 2, code = lead & 0x0F, least = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
      extra = 3, code = lead & 0x07, least = 0x10000;
    } else {
      return decoded();
    }
    // The remaining bytes include the lead byte, so a complete sequence needs more than `extra` of
    // them; a sequence cut off at the end is left to Qt.
    if (utf8.size() - i <= extra) return decoded();
    for (std::size_t k = 1; k <= extra; ++k) {
      const auto next = static_cast<unsigned char>(utf8[i + k]);
      if ((next & 0xC0) != 0x80) return decoded();
      code = (code << 6) | (next & 0x3F);
    }
    // Overlong forms (a code below the least its byte count allows), values past U+10FFFF,
    // surrogate halves and a byte order mark in first place are what Qt changes, so only Qt's
    // count matches them.
    if (code < least || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF) || (i == 0 && code == 0xFEFF))
      return decoded();
    units += code >= 0x10000 ? 2 : 1;
    i += extra + 1;
  }
  return units;
}

// Splits the joined bytes at "\n", so each line's UTF-16 length comes from a single append_lines
// call rather than one call per line.
void TextOffsets::read_lengths(const TextLines& lines, std::size_t first, std::size_t last,
                               std::vector<qsizetype>& out) {
  out.clear();
  if (first >= last) return;
  out.reserve(last - first);
  std::string bytes;
  lines.append_lines(first, last, bytes, "\n");
  std::size_t from = 0;
  while (out.size() < last - first) {
    const auto end = bytes.find('\n', from);
    if (end == std::string::npos) break;
    out.push_back(utf16_length(std::string_view(bytes).substr(from, end - from)));
    from = end + 1;
  }
  // The split is trusted only if it found exactly one "\n" per line and ended on the last byte;
  // otherwise a line contained "\n" and the boundaries are unknown.
  if (out.size() == last - first && from == bytes.size()) return;
  // A line holding "\n" itself: the run cannot be cut, so its lines are
  // read one by one.
  out.clear();
  for (auto index = first; index < last; ++index) out.push_back(line_text(lines, index).size());
}

void TextOffsets::learn_blocks(const TextLines& lines, std::size_t blocks) {
  const auto count = lines.line_count();
  const auto first = (block_starts_.size() - 1) * block_lines;
  const auto last = std::min(count, first + blocks * block_lines);
  std::vector<qsizetype> lengths;
  read_lengths(lines, first, last, lengths);
  auto start = block_starts_.back();
  for (std::size_t i = 0; i < lengths.size(); ++i) {
    start += static_cast<std::uint64_t>(lengths[i]) + 1;
    // A run cut short of `blocks` whole blocks ends only at the text's end, so the extra push
    // there records the one-past-the-end start.
    if ((i + 1) % block_lines == 0 || first + i + 1 == last) block_starts_.push_back(start);
  }
  // An empty text reads nothing and is complete at once, with block_starts_ left as {0}.
  if (last >= count) complete_ = true;
}

void TextOffsets::learn_through_block(const TextLines& lines, std::size_t block) {
  while (!complete_ && block_starts_.size() <= block) learn_blocks(lines, blocks_per_read);
}

void TextOffsets::learn_past_offset(const TextLines& lines, std::uint64_t offset) {
  while (!complete_ && block_starts_.back() <= offset) learn_blocks(lines, blocks_per_read);
}

// The returned reference holds only until block_lengths is asked about a different block;
// lengths_block_ starting at SIZE_MAX means no block is held yet.
const std::vector<qsizetype>& TextOffsets::block_lengths(const TextLines& lines, std::size_t block) {
  if (block != lengths_block_) {
    const auto first = block * block_lines;
    read_lengths(lines, first, std::min(lines.line_count(), first + block_lines), lengths_);
    lengths_block_ = block;
  }
  return lengths_;
}

// Learns every block, because the total exists only once the last line has been read.
std::uint64_t TextOffsets::character_count(const TextLines& lines) {
  if (lines.line_count() == 0) return 0;
  while (!complete_) learn_blocks(lines, blocks_per_read);
  // The last entry is where a line after the last would start.
  return block_starts_.back() - 1;
}

std::uint64_t TextOffsets::line_start(const TextLines& lines, std::size_t line) {
  if (line >= lines.line_count()) return character_count(lines);
  const auto block = line / block_lines;
  learn_through_block(lines, block);
  auto offset = block_starts_[block];
  const auto& lengths = block_lengths(lines, block);
  for (auto index = block * block_lines; index < line; ++index)
    offset += static_cast<std::uint64_t>(lengths[index - block * block_lines]) + 1;
  return offset;
}

qsizetype TextOffsets::line_length(const TextLines& lines, std::size_t line) {
  if (line >= lines.line_count()) return 0;
  // Reads the whole block of lengths even for a single line, so neighbouring lines asked next are
  // served from the same read.
  return block_lengths(lines, line / block_lines)[line % block_lines];
}

// In a non-empty text the last learnt start is at most the text length plus one, so an offset
// equal to the length, the end itself, still counts as reached.
bool TextOffsets::reaches(const TextLines& lines, std::uint64_t offset) {
  if (lines.line_count() == 0) return offset == 0;
  learn_past_offset(lines, offset);
  return offset < block_starts_.back();
}

std::uint64_t TextOffsets::offset_of(const TextLines& lines, TextPosition position) {
  if (position.line >= lines.line_count()) return character_count(lines);
  const auto start = line_start(lines, position.line);
  return start + static_cast<std::uint64_t>(
                     std::clamp<qsizetype>(position.column, 0, line_length(lines, position.line)));
}

// An offset at a line's length is that line's end, before its "\n"; with lines of lengths 3 and 5,
// offset 3 gives (0, 3) and offset 4 gives (1, 0).
TextPosition TextOffsets::position_of(const TextLines& lines, std::uint64_t offset) {
  const auto count = lines.line_count();
  if (count == 0) return {};
  learn_past_offset(lines, offset);
  // Only a complete text can leave the offset at or beyond the last start, so this is the
  // past-the-end case.
  if (offset >= block_starts_.back()) return {count - 1, line_length(lines, count - 1)};
  // The last block starting at or before `offset`.
  const auto block = static_cast<std::size_t>(
      std::upper_bound(block_starts_.begin(), block_starts_.end(), offset) - block_starts_.begin() - 1);
  auto rest = offset - block_starts_[block];
  const auto& lengths = block_lengths(lines, block);
  std::size_t index = 0;
  // Stops at the block's last line, where any remainder is capped to that line's length below.
  while (index + 1 < lengths.size() && rest > static_cast<std::uint64_t>(lengths[index])) {
    rest -= static_cast<std::uint64_t>(lengths[index]) + 1;
    ++index;
  }
  return {block * block_lines + index,
          static_cast<qsizetype>(std::min(rest, static_cast<std::uint64_t>(lengths[index])))};
}

}  // namespace plandesk
