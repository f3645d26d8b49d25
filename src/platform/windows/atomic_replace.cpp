// Windows has no folder to sync: MOVEFILE_WRITE_THROUGH returns only once
// the rename is on the disk. The temporary files inherit the access list of
// the user's profile folder they are made in (see private_files.cpp).

#include "platform/atomic_replace.h"

#include <windows.h>

#include <limits>
#include <random>
#include <string>

#include "platform/windows/win32_error.h"

namespace plandesk {
namespace {

namespace fs = std::filesystem;

// A new file beside `file` under a name no one uses; INVALID_HANDLE_VALUE
// with `error` set on failure.
HANDLE create_temporary(const fs::path& file, fs::path& name, std::error_code& error) {
  static constexpr char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  std::random_device seed;
  std::mt19937 pick(seed());
  std::uniform_int_distribution<std::size_t> letter(0, sizeof letters - 2);
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::wstring suffix = L".";
    for (int i = 0; i < 6; ++i) suffix += static_cast<wchar_t>(letters[letter(pick)]);
    name = file;
    name += suffix;
    const HANDLE handle =
        ::CreateFileW(name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle != INVALID_HANDLE_VALUE) return handle;
    error = last_win32_error();
    if (error != std::errc::file_exists) return INVALID_HANDLE_VALUE;
  }
  return INVALID_HANDLE_VALUE;
}

std::error_code write_all(HANDLE handle, std::string_view bytes) {
  while (!bytes.empty()) {
    const DWORD asked = bytes.size() > std::numeric_limits<DWORD>::max() ? std::numeric_limits<DWORD>::max()
                                                                         : static_cast<DWORD>(bytes.size());
    DWORD written = 0;
    if (!::WriteFile(handle, bytes.data(), asked, &written, nullptr)) return last_win32_error();
    bytes.remove_prefix(written);
  }
  return {};
}

}  // namespace

std::error_code replace_file(const fs::path& file, std::string_view bytes) {
  fs::path name;
  std::error_code error;
  const HANDLE handle = create_temporary(file, name, error);
  if (handle == INVALID_HANDLE_VALUE) return error;
  error = write_all(handle, bytes);
  if (!error && !::FlushFileBuffers(handle)) error = last_win32_error();
  ::CloseHandle(handle);
  if (!error) error = move_over(name, file);
  if (error) ::DeleteFileW(name.c_str());
  return error;
}

TemporaryFile make_temporary_beside(const fs::path& file) {
  fs::path name;
  std::error_code error;
  const HANDLE handle = create_temporary(file, name, error);
  if (handle == INVALID_HANDLE_VALUE) return {false, {}, error};
  ::CloseHandle(handle);
  return {true, name, {}};
}

std::error_code move_over(const fs::path& from, const fs::path& to) {
  if (!::MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
    return last_win32_error();
  return {};
}

}  // namespace plandesk
