#pragma once
// Input for a program run on Qt's "vnc" platform (QT_QPA_PLATFORM=vnc:port=N):
// a minimal RFB client that presses keys and clicks the mouse there, so a
// test can drive the real window program in a child process, with no X
// server, as a user at its screen would.

#include <chrono>
#include <cstdint>

namespace plandesk::testing {

class VncInput {
 public:
  // Connects to the program's VNC server on 127.0.0.1:`port`, retrying for
  // at most `guard` while the program comes up; connected() says whether
  // it worked.
  VncInput(int port, std::chrono::milliseconds guard);
  ~VncInput();
  VncInput(const VncInput&) = delete;
  VncInput& operator=(const VncInput&) = delete;

  bool connected() const { return fd_ >= 0; }
  // Presses and releases a key, given as its X keysym (0xff0d: Return).
  bool press_key(std::uint32_t keysym);
  // Presses and releases the left button at a point of the screen.
  bool click(int x, int y);

 private:
  bool handshake();
  bool send_bytes(const void* bytes, std::size_t size);
  bool read_bytes(void* bytes, std::size_t size);

  int fd_ = -1;
};

// A port of 127.0.0.1 that nothing listens on now: bound, then given back.
int free_loopback_port();

}  // namespace plandesk::testing
