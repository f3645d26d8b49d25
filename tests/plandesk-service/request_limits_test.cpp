// What the service takes of a request: bounded heads and bodies, a deadline
// for a request to arrive whole, and answers for others while slow clients
// wait. Over real sockets on 127.0.0.1.

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "raw_connection.h"
#include "stand_in_fixture.h"

namespace plandesk::stand_in::testing {
namespace {

// Builds count header lines, each with a distinct name and a value of value_size 'a' characters;
// e.g. (2, 3) gives "X-Filler-0: aaa\r\nX-Filler-1: aaa\r\n".
std::string header_lines(int count, std::size_t value_size) {
  std::string lines;
  for (int i = 0; i < count; ++i)
    lines += "X-Filler-" + std::to_string(i) + ": " + std::string(value_size, 'a') + "\r\n";
  return lines;
}

// Each head on its own breaks a limit, so the refusal must come from the head alone: the expected
// status, the reason as the body, then the server closing the connection.
TEST(RequestLimits, OversizedRequestsAreRefusedBeforeTheirRestIsRead) {
  RunningStandIn server;
  struct Case {
    const char* what;
    std::string head;  // sent without any body
    int status;
    std::string reason;
  } cases[] = {
      {"half a gigabyte announced",
       "POST /chkuser.asp HTTP/1.1\r\nHost: x\r\nContent-Length: 536870912\r\n\r\n", 413,
       "request too large"},
      {"one byte over the body cap", "POST /chkuser.asp HTTP/1.1\r\nHost: x\r\nContent-Length: 65537\r\n\r\n",
       413, "request too large"},
      {"a length too large for any number",
       "GET /control/health HTTP/1.1\r\nContent-Length: 99999999999999999999999999\r\n\r\n", 413,
       "request too large"},
      {"a chunked body, of unknown size", "POST /chkuser.asp HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n",
       413, "request too large"},
      {"101 header lines", "GET /control/health HTTP/1.1\r\n" + header_lines(101, 1) + "\r\n", 431,
       "request header fields too large"},
      {"200,000 header lines", "GET /control/health HTTP/1.1\r\n" + header_lines(200000, 1) + "\r\n", 431,
       "request header fields too large"},
      {"one header line of 20,000 bytes",
       "GET /control/health HTTP/1.1\r\n" + header_lines(1, 20000) + "\r\n", 431,
       "request header fields too large"},
      {"40 header lines of 1,000 bytes", "GET /control/health HTTP/1.1\r\n" + header_lines(40, 1000) + "\r\n",
       431, "request header fields too large"},
      {"a request line that does not end", "GET /" + std::string(40000, 'a'), 414, "request target too long"},
  };
  // Each case gets a fresh connection, because each refusal closes the connection it came on.
  for (const auto& c : cases) {
    RawConnection connection(server.port());
    ASSERT_TRUE(connection.connected());
    // The service may refuse before all of it is sent.
    connection.send(c.head);
    const HttpReply reply = connection.read_reply();
    EXPECT_EQ(reply.status, c.status) << c.what;
    EXPECT_EQ(reply.body, c.reason) << c.what;
    EXPECT_TRUE(connection.closed_by_server()) << c.what;
  }
  // The server still serves normally after all the refusals.
  EXPECT_EQ(server.get("/control/health").body, "ok");
  const std::string log = server.log();
  // Refused requests are logged with method, path and status like any other; the trailing newline
  // ties the status to the end of the log line.
  EXPECT_NE(log.find(" POST /chkuser.asp 413\n"), std::string::npos) << log;
  EXPECT_NE(log.find(" GET /control/health 431\n"), std::string::npos) << log;
}

// These sit just inside each limit: a 65536-byte body is read whole and refused only for its
// method, and 100 header lines of 100 bytes are accepted.
TEST(RequestLimits, RequestsWithinTheLimitsAreServedAsBefore) {
  RunningStandIn server;
  struct Case {
    const char* what;
    std::string request;
    int status;
    std::string body;
  } cases[] = {
      {"a body at the cap",
       "POST /chkuser.asp HTTP/1.1\r\nContent-Length: 65536\r\n\r\n" + std::string(65536, 'b'), 405,
       "method not allowed: only GET is served"},
      {"100 header lines", "GET /control/health HTTP/1.1\r\n" + header_lines(100, 100) + "\r\n", 200, "ok"},
      {"no header lines", "GET /control/health HTTP/1.1\r\n\r\n", 200, "ok"},
  };
  for (const auto& c : cases) {
    RawConnection connection(server.port());
    ASSERT_TRUE(connection.connected());
    // Unlike the oversized cases, the whole request must be taken, so send has to succeed.
    ASSERT_TRUE(connection.send(c.request)) << c.what;
    const HttpReply reply = connection.read_reply();
    EXPECT_EQ(reply.status, c.status) << c.what;
    EXPECT_EQ(reply.body, c.body) << c.what;
  }
}

TEST(RequestLimits, KeptAliveConnectionsServeOneRequestAfterAnother) {
  RunningStandIn server;
  RawConnection connection(server.port());
  ASSERT_TRUE(connection.connected());
  // Two requests in one write: the second waits in the buffer behind the first.
  ASSERT_TRUE(connection.send("GET /control/health HTTP/1.1\r\n\r\nGET /nowhere HTTP/1.1\r\n\r\n"));
  // Replies come in request order; the 404 for /nowhere shows that the second request was parsed
  // from what was left after the first.
  EXPECT_EQ(connection.read_reply().status, 200);
  EXPECT_EQ(connection.read_reply().status, 404);
  // The connection is still open after two replies and serves a third request.
  ASSERT_TRUE(connection.send("GET /control/health HTTP/1.1\r\n\r\n"));
  const HttpReply third = connection.read_reply();
  EXPECT_EQ(third.status, 200);
  EXPECT_EQ(third.body, "ok");
}

TEST(RequestDeadline, ARequestThatStopsHalfWayIsAnsweredAndClosed) {
  ServerSettings settings = test_settings({});
  // A short deadline keeps the test's wait to half a second.
  settings.limits.request_deadline = std::chrono::milliseconds(500);
  RunningStandIn server(settings);
  RawConnection connection(server.port());
  ASSERT_TRUE(connection.connected());
  // The head never gets its closing blank line, so the request stays incomplete until the deadline
  // passes.
  ASSERT_TRUE(connection.send("GET /control/health HTTP/1.1\r\nHost: 127.0.0.1\r\n"));
  const HttpReply reply = connection.read_reply();
  EXPECT_EQ(reply.status, 408);
  EXPECT_EQ(reply.body, "request timeout");
  EXPECT_TRUE(connection.closed_by_server());
  // A timed-out request is still logged, with the method and path read so far and status 408.
  EXPECT_NE(server.log().find(" GET /control/health 408\n"), std::string::npos) << server.log();
}

TEST(RequestDeadline, SlowClientsDoNotKeepOthersWaiting) {
  RunningStandIn server;
  // Each slow client sends a header byte now and then, as a client on a
  // dying line (or one that means harm) would; they stop once the normal
  // request below is done, or after a bounded number of rounds.
  constexpr int slow_clients = 16;
  std::vector<std::unique_ptr<RawConnection>> slow;
  for (int i = 0; i < slow_clients; ++i) {
    slow.push_back(std::make_unique<RawConnection>(server.port()));
    ASSERT_TRUE(slow.back()->connected());
    ASSERT_TRUE(slow.back()->send("GET /control/health HTTP/1.1\r\nX-Slow: "));
  }
  std::atomic<bool> done{false};
  // 600 rounds of 100 ms cap the trickle at about a minute, even if the normal request never
  // finishes.
  std::thread trickle([&] {
    for (int round = 0; round < 600 && !done; ++round) {
      // Send results are ignored, because a slow connection the server has already closed only
      // makes send return false.
      for (auto& connection : slow) connection->send("a");
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
  });
  std::this_thread::sleep_for(std::chrono::milliseconds(300));  // every slow client has begun

  // Passes only if the service answers this request while the 16 slow heads are still incomplete.
  const HttpReply reply = server.get("/control/health");
  // done is set before the join, so the trickle stops at its next round instead of running all
  // 600.
  done = true;
  trickle.join();
  EXPECT_EQ(reply.status, 200);
  EXPECT_EQ(reply.body, "ok");
}

}  // namespace
}  // namespace plandesk::stand_in::testing
