// Cancelling requests that wait on a service which does not answer: what a
// closing program does to every request still in flight.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <future>
#include <string>
#include <thread>

#include "service/endpoints.h"
#include "service/http_request.h"
#include "support/engine/draw_history.h"
#include "support/http_test_server.h"

namespace plandesk {
namespace {

using namespace std::chrono_literals;
using testing::RawHttpServer;
using testing::RawReply;

// Only keeps a broken cancel from hanging the suite; far beyond any wait.
constexpr auto kGuard = 60s;

// A server that reads the request and then sends nothing, holding the
// connection open until it stops.
RawReply stall(const std::string&) {
  return {"", true};
}

bool wait_for(const std::function<bool()>& done) {
  for (auto until = std::chrono::steady_clock::now() + kGuard; std::chrono::steady_clock::now() < until;) {
    if (done()) return true;
    std::this_thread::sleep_for(1ms);
  }
  return false;
}

TEST(HttpCancel, EndsARequestThatWaitsForAReply) {
  RawHttpServer server(stall);
  HttpRequest request;
  request.limits.stall_timeout = 600s;  // left alone, the request would wait this long
  const CancelToken token = request.cancel;
  auto pending =
      std::async(std::launch::async, [&] { return http_request(server.url("/getsj.asp"), request); });
  ASSERT_TRUE(wait_for([&] { return server.requests().size() == 1; }));

  token.cancel();
  ASSERT_EQ(pending.wait_for(kGuard), std::future_status::ready);
  const HttpReply result = pending.get();
  EXPECT_FALSE(result.ok);
  EXPECT_EQ(result.failure, HttpFailure::cancelled);
  EXPECT_EQ(result.body, "");
}

TEST(HttpCancel, EveryCopyOfTheServiceRecordSharesOneCancel) {
  RawHttpServer server(stall);
  ServiceContext ctx;
  ctx.user_name = "u1";
  ctx.password = "p1";
  ctx.base_url = server.url();
  const ServiceContext worker_copy = ctx;  // as each worker gets its own
  auto poll =
      std::async(std::launch::async, [worker_copy] { return fetch_draw_history(worker_copy, "cqssc"); });
  ASSERT_TRUE(wait_for([&] { return server.requests().size() == 1; }));

  ctx.cancel.cancel();
  ASSERT_EQ(poll.wait_for(kGuard), std::future_status::ready);
  EXPECT_EQ(poll.get(), "");

  // Later requests end at once, without reaching the service.
  EXPECT_EQ(login(worker_copy, "a", "b"), LoginOutcome::unreachable);
  EXPECT_FALSE(bind_payout_account(ctx, "x", "y"));
  EXPECT_EQ(server.requests().size(), 1u);
}

TEST(HttpCancel, AFreshTokenCancelsNothing) {
  RawHttpServer server([](const std::string&) { return testing::raw_reply("willcome"); });
  CancelToken cancelled;
  cancelled.cancel();
  ServiceContext ctx;
  ctx.base_url = server.url();
  EXPECT_EQ(login(ctx, "a", "b"), LoginOutcome::accepted);
  EXPECT_EQ(http_get_text(server.url("/x"), cancelled), "");
  EXPECT_EQ(http_get_text(server.url("/x"), CancelToken{}), "willcome");
}

}  // namespace
}  // namespace plandesk
