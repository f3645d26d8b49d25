#pragma once
// Where the launcher finds the window program, and the hand-over to it.

#include <filesystem>
#include <vector>

namespace plandesk {

inline constexpr const char* window_program_name = "plandesk-window";

// The places tried, in order: beside the launcher (the build tree), then
// <launcher's folder>/../libexec/plandesk (the installed layout,
// /usr/bin/plandesk and /usr/libexec/plandesk/plandesk-window).
std::vector<std::filesystem::path> window_program_candidates(const std::filesystem::path& launcher);

// Replaces this process with the first candidate that can be run, keeping
// the process id and `argv` (argv[0] included). Returns only when none
// could, after one line on standard error.
void exec_window_program(char** argv);

}  // namespace plandesk
