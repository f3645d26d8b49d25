#pragma once
// A line typed at the terminal (the console on Windows) without echo, for a
// password.

#include <functional>
#include <optional>
#include <string>

namespace plandesk {

// Whether standard input is a terminal a person types at (not a pipe or a
// file).
bool standard_input_is_terminal();

// One line from the terminal of standard input, echo off while it is typed
// and restored however the reading ends; UTF-8, without the line end.
// Nothing when `stopped()` says so before the line is done (asked every
// short while, so a caught Ctrl+C ends the prompt). The typed text is kept
// in one buffer and wiped where the platform held a copy.
std::optional<std::string> read_hidden_line(const std::function<bool()>& stopped);

// Removes `name` from the environment of this process, the copies the
// platform keeps included, so no program started later inherits it.
void remove_environment_variable(const char* name);

}  // namespace plandesk
