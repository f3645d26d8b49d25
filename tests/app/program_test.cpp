// The built plandesk program itself: its command line and a login window
// closed without a login.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "app/program_fixture.h"
#include "support/folder_entries.h"

namespace plandesk {
namespace {

using testing::Program;

// Port 1 on the loopback address stands as the service URL. The test checks that a stop request
// closes the login window, ends the program with code 0, and leaves the data folder created but
// empty apart from its lock.
TEST_F(ProgramTest, ClosingTheLoginWindowEndsWithNothingWritten) {
  const auto data = home.path() / "data";
  Program program({"--data-dir", data.string(), "--service-url", "http://127.0.0.1:1"}, env(true),
                  files.path());
  ASSERT_TRUE(program.started());
  ASSERT_TRUE(program.catches_stop_requests());
  program.request_stop();  // closes the login window as its close box does
  ASSERT_TRUE(program.ends_within(std::chrono::seconds(60))) << "still running after a stop request";
  EXPECT_EQ(program.exit_code(), 0) << program.err();
  EXPECT_TRUE(std::filesystem::is_directory(data));
  EXPECT_EQ(testing::entries_besides_the_lock(data), std::vector<std::string>{})
      << "no plan database, settings or saved login";
}

TEST_F(ProgramTest, CommandLine) {
  struct Case {
    std::vector<std::string> args;
    bool display;
    int exit_code;
    std::string out;  // expected part of standard output
    std::string err;  // expected part of standard error
    // Defaults to empty; each case passes it together with display to env, which builds the
    // child's environment.
    std::string x_display = {};
  } cases[] = {
      {{"--help"}, false, 0, "--service-url <url>", ""},
      {{"--version"}, false, 0, "PlanDesk 0.1.0", ""},
      {{"--colour"}, true, 2, "", "Unknown option 'colour'"},
      {{"--service-url", "https://x.example/path"}, true, 2, "", "--service-url needs an address"},
      {{"extra"}, true, 2, "", "unexpected argument: extra"},
  };
  for (const auto& c : cases) {
    // Each case gets a fresh child whose out.txt and err.txt in the same folder are truncated at
    // start, so out() and err() show only this case's output.
    Program program(c.args, env(c.display, c.x_display), files.path());
    ASSERT_TRUE(program.started());
    const std::string what = c.args.empty() ? "(none)" : c.args[0];
    EXPECT_EQ(program.wait(), c.exit_code) << what << ": " << program.err();
    // An empty expected part always matches, because find of an empty string returns 0; for
    // --help, the output must contain "--service-url <url>".
    EXPECT_NE(program.out().find(c.out), std::string::npos) << what << ": " << program.out();
    EXPECT_NE(program.err().find(c.err), std::string::npos) << what << ": " << program.err();
  }
}

}  // namespace
}  // namespace plandesk
