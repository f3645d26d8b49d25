#include "platform/hidden_input.h"

#include <windows.h>

#include <cstdlib>
#include <string>

namespace plandesk {
namespace {

HANDLE console_input() {
  const HANDLE in = GetStdHandle(STD_INPUT_HANDLE);
  DWORD mode = 0;
  return in && in != INVALID_HANDLE_VALUE && GetConsoleMode(in, &mode) ? in : nullptr;
}

}  // namespace

bool standard_input_is_terminal() {
  return console_input() != nullptr;
}

std::optional<std::string> read_hidden_line(const std::function<bool()>& stopped) {
  const HANDLE in = console_input();
  if (!in) return std::nullopt;
  DWORD old_mode = 0;
  GetConsoleMode(in, &old_mode);
  // Line editing and Ctrl+C as usual; only the echo goes.
  SetConsoleMode(in, (old_mode | ENABLE_LINE_INPUT | ENABLE_PROCESSED_INPUT) & ~DWORD{ENABLE_ECHO_INPUT});
  std::wstring typed;
  // Room enough that typing never moves the password and leaves a copy.
  typed.reserve(1024);
  bool complete = false;
  bool stop = false;
  while (!complete) {
    if (stopped()) {
      stop = true;
      break;
    }
    // Short waits, so that Ctrl+C (caught, not fatal here) ends the prompt.
    const DWORD ready = WaitForSingleObject(in, 200);
    if (ready == WAIT_TIMEOUT) continue;
    if (ready != WAIT_OBJECT_0) break;
    wchar_t buffer[256];
    DWORD got = 0;
    // Returns with the line, or with nothing when Ctrl+C was pressed.
    if (!ReadConsoleW(in, buffer, 256, &got, nullptr)) {
      if (GetLastError() == ERROR_OPERATION_ABORTED) continue;
      break;
    }
    for (DWORD i = 0; i < got && !complete; ++i) {
      if (buffer[i] == L'\r' || buffer[i] == L'\n')
        complete = true;
      else
        typed.push_back(buffer[i]);
    }
    SecureZeroMemory(buffer, sizeof buffer);
  }
  SetConsoleMode(in, old_mode);
  std::optional<std::string> line;
  if (!stop) {
    const int length = WideCharToMultiByte(CP_UTF8, 0, typed.data(), static_cast<int>(typed.size()), nullptr,
                                           0, nullptr, nullptr);
    line.emplace(static_cast<std::size_t>(length), '\0');
    WideCharToMultiByte(CP_UTF8, 0, typed.data(), static_cast<int>(typed.size()), line->data(), length,
                        nullptr, nullptr);
  }
  SecureZeroMemory(typed.data(), typed.size() * sizeof(wchar_t));
  return line;
}

void remove_environment_variable(const char* name) {
  // The C runtime keeps its own copy of the environment beside the
  // system's; both lose the variable.
  _putenv_s(name, "");
  std::wstring wide;
  for (const char* c = name; *c; ++c) wide += static_cast<wchar_t>(static_cast<unsigned char>(*c));
  SetEnvironmentVariableW(wide.c_str(), nullptr);
}

}  // namespace plandesk
