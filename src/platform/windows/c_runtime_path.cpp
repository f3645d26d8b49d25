// The C runtime's narrow file calls read names in the ANSI code page. A
// character the code page lacks would become "?" (or a look-alike through
// best fit) and name another file or none, so such a name is refused and
// the short name, which the system spells in ASCII, is tried instead.

#include "platform/c_runtime_path.h"

#include <windows.h>

#include <string>

namespace plandesk {
namespace {

std::optional<std::string> ansi_form(const std::wstring& wide) {
  if (wide.empty()) return std::nullopt;
  BOOL lossy = FALSE;
  const int size = ::WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide.data(),
                                         static_cast<int>(wide.size()), nullptr, 0, nullptr, &lossy);
  if (size <= 0 || lossy) return std::nullopt;
  std::string narrow(static_cast<std::size_t>(size), '\0');
  if (::WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide.data(), static_cast<int>(wide.size()),
                            narrow.data(), size, nullptr, &lossy) != size ||
      lossy)
    return std::nullopt;
  return narrow;
}

}  // namespace

std::optional<std::string> c_runtime_path(const std::filesystem::path& file) {
  const std::wstring& wide = file.native();
  if (auto narrow = ansi_form(wide)) return narrow;
  const DWORD size = ::GetShortPathNameW(wide.c_str(), nullptr, 0);
  if (size == 0) return std::nullopt;
  std::wstring short_name(size, L'\0');
  const DWORD length = ::GetShortPathNameW(wide.c_str(), short_name.data(), size);
  if (length == 0 || length >= size) return std::nullopt;
  short_name.resize(length);
  return ansi_form(short_name);
}

}  // namespace plandesk
