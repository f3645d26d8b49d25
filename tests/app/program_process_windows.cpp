/*
 * Starts the built binary with CreateProcessW, passing the given environment as a Unicode block
 * and passing inheritable handles to out.txt and err.txt as its standard output and error. The
 * process and thread handles in Child are the only state, and a zeroed hProcess marks a failed
 * start. Stop requests go through an event whose name is derived from the process id:
 * catches_stop_requests waits until that event exists, and request_stop sets it. The destructor
 * terminates a program that is still running and closes both handles.
 */
#include <windows.h>

#include <fstream>
#include <sstream>
#include <thread>

#include "app/program_process.h"
#include "platform/program_start.h"
#include "platform/stop_requests.h"

namespace plandesk::testing {

struct Program::Child {
  PROCESS_INFORMATION process{};
};

namespace {

// Called first with no buffer, MultiByteToWideChar returns the number of wide characters needed;
// the second call fills a string of exactly that size.
std::wstring wide_of(const std::string& text) {
  const int length = MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  std::wstring out(static_cast<std::size_t>(length), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), length);
  return out;
}

std::string utf8_of(const std::wstring& text) {
  const int length = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0,
                                         nullptr, nullptr);
  std::string out(static_cast<std::size_t>(length), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), length, nullptr,
                      nullptr);
  return out;
}

HANDLE output_file(const std::filesystem::path& file) {
  // Setting bInheritHandle to TRUE lets the child receive this handle, because CreateProcessW is
  // called with its inherit flag set to TRUE.
  SECURITY_ATTRIBUTES inherited{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
  return CreateFileW(file.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherited,
                     CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
}

// NTSTATUS codes (an access violation, an abort) are no exit of the
// program's own.
int exit_status_of(DWORD code) {
  return code >= 0xC0000000u ? -1 : static_cast<int>(code);
}

// Widens the name one char at a time. OpenEventW returns null until the program has created the
// event, and EVENT_MODIFY_STATE is the access that SetEvent needs.
HANDLE open_stop_event(DWORD process_id) {
  const std::string name = stop_request_event_name(process_id);
  const std::wstring wide(name.begin(), name.end());
  return OpenEventW(EVENT_MODIFY_STATE, FALSE, wide.c_str());
}

}  // namespace

Program::Program(const std::vector<std::string>& args, const std::map<std::string, std::string>& env,
                 const std::filesystem::path& folder)
    : out_(folder / "out.txt"), err_(folder / "err.txt"), child_(std::make_unique<Child>()) {
  std::vector<std::string> all{PLANDESK_BINARY};
  all.insert(all.end(), args.begin(), args.end());
  std::wstring line = wide_of(windows_command_line(all));
  std::wstring block;
  // Each KEY=VALUE entry ends in its own null, and an extra null closes the block;
  // CREATE_UNICODE_ENVIRONMENT tells CreateProcessW to read the block as wide characters.
  for (const auto& [key, value] : env) block += wide_of(key + "=" + value) + L'\0';
  block += L'\0';
  const HANDLE out = output_file(out_);
  const HANDLE err = output_file(err_);
  STARTUPINFOW start{};
  start.cb = sizeof start;
  start.dwFlags = STARTF_USESTDHANDLES;
  start.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
  start.hStdOutput = out;
  start.hStdError = err;
  const std::wstring program = wide_of(PLANDESK_BINARY);
  // CreateProcessW may write into the command-line buffer, so line is passed as mutable data
  // rather than as a constant.
  if (!CreateProcessW(program.c_str(), line.data(), nullptr, nullptr, TRUE, CREATE_UNICODE_ENVIRONMENT,
                      block.data(), nullptr, &start, &child_->process))
    child_->process = {};
  // The child holds its own inherited copies, so the parent's handles can be closed once the call
  // returns, whether or not the start succeeded.
  if (out != INVALID_HANDLE_VALUE) CloseHandle(out);
  if (err != INVALID_HANDLE_VALUE) CloseHandle(err);
}

Program::~Program() {
  if (!child_->process.hProcess) return;
  // running() also records the exit code of a program that has already ended, so only a program
  // that is still alive gets terminated.
  if (status_ < 0 && running()) {
    TerminateProcess(child_->process.hProcess, 1);
    wait();
  }
  CloseHandle(child_->process.hThread);
  CloseHandle(child_->process.hProcess);
}

bool Program::started() const {
  return child_->process.hProcess != nullptr;
}

long long Program::pid() const {
  return child_->process.dwProcessId;
}

bool Program::catches_stop_requests() const {
  for (int i = 0; i < 20000; ++i) {
    if (const HANDLE event = open_stop_event(child_->process.dwProcessId)) {
      CloseHandle(event);
      return true;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return false;
}

void Program::request_stop() const {
  if (const HANDLE event = open_stop_event(child_->process.dwProcessId)) {
    SetEvent(event);
    CloseHandle(event);
  }
}

bool Program::ends_within(std::chrono::seconds guard) {
  const auto milliseconds = std::chrono::duration_cast<std::chrono::milliseconds>(guard).count();
  // Any result other than WAIT_OBJECT_0, a timeout included, leaves status_ as it was.
  if (WaitForSingleObject(child_->process.hProcess, static_cast<DWORD>(milliseconds)) != WAIT_OBJECT_0)
    return false;
  DWORD code = 0;
  GetExitCodeProcess(child_->process.hProcess, &code);
  status_ = exit_status_of(code);
  return true;
}

bool Program::running() {
  if (status_ >= 0) return false;
  // A zero guard makes WaitForSingleObject test the process without blocking.
  return !ends_within(std::chrono::seconds(0));
}

int Program::wait() {
  WaitForSingleObject(child_->process.hProcess, INFINITE);
  DWORD code = 0;
  GetExitCodeProcess(child_->process.hProcess, &code);
  status_ = exit_status_of(code);
  return status_;
}

std::string Program::read(const std::filesystem::path& file) {
  // Binary mode returns the bytes exactly as written, with no line-ending translation.
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

std::map<std::string, std::string> program_environment(const std::filesystem::path& home) {
  std::map<std::string, std::string> environment{{"HOME", home.string()}};
  // What the system, the C runtime and the DLL search need.
  for (const wchar_t* name : {L"SystemRoot", L"SystemDrive", L"windir", L"PATH", L"TEMP", L"TMP",
                              L"USERPROFILE", L"APPDATA", L"LOCALAPPDATA"}) {
    wchar_t value[32768];
    // The return value is the length without the terminator when the value fits, the needed size
    // when it does not, and 0 when the variable is unset; only the first case is copied.
    const DWORD length = GetEnvironmentVariableW(name, value, 32768);
    if (length > 0 && length < 32768) environment[utf8_of(name)] = utf8_of(std::wstring(value, length));
  }
  return environment;
}

}  // namespace plandesk::testing
