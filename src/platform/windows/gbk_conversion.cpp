#include "platform/gbk_conversion.h"

#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <optional>

namespace plandesk::platform {
namespace {

constexpr UINT gbk_code_page = 936;

// Windows gives the user-defined GBK codes (and 0xFF) private-use
// characters where glibc refuses them; they are refused here too, so a text
// reads the same on every machine.
bool private_use(std::uint32_t code_point) {
  return code_point >= 0xE000 && code_point <= 0xF8FF;
}

bool tag_character(std::uint32_t code_point) {
  return code_point >= 0xE0000 && code_point <= 0xE007F;
}

bool continuation(char byte) {
  return (static_cast<unsigned char>(byte) & 0xC0) == 0x80;
}

struct Decoded {
  std::uint32_t code_point = 0;
  std::size_t length = 0;  // 0: not UTF-8, or cut short
};

// One character of strict UTF-8, as glibc reads it: no overlong forms, no
// surrogates, nothing beyond U+10FFFF.
Decoded decode_utf8(std::string_view s) {
  const auto lead = static_cast<unsigned char>(s[0]);
  std::size_t length = 0;
  std::uint32_t minimum = 0;
  std::uint32_t code_point = 0;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2, minimum = 0x80, code_point = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3, minimum = 0x800, code_point = lead & 0x0F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4, minimum = 0x10000, code_point = lead & 0x07;
  } else {
    return {};
  }
  if (s.size() < length) return {};
  for (std::size_t i = 1; i < length; ++i) {
    if (!continuation(s[i])) return {};
    code_point = code_point << 6 | (static_cast<unsigned char>(s[i]) & 0x3F);
  }
  if (code_point < minimum || code_point > 0x10FFFF || (code_point >= 0xD800 && code_point <= 0xDFFF))
    return {};
  return {code_point, length};
}

// The GBK bytes of one non-ASCII character, or nothing when it has none
// that converts back to it.
std::size_t gbk_of(std::uint32_t code_point, char (&bytes)[4]) {
  if (private_use(code_point) || tag_character(code_point)) return 0;
  wchar_t units[2];
  int unit_count = 1;
  if (code_point >= 0x10000) {
    units[0] = static_cast<wchar_t>(0xD800 + ((code_point - 0x10000) >> 10));
    units[1] = static_cast<wchar_t>(0xDC00 + ((code_point - 0x10000) & 0x3FF));
    unit_count = 2;
  } else {
    units[0] = static_cast<wchar_t>(code_point);
  }
  BOOL used_default = FALSE;
  const int made = WideCharToMultiByte(gbk_code_page, WC_NO_BEST_FIT_CHARS, units, unit_count, bytes,
                                       sizeof bytes, nullptr, &used_default);
  if (made <= 0 || used_default) return 0;
  return static_cast<std::size_t>(made);
}

GbkStep from_utf8(std::string_view in, std::span<char> out) {
  GbkStep step;
  while (step.read < in.size()) {
    const std::string_view rest = in.substr(step.read);
    if (static_cast<unsigned char>(rest[0]) < 0x80) {
      if (step.written == out.size()) return step;
      out[step.written++] = rest[0];
      ++step.read;
      continue;
    }
    const Decoded character = decode_utf8(rest);
    char bytes[4];
    const std::size_t made = character.length == 0 ? 0 : gbk_of(character.code_point, bytes);
    if (made == 0) {
      step.refused = true;
      return step;
    }
    if (out.size() - step.written < made) return step;
    std::copy_n(bytes, made, out.begin() + static_cast<std::ptrdiff_t>(step.written));
    step.written += made;
    step.read += character.length;
  }
  return step;
}

// Bytes of the GBK character at the start of `s` as code page 936 reads
// it: a lead byte with a trail byte, 0x80 (the euro sign) alone; 0 for
// anything else, which no GBK text holds.
std::size_t gbk_character_length(std::string_view s) {
  const auto lead = static_cast<unsigned char>(s[0]);
  if (lead == 0x80) return 1;
  if (lead < 0x81 || lead == 0xFF || s.size() < 2) return 0;
  const auto trail = static_cast<unsigned char>(s[1]);
  return trail >= 0x40 && trail <= 0xFE && trail != 0x7F ? 2 : 0;
}

bool usable_unit(wchar_t unit) {
  return !private_use(unit) && (unit < 0xD800 || unit > 0xDFFF);
}

std::optional<wchar_t> unicode_of(std::string_view character) {
  wchar_t unit = 0;
  const int made = MultiByteToWideChar(gbk_code_page, MB_ERR_INVALID_CHARS, character.data(),
                                       static_cast<int>(character.size()), &unit, 1);
  if (made != 1 || !usable_unit(unit)) return std::nullopt;
  return unit;
}

std::size_t put_utf8(wchar_t unit, std::span<char> out, std::size_t at) {
  const auto u = static_cast<std::uint32_t>(unit);
  if (u < 0x80) {
    out[at] = static_cast<char>(u);
    return 1;
  }
  if (u < 0x800) {
    out[at] = static_cast<char>(0xC0 | u >> 6);
    out[at + 1] = static_cast<char>(0x80 | (u & 0x3F));
    return 2;
  }
  out[at] = static_cast<char>(0xE0 | u >> 12);
  out[at + 1] = static_cast<char>(0x80 | (u >> 6 & 0x3F));
  out[at + 2] = static_cast<char>(0x80 | (u & 0x3F));
  return 3;
}

// Replies can be megabytes, so characters go to MultiByteToWideChar in runs;
// a run the system will not take whole is taken one character at a time to
// find where it stops.
GbkStep to_utf8(std::string_view in, std::span<char> out) {
  GbkStep step;
  constexpr std::size_t run_limit = 1024;
  wchar_t units[run_limit];
  while (step.read < in.size()) {
    // A run of whole characters whose UTF-8 (at most 3 bytes each) fits.
    std::size_t run_bytes = 0;
    std::size_t run_characters = 0;
    bool stops_at_invalid = false;
    while (step.read + run_bytes < in.size() && run_characters < run_limit &&
           step.written + 3 * (run_characters + 1) <= out.size()) {
      const std::size_t length = gbk_character_length(in.substr(step.read + run_bytes));
      const bool ascii = static_cast<unsigned char>(in[step.read + run_bytes]) < 0x80;
      if (length == 0 && !ascii) {
        stops_at_invalid = true;
        break;
      }
      run_bytes += ascii ? 1 : length;
      ++run_characters;
    }
    if (run_characters == 0) {
      step.refused = stops_at_invalid;
      break;
    }
    const std::string_view run = in.substr(step.read, run_bytes);
    const int made = MultiByteToWideChar(gbk_code_page, MB_ERR_INVALID_CHARS, run.data(),
                                         static_cast<int>(run.size()), units, static_cast<int>(run_limit));
    const bool whole =
        made == static_cast<int>(run_characters) && std::all_of(units, units + run_characters, usable_unit);
    if (whole) {
      for (std::size_t i = 0; i < run_characters; ++i) step.written += put_utf8(units[i], out, step.written);
      step.read += run_bytes;
      continue;
    }
    for (std::string_view rest = run; !rest.empty();) {
      const std::size_t length = static_cast<unsigned char>(rest[0]) < 0x80 ? 1 : gbk_character_length(rest);
      const std::optional<wchar_t> unit = unicode_of(rest.substr(0, length));
      if (!unit) {
        step.refused = true;
        SecureZeroMemory(units, sizeof units);
        return step;
      }
      step.written += put_utf8(*unit, out, step.written);
      step.read += length;
      rest.remove_prefix(length);
    }
  }
  // Passwords and the saved login pass through here.
  SecureZeroMemory(units, sizeof units);
  return step;
}

}  // namespace

GbkStep convert_gbk(GbkDirection direction, std::string_view in, std::span<char> out) {
  return direction == GbkDirection::to_utf8 ? to_utf8(in, out) : from_utf8(in, out);
}

}  // namespace plandesk::platform
