/*
 * Forks a child that can drop to another user and then either listens on a Unix socket, answering
 * each connection with "ok\n", or connects and sends "activate\n". Each constructor fills a
 * sockaddr_un, opens a close-on-exec pipe and forks; the child reports back through that pipe, a
 * ready byte from the listener or the received answer from the requester. Destructors kill the
 * child with SIGKILL and reap it through end_child. Exit codes 120 to 123 mark the step at which
 * the child gave up.
 */
#include "app/other_user_process.h"

#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <pwd.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace plandesk::testing {
namespace {

// In the child: becomes `user`, or ends.
void become(const std::optional<OtherUser>& user) {
  // With no user given, the child keeps this process's identity.
  if (!user) return;
  // Groups and gid are set before uid because after setuid the process can no longer change them;
  // any failure ends the child rather than letting it run as the wrong user.
  if (::setgroups(0, nullptr) != 0 || ::setgid(user->gid) != 0 || ::setuid(user->uid) != 0) ::_exit(120);
}

bool fill_address(const std::string& path, sockaddr_un& address) {
  address.sun_family = AF_UNIX;
  // A path as long as sun_path leaves no room for the terminating NUL, so it is refused.
  if (path.size() >= sizeof address.sun_path) return false;
  // The size plus one copies the NUL as well.
  std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
  return true;
}

void end_child(pid_t& pid) {
  if (pid <= 0) return;
  ::kill(pid, SIGKILL);
  // Retries a wait interrupted by a signal, so the killed child is reaped and not left as a
  // zombie.
  while (::waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
  }
  // Marks the child as gone, so a second call does nothing.
  pid = -1;
}

}  // namespace

std::optional<OtherUser> other_user() {
  // Only root can switch to another user.
  if (::geteuid() != 0) return std::nullopt;
  const passwd* nobody = ::getpwnam("nobody");
  // A "nobody" mapped to uid 0 would be no other user.
  if (!nobody || nobody->pw_uid == 0) return std::nullopt;
  return OtherUser{nobody->pw_uid, nobody->pw_gid};
}

ListenerProcess::ListenerProcess(const std::string& path, const std::optional<OtherUser>& user) {
  sockaddr_un address{};
  int ready[2];
  // On failure the object stays with pid_ -1 and listening_ false.
  if (!fill_address(path, address) || ::pipe2(ready, O_CLOEXEC) != 0) return;
  pid_ = ::fork();
  if (pid_ == 0) {
    ::close(ready[0]);
    // The switch comes before bind, so the socket file belongs to that user.
    become(user);
    const int server = ::socket(AF_UNIX, SOCK_STREAM, 0);
    if (server < 0 || ::bind(server, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(server, 8) != 0)
      ::_exit(121);
    const char yes = 1;
    // The byte is written only after listen succeeds; if the child exits earlier, the parent's
    // read sees end of file instead.
    if (::write(ready[1], &yes, 1) != 1) ::_exit(122);
    for (;;) {
      const int client = ::accept(server, nullptr, nullptr);
      // A failed accept is simply retried.
      if (client < 0) continue;
      char request[64];
      // Reads one chunk, whatever it says, then answers "ok\n".
      if (::read(client, request, sizeof request) >= 0 && ::write(client, "ok\n", 3) != 3) ::_exit(123);
      ::close(client);
    }
  }
  ::close(ready[1]);
  char got = 0;
  // The parent closed its write end first, so read returns 1 only for the ready byte and 0 once
  // the child has exited.
  listening_ = pid_ > 0 && ::read(ready[0], &got, 1) == 1;
  ::close(ready[0]);
}

ListenerProcess::~ListenerProcess() {
  end_child(pid_);
}

RequestProcess::RequestProcess(const std::string& path, const OtherUser& user) {
  sockaddr_un address{};
  int answer[2];
  if (!fill_address(path, address) || ::pipe2(answer, O_CLOEXEC) != 0) return;
  pid_ = ::fork();
  if (pid_ == 0) {
    ::close(answer[0]);
    become(user);
    const int client = ::socket(AF_UNIX, SOCK_STREAM, 0);
    // A failed connect ends the child with 0 and writes nothing, so answer() stays "".
    if (client < 0 || ::connect(client, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0)
      ::_exit(0);
    if (::write(client, "activate\n", 9) != 9) ::_exit(0);
    // The bound only keeps a listener that never answers from hanging the
    // test; a refusal closes the connection at once.
    pollfd wait_for{client, POLLIN, 0};
    char buffer[64];
    ssize_t got = 0;
    // poll also returns 1 on hang-up, and read then yields 0, so nothing is forwarded.
    if (::poll(&wait_for, 1, 10000) == 1) got = ::read(client, buffer, sizeof buffer);
    // At most 64 bytes, well within a pipe's buffer, so this write never blocks the child's exit.
    if (got > 0 && ::write(answer[1], buffer, static_cast<std::size_t>(got)) != got) ::_exit(1);
    ::_exit(0);
  }
  ::close(answer[1]);
  // The read end is kept only when the fork succeeded.
  answer_fd_ = pid_ > 0 ? answer[0] : -1;
  if (answer_fd_ < 0) ::close(answer[0]);
}

RequestProcess::~RequestProcess() {
  end_child(pid_);
  if (answer_fd_ >= 0) ::close(answer_fd_);
}

bool RequestProcess::ended() {
  if (pid_ <= 0) return true;
  // With WNOHANG this returns at once; 0 (still running) or -1 counts as not ended.
  if (::waitpid(pid_, nullptr, WNOHANG) != pid_) return false;
  pid_ = -1;
  char buffer[64];
  // The child has exited, so its write end is closed and the loop stops at end of file.
  for (ssize_t got; (got = ::read(answer_fd_, buffer, sizeof buffer)) > 0;)
    answer_.append(buffer, static_cast<std::size_t>(got));
  return true;
}

}  // namespace plandesk::testing
