#pragma once
// The password of a headless login by user name. Never from the command
// line, where every user of the machine can read it.

#include <optional>
#include <string>
#include <string_view>

namespace plandesk {

class StopSignal;

// PLANDESK_PASSWORD when it is set; otherwise asked for on the terminal of
// standard input, typed without echo. Nothing when neither is there, or
// when a stop came while waiting for it.
std::optional<std::string> headless_password(std::string_view user_name, const StopSignal& stop);

}  // namespace plandesk
