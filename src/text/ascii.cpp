/*
 * Tests text for ASCII and searches for ASCII markers and words in bytes that may be UTF-8 or GBK.
 * Each search first checks the whole text for valid UTF-8. If it is valid, a plain byte search is
 * used; otherwise the text is walked one GBK character at a time.
 */
#include "text/ascii.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "text/gbk.h"

namespace plandesk {
namespace {

unsigned char byte_at(std::string_view text, std::size_t at) {
  return static_cast<unsigned char>(text[at]);
}

// Bytes taken by the UTF-8 character at `at`; 0 when none starts there.
std::size_t utf8_length_at(std::string_view text, std::size_t at) {
  const unsigned char lead = byte_at(text, at);
  std::size_t n = 0;
  if (lead < 0x80)
    n = 1;
  else if (lead >= 0xC2 && lead <= 0xDF)
    n = 2;
  else if (lead >= 0xE0 && lead <= 0xEF)
    n = 3;
  else if (lead >= 0xF0 && lead <= 0xF4)
    n = 4;
  // Continuation bytes, 0xC0, 0xC1 and bytes above 0xF4 are not valid lead bytes. Those, and a
  // sequence cut off by the end of the text, count as no character.
  if (n == 0 || n > text.size() - at) return 0;
  for (std::size_t i = 1; i < n; ++i)
    if ((byte_at(text, at + i) & 0xC0) != 0x80) return 0;
  return n;
}

bool is_valid_utf8(std::string_view text) {
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t n = utf8_length_at(text, at);
    if (n == 0) return false;
    at += n;
  }
  return true;
}

// Where each hit of `marker` (ASCII) starts at a character boundary, with
// whether a Latin letter stands right before it as a character of its own.
struct MarkerHit {
  std::size_t at = std::string_view::npos;
  bool letter_before = false;
};

MarkerHit find_hit(std::string_view bytes, std::string_view marker, std::size_t from, bool utf8) {
  if (utf8) {
    const std::size_t at = bytes.find(marker, from);
    if (at == std::string_view::npos) return {};
    // In UTF-8 every byte of a multibyte character is 0x80 or above. So a matching ASCII byte
    // always starts a character of its own, and so does an ASCII letter right before it.
    return {at, at > 0 && is_ascii_letter(bytes[at - 1])};
  }
  bool letter_before = false;
  // The walk starts at 0 rather than at from, so that it stays on character boundaries. A GBK
  // trail byte can look like an ASCII letter, which is why only a one-byte character counts as a
  // letter before the hit.
  for (std::size_t at = 0; at < bytes.size();) {
    if (at >= from && bytes.substr(at).starts_with(marker)) return {at, letter_before};
    const std::size_t n = gbk_char_length(bytes.substr(at));
    letter_before = n == 1 && is_ascii_letter(bytes[at]);
    at += n;
  }
  return {};
}

}  // namespace

bool is_ascii(std::string_view text) {
  constexpr std::uint64_t high_bits = 0x8080808080808080u;
  const char* p = text.data();
  std::size_t left = text.size();
  std::uint64_t any = 0;
  // Whole 8-byte words are ORed together, copied with memcpy so that no unaligned read is made. A
  // high bit set in any byte means the text is not ASCII, and empty text counts as ASCII.
  for (; left >= 8; p += 8, left -= 8) {
    std::uint64_t word;
    std::memcpy(&word, p, 8);
    any |= word;
  }
  for (; left > 0; ++p, --left) any |= static_cast<unsigned char>(*p);
  return (any & high_bits) == 0;
}

char ascii_lower(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

std::string lower_ascii(std::string_view text) {
  std::string out(text);
  std::transform(out.begin(), out.end(), out.begin(), ascii_lower);
  return out;
}

bool is_ascii_letter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

std::size_t find_ascii_marker(std::string_view bytes, std::string_view marker, std::size_t from) {
  return find_hit(bytes, marker, from, is_valid_utf8(bytes)).at;
}

bool contains_ascii_word(std::string_view bytes, std::string_view word) {
  const bool utf8 = is_valid_utf8(bytes);
  for (std::size_t from = 0;;) {
    const MarkerHit hit = find_hit(bytes, word, from, utf8);
    if (hit.at == std::string_view::npos) return false;
    const std::size_t end = hit.at + word.size();
    // A hit with a Latin letter on either side is part of a longer word, so the search resumes one
    // byte later. For example, searching "xabc abc" for "abc": the hit at 1 follows x, and the hit
    // at 5 ends the text, so the result is true.
    if (!hit.letter_before && (end == bytes.size() || !is_ascii_letter(bytes[end]))) return true;
    from = hit.at + 1;
  }
}

}  // namespace plandesk
