#pragma once
// The password of a headless login by user name. Never from the command
// line, where every user of the machine can read it.

#include <optional>
#include <string>
#include <string_view>

namespace plandesk {

class StopSignal;

// PLANDESK_PASSWORD taken out of the environment: its bytes are overwritten
// where they lie (the start-up environment, which /proc/PID/environ shows
// for the life of the process) and the variable is removed, so no program
// started later inherits it. Nothing when it is not set.
std::optional<std::string> take_environment_password();

// `from_environment` when there is one; otherwise asked for on the terminal
// of standard input, typed without echo. Nothing when neither is there, or
// when a stop came while waiting for it.
std::optional<std::string> headless_password(std::optional<std::string> from_environment,
                                             std::string_view user_name, const StopSignal& stop);

}  // namespace plandesk
