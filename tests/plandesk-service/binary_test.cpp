// The built plandesk-service program itself: its options, its first line,
// serving, logging to standard output, and stopping when the system asks
// it to.

#include <gtest/gtest.h>

#include <string>

#include "service_child.h"
#include "stand_in_fixture.h"

namespace plandesk::stand_in::testing {
namespace {

// Each of these runs ends by itself: help and version exit with 0, and an unparsable port exits
// with 2, complaining on standard error and printing nothing on standard output.
TEST(Program, HelpVersionAndBadOptions) {
  ServiceChild help({"--help"});
  ASSERT_TRUE(help.started());
  EXPECT_EQ(help.wait_for_exit(), 0);
  // The help text must name every option, the draw control path and the demo password.
  for (const std::string_view option : {"--port", "--data-dir", "--seed", "--draw-interval", "--manual-draws",
                                        "--start-date", "--utf8", "--version", "/control/draw", "demo123"})
    EXPECT_NE(help.out().find(option), std::string::npos) << option;

  ServiceChild version({"--version"});
  EXPECT_EQ(version.wait_for_exit(), 0);
  // rfind(prefix, 0) returns 0 only when the output begins with the program name.
  EXPECT_EQ(version.out().rfind("plandesk-service ", 0), 0u) << version.out();

  ServiceChild bad({"--port", "http"});
  EXPECT_EQ(bad.wait_for_exit(), 2);
  EXPECT_NE(bad.err().find("--port needs a number"), std::string::npos) << bad.err();
  EXPECT_EQ(bad.out(), "");
}

TEST(Program, ServesOnTheAnnouncedPortLogsAndStopsOnRequest) {
  TempDir data;
  // Port 0 lets the system choose a free port, which the program must announce on its first line;
  // with --manual-draws and --seed 11 the draw below must start with a fixed prefix.
  ServiceChild service(
      {"--port", "0", "--manual-draws", "--data-dir", (data.path() / "data").string(), "--seed", "11"});
  ASSERT_TRUE(service.started());
  const std::string first = service.first_line();
  const std::string prefix = "plandesk-service listening on 127.0.0.1:";
  ASSERT_EQ(first.rfind(prefix, 0), 0u) << first << service.err();
  // stoi stops at the first non-digit, so anything after the port number is ignored.
  const int port = std::stoi(first.substr(prefix.size()));
  ASSERT_GT(port, 0);

  EXPECT_EQ(http_get(port, "/control/health").body, "ok");
  EXPECT_EQ(http_get(port, "/chkuser.asp?username=demo&password=demo123").body, "willcome");
  const std::string drawn = http_get(port, "/control/draw?ssc=sd11x5").body;
  EXPECT_EQ(drawn.rfind("[10000061-", 0), 0u) << drawn;
  const std::string newest =
      http_get(port, "/getsj.asp?username=demo&password=demo123&softid=1&ssc=sd11x5&topnum=1").body;
  // Asking for the newest single result must return exactly the draw just made.
  EXPECT_EQ(newest, drawn);

  EXPECT_EQ(service.request_stop(), 0);
  EXPECT_TRUE(std::filesystem::exists(data.path() / "data" / "accounts.sqlite3"));
  const std::string out = service.out();
  // The request log on standard output shows the password value only as ***, and the secret
  // appears nowhere in it.
  EXPECT_NE(out.find(" GET /chkuser.asp?username=demo&password=*** 200\n"), std::string::npos) << out;
  EXPECT_EQ(out.find("demo123"), std::string::npos) << out;
}

TEST(Program, RefusesAPortThatIsTaken) {
  RunningStandIn holder;
  TempDir data;
  ServiceChild second({"--port", std::to_string(holder.port()), "--data-dir", data.path().string()});
  EXPECT_EQ(second.wait_for_exit(), 1);
  EXPECT_NE(second.err().find("cannot listen on 127.0.0.1:" + std::to_string(holder.port())),
            std::string::npos)
      << second.err();
}

}  // namespace
}  // namespace plandesk::stand_in::testing
