#include "platform/error_text.h"

#include <windows.h>

#include <cstring>

namespace plandesk {

std::string error_text(const std::error_code& error) {
  if (error.category() != std::system_category()) return error.message();
  wchar_t* message = nullptr;
  const DWORD length = ::FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
      static_cast<DWORD>(error.value()), 0, reinterpret_cast<wchar_t*>(&message), 0, nullptr);
  if (length == 0 || !message) return "系统错误 " + std::to_string(error.value());
  std::wstring wide(message, length);
  ::LocalFree(message);
  // The system ends its messages with a line break the user's sentence
  // must not carry.
  while (!wide.empty() && (wide.back() == L'\r' || wide.back() == L'\n' || wide.back() == L' '))
    wide.pop_back();
  const int size = ::WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), nullptr, 0,
                                         nullptr, nullptr);
  std::string utf8(static_cast<std::size_t>(size > 0 ? size : 0), '\0');
  if (size > 0)
    ::WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), utf8.data(), size, nullptr,
                          nullptr);
  return utf8;
}

}  // namespace plandesk
