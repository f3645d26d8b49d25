#include "platform/standard_streams.h"

#include <windows.h>

#include <algorithm>
#include <atomic>
#include <string>

#include "platform/windows/stop_request_event.h"

namespace plandesk {
namespace {

constexpr std::size_t chunk_size = 4096;

bool stop_came(HANDLE stop) {
  return stop && WaitForSingleObject(stop, 0) == WAIT_OBJECT_0;
}

// A console shows UTF-16; the bytes are UTF-8 whatever its code page.
WriteOutcome write_console(HANDLE console, std::string_view bytes, HANDLE stop) {
  const int length =
      MultiByteToWideChar(CP_UTF8, 0, bytes.data(), static_cast<int>(bytes.size()), nullptr, 0);
  std::wstring text(static_cast<std::size_t>(length), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, bytes.data(), static_cast<int>(bytes.size()), text.data(), length);
  std::wstring_view rest = text;
  while (!rest.empty()) {
    if (stop_came(stop)) return WriteOutcome::stopped;
    DWORD written = 0;
    const auto chunk = static_cast<DWORD>(std::min(rest.size(), chunk_size));
    if (!WriteConsoleW(console, rest.data(), chunk, &written, nullptr) || written == 0)
      return WriteOutcome::failed;
    rest.remove_prefix(written);
  }
  return WriteOutcome::written;
}

// A write to a pipe blocks while its reader does not read (anonymous pipes
// have no waiting for room); the stop cancels it from a waiting thread.
struct BlockedWriteCancel {
  HANDLE writer = nullptr;
  std::atomic<bool> done{false};
};

VOID CALLBACK cancel_blocked_write(PVOID context, BOOLEAN) {
  auto* cancel = static_cast<BlockedWriteCancel*>(context);
  // The next write may not have begun yet: cancel until the writing ended.
  while (!cancel->done.load()) {
    CancelSynchronousIo(cancel->writer);
    Sleep(10);
  }
}

WriteOutcome write_file(HANDLE file, std::string_view bytes, HANDLE stop) {
  BlockedWriteCancel cancel;
  HANDLE wait = nullptr;
  if (stop && DuplicateHandle(GetCurrentProcess(), GetCurrentThread(), GetCurrentProcess(), &cancel.writer, 0,
                              FALSE, DUPLICATE_SAME_ACCESS))
    RegisterWaitForSingleObject(&wait, stop, cancel_blocked_write, &cancel, INFINITE,
                                WT_EXECUTEONLYONCE | WT_EXECUTELONGFUNCTION);
  WriteOutcome outcome = WriteOutcome::written;
  while (!bytes.empty()) {
    if (stop_came(stop)) {
      outcome = WriteOutcome::stopped;
      break;
    }
    DWORD written = 0;
    const auto chunk = static_cast<DWORD>(std::min(bytes.size(), chunk_size));
    if (!WriteFile(file, bytes.data(), chunk, &written, nullptr)) {
      // ERROR_NO_DATA, ERROR_BROKEN_PIPE: the reader is gone.
      outcome = stop_came(stop) ? WriteOutcome::stopped : WriteOutcome::failed;
      break;
    }
    bytes.remove_prefix(written);
  }
  cancel.done.store(true);
  if (wait) UnregisterWaitEx(wait, INVALID_HANDLE_VALUE);
  if (cancel.writer) CloseHandle(cancel.writer);
  return outcome;
}

}  // namespace

WriteOutcome write_standard(StandardStream stream, std::string_view bytes, bool until_stop) {
  const HANDLE handle = GetStdHandle(stream == StandardStream::output ? STD_OUTPUT_HANDLE : STD_ERROR_HANDLE);
  if (!handle || handle == INVALID_HANDLE_VALUE) return WriteOutcome::failed;
  if (bytes.empty()) return WriteOutcome::written;
  const HANDLE stop = until_stop ? stop_request_event() : nullptr;
  DWORD mode = 0;
  if (GetConsoleMode(handle, &mode)) return write_console(handle, bytes, stop);
  return write_file(handle, bytes, stop);
}

bool standard_output_open() {
  const HANDLE handle = GetStdHandle(STD_OUTPUT_HANDLE);
  if (!handle || handle == INVALID_HANDLE_VALUE) return false;
  SetLastError(NO_ERROR);
  return GetFileType(handle) != FILE_TYPE_UNKNOWN || GetLastError() == NO_ERROR;
}

void survive_broken_pipes() {
  // A write to a pipe without a reader fails with ERROR_NO_DATA; nothing
  // ends the process for it.
}

}  // namespace plandesk
