#pragma once
// The few socket calls the stand-in makes beyond the HTTP library, the same
// on every system: POSIX sockets or Winsock, picked by the build.

#include <httplib.h>

#include <chrono>
#include <cstddef>
#include <string>

namespace plandesk::stand_in {

enum class SocketEvent { readable, writable };

// Waits up to `timeout` for `event` on `sock`; false on time-out or error.
// Interrupted waits are resumed.
bool wait_for_socket(socket_t sock, SocketEvent event, std::chrono::milliseconds timeout);

// One send or receive, resumed when interrupted; the count, 0 when the
// peer closed (receiving), negative on an error. Sending to a peer that
// went away is an error, never a signal.
std::ptrdiff_t send_some(socket_t sock, const char* bytes, std::size_t size);
std::ptrdiff_t receive_some(socket_t sock, char* bytes, std::size_t size);

// Ends the sending side only; the peer reads the end of the stream.
void shut_sending(socket_t sock);
// Ends both sides and releases the socket.
void shut_and_close(socket_t sock);
void close_socket(socket_t sock);

void set_no_delay(socket_t sock);
// A listening address no other socket may share: on Windows, SO_REUSEADDR
// would let a second program take a port that is in use.
void set_exclusive_address(socket_t sock);
void listen_again(socket_t sock, int backlog);

// The numeric address and port of either end; false when unknown.
bool peer_address(socket_t sock, std::string& ip, int& port);
bool local_address(socket_t sock, std::string& ip, int& port);

}  // namespace plandesk::stand_in
