#include "headless/output_channel.h"

#include <fcntl.h>
#include <limits.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace plandesk {
namespace {

// U+FFFD, shown by every terminal, never a command to one.
constexpr std::string_view control_mark = "\xEF\xBF\xBD";

}  // namespace

WriteOutcome write_fully(int fd, std::string_view bytes, int stop_fd) {
  while (!bytes.empty()) {
    pollfd fds[2] = {{fd, POLLOUT, 0}, {stop_fd, POLLIN, 0}};
    const int ready = ::poll(fds, stop_fd >= 0 ? 2 : 1, -1);
    if (ready < 0) {
      if (errno == EINTR) continue;
      return WriteOutcome::failed;
    }
    if (stop_fd >= 0 && fds[1].revents != 0) return WriteOutcome::stopped;
    if ((fds[0].revents & (POLLERR | POLLNVAL)) != 0) return WriteOutcome::failed;
    if ((fds[0].revents & (POLLOUT | POLLHUP)) == 0) continue;
    // POLLOUT on a pipe promises room for PIPE_BUF bytes, so this write
    // returns at once.
    const std::size_t chunk = std::min<std::size_t>(bytes.size(), PIPE_BUF);
    const ssize_t written = ::write(fd, bytes.data(), chunk);
    if (written < 0) {
      if (errno == EINTR || errno == EAGAIN) continue;
      return WriteOutcome::failed;
    }
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return WriteOutcome::written;
}

bool descriptor_open(int fd) {
  return ::fcntl(fd, F_GETFD) != -1;
}

std::string visible_text(std::string_view text, bool keep_line_ends) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if (byte == '\n' && keep_line_ends) {
      out += '\n';
    } else if (byte < 0x20 || byte == 0x7F) {
      out += control_mark;
    } else if (byte == 0xC2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) >= 0x80 &&
               static_cast<unsigned char>(text[i + 1]) <= 0x9F) {
      // U+0080 to U+009F: the C1 controls, CSI (U+009B) among them.
      out += control_mark;
      ++i;
    } else {
      out += text[i];
    }
  }
  return out;
}

}  // namespace plandesk
