/*
 * Decides, before the toolkit starts, whether a window can be opened. A named Wayland display or
 * Qt platform, or an X display on another host, is trusted as given; a local X display counts only
 * when its socket accepts a connection, by file path or in the abstract namespace.
 */
#include "app/display_probe.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <string_view>

namespace plandesk {
namespace {

std::string environment(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

// Connects to a Unix socket by path, or in the abstract namespace when
// `abstract` is set (where the X server also listens on Linux).
bool accepts(const std::string& path, bool abstract) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  // An abstract name starts with a zero byte, already there in the zeroed address, so the path is
  // copied one byte further in.
  const std::size_t offset = abstract ? 1 : 0;
  if (path.size() + offset >= sizeof address.sun_path) return false;
  std::memcpy(address.sun_path + offset, path.data(), path.size());
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  // The length ends exactly at the name, with no trailing zero: for X0, abstract, it is the
  // sun_path offset plus 1 plus 17.
  const auto length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + offset + path.size());
  const bool connected = ::connect(fd, reinterpret_cast<const sockaddr*>(&address), length) == 0;
  ::close(fd);
  return connected;
}

}  // namespace

DisplayProbe probe_display() {
  DisplayProbe probe;
  if (!environment("WAYLAND_DISPLAY").empty() || !environment("QT_QPA_PLATFORM").empty()) {
    probe.available = true;
    return probe;
  }
  probe.display = environment("DISPLAY");
  const std::string_view display = probe.display;
  // The last colon is taken, so ":0" and "unix:0" are local and anything else before it is a
  // remote host.
  const std::size_t colon = display.rfind(':');
  if (colon == std::string_view::npos) return probe;  // empty or not a display name
  const std::string_view host = display.substr(0, colon);
  if (!host.empty() && host != "unix") {
    probe.available = true;
    return probe;
  }
  std::string_view number = display.substr(colon + 1);
  number = number.substr(0, number.find('.'));  // without the screen
  // ":0.1" leaves the number "0"; an empty or non-numeric number leaves available false.
  if (number.empty() || number.find_first_not_of("0123456789") != std::string_view::npos) return probe;
  const std::string socket = "/tmp/.X11-unix/X" + std::string(number);
  probe.available = accepts(socket, false) || accepts(socket, true);
  return probe;
}

}  // namespace plandesk
