#include "platform/program_start.h"

// windows.h first: shellapi.h builds on it.
#include <windows.h>
// CommandLineToArgvW
#include <shellapi.h>

#include "platform/stop_requests.h"

namespace plandesk {
namespace {

std::string utf8_of(const wchar_t* text) {
  const int length = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
  if (length <= 1) return {};
  std::string out(static_cast<std::size_t>(length - 1), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text, -1, out.data(), length, nullptr, nullptr);
  return out;
}

std::wstring wide_of(const std::string& text) {
  const int length = MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  std::wstring out(static_cast<std::size_t>(length), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), length);
  return out;
}

std::vector<std::string> own_arguments() {
  std::vector<std::string> arguments;
  int count = 0;
  wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
  if (!wide) return arguments;
  for (int i = 0; i < count; ++i) arguments.push_back(utf8_of(wide[i]));
  LocalFree(wide);
  return arguments;
}

std::string system_text(DWORD error) {
  wchar_t* text = nullptr;
  const DWORD length = FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
      error, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  std::string out = length > 0 ? utf8_of(text) : "error " + std::to_string(error);
  if (text) LocalFree(text);
  while (!out.empty() && (out.back() == '\n' || out.back() == '\r' || out.back() == '.')) out.pop_back();
  return out;
}

// The window program takes Ctrl+C and the console's close itself; the
// launcher only waits for it to end.
BOOL WINAPI leave_to_the_window_program(DWORD event) {
  return event == CTRL_C_EVENT || event == CTRL_BREAK_EVENT;
}

}  // namespace

std::filesystem::path own_program_file() {
  std::wstring name(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length = GetModuleFileNameW(nullptr, name.data(), static_cast<DWORD>(name.size()));
    if (length == 0) return {};
    if (length < name.size()) {
      name.resize(length);
      return name;
    }
    name.resize(name.size() * 2);
  }
}

std::filesystem::path program_file_name(const std::filesystem::path& base) {
  std::filesystem::path named = base;
  named += ".exe";
  return named;
}

bool can_start(const std::filesystem::path& program) {
  std::error_code ec;
  return std::filesystem::is_regular_file(program, ec);
}

namespace {

// A stop request sent to the launcher (its named event) is meant for the
// program it waits on: it is passed on to the window program's own event,
// which exists once the window program has started catching requests.
void pass_on_stop_requests(HANDLE window_program, DWORD window_program_id) {
  const std::string own_name = stop_request_event_name(GetCurrentProcessId());
  const HANDLE own =
      CreateEventW(nullptr, FALSE, FALSE, std::wstring(own_name.begin(), own_name.end()).c_str());
  const std::string name = stop_request_event_name(window_program_id);
  const std::wstring wide(name.begin(), name.end());
  bool pending = false;
  for (;;) {
    const HANDLE handles[2] = {window_program, own};
    const DWORD count = own ? 2 : 1;
    const DWORD woken = WaitForMultipleObjects(count, handles, FALSE, pending ? 20 : INFINITE);
    if (woken == WAIT_OBJECT_0) break;
    if (woken == WAIT_OBJECT_0 + 1) pending = true;
    if (woken == WAIT_FAILED) {
      WaitForSingleObject(window_program, INFINITE);
      break;
    }
    if (!pending) continue;
    if (const HANDLE event = OpenEventW(EVENT_MODIFY_STATE, FALSE, wide.c_str())) {
      SetEvent(event);
      CloseHandle(event);
      pending = false;
    }
  }
  if (own) CloseHandle(own);
}

}  // namespace

HandOver hand_over_to(const std::filesystem::path& program, char**) {
  std::wstring line = wide_of(windows_command_line(own_arguments()));
  STARTUPINFOW start{};
  start.cb = sizeof start;
  PROCESS_INFORMATION process{};
  HandOver hand_over;
  // The window program ends with the launcher, as it would on POSIX where
  // both are one process: a launcher that is killed leaves no window
  // program behind.
  const HANDLE job = CreateJobObjectW(nullptr, nullptr);
  if (job) {
    JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits{};
    limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
    SetInformationJobObject(job, JobObjectExtendedLimitInformation, &limits, sizeof limits);
  }
  // The standard handles are inherited, so the window program's own lines
  // reach the same console or pipe. It starts suspended so that it is in
  // the job before it can start anything of its own.
  if (!CreateProcessW(program.c_str(), line.data(), nullptr, nullptr, TRUE, CREATE_SUSPENDED, nullptr,
                      nullptr, &start, &process)) {
    hand_over.error = system_text(GetLastError());
    if (job) CloseHandle(job);
    return hand_over;
  }
  if (job) AssignProcessToJobObject(job, process.hProcess);
  ResumeThread(process.hThread);
  hand_over.started = true;
  SetConsoleCtrlHandler(leave_to_the_window_program, TRUE);
  CloseHandle(process.hThread);
  pass_on_stop_requests(process.hProcess, process.dwProcessId);
  DWORD code = 1;
  GetExitCodeProcess(process.hProcess, &code);
  CloseHandle(process.hProcess);
  if (job) CloseHandle(job);
  hand_over.exit_code = static_cast<int>(code);
  return hand_over;
}

}  // namespace plandesk
