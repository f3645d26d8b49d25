#pragma once
// The operating system's GBK (code page 936) converter, one piece at a time
// into a buffer the caller owns, so the caller decides what becomes of a
// character that does not convert and of the bytes the buffer held.

#include <cstddef>
#include <span>
#include <string_view>

namespace plandesk::platform {

enum class GbkDirection { from_utf8, to_utf8 };

struct GbkStep {
  std::size_t read = 0;     // input bytes converted
  std::size_t written = 0;  // bytes written to the buffer
  bool refused = false;     // stopped before a character that does not convert
};

// Converts whole characters from the start of `in` into `out` until the
// input ends, the next character does not fit in `out`, or the next
// character is refused: invalid, cut short at the end, or without a form in
// the other encoding. The user-defined GBK codes and the private-use
// characters they would stand for are refused, as are the Unicode tag
// characters: neither the service nor the files carry them, and a text
// must not change with the machine it is read on.
GbkStep convert_gbk(GbkDirection direction, std::string_view in, std::span<char> out);

}  // namespace plandesk::platform
