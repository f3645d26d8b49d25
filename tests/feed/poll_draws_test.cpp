/*
 * Tests the draw poll from request URL to result. `draw_feed_url` builds the query, and
 * `poll_draws` sends it and parses the reply. The tests use a `RecordingServer`, which answers by
 * path and records the parameters it received, or a `RawHttpServer`, which sends exact bytes. The
 * checks cover the draws, `match_count`, `usable()` and `problem` for replies that are good,
 * refused, incomplete, malformed, or not answers at all.
 */
#include "feed/poll_draws.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <string_view>

#include "support/http_test_server.h"
#include "support/recording_server.h"
#include "text/gbk.h"

namespace plandesk {
namespace {

using testing::RecordingServer;
using namespace std::chrono_literals;

// The user name holds non-ASCII characters plus '&' and '=', and the password holds a space, so
// every request built from this context must escape its values.
ServiceContext context(std::string base_url) {
  ServiceContext ctx;
  ctx.user_name = "张三&x=1";
  ctx.password = "p w";
  ctx.base_url = std::move(base_url);
  return ctx;
}

TEST(DrawFeedUrl, RequestCodes) {
  const ServiceContext ctx = context("http://127.0.0.1:9");
  // The name is sent in its GBK form and percent-encoded, with '&' and '=' escaped, so it cannot
  // start a parameter of its own; the space in the password becomes %20.
  const std::string head =
      "http://127.0.0.1:9/getsj.asp?username=%D5%C5%C8%FD%26x%3D1&password=p%20w&softid=1";
  const std::pair<LotteryCode, std::string> cases[] = {
      {LotteryCode::cqssc, "&ssc=cqssc&topnum=50"},  {LotteryCode::jxssc, "&ssc=jxssc&topnum=50"},
      {LotteryCode::hsssc, "&ssc=hsssc&topnum=50"},  {LotteryCode::pk10, "&ssc=pk10&topnum=50"},
      {LotteryCode::x11x5, "&ssc=sd11x5&topnum=50"},
  };
  // Each lottery adds only its `ssc` code and `topnum=50`; x11x5 is sent as "sd11x5", not under
  // its own name.
  for (const auto& [lottery, tail] : cases) EXPECT_EQ(draw_feed_url(ctx, lottery), head + tail);
}

// The status line and the headless mode read one table: each problem must
// be told apart in both of its wordings.
TEST(PollProblemText, EveryProblemHasItsOwnWordingInBoth) {
  // Every problem except `none`; a duplicate wording makes `insert` return false and fails the
  // check.
  const PollProblem problems[] = {
      PollProblem::refused,        PollProblem::timed_out,          PollProblem::unreachable,
      PollProblem::login_rejected, PollProblem::unusable_reply,     PollProblem::error_status,
      PollProblem::too_large,      PollProblem::too_many_redirects, PollProblem::bad_headers};
  std::set<std::string_view> window, headless;
  for (const auto problem : problems) {
    const auto text = poll_problem_text(problem);
    EXPECT_TRUE(window.insert(text.window).second) << text.window;
    EXPECT_TRUE(headless.insert(text.headless).second) << text.headless;
  }
  EXPECT_FALSE(window.contains(""));
  EXPECT_FALSE(headless.contains(""));
}

TEST(PollDraws, FetchesAndParsesOverHttp) {
  RecordingServer server;
  std::string reply = "<html>";
  // Twelve records, newest first: i=12 gives issue "15030122" with numbers "01,02,03,04,22", down
  // to i=1 giving "15030111" with last number 11.
  for (int i = 12; i > 0; --i)
    reply += "[150301" + std::to_string(10 + i) + "-01,02,03,04," + std::to_string(10 + i) + "]<br>";
  server.reply("/getsj.asp", reply);

  const ServiceContext ctx = context(server.base_url());
  const PollResult result = poll_draws(ctx, LotteryCode::x11x5);
  EXPECT_TRUE(result.usable());
  EXPECT_EQ(result.match_count, 12);
  ASSERT_EQ(result.draws.size(), 12u);
  // The first draw is the first record of the reply, so the order of the reply is kept.
  EXPECT_EQ(result.draws.front().issue, "15030122");
  EXPECT_EQ(result.draws.front().numbers, "01,02,03,04,22");

  const auto requests = server.requests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].params.find("ssc")->second, "sd11x5");
  EXPECT_EQ(requests[0].params.find("topnum")->second, "50");
  // The server receives the name as GBK bytes; converting them back must give the original UTF-8
  // name.
  EXPECT_EQ(gbk_to_utf8(requests[0].params.find("username")->second), ctx.user_name);
  EXPECT_EQ(requests[0].params.find("password")->second, ctx.password);
}

TEST(PollDraws, FailedRequestIsAnEmptyUnusablePoll) {
  std::string base_url;
  {
    RecordingServer gone;
    // The server is destroyed when this scope ends, so the URL points at a port that no longer
    // accepts connections.
    base_url = gone.base_url();
  }
  const PollResult result = poll_draws(context(base_url), LotteryCode::cqssc);
  EXPECT_TRUE(result.draws.empty());
  EXPECT_EQ(result.match_count, 0);
  EXPECT_FALSE(result.usable());
  // A connection that fails is reported as `refused` with no draws, not as an empty answer.
  EXPECT_EQ(result.problem, PollProblem::refused);
}

