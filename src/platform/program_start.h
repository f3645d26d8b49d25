#pragma once
// Handing this process over to another program: on POSIX the other program
// replaces this one (same process id, so signals and the waiting parent
// reach it); on Windows it is started as a child and waited for, and its
// exit code becomes this program's.

#include <filesystem>
#include <string>
#include <vector>

namespace plandesk {

// The file of the running program, not argv[0], which a shell or a link may
// have named differently; empty when the system will not say.
std::filesystem::path own_program_file();

// `base` with the file name ending programs have on this platform (".exe"
// on Windows).
std::filesystem::path program_file_name(const std::filesystem::path& base);

// Whether `program` names a file this process may start.
bool can_start(const std::filesystem::path& program);

struct HandOver {
  bool started = false;
  int exit_code = 1;  // the other program's, when it was started and ended
  std::string error;  // the system's reason, when it was not started
};

// Runs `program` in place of this program with this program's arguments,
// argv[0] included (`argv` as main() got it; Windows reads its wide command
// line again, as main()'s argv lost what the code page cannot hold).
// Returns on POSIX only when it could not be started.
HandOver hand_over_to(const std::filesystem::path& program, char** argv);

// The Windows command line for `arguments`, each quoted so that the C
// runtime's parsing (CommandLineToArgvW) gives them back unchanged. UTF-8.
std::string windows_command_line(const std::vector<std::string>& arguments);

}  // namespace plandesk
