// The built plandesk program on the POSIX desktop: without a display,
// under Xvfb and Qt's vnc platform, its data folder's flock(2), and
// SIGTERM or SIGINT while a box waits.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "account/saved_credentials.h"
#include "app/program_fixture.h"
#include "app/vnc_input.h"
#include "support/http_test_server.h"
#include "support/temp_dir.h"

namespace plandesk {
namespace {

using testing::Program;

// A virtual X display of its own (Xvfb), so that the program's real
// message boxes can be shown; empty when Xvfb is not installed.
class VirtualDisplay {
 public:
  VirtualDisplay() {
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 3);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    std::vector<std::string> args{"Xvfb", "-displayfd", "3", "-nolisten",
                                  "tcp",  "-screen",    "0", "800x600x24"};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    char* envp[] = {nullptr};
    if (posix_spawn(&pid_, "/usr/bin/Xvfb", &actions, nullptr, argv.data(), envp) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
    ::close(fds[1]);
    // Xvfb writes its display number once it accepts clients.
    std::string number;
    char c = 0;
    while (pid_ > 0 && ::read(fds[0], &c, 1) == 1 && c != '\n') number += c;
    ::close(fds[0]);
    if (!number.empty()) name_ = ":" + number;
  }
  ~VirtualDisplay() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGTERM);
    ::waitpid(pid_, nullptr, 0);
  }
  VirtualDisplay(const VirtualDisplay&) = delete;
  VirtualDisplay& operator=(const VirtualDisplay&) = delete;

  const std::string& name() const { return name_; }

 private:
  pid_t pid_ = -1;
  std::string name_;
};

// Whether some process holds the folder's lock: a lock of our own on it,
// taken and given back at once, fails.
bool folder_is_locked(const std::filesystem::path& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool locked = ::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
  ::close(fd);
  return locked;
}

