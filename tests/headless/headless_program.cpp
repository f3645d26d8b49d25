/*
 * Runs the built program in headless mode as a child QProcess and gathers what it writes. The
 * constructor builds the child's environment from base_environment(), any sanitizer options set in
 * the suite's own environment and the caller's `env`. It then applies `in_child` through
 * prepare_child and starts the program. The waits, finish() and err() all pull pending bytes into
 * out_ and err_ through read_available(). out() reads nothing itself, so it shows only what the
 * last of those calls collected. The destructor kills a child still running, and every single wait
 * is bounded by guard_ms.
 */
#include "headless_program.h"

#include <QProcessEnvironment>

#include "support/child_process.h"

namespace plandesk::testing {
namespace {

// The bound on each single wait, 60 s. The loops in the waits start a fresh bound on every round,
// so a program that keeps writing can hold them longer.
constexpr int guard_ms = 60000;

}  // namespace

HeadlessProgram::HeadlessProgram(const QStringList& args, const std::map<QString, QString>& env,
                                 const std::function<void()>& in_child) {
  QProcessEnvironment environment = base_environment();
  // A sanitized build's program writes its reports where the suite's run
  // looks for them.
  for (const char* name : {"ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS"})
    if (qEnvironmentVariableIsSet(name)) environment.insert(name, qEnvironmentVariable(name));
  // The caller's entries go in last, so they replace a sanitizer variable of the same name.
  for (const auto& [key, value] : env) environment.insert(key, value);
  process_.setProcessEnvironment(environment);
  prepare_child(process_, in_child);
  // "--headless" always comes before the caller's arguments.
  process_.start(PLANDESK_BINARY, QStringList{"--headless"} + args);
  process_.waitForStarted(guard_ms);
}

HeadlessProgram::~HeadlessProgram() {
  if (process_.state() != QProcess::NotRunning) {
    // Waits after the kill so the child has ended before process_ is destroyed.
    process_.kill();
    process_.waitForFinished(guard_ms);
  }
}

void HeadlessProgram::read_available() {
  // Both channels are drained whichever read channel is current.
  out_ += process_.readAllStandardOutput().toStdString();
  err_ += process_.readAllStandardError().toStdString();
}

bool HeadlessProgram::wait_for_output(const std::string& text, std::size_t from) {
  for (;;) {
    read_available();
    // Text before `from` does not count. A `from` past the end of out_ finds nothing.
    if (out_.find(text, from) != std::string::npos) return true;
    if (process_.state() == QProcess::NotRunning) return false;
    // A false waitForReadyRead while the child is still running means the guard ran out. If the
    // child has just ended, the loop goes round once more to read its last bytes and returns
    // through the state check.
    if (!process_.waitForReadyRead(guard_ms) && process_.state() == QProcess::Running) return false;
  }
}

bool HeadlessProgram::wait_for_error(const std::string& text) {
  // waitForReadyRead waits on the current read channel only.
  process_.setReadChannel(QProcess::StandardError);
  for (;;) {
    read_available();
    if (err_.find(text) != std::string::npos) break;
    if (process_.state() == QProcess::NotRunning ||
        (!process_.waitForReadyRead(guard_ms) && process_.state() == QProcess::Running))
      break;
  }
  // Puts the read channel back so a later wait_for_output waits on standard output again.
  process_.setReadChannel(QProcess::StandardOutput);
  // Checked again here because the loop breaks both when the text was found and when it was not.
  return err_.find(text) != std::string::npos;
}

int HeadlessProgram::finish() {
  // A child that has already ended is not waited on; waitForFinished gives false when the guard
  // runs out.
  const bool ended = process_.state() == QProcess::NotRunning || process_.waitForFinished(guard_ms);
  read_available();
  // A crash, a kill by a signal or a child still running after the guard all give -1.
  if (!ended || process_.exitStatus() != QProcess::NormalExit) return -1;
  return process_.exitCode();
}

void HeadlessProgram::request_stop() const {
  testing::request_stop(process_);
}

bool HeadlessProgram::catches_stop_requests() const {
  return testing::catches_stop_requests(process_);
}

std::string HeadlessProgram::err() {
  // Reads first so the result holds everything written so far, unlike out().
  read_available();
  return err_;
}

}  // namespace plandesk::testing
