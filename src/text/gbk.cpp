#include "text/gbk.h"

#include <algorithm>

#include "platform/gbk_conversion.h"
#include "text/ascii.h"
#include "text/secret.h"

namespace plandesk {
namespace {

// Converts `in` a buffer at a time; a character the system's converter
// refuses becomes "?" and `skip(rest)` tells how many input bytes to step
// over. Passwords and the saved-login file pass through here, so neither
// the stack buffer nor an outgrown result buffer keeps a copy.
template <typename Skip>
std::string convert(platform::GbkDirection direction, std::string_view in, Skip skip) {
  std::string out;
  out.reserve(in.size() * 3 / 2 + 4);
  char buffer[4096];
  std::size_t buffer_used = 0;
  while (!in.empty()) {
    const platform::GbkStep step = platform::convert_gbk(direction, in, buffer);
    buffer_used = std::max(buffer_used, step.written);
    append_wiping(out, std::string_view(buffer, step.written));
    in.remove_prefix(step.read);
    // A step that took nothing is a refusal too, so no input can loop here.
    if (in.empty() || (!step.refused && step.read > 0)) continue;
    const std::size_t skipped = std::min(skip(in), in.size());
    append_wiping(out, "?");
    in.remove_prefix(skipped);
  }
  wipe(buffer, buffer_used);
  return out;
}

// Length of the UTF-8 sequence that starts the text, or 1 for a stray byte.
std::size_t utf8_sequence_length(std::string_view s) {
  const auto lead = static_cast<unsigned char>(s[0]);
  std::size_t n = 1;
  if (lead >= 0xF0 && lead <= 0xF4)
    n = 4;
  else if (lead >= 0xE0)
    n = 3;
  else if (lead >= 0xC2 && lead <= 0xDF)
    n = 2;
  if (n > s.size()) return 1;
  for (std::size_t i = 1; i < n; ++i)
    if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) return 1;
  return n;
}

}  // namespace

std::string utf8_to_gbk(std::string_view utf8) {
  if (is_ascii(utf8)) return std::string(utf8);
  return convert(platform::GbkDirection::from_utf8, utf8, utf8_sequence_length);
}

std::string gbk_to_utf8(std::string_view gbk) {
  if (is_ascii(gbk)) return std::string(gbk);
  // A GBK character that cannot be converted is stepped over whole.
  return convert(platform::GbkDirection::to_utf8, gbk, gbk_char_length);
}

// The round trips below are asked about passwords too: their copies are
// wiped before they are freed.
bool fits_gbk(std::string_view utf8) {
  if (is_ascii(utf8)) return true;
  std::string gbk = utf8_to_gbk(utf8);
  std::string back = gbk_to_utf8(gbk);
  const bool fits = back == utf8;
  wipe(gbk);
  wipe(back);
  return fits;
}

std::size_t gbk_char_length(std::string_view gbk) {
  const auto lead = static_cast<unsigned char>(gbk[0]);
  if (lead >= 0x81 && lead <= 0xFE && gbk.size() >= 2) {
    const auto trail = static_cast<unsigned char>(gbk[1]);
    if (trail >= 0x40 && trail != 0x7F && trail != 0xFF) return 2;
  }
  return 1;
}

std::size_t gbk_length(std::string_view utf8) {
  if (is_ascii(utf8)) return utf8.size();
  std::string gbk = utf8_to_gbk(utf8);
  const std::size_t length = gbk.size();
  wipe(gbk);
  return length;
}

}  // namespace plandesk
