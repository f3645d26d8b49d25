#pragma once
// Another user's end of a local socket, for the tests of who the activation
// channel trusts: a forked child that switches to the user "nobody" (which
// only root can do) and then listens on a socket or asks one for the window.
// Only plain system calls run in the child, so forking the threaded test
// program is safe.

#include <sys/types.h>

#include <optional>
#include <string>

namespace plandesk::testing {

struct OtherUser {
  uid_t uid = 0;
  gid_t gid = 0;
};

// "nobody", when this process may become it: only as root.
std::optional<OtherUser> other_user();

// Listens on `path` and answers every connection with "ok\n" as the program
// does, as `user` when given (else as this user).
class ListenerProcess {
 public:
  ListenerProcess(const std::string& path, const std::optional<OtherUser>& user);
  ~ListenerProcess();
  ListenerProcess(const ListenerProcess&) = delete;
  ListenerProcess& operator=(const ListenerProcess&) = delete;

  // True once the socket is bound and listening.
  bool listening() const { return listening_; }

 private:
  pid_t pid_ = -1;
  bool listening_ = false;
};

// Connects to `path` as `user` and asks for the window ("activate\n").
class RequestProcess {
 public:
  RequestProcess(const std::string& path, const OtherUser& user);
  ~RequestProcess();
  RequestProcess(const RequestProcess&) = delete;
  RequestProcess& operator=(const RequestProcess&) = delete;

  // Whether the child has ended; then answer() is what it was told ("" when
  // the connection failed or was closed without an answer).
  bool ended();
  const std::string& answer() const { return answer_; }

 private:
  pid_t pid_ = -1;
  int answer_fd_ = -1;
  std::string answer_;
};

}  // namespace plandesk::testing
