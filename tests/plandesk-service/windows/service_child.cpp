#include "../service_child.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <thread>

namespace plandesk::stand_in::testing {
namespace {

std::wstring wide(const std::string& text) {
  if (text.empty()) return {};
  const int size = MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  std::wstring out(static_cast<std::size_t>(size), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), size);
  return out;
}

// One argument as the C runtime's command-line parser reads it back:
// quoted, with backslashes doubled only before a quote.
std::wstring quoted(const std::wstring& arg) {
  std::wstring out = L"\"";
  std::size_t backslashes = 0;
  for (const wchar_t c : arg) {
    if (c == L'\\') {
      ++backslashes;
      continue;
    }
    out.append(c == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
    backslashes = 0;
    out.push_back(c);
  }
  out.append(backslashes * 2, L'\\');
  out.push_back(L'"');
  return out;
}

}  // namespace

struct ServiceChild::Native {
  PROCESS_INFORMATION process{};
  bool exited = false;
  std::thread out_reader, err_reader;
};

ServiceChild::ServiceChild(const std::vector<std::string>& args) : native_(std::make_unique<Native>()) {
  SECURITY_ATTRIBUTES inherited{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
  HANDLE out_read = nullptr, out_write = nullptr, err_read = nullptr, err_write = nullptr;
  if (!CreatePipe(&out_read, &out_write, &inherited, 0) || !CreatePipe(&err_read, &err_write, &inherited, 0))
    return;
  // Only the child's ends are inherited, so the reads end when it does.
  SetHandleInformation(out_read, HANDLE_FLAG_INHERIT, 0);
  SetHandleInformation(err_read, HANDLE_FLAG_INHERIT, 0);

  std::wstring command_line = quoted(wide(PLANDESK_SERVICE_BINARY));
  for (const auto& arg : args) command_line += L" " + quoted(wide(arg));
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
  startup.hStdOutput = out_write;
  startup.hStdError = err_write;
  // A group of its own, so that a Ctrl+Break reaches the child alone.
  if (!CreateProcessW(nullptr, command_line.data(), nullptr, nullptr, TRUE, CREATE_NEW_PROCESS_GROUP, nullptr,
                      nullptr, &startup, &native_->process))
    native_->process = {};
  CloseHandle(out_write);
  CloseHandle(err_write);

  // The program writes text mode, so its lines end in CRLF; they are read
  // as text, as on POSIX, with a CR held back until it is seen whether an
  // LF follows it in the next read.
  const auto read_until_closed = [this](HANDLE pipe, bool is_err) {
    char buffer[4096];
    DWORD got = 0;
    bool held_cr = false;
    while (ReadFile(pipe, buffer, sizeof buffer, &got, nullptr) && got > 0) {
      std::string text;
      if (held_cr && buffer[0] != '\n') text.push_back('\r');
      held_cr = false;
      for (DWORD i = 0; i < got; ++i) {
        if (buffer[i] != '\r') {
          text.push_back(buffer[i]);
        } else if (i + 1 == got) {
          held_cr = true;
        } else if (buffer[i + 1] != '\n') {
          text.push_back('\r');
        }
      }
      append(is_err, text);
    }
    if (held_cr) append(is_err, "\r");
    CloseHandle(pipe);
  };
  native_->err_reader = std::thread(read_until_closed, err_read, true);
  native_->out_reader = std::thread([this, read_until_closed, out_read] {
    read_until_closed(out_read, false);
    output_closed();
  });
}

ServiceChild::~ServiceChild() {
  if (started() && !native_->exited) {
    TerminateProcess(native_->process.hProcess, 137);
    wait_for_exit();
  }
  if (native_->out_reader.joinable()) native_->out_reader.join();
  if (native_->err_reader.joinable()) native_->err_reader.join();
  if (started()) {
    CloseHandle(native_->process.hThread);
    CloseHandle(native_->process.hProcess);
  }
}

bool ServiceChild::started() const {
  return native_->process.hProcess != nullptr;
}

int ServiceChild::wait_for_exit() {
  if (WaitForSingleObject(native_->process.hProcess, 15000) != WAIT_OBJECT_0) {
    ADD_FAILURE() << "the program did not end; killed";
    TerminateProcess(native_->process.hProcess, 137);
    WaitForSingleObject(native_->process.hProcess, INFINITE);
  }
  native_->exited = true;
  if (native_->out_reader.joinable()) native_->out_reader.join();
  if (native_->err_reader.joinable()) native_->err_reader.join();
  DWORD code = 0;
  GetExitCodeProcess(native_->process.hProcess, &code);
  return static_cast<int>(code);
}

// What QProcess::terminate sends: WM_CLOSE to the main thread, which the
// service reads as a stop request (a console event does not cross process
// groups under Wine). The thread has its message queue once it announced
// its port, which the tests wait for; a few tries cover a slow start.
int ServiceChild::request_stop() {
  bool posted = false;
  for (int attempt = 0; attempt < 50 && !posted; ++attempt) {
    posted = PostThreadMessageW(native_->process.dwThreadId, WM_CLOSE, 0, 0) != 0;
    if (!posted) Sleep(100);
  }
  if (!posted) ADD_FAILURE() << "no stop request could be posted (error " << GetLastError() << ")";
  return wait_for_exit();
}

}  // namespace plandesk::stand_in::testing
