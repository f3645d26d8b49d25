// The data folder is in the user's profile (%APPDATA%), whose access list
// lets in only the user, the system and administrators; what is created
// there inherits it. So nothing here sets an access list of its own: the
// Windows counterpart of mode 0700 and 0600 is the folder's place.

#include "platform/private_files.h"

#include <windows.h>

#include <limits>

#include "platform/windows/win32_error.h"

namespace plandesk {

std::error_code make_private_folder(const std::filesystem::path& folder) {
  if (!::CreateDirectoryW(folder.c_str(), nullptr)) return last_win32_error();
  return {};
}

std::error_code create_private_file(const std::filesystem::path& file) {
  const HANDLE handle =
      ::CreateFileW(file.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return last_win32_error();
  ::CloseHandle(handle);
  return {};
}

std::error_code link_no_replace(const std::filesystem::path& from, const std::filesystem::path& to) {
  if (::CreateHardLinkW(to.c_str(), from.c_str(), nullptr)) return {};
  const DWORD cause = ::GetLastError();
  // FAT and exFAT (a data folder on a removable disk) have no hard links; a
  // copy keeps the content as well.
  if (cause != ERROR_INVALID_FUNCTION && cause != ERROR_NOT_SUPPORTED) return win32_error(cause);
  if (!::CopyFileW(from.c_str(), to.c_str(), TRUE)) return last_win32_error();
  return {};
}

std::error_code rename_no_replace(const std::filesystem::path& from, const std::filesystem::path& to) {
  // Without MOVEFILE_REPLACE_EXISTING the move fails when `to` exists.
  if (!::MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_WRITE_THROUGH)) return last_win32_error();
  return {};
}

FileReader::FileReader(const std::filesystem::path& file) {
  const HANDLE handle =
      ::CreateFileW(file.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE)
    error_ = last_win32_error();
  else
    handle_ = reinterpret_cast<std::intptr_t>(handle);
}

FileReader::~FileReader() {
  if (handle_ != -1) ::CloseHandle(reinterpret_cast<HANDLE>(handle_));
}

std::optional<std::uintmax_t> FileReader::size() const {
  LARGE_INTEGER size{};
  if (handle_ == -1 || !::GetFileSizeEx(reinterpret_cast<HANDLE>(handle_), &size) || size.QuadPart < 0)
    return std::nullopt;
  return static_cast<std::uintmax_t>(size.QuadPart);
}

FileRead FileReader::read(char* into, std::size_t room) {
  const DWORD asked =
      room > std::numeric_limits<DWORD>::max() ? std::numeric_limits<DWORD>::max() : static_cast<DWORD>(room);
  DWORD got = 0;
  if (!::ReadFile(reinterpret_cast<HANDLE>(handle_), into, asked, &got, nullptr))
    return {false, 0, last_win32_error()};
  return {true, got, {}};
}

}  // namespace plandesk
