#include "platform/hidden_input.h"

#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <cstdlib>

namespace plandesk {

bool standard_input_is_terminal() {
  return ::isatty(STDIN_FILENO) == 1;
}

std::optional<std::string> read_hidden_line(const std::function<bool()>& stopped) {
  termios old_mode{};
  const bool have_mode = ::tcgetattr(STDIN_FILENO, &old_mode) == 0;
  if (have_mode) {
    termios quiet = old_mode;
    quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
    ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &quiet);
  }
  std::optional<std::string> line = std::string();
  // Room enough that typing never moves the password and leaves a copy.
  line->reserve(1024);
  for (;;) {
    // Short waits, so that Ctrl+C (caught, not fatal here) ends the prompt.
    pollfd in{STDIN_FILENO, POLLIN, 0};
    if (stopped()) {
      line.reset();
      break;
    }
    if (::poll(&in, 1, 200) <= 0) continue;
    char c = 0;
    const ssize_t got = ::read(STDIN_FILENO, &c, 1);
    if (got <= 0 || c == '\n' || c == '\r') break;
    line->push_back(c);
  }
  if (have_mode) ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &old_mode);
  return line;
}

void remove_environment_variable(const char* name) {
  ::unsetenv(name);
}

}  // namespace plandesk
