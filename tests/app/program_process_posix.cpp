/*
 * Runs the built binary as a child through posix_spawn, with only the given environment and with
 * descriptors 1 and 2 opened onto out.txt and err.txt in the given folder. The child's pid is the
 * only state, and -1 marks a failed spawn. running, ends_within and wait reap the child with
 * waitpid and keep its exit code in status_, which stays -1 until a normal exit is seen. The
 * destructor kills and reaps a child whose status_ is still below zero.
 */
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <sstream>
#include <thread>

#include "app/program_process.h"

namespace plandesk::testing {

struct Program::Child {
  pid_t pid = -1;
};

namespace {

// A normal exit gives its code (0 to 255); a death by signal, such as the destructor's SIGKILL,
// gives -1.
int exit_status_of(int status) {
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

Program::Program(const std::vector<std::string>& args, const std::map<std::string, std::string>& env,
                 const std::filesystem::path& folder)
    : out_(folder / "out.txt"), err_(folder / "err.txt"), child_(std::make_unique<Child>()) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // Truncating on open makes each run's files hold only that run's output; mode 0600 leaves them
  // readable by the owner alone.
  posix_spawn_file_actions_addopen(&actions, 1, out_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_addopen(&actions, 2, err_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  std::vector<std::string> all{PLANDESK_BINARY};
  all.insert(all.end(), args.begin(), args.end());
  std::vector<std::string> env_lines;
  // posix_spawn takes the environment as a null-terminated array of KEY=VALUE strings, so each map
  // entry becomes one such string.
  for (const auto& [key, value] : env) env_lines.push_back(key + "=" + value);
  std::vector<char*> argv, envp;
  // These pointers point into all and env_lines, which must outlive the posix_spawn call below.
  for (auto& a : all) argv.push_back(a.data());
  for (auto& e : env_lines) envp.push_back(e.data());
  argv.push_back(nullptr);
  envp.push_back(nullptr);
  if (posix_spawn(&child_->pid, PLANDESK_BINARY, &actions, nullptr, argv.data(), envp.data()) != 0)
    child_->pid = -1;
  posix_spawn_file_actions_destroy(&actions);
}

Program::~Program() {
  if (child_->pid > 0 && status_ < 0) {
    ::kill(child_->pid, SIGKILL);
    wait();
  }
}

bool Program::started() const {
  return child_->pid > 0;
}

long long Program::pid() const {
  return child_->pid;
}

bool Program::catches_stop_requests() const {
  for (int i = 0; i < 20000; ++i) {
    // The SigCgt field in /proc/<pid>/status is a hex mask of caught signals in which signal n is
    // bit n-1, so the program catches SIGTERM once that bit is set. A file that is not readable
    // yet yields no lines, and the loop tries again a millisecond later, giving up after 20000
    // tries.
    std::ifstream status("/proc/" + std::to_string(child_->pid) + "/status");
    for (std::string line; std::getline(status, line);)
      if (line.rfind("SigCgt:", 0) == 0 && (std::stoull(line.substr(7), nullptr, 16) >> (SIGTERM - 1)) & 1)
        return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return false;
}

void Program::request_stop() const {
  ::kill(child_->pid, SIGTERM);
}

bool Program::ends_within(std::chrono::seconds guard) {
  const auto until = std::chrono::steady_clock::now() + guard;
  while (std::chrono::steady_clock::now() < until) {
    int status = 0;
    // WNOHANG makes waitpid return 0 at once while the child runs; polling every 20 ms bounds the
    // wait by guard.
    const pid_t done = ::waitpid(child_->pid, &status, WNOHANG);
    if (done == child_->pid) {
      status_ = exit_status_of(status);
      return true;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return false;
}

bool Program::running() {
  if (status_ >= 0) return false;
  int status = 0;
  const pid_t done = ::waitpid(child_->pid, &status, WNOHANG);
  // A return of 0 means the child is still alive; any other value that is not the pid gives false.
  if (done != child_->pid) return done == 0;
  status_ = exit_status_of(status);
  return false;
}

int Program::wait() {
  int status = 0;
  while (::waitpid(child_->pid, &status, 0) < 0 && errno == EINTR) {
  }
  status_ = exit_status_of(status);
  return status_;
}

std::string Program::read(const std::filesystem::path& file) {
  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

std::map<std::string, std::string> program_environment(const std::filesystem::path& home) {
  return {{"HOME", home.string()}, {"PATH", "/usr/bin:/bin"}};
}

}  // namespace plandesk::testing