// Draws in an error page are not draws: a reply is read only when its status
// is 2xx.
TEST(PollDraws, AnErrorStatusIsNoAnswerWhateverItsPageHolds) {
  std::string draws = "<html>";
  for (int i = 12; i > 0; --i) draws += "[150301" + std::to_string(10 + i) + "-01,02,03,04,05]<br>";
  // Only 2xx replies are read, so 203 counts like 200; every other status gives `error_status`,
  // even with a page full of valid draws.
  const std::pair<const char*, PollProblem> cases[] = {
      {"HTTP/1.1 200 OK", PollProblem::none},
      {"HTTP/1.1 203 Non-Authoritative Information", PollProblem::none},
      {"HTTP/1.1 302 Found", PollProblem::error_status},  // nowhere to go: no Location
      {"HTTP/1.1 404 Not Found", PollProblem::error_status},
      {"HTTP/1.1 500 Internal Server Error", PollProblem::error_status},
      {"HTTP/1.0 503 Service Unavailable", PollProblem::error_status},
  };
  for (const auto& [status_line, problem] : cases) {
    const std::string line = status_line;  // clang 14 cannot capture a structured binding
    testing::RawHttpServer server([&](const std::string&) { return testing::raw_reply(draws, "", line); });
    const PollResult result = poll_draws(context(server.url()), LotteryCode::x11x5);
    EXPECT_EQ(result.problem, problem) << status_line;
    EXPECT_EQ(result.usable(), problem == PollProblem::none) << status_line;
  }
}

// A reply that never came whole is a failed request, told as what went
// wrong, never as an answer without draws.
TEST(PollDraws, TransportFailuresAreToldAsSuch) {
  std::string draws = "<html>";
  for (int i = 12; i > 0; --i) draws += "[150301" + std::to_string(10 + i) + "-01,02,03,04,05]<br>";
  std::string many_header_lines;
  for (int i = 0; i < 200; ++i) many_header_lines += "X-Filler-" + std::to_string(i) + ": x\r\n";
  // The same valid page, sent one byte every 100 ms, so the whole reply takes far longer than the
  // one-second total timeout set below.
  testing::RawReply dribbled = testing::raw_reply(draws);
  dribbled.byte_interval = 100ms;
  struct Case {
    const char* what;
    testing::RawReply reply;
    PollProblem problem;
  };
  // 20 << 20 is 20,971,520 padding bytes after the draws; a reply that large is rejected as a
  // whole, so its valid draws are not kept either.
  const Case cases[] = {
      {"a 20 MB body", testing::raw_reply(draws + std::string(std::size_t{20} << 20, ' ')),
       PollProblem::too_large},
      {"a redirect loop", testing::raw_reply("", "Location: /getsj.asp\r\n", "HTTP/1.1 302 Found"),
       PollProblem::too_many_redirects},
      {"200 extra header lines", testing::raw_reply(draws, many_header_lines), PollProblem::bad_headers},
      {"not HTTP", {"SSH-2.0-OpenSSH\r\n" + draws, false}, PollProblem::bad_headers},
      {"a reply that never ends", dribbled, PollProblem::timed_out},
  };
  for (const Case& c : cases) {
    testing::RawHttpServer server([&](const std::string&) { return c.reply; });
    ServiceContext ctx = context(server.url());
    // Short only where the reply never ends, so a slow machine reads the others whole.
    ctx.limits.total_timeout = c.reply.byte_interval.count() > 0 ? 1s : HttpLimits{}.total_timeout;
    const PollResult result = poll_draws(ctx, LotteryCode::x11x5);
    EXPECT_EQ(result.problem, c.problem) << c.what;
    // Every transport failure leaves no draws, including cases where valid draws arrived before
    // the failure.
    EXPECT_TRUE(result.draws.empty()) << c.what;
  }
}

TEST(PollDraws, SaysWhyAnAnswerIsNotUsable) {
  std::string usable = "<html>";
  for (int i = 12; i > 0; --i) usable += "[150301" + std::to_string(10 + i) + "-01,02,03,04,05]<br>";
  struct Case {
    const char* what;
    // Stored as sent over the wire, so the Chinese texts pass through `utf8_to_gbk` first.
    std::string reply;  // GBK
    PollProblem problem;
  };
  const Case cases[] = {
      {"draws", usable, PollProblem::none},
      {"login refused", utf8_to_gbk("用户名或密码错误"), PollProblem::login_rejected},
      {"login refused within a page", utf8_to_gbk("<p>用户名或密码错误</p>"), PollProblem::login_rejected},
      {"too few draws", "[15030111-01,02,03,04,05]", PollProblem::unusable_reply},
      {"an empty page", "", PollProblem::unusable_reply},
      {"another page", "<html>maintenance</html>", PollProblem::unusable_reply},
  };
  for (const auto& c : cases) {
    RecordingServer server;
    server.reply("/getsj.asp", c.reply);
    EXPECT_EQ(poll_draws(context(server.base_url()), LotteryCode::x11x5).problem, c.problem) << c.what;
  }
}

}  // namespace
}  // namespace plandesk
