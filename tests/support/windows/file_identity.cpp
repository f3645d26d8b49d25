/*
 * A file's identity on Windows is its volume serial number and 64-bit file index. Both are read
 * through a handle opened with no access rights, so every path to one file gives the same
 * identity.
 */
#include "support/file_identity.h"

#include <windows.h>

namespace plandesk::testing {

std::optional<FileIdentity> file_identity(const std::filesystem::path& file) {
  // Backup semantics let folders open too, and allowing every kind of sharing keeps this open from
  // being refused by other handles.
  const HANDLE handle = ::CreateFileW(file.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return std::nullopt;
  BY_HANDLE_FILE_INFORMATION info{};
  const bool known = ::GetFileInformationByHandle(handle, &info);
  ::CloseHandle(handle);
  if (!known) return std::nullopt;
  return FileIdentity{info.dwVolumeSerialNumber,
                      (static_cast<std::uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow};
}

}  // namespace plandesk::testing
