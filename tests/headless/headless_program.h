#pragma once
// The built plandesk run with --headless as a child process: no DISPLAY,
// no WAYLAND_DISPLAY, no QT_QPA_PLATFORM, standard input a pipe.

#include <QProcess>
#include <QStringList>
#include <chrono>
#include <functional>
#include <map>
#include <string>

namespace plandesk::testing {

class HeadlessProgram {
 public:
  // `env` is added to base_environment() (support/child_process.h);
  // nothing else is passed on.
  // `in_child` runs in the child just before the program starts (to give it
  // another standard output, say); POSIX only.
  HeadlessProgram(const QStringList& args, const std::map<QString, QString>& env = {},
                  const std::function<void()>& in_child = {});
  ~HeadlessProgram();
  HeadlessProgram(const HeadlessProgram&) = delete;
  HeadlessProgram& operator=(const HeadlessProgram&) = delete;

  // Reads standard output until it holds `text` at or after `from` (a byte
  // position in out()); false when the program ended first. The guard only
  // keeps a broken program from hanging the suite.
  bool wait_for_output(const std::string& text, std::size_t from = 0);
  // The same for standard error, anywhere in it.
  bool wait_for_error(const std::string& text);
  // Waits for the end: the exit code, -1 when it crashed or hung.
  int finish();
  // As a session's end or Ctrl+C asks it (support/child_process.h).
  void request_stop() const;
  bool catches_stop_requests() const;
  qint64 pid() const { return process_.processId(); }

  const std::string& out() const { return out_; }
  std::string err();

 private:
  void read_available();

  QProcess process_;
  std::string out_;
  std::string err_;
};

}  // namespace plandesk::testing
