/*
 * Wraps POSIX calls for owner-only folders and files, renames and links that never replace a name,
 * and a read-only file. Each failure becomes a generic-category error_code from errno, so callers
 * compare against std::errc, and an empty code means success. FileReader keeps its descriptor as
 * an intptr_t, with -1 meaning not open.
 */
#include "platform/private_files.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace plandesk {
namespace {

std::error_code last_error() {
  return {errno, std::generic_category()};
}

}  // namespace

std::error_code make_private_folder(const std::filesystem::path& folder) {
  if (::mkdir(folder.c_str(), S_IRWXU) != 0) return last_error();
  return {};
}

std::error_code create_private_file(const std::filesystem::path& file) {
  // O_EXCL makes this fail with EEXIST when the name exists, and the umask can only narrow 0600.
  const int fd = ::open(file.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0600);
  if (fd < 0) return last_error();
  ::close(fd);
  return {};
}

std::error_code link_no_replace(const std::filesystem::path& from, const std::filesystem::path& to) {
  if (::link(from.c_str(), to.c_str()) != 0) return last_error();
  return {};
}

std::error_code rename_no_replace(const std::filesystem::path& from, const std::filesystem::path& to) {
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return {};
  // Only EINVAL or ENOSYS, meaning the flag or call is unsupported, fall through to link and
  // unlink.
  if (errno != EINVAL && errno != ENOSYS) return last_error();
  // A file system without the flag: link and unlink never replace either.
  if (::link(from.c_str(), to.c_str()) != 0) return last_error();
  ::unlink(from.c_str());
  return {};
}

FileReader::FileReader(const std::filesystem::path& file) {
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0)
    error_ = last_error();
  else
    handle_ = fd;
}

FileReader::~FileReader() {
  if (handle_ != -1) ::close(static_cast<int>(handle_));
}

std::optional<std::uintmax_t> FileReader::size() const {
  struct stat info {};
  if (handle_ == -1 || ::fstat(static_cast<int>(handle_), &info) != 0) return std::nullopt;
  return static_cast<std::uintmax_t>(info.st_size);
}

FileRead FileReader::read(char* into, std::size_t room) {
  for (;;) {
    const auto n = ::read(static_cast<int>(handle_), into, room);
    if (n >= 0) return {true, static_cast<std::size_t>(n), {}};
    // EINTR retries the read, and any other failure returns ok false.
    if (errno != EINTR) return {false, 0, last_error()};
  }
}

}  // namespace plandesk
