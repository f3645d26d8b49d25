#include "app/window_program.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

namespace plandesk {

std::vector<std::filesystem::path> window_program_candidates(const std::filesystem::path& launcher) {
  const std::filesystem::path folder = launcher.parent_path();
  return {folder / window_program_name,
          (folder / ".." / "libexec" / "plandesk" / window_program_name).lexically_normal()};
}

void exec_window_program(char** argv) {
  std::error_code ec;
  // The launcher's own file, not argv[0], which a shell or a symbolic link
  // may have named differently.
  const std::filesystem::path launcher = std::filesystem::read_symlink("/proc/self/exe", ec);
  std::string tried;
  for (const auto& candidate : window_program_candidates(launcher)) {
    if (::access(candidate.c_str(), X_OK) == 0) {
      ::execv(candidate.c_str(), argv);
      std::fprintf(stderr, "plandesk: cannot start the window program %s: %s\n", candidate.c_str(),
                   std::strerror(errno));
      return;
    }
    tried += (tried.empty() ? "" : ", ") + candidate.string();
  }
  std::fprintf(stderr, "plandesk: the window program %s is missing (looked for %s)\n", window_program_name,
               tried.c_str());
}

}  // namespace plandesk
