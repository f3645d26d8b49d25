/*
 * Starts the service binary as a child with posix_spawn, sending its standard output and error
 * down two pipes. A reader thread polls both pipes and passes each chunk to append until both
 * reach end of file, then calls output_closed. wait_for_exit polls waitpid for about 15 seconds,
 * kills a child that has not ended, and joins the reader. The destructor kills and reaps a child
 * that is still running.
 */
#include "../service_child.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

extern char** environ;

namespace plandesk::stand_in::testing {

struct ServiceChild::Native {
  pid_t pid = -1;
  bool exited = false;
  std::thread reader;
};

ServiceChild::ServiceChild(const std::vector<std::string>& args) : native_(std::make_unique<Native>()) {
  int out[2], err[2];
  // If a pipe cannot be made, pid stays -1, so started() is false, and no reader thread exists for
  // the destructor to join.
  if (pipe(out) != 0 || pipe(err) != 0) return;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], 1);
  posix_spawn_file_actions_adddup2(&actions, err[1], 2);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  posix_spawn_file_actions_addclose(&actions, err[0]);
  std::vector<std::string> all{PLANDESK_SERVICE_BINARY};
  all.insert(all.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (auto& arg : all) argv.push_back(arg.data());
  argv.push_back(nullptr);
  if (posix_spawn(&native_->pid, PLANDESK_SERVICE_BINARY, &actions, nullptr, argv.data(), environ) != 0)
    native_->pid = -1;
  posix_spawn_file_actions_destroy(&actions);
  // The parent drops its write ends so that the reader sees end of file once the child, the last
  // writer, has exited.
  close(out[1]);
  close(err[1]);
  native_->reader = std::thread([this, out_fd = out[0], err_fd = err[0]] {
    pollfd fds[2] = {{out_fd, POLLIN, 0}, {err_fd, POLLIN, 0}};
    int open_count = 2;
    char buffer[4096];
    while (open_count > 0) {
      if (poll(fds, 2, -1) < 0) break;
      for (int i = 0; i < 2; ++i) {
        if (fds[i].fd < 0 || fds[i].revents == 0) continue;
        const ssize_t n = read(fds[i].fd, buffer, sizeof buffer);
        // A read of zero or an error finishes that stream; its fd becomes -1, which poll skips,
        // and the loop ends when both streams are finished.
        if (n <= 0) {
          close(fds[i].fd);
          fds[i].fd = -1;
          --open_count;
          continue;
        }
        // Index 1 is the standard error pipe.
        append(i == 1, std::string_view(buffer, static_cast<std::size_t>(n)));
      }
    }
    output_closed();
  });
}

ServiceChild::~ServiceChild() {
  if (native_->pid > 0 && !native_->exited) {
    kill(native_->pid, SIGKILL);
    wait_for_exit();
  }
  if (native_->reader.joinable()) native_->reader.join();
}

bool ServiceChild::started() const {
  return native_->pid > 0;
}

int ServiceChild::wait_for_exit() {
  int status = 0;
  pid_t done = 0;
  // Up to 3000 checks 5 ms apart, about 15 seconds, before the child is treated as hung.
  for (int i = 0; i < 3000 && done == 0; ++i) {
    done = waitpid(native_->pid, &status, WNOHANG);
    if (done == 0) std::this_thread::sleep_for(std::chrono::milliseconds{5});
  }
  if (done == 0) {
    ADD_FAILURE() << "the program did not end; killed";
    kill(native_->pid, SIGKILL);
    waitpid(native_->pid, &status, 0);
  }
  native_->exited = true;
  if (native_->reader.joinable()) native_->reader.join();
  // A child ended by a signal gives 128 plus the signal number, as shells report it; e.g. SIGKILL
  // (9) gives 137.
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

int ServiceChild::request_stop() {
  // SIGTERM is the system's request to stop; the exit status that follows is what the test checks.
  kill(native_->pid, SIGTERM);
  return wait_for_exit();
}

}  // namespace plandesk::stand_in::testing
