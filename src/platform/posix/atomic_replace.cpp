#include "platform/atomic_replace.h"

#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

#include <cerrno>
#include <string>

namespace plandesk {
namespace {

namespace fs = std::filesystem;

std::error_code last_error() {
  return {errno, std::generic_category()};
}

fs::path folder_of(const fs::path& file) {
  return file.has_parent_path() ? file.parent_path() : fs::path(".");
}

// A rename is durable once the folder's entries are. A folder that cannot
// be synced (some file systems refuse) leaves the rename done, as before.
void sync_folder(const fs::path& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

// Opens a new owner-only file beside `file`; -1 with `error` set on failure.
int open_temporary(const fs::path& file, std::string& name, std::error_code& error) {
  name = (folder_of(file) / (file.filename().string() + ".XXXXXX")).string();
  // mkostemp creates the file readable and writable by its owner only.
  const int fd = ::mkostemp(name.data(), O_CLOEXEC);
  if (fd < 0) error = last_error();
  return fd;
}

}  // namespace

std::error_code replace_file(const fs::path& file, std::string_view bytes) {
  std::string name;
  std::error_code error;
  const int fd = open_temporary(file, name, error);
  if (fd < 0) return error;
  const auto abandon = [&](std::error_code cause) {
    ::close(fd);
    ::unlink(name.c_str());
    return cause;
  };
  std::size_t done = 0;
  while (done < bytes.size()) {
    const auto n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return abandon(last_error());
    }
    done += static_cast<std::size_t>(n);
  }
  if (::fsync(fd) != 0) return abandon(last_error());
  if (::close(fd) != 0) {
    error = last_error();
    ::unlink(name.c_str());
    return error;
  }
  if (::rename(name.c_str(), file.c_str()) != 0) {
    error = last_error();
    ::unlink(name.c_str());
    return error;
  }
  sync_folder(folder_of(file));
  return {};
}

TemporaryFile make_temporary_beside(const fs::path& file) {
  std::string name;
  std::error_code error;
  const int fd = open_temporary(file, name, error);
  if (fd < 0) return {false, {}, error};
  ::close(fd);
  return {true, name, {}};
}

std::error_code move_over(const fs::path& from, const fs::path& to) {
  if (::rename(from.c_str(), to.c_str()) != 0) return last_error();
  sync_folder(folder_of(to));
  return {};
}

}  // namespace plandesk
