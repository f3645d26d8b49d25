/*
 * Checks parse_command_line. It covers how a service URL is brought to scheme, host and port or
 * refused, and the defaults when nothing is given. It checks that options meant for headless use
 * are refused without --headless. It also covers how --lottery lists are read, ordered and
 * rejected, with a one-line reason and exit code 2 from answer_without_running.
 */
#include "program/command_line.h"

#include <gtest/gtest.h>

#include <vector>

namespace plandesk {
namespace {

TEST(CommandLine, ServiceUrlBecomesSchemeHostAndPort) {
  struct Case {
    const char* given;
    const char* used;  // "" when refused
  } cases[] = {
      {"http://127.0.0.1:8765", "http://127.0.0.1:8765"},
      {"http://127.0.0.1:8765/", "http://127.0.0.1:8765"},
      {" http://plans.example.net ", "http://plans.example.net:80"},
      {"http://[::1]:9000", "http://[::1]:9000"},
      {"HTTP://Example.NET:81", "http://example.net:81"},
      {"https://plans.example.net", ""},  // the client speaks plain HTTP only
      {"http://plans.example.net/api", ""},
      {"http://plans.example.net:81/?x=1", ""},
      {"http://user:pw@plans.example.net", ""},
      {"127.0.0.1:8765", ""},
      {"http://", ""},
      {"", ""},
  };
  for (const auto& c : cases) {
    // The last argument is the fallback data folder, which plays no part in the URL.
    const CommandLine line = parse_command_line({"plandesk", "--service-url", c.given}, "/tmp/pd");
    EXPECT_EQ(line.action == CommandLine::Action::refuse ? "" : line.options.service_address.base_url(),
              c.used)
        << c.given;
  }
}

TEST(CommandLine, DefaultsAndChoices) {
  const std::filesystem::path fallback = "/home/u/.local/share/PlanDesk";
  const CommandLine plain = parse_command_line({"plandesk"}, fallback);
  EXPECT_EQ(plain.action, CommandLine::Action::run);
  EXPECT_EQ(plain.options.service_address.base_url(), "http://127.0.0.1:8765");
  EXPECT_EQ(plain.options.data_dir, fallback);

  // The = form and the separate-argument form are both accepted, and the trailing slash is dropped
  // from the URL.
  const CommandLine chosen = parse_command_line(
      {"plandesk", "--service-url=http://10.0.0.2:80/", "--data-dir", "/tmp/pd"}, fallback);
  EXPECT_EQ(chosen.action, CommandLine::Action::run);
  EXPECT_EQ(chosen.options.service_address.base_url(), "http://10.0.0.2:80");
  EXPECT_EQ(chosen.options.data_dir, "/tmp/pd");

  // An empty value and a missing value after --data-dir are both refused; neither falls back to
  // the default folder.
  EXPECT_EQ(parse_command_line({"plandesk", "--data-dir", ""}, fallback).action, CommandLine::Action::refuse);
  EXPECT_EQ(parse_command_line({"plandesk", "--data-dir"}, fallback).action, CommandLine::Action::refuse);
  const CommandLine help = parse_command_line({"plandesk", "--help"}, fallback);
  EXPECT_EQ(help.action, CommandLine::Action::show_help);
  // The help text shows the fallback folder it was given, whichever folder the caller passes.
  EXPECT_TRUE(help.text.contains("/home/u/.local/share/PlanDesk")) << help.text.toStdString();
}

TEST(CommandLine, HeadlessOptionsAreReadOnlyWithHeadless) {
  const std::filesystem::path fallback = "/tmp/pd";
  // --headless alone polls cqssc only, keeps running rather than once, prints text and has no user
  // name.
  const CommandLine plain = parse_command_line({"plandesk", "--headless"}, fallback);
  ASSERT_EQ(plain.action, CommandLine::Action::run);
  EXPECT_TRUE(plain.options.headless);
  EXPECT_EQ(plain.options.headless_options.lotteries, std::vector{LotteryCode::cqssc});
  EXPECT_FALSE(plain.options.headless_options.once);
  EXPECT_EQ(plain.options.headless_options.format, HeadlessOptions::Format::text);
  EXPECT_EQ(plain.options.headless_options.user_name, "");

  const CommandLine chosen = parse_command_line(
      {"plandesk", "--headless", "--lottery", "11x5", "--once", "--format=json", "--user", "张三"}, fallback);
  ASSERT_EQ(chosen.action, CommandLine::Action::run);
  EXPECT_EQ(chosen.options.headless_options.lotteries, std::vector{LotteryCode::x11x5});
  EXPECT_TRUE(chosen.options.headless_options.once);
  EXPECT_EQ(chosen.options.headless_options.format, HeadlessOptions::Format::json);
  EXPECT_EQ(chosen.options.headless_options.user_name, "张三");

  // Without --headless, each of --once, --lottery and --user is refused. With it, an unknown
  // lottery, an unknown format or an empty user is refused.
  const QStringList refused[] = {
      {"plandesk", "--once"},  // a window start has no use for it
      {"plandesk", "--lottery", "pk10"},
      {"plandesk", "--user", "demo"},
      {"plandesk", "--headless", "--lottery", "ssq"},
      {"plandesk", "--headless", "--format", "xml"},
      {"plandesk", "--headless", "--user", ""},
  };
  for (const auto& line : refused)
    EXPECT_EQ(parse_command_line(line, fallback).action, CommandLine::Action::refuse)
        << line.join(' ').toStdString();
}

TEST(CommandLine, LotteryTakesAListOrAll) {
  const std::filesystem::path fallback = "/tmp/pd";
  using L = LotteryCode;
  const struct {
    const char* value;
    std::vector<LotteryCode> lotteries;
  } accepted[] = {
      {"pk10", {L::pk10}},
      {"cqssc,pk10", {L::cqssc, L::pk10}},
      {"11x5,cqssc", {L::x11x5, L::cqssc}},  // the order given is the order polled
      {"all", {L::cqssc, L::jxssc, L::hsssc, L::pk10, L::x11x5}},
      {"cqssc,jxssc,hsssc,pk10,11x5", {L::cqssc, L::jxssc, L::hsssc, L::pk10, L::x11x5}},
  };
  // "all" expands to all five lotteries in a fixed order, the same list as naming each of them.
  for (const auto& c : accepted) {
    SCOPED_TRACE(c.value);
    const CommandLine line = parse_command_line({"plandesk", "--headless", "--lottery", c.value}, fallback);
    ASSERT_EQ(line.action, CommandLine::Action::run) << line.text.toStdString();
    EXPECT_EQ(line.options.headless_options.lotteries, c.lotteries);
  }

  // The expected reasons show the value is taken as given: a space after the comma makes " pk10"
  // an unknown item, "ALL" is not "all", and "all" is accepted only on its own.
  const struct {
    const char* value;
    const char* said;  // part of the one line that tells why
  } refused[] = {
      {"", "empty item"},
      {"cqssc,", "empty item"},
      {",pk10", "empty item"},
      {"cqssc,,pk10", "empty item"},
      {"cqssc,ssq", "not: ssq"},
      {"cqssc, pk10", "not:  pk10"},
      {"ALL", "not: ALL"},
      {"all,cqssc", "not: all"},
      {"cqssc,pk10,cqssc", "cqssc twice"},
  };
  for (const auto& c : refused) {
    SCOPED_TRACE(c.value);
    const CommandLine line = parse_command_line({"plandesk", "--headless", "--lottery", c.value}, fallback);
    EXPECT_EQ(line.action, CommandLine::Action::refuse);
    EXPECT_TRUE(line.text.contains(QString::fromUtf8(c.said))) << line.text.toStdString();
    // Each reason fits on one line, and a refused line answered without running gives exit code 2.
    EXPECT_FALSE(line.text.contains('\n'));
    EXPECT_EQ(answer_without_running(line), 2);
  }
}

}  // namespace
}  // namespace plandesk