TEST_F(ProgramTest, SecondStartOnTheSameFolderHandsOverToTheFirst) {
  const auto data = home.path() / "data";
  const std::vector<std::string> args{"--data-dir", data.string(), "--service-url", "http://127.0.0.1:1"};
  testing::TempDir first_files, second_files;
  Program first(args, env(true), first_files.path());
  ASSERT_TRUE(first.started());
  // The bound only keeps a broken program from hanging the suite.
  for (int i = 0; i < 60000 && first.running() && !folder_is_locked(data); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  ASSERT_TRUE(folder_is_locked(data)) << first.err();

  // The first shows its window; the second ends quietly.
  Program second(args, env(true), second_files.path());
  ASSERT_TRUE(second.started());
  EXPECT_EQ(second.wait(), 0) << second.err();
  EXPECT_EQ(second.err().find("plandesk:"), std::string::npos) << second.err();

  EXPECT_TRUE(first.running()) << first.err();
  EXPECT_TRUE(folder_is_locked(data)) << "the first program still holds its folder";
  ASSERT_TRUE(first.catches_stop_requests());
  first.request_stop();
  EXPECT_EQ(first.wait(), 0) << first.err();
  EXPECT_TRUE(std::filesystem::is_empty(data)) << "neither program wrote into the folder";
  EXPECT_FALSE(folder_is_locked(data)) << "the lock ends with its program";
}

// A folder held by a program with no window to show (a headless run): the
// start says the folder is in use.
TEST_F(ProgramTest, AFolderHeldWithoutAWindowIsInUse) {
  const auto data = home.path() / "data";
  std::filesystem::create_directory(data);
  const int held = ::open(data.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  ASSERT_GE(held, 0);
  ASSERT_EQ(::flock(held, LOCK_EX | LOCK_NB), 0);

  Program second({"--data-dir", data.string(), "--service-url", "http://127.0.0.1:1"}, env(true),
                 files.path());
  ASSERT_TRUE(second.started());
  EXPECT_EQ(second.wait(), 1) << second.err();
  EXPECT_NE(second.err().find("PlanDesk 已在运行，同一数据文件夹只能由一个 PlanDesk 使用。"),
            std::string::npos)
      << second.err();
  EXPECT_NE(second.err().find(data.string()), std::string::npos) << second.err();
  EXPECT_TRUE(std::filesystem::is_empty(data));
  ::close(held);
}

// Without a display, and with a data folder that is a device.
TEST_F(ProgramTest, CommandLineOfThePosixDesktop) {
  struct Case {
    std::vector<std::string> args;
    bool display;
    int exit_code;
    std::string out;  // expected part of standard output
    std::string err;  // expected part of standard error
    std::string x_display = {};
  } cases[] = {
      {{}, false, 1, "", "xvfb-run -a"},
      // An X display that nobody serves: the same clear line, not the toolkit's abort.
      {{},
       false,
       1,
       "",
       "DISPLAY=:64999; run it on a desktop, or under a virtual one: xvfb-run -a",
       ":64999"},
      {{}, false, 1, "", "DISPLAY=unix:64999.0;", "unix:64999.0"},
      {{"--data-dir", "/dev/null"}, true, 1, "", "/dev/null"},
  };
  for (const auto& c : cases) {
    Program program(c.args, env(c.display, c.x_display), files.path());
    ASSERT_TRUE(program.started());
    const std::string what = c.args.empty() ? "(none)" : c.args[0];
    EXPECT_EQ(program.wait(), c.exit_code) << what << ": " << program.err();
    EXPECT_NE(program.out().find(c.out), std::string::npos) << what << ": " << program.out();
    EXPECT_NE(program.err().find(c.err), std::string::npos) << what << ": " << program.err();
  }
}

// A start-up failure waits in a box for its OK; a session that ends (SIGTERM)
// or Ctrl+C (SIGINT) meanwhile ends the program instead of being ignored.
TEST_F(ProgramTest, TerminationClosesAStartUpFailureBox) {
  if (!std::filesystem::exists("/usr/bin/Xvfb")) GTEST_SKIP() << "Xvfb is not installed (scripts/setup)";
  VirtualDisplay display;
  ASSERT_FALSE(display.name().empty()) << "Xvfb did not start";
  const auto not_a_folder = home.path() / "data";
  testing::write_bytes(not_a_folder, "x");
  for (const int signal : {SIGTERM, SIGINT}) {
    Program program({"--data-dir", not_a_folder.string(), "--service-url", "http://127.0.0.1:1"},
                    env(false, display.name()), files.path());
    ASSERT_TRUE(program.started());
    // The line on standard error comes right before the box.
    for (int i = 0; i < 30000 && program.err().find("数据目录不是文件夹") == std::string::npos; ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_NE(program.err().find("数据目录不是文件夹"), std::string::npos) << program.err();
    ::kill(static_cast<pid_t>(program.pid()), signal);
    ASSERT_TRUE(program.ends_within(std::chrono::seconds(60))) << "signal " << signal << " was ignored";
    EXPECT_EQ(program.exit_code(), 1) << program.err();
    EXPECT_EQ(testing::read_bytes(not_a_folder), "x");
  }
}

// Ending the program while the service holds a request open, as a user
// does (SIGTERM at the session's end, the main window's close box): every
// request in flight is cancelled, so the process is gone at once with 0
// whatever the service does. The program runs on Qt's vnc platform, where
// the test presses Enter to log in with the saved login and clicks.
TEST_F(ProgramTest, EndsAtOnceWhileTheServiceHoldsARequest) {
  struct Case {
    std::string stalled;  // the request that gets a head and then nothing
    bool close_box;       // closed by the main window's close box, else by SIGTERM
  } cases[] = {{"/chkuser.asp", false}, {"/getsj.asp", false}, {"/gettgc.asp", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stalled);
    // One connection at a time: every request after the stalled one waits too.
    testing::RawHttpServer server([&](const std::string& request) {
      if (request.find(c.stalled) != std::string::npos)
        return testing::RawReply{"HTTP/1.1 200 OK\r\nContent-Length: 100000\r\n\r\n[", true};
      return testing::raw_reply(request.find("/chkuser.asp") != std::string::npos ? "willcome" : "");
    });
    const auto asked_for = [&](const std::string& path) {
      for (const auto& request : server.requests())
        if (request.find(path) != std::string::npos) return true;
      return false;
    };
    testing::TempDir run_home, run_files;
    const auto data = run_home.path() / "data";
    std::filesystem::create_directories(data);
    ASSERT_TRUE(save_credentials(data / "hydwdsys.sht", {"demo", "demo123"}).ok);
    const int port = testing::free_loopback_port();
    auto environment = env(false);
    environment["HOME"] = run_home.path().string();
    environment["QT_QPA_PLATFORM"] = "vnc:size=1024x768:port=" + std::to_string(port);
    Program program({"--data-dir", data.string(), "--service-url", server.url()}, environment,
                    run_files.path());
    ASSERT_TRUE(program.started());
    testing::VncInput input(port, std::chrono::seconds(60));
    ASSERT_TRUE(input.connected()) << program.err();

    // Enter logs in once the saved login is in the boxes (500 ms after the
    // window opens); a box that an earlier Enter raised takes the next one.
    for (int i = 0; i < 300 && !asked_for("/chkuser.asp"); ++i) {
      ASSERT_TRUE(input.press_key(0xff0d));
      for (int j = 0; j < 100 && !asked_for("/chkuser.asp"); ++j)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    for (int i = 0; i < 30000 && !asked_for(c.stalled); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_TRUE(asked_for(c.stalled)) << program.err();
    ASSERT_TRUE(program.running()) << program.err();

    if (c.close_box) {
      // 图形按钮2 (772,-2, 28 x 20) of the main window at its first place, 50,50.
      ASSERT_TRUE(input.click(50 + 786, 50 + 8));
    } else {
      program.request_stop();
    }
    // Generous: the cancelled requests end within about 100 ms.
    ASSERT_TRUE(program.ends_within(std::chrono::seconds(3))) << program.err();
    EXPECT_EQ(program.exit_code(), 0) << program.err();
  }
}

}  // namespace
}  // namespace plandesk
