/*
 * Finds a headless login's password: from PLANDESK_PASSWORD, else typed on the terminal without
 * echo. take_environment_password() is called at start-up before anything else reads the
 * environment, and headless_password() then takes its result along with the user name.
 */
#include "headless/password_prompt.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "headless/stop_signal.h"
#include "platform/hidden_input.h"
#include "text/secret.h"

namespace plandesk {

std::optional<std::string> take_environment_password() {
  char* given = std::getenv("PLANDESK_PASSWORD");
  if (!given) return std::nullopt;
  std::optional<std::string> password(given);
  // The copy above is made first, since the original bytes are overwritten here.
  wipe(given, std::strlen(given));
  remove_environment_variable("PLANDESK_PASSWORD");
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
  // Without a terminal nobody can type it; the caller then reports a usage error.
  if (!standard_input_is_terminal()) return std::nullopt;
  // The prompt goes to standard error, which keeps standard output for the reports alone.
  std::fprintf(stderr, "Password for %.*s: ", static_cast<int>(user_name.size()), user_name.data());
  std::fflush(stderr);
  // The callback lets the read give up once a stop is requested.
  std::optional<std::string> line = read_hidden_line([&stop] { return stop.requested(); });
  // The typed line end was not echoed.
  std::fputs("\n", stderr);
  return line;
}

}  // namespace plandesk
