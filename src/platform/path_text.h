#pragma once
// Names are UTF-8 inside the program. A path's own encoding is the
// system's: bytes on POSIX, UTF-16 on Windows, where std::string would
// go through the ANSI code page and lose (or throw on) what it cannot hold.

#include <filesystem>
#include <string>
#include <string_view>

namespace plandesk {

inline std::string path_utf8(const std::filesystem::path& path) {
  const std::u8string text = path.u8string();
  return {text.begin(), text.end()};
}

inline std::filesystem::path path_from_utf8(std::string_view utf8) {
  return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

}  // namespace plandesk
