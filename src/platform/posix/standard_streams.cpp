#include "platform/standard_streams.h"

#include <fcntl.h>
#include <limits.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "platform/posix/stop_request_fd.h"

namespace plandesk {

// Waits for room with poll(2) and writes at most PIPE_BUF bytes once there
// is room, so that no single write can block.
WriteOutcome write_standard(StandardStream stream, std::string_view bytes, bool until_stop) {
  const int fd = stream == StandardStream::output ? STDOUT_FILENO : STDERR_FILENO;
  const int stop_fd = until_stop ? stop_request_fd() : -1;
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

bool standard_output_open() {
  return ::fcntl(STDOUT_FILENO, F_GETFD) != -1;
}

void survive_broken_pipes() {
  ::signal(SIGPIPE, SIG_IGN);
}

}  // namespace plandesk
