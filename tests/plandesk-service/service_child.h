#pragma once
// The built plandesk-service program as a child process, its standard
// output and error read into strings as they come.

#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace plandesk::stand_in::testing {

class ServiceChild {
 public:
  explicit ServiceChild(const std::vector<std::string>& args);
  // Kills a child still running.
  ~ServiceChild();
  ServiceChild(const ServiceChild&) = delete;
  ServiceChild& operator=(const ServiceChild&) = delete;

  bool started() const;

  // The first line of standard output, waiting for it (the guard only keeps
  // a broken program from hanging the suite).
  std::string first_line();

  // Exit code (on POSIX 128 + signal number when a signal ended it). A
  // program that does not end within the guard is killed, so a fault cannot
  // hang the suite.
  int wait_for_exit();
  // Asks the program to stop as the system does (SIGTERM; Ctrl+Break to
  // its process group on Windows), then waits for its end.
  int request_stop();

  std::string out() const;
  std::string err() const;

 private:
  // Called by the reading threads.
  void append(bool to_err, std::string_view bytes);
  void output_closed();

  struct Native;
  std::unique_ptr<Native> native_;
  mutable std::mutex mutex_;
  std::string out_, err_;
  bool closed_ = false;
};

}  // namespace plandesk::stand_in::testing
