/*
 * Builds whole-message sends from single sends, and a connected socket pair from a temporary IPv4
 * listener, as the raw server's stop signal uses.
 */
#include "support/loopback_socket.h"

namespace plandesk::testing {

bool LoopbackSocket::send_all(std::string_view bytes) const {
  while (!bytes.empty()) {
    const std::ptrdiff_t sent = send(bytes);
    // A zero return ends the loop too, which would otherwise repeat for ever.
    if (sent <= 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(sent));
  }
  return true;
}

std::pair<LoopbackSocket, LoopbackSocket> connected_pair() {
  LoopbackSocket listener(Loopback::ipv4);
  LoopbackSocket near(Loopback::ipv4);
  if (!listener.bind() || !listener.listen(1) || !near.connect(listener.port())) return {};
  LoopbackSocket far = listener.accept();
  if (!far.valid()) return {};
  return {std::move(near), std::move(far)};
}

}  // namespace plandesk::testing
