#pragma once
// Where the launcher finds the window program, and the hand-over to it.

#include <filesystem>
#include <vector>

namespace plandesk {

inline constexpr const char* window_program_name = "plandesk-window";

// The places tried, in order: beside the launcher (the build tree, and the
// Windows installation), then <launcher's folder>/../libexec/plandesk (the
// installed POSIX layout, /usr/bin/plandesk and
// /usr/libexec/plandesk/plandesk-window). With ".exe" on Windows.
std::vector<std::filesystem::path> window_program_candidates(const std::filesystem::path& launcher);

// Hands over to the first candidate that can be started, with `argv`
// (argv[0] included): on POSIX it replaces this process, keeping the
// process id; on Windows the launcher waits for it. Returns main()'s
// status: the window program's on Windows; 1, after one line on standard
// error, when none could be started.
int run_window_program(char** argv);

}  // namespace plandesk
