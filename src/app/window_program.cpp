/*
 * Finds the window program and hands the process over to it. Candidates are tried in the order
 * window_program_candidates gives them. The first one that can start ends the search: a failed
 * hand-over to it returns 1 without trying the next. Only when no candidate can start is the whole
 * list of paths tried printed.
 */
#include "app/window_program.h"

#include <cstdio>
#include <string>

#include "platform/program_start.h"

namespace plandesk {

std::vector<std::filesystem::path> window_program_candidates(const std::filesystem::path& launcher) {
  const std::filesystem::path folder = launcher.parent_path();
  return {
      program_file_name(folder / window_program_name),
      program_file_name((folder / ".." / "libexec" / "plandesk" / window_program_name).lexically_normal())};
}

int run_window_program(char** argv) {
  std::string tried;
  for (const auto& candidate : window_program_candidates(own_program_file())) {
    if (can_start(candidate)) {
      const HandOver hand_over = hand_over_to(candidate, argv);
      if (hand_over.started) return hand_over.exit_code;
      std::fprintf(stderr, "plandesk: cannot start the window program %s: %s\n", candidate.string().c_str(),
                   hand_over.error.c_str());
      return 1;
    }
    // Joins the paths with ", ", so two misses read "a, b" in the message below.
    tried += (tried.empty() ? "" : ", ") + candidate.string();
  }
  std::fprintf(stderr, "plandesk: the window program %s is missing (looked for %s)\n", window_program_name,
               tried.c_str());
  return 1;
}

}  // namespace plandesk
