#pragma once
// The built plandesk as a child process with the environment given (and
// nothing else); its standard output and error go to files read after it
// ends. POSIX spawns it, Windows creates it; a stop request is SIGTERM or
// the program's named stop event.

#include <chrono>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace plandesk::testing {

class Program {
 public:
  Program(const std::vector<std::string>& args, const std::map<std::string, std::string>& env,
          const std::filesystem::path& folder);
  // Kills a program that is still running.
  ~Program();
  Program(const Program&) = delete;
  Program& operator=(const Program&) = delete;

  bool started() const;
  long long pid() const;

  // True once the program catches stop requests: from then on one closes
  // its windows instead of cutting it off. The bound only keeps a broken
  // program from hanging the suite.
  bool catches_stop_requests() const;
  // As a session's end or Ctrl+C asks it.
  void request_stop() const;

  // Waits at most `guard` for the program to end; false when it is still
  // running. The guard only keeps a hanging program from hanging the suite.
  bool ends_within(std::chrono::seconds guard);
  int exit_code() const { return status_; }
  // True while the program has not ended.
  bool running();
  // The exit code, or -1 when the program did not exit normally.
  int wait();

  std::string out() const { return read(out_); }
  std::string err() const { return read(err_); }

  struct Child;

 private:
  static std::string read(const std::filesystem::path& file);

  std::filesystem::path out_, err_;
  std::unique_ptr<Child> child_;
  int status_ = -1;
};

// The environment the program needs to run here and nothing of the user's
// (support/child_process.h), with HOME set to `home`.
std::map<std::string, std::string> program_environment(const std::filesystem::path& home);

}  // namespace plandesk::testing
