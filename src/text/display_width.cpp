/*
 * Measures UTF-8 text in terminal columns and shortens lists of entries to a width. decode reads
 * one character and is_wide gives it two columns or one. shorten_entries keeps whole entries,
 * found by entry_ends, and adds a count tail.
 */
#include "text/display_width.h"

#include <vector>

namespace plandesk {
namespace {

struct Decoded {
  char32_t code = 0;
  std::size_t length = 1;  // bytes taken
};

// One character at the start of `text`; a byte that starts no valid
// sequence is taken alone.
Decoded decode(std::string_view text) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  // Text must hold at least one byte; both callers decode only while bytes remain.
  const unsigned char lead = byte(0);
  std::size_t length = 0;
  char32_t code = 0;
  if (lead < 0x80) return {lead, 1};
  // Leads C0, C1, F5 and up, and stray continuation bytes, fall to the else. Example: E4 B8 AD
  // gives 0x4, then 0x138, then 0x4E2D, which is_wide counts as two columns.
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    code = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    code = lead & 0x0F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    code = lead & 0x07;
  } else {
    return {0xFFFD, 1};
  }
  // A short or broken sequence gives up only its lead byte, so the bytes after it are read afresh.
  if (text.size() < length) return {0xFFFD, 1};
  for (std::size_t i = 1; i < length; ++i) {
    if ((byte(i) & 0xC0) != 0x80) return {0xFFFD, 1};
    code = (code << 6) | (byte(i) & 0x3F);
  }
  return {code, length};
}

// The wide ranges of East Asian text as terminals draw them.
bool is_wide(char32_t code) {
  return (code >= 0x1100 && code <= 0x115F) || (code >= 0x2E80 && code <= 0x303E) ||
         (code >= 0x3041 && code <= 0x33FF) || (code >= 0x3400 && code <= 0x4DBF) ||
         (code >= 0x4E00 && code <= 0x9FFF) || (code >= 0xA000 && code <= 0xA4CF) ||
         (code >= 0xAC00 && code <= 0xD7A3) || (code >= 0xF900 && code <= 0xFAFF) ||
         (code >= 0xFE30 && code <= 0xFE4F) || (code >= 0xFF00 && code <= 0xFF60) ||
         (code >= 0xFFE0 && code <= 0xFFE6) || (code >= 0x20000 && code <= 0x3FFFD);
}

bool is_separator(char c) {
  return c == ' ' || c == ',';
}

// Where each entry ends (one past its last byte).
std::vector<std::size_t> entry_ends(std::string_view entries) {
  std::vector<std::size_t> ends;
  // With no blank or comma anywhere, each character is an entry, as in "02468".
  const bool separated = entries.find_first_of(" ,") != std::string_view::npos;
  for (std::size_t at = 0; at < entries.size();) {
    const std::size_t length = decode(entries.substr(at)).length;
    // Otherwise an entry ends at a non-separator that comes before the end or a separator: "01
    // 02,03" ends at 2, 5 and 8, and a run of separators adds no entry.
    const bool last_of_entry =
        !separated ||
        (!is_separator(entries[at]) && (at + length == entries.size() || is_separator(entries[at + length])));
    at += length;
    if (last_of_entry) ends.push_back(at);
  }
  return ends;
}

}  // namespace

std::size_t display_width(std::string_view utf8) {
  std::size_t width = 0;
  while (!utf8.empty()) {
    const Decoded one = decode(utf8);
    width += is_wide(one.code) ? 2u : 1u;
    utf8.remove_prefix(one.length);
  }
  return width;
}

std::string shorten_entries(std::string_view entries, std::size_t max_columns) {
  if (display_width(entries) <= max_columns) return std::string(entries);
  const std::vector<std::size_t> ends = entry_ends(entries);
  const std::string tail = "…共" + std::to_string(ends.size()) + "注";
  const std::size_t tail_width = display_width(tail);
  // Widths only grow with the entries taken: the last end that fits.
  std::size_t kept = 0;
  std::size_t width = 0;
  for (const std::size_t end : ends) {
    // The slice since the last kept end takes in the separators before this entry. Example: "01 02
    // 03 04" in 10 columns has a tail 6 wide. "01" makes 8 and stays, " 02" makes 11 and stops,
    // giving "01…共4注". If no entry fits, the tail stands alone.
    width += display_width(entries.substr(kept, end - kept));
    if (width + tail_width > max_columns) break;
    kept = end;
  }
  return std::string(entries.substr(0, kept)) + tail;
}

}  // namespace plandesk
