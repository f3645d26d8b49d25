/*
 * Starts programs on Linux: finds the running executable through /proc/self/exe, adds no name
 * suffix, and lets execv replace this process.
 */
#include "platform/program_start.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace plandesk {

std::filesystem::path own_program_file() {
  std::error_code ec;
  // The error_code overload gives an empty path instead of throwing.
  return std::filesystem::read_symlink("/proc/self/exe", ec);
}

std::filesystem::path program_file_name(const std::filesystem::path& base) {
  return base;
}

bool can_start(const std::filesystem::path& program) {
  return ::access(program.c_str(), X_OK) == 0;
}

HandOver hand_over_to(const std::filesystem::path& program, char** argv) {
  ::execv(program.c_str(), argv);
  // execv returned, so it failed and errno holds why.
  HandOver failed;
  failed.error = std::strerror(errno);
  return failed;
}

}  // namespace plandesk
