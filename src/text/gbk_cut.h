#pragma once
// Cutting UTF-8 texts by their GBK length, never inside a character.

#include <cstddef>
#include <string>
#include <string_view>

namespace plandesk {

// The longest head of a text that takes at most `bytes` GBK bytes.
std::string gbk_left(std::string_view text, std::size_t bytes);

// The text itself when it takes at most `bytes` GBK bytes; otherwise its
// head of that length followed by "…", for places that show a glance.
std::string gbk_shortened(std::string_view text, std::size_t bytes);

// The longest tail of a text that takes at most `bytes` GBK bytes.
std::string gbk_right(std::string_view text, std::size_t bytes);

}  // namespace plandesk
