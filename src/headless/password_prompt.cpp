#include "headless/password_prompt.h"

#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "headless/stop_signal.h"
#include "text/secret.h"

namespace plandesk {
namespace {

// Reads one line from the terminal with echo off; echo is restored however
// the reading ends.
std::optional<std::string> read_hidden_line(const StopSignal& stop) {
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
    if (stop.requested()) {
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
  std::fputs("\n", stderr);
  return line;
}

}  // namespace

std::optional<std::string> take_environment_password() {
  char* given = std::getenv("PLANDESK_PASSWORD");
  if (!given) return std::nullopt;
  std::optional<std::string> password(given);
  wipe(given, std::strlen(given));
  ::unsetenv("PLANDESK_PASSWORD");
  return password;
}

std::optional<std::string> headless_password(std::optional<std::string> from_environment,
                                             std::string_view user_name, const StopSignal& stop) {
  if (from_environment) {
    // Moved out, and the room a short password had in the argument wiped.
    std::optional<std::string> taken = std::move(from_environment);
    wipe(*from_environment);
    return taken;
  }
  if (!::isatty(STDIN_FILENO)) return std::nullopt;
  std::fprintf(stderr, "Password for %.*s: ", static_cast<int>(user_name.size()), user_name.data());
  std::fflush(stderr);
  return read_hidden_line(stop);
}

}  // namespace plandesk
