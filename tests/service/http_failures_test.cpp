// Every way a request can fail gives an empty body, and the bounds that keep
// a hung or broken service from holding the caller.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "service/http_request.h"
#include "support/http_test_server.h"
#include "support/loopback_socket.h"

namespace plandesk {
namespace {

using namespace std::chrono_literals;
using testing::raw_reply;
using testing::RawHttpServer;
using testing::RawReply;

// A loopback listener that never accepts. With a backlog of 0 and one
// connection already queued, the kernel drops further connection attempts,
// so connecting to it hangs.
class FullListener {
 public:
  FullListener() {
    listener_.bind();
    listener_.listen(0);
    queued_.connect(listener_.port());
  }
  int port() const { return listener_.port(); }

 private:
  testing::LoopbackSocket listener_{testing::Loopback::ipv4};
  testing::LoopbackSocket queued_{testing::Loopback::ipv4};
};

// A port on which nothing listens.
int closed_port() {
  testing::LoopbackSocket probe(testing::Loopback::ipv4);
  probe.bind();
  return probe.port();
}

HttpLimits short_limits() {
  HttpLimits limits;
  limits.connect_timeout = 2s;
  limits.stall_timeout = 300ms;
  return limits;
}

// `count` header lines of the form "X-Filler-1: x", each ending in CRLF.
std::string header_lines(int count) {
  std::string lines;
  for (int i = 1; i <= count; ++i) lines += "X-Filler-" + std::to_string(i) + ": x\r\n";
  return lines;
}

TEST(HttpFailures, EveryFailureGivesAnEmptyText) {
  struct Case {
    const char* what;
    RawReply reply;
    HttpFailure failure;
  };
  const Case cases[] = {
      {"closed without a byte", {"", false}, HttpFailure::transfer},
      {"cut short",
       {"HTTP/1.1 200 OK\r\nContent-Length: 10\r\nConnection: close\r\n\r\nabc", false},
       HttpFailure::transfer},
      {"not HTTP", {"SSH-2.0-OpenSSH\r\n", false}, HttpFailure::bad_headers},
      {"binary bytes",
       {std::string("\x16\x03\x01\x02\x00\x01\x00\x01\xfc\x03\x03", 11), false},
       HttpFailure::bad_headers},
      {"a header line without a name", raw_reply("body", "this is no header\r\n"), HttpFailure::bad_headers},
      {"200 header lines too many", raw_reply("body", header_lines(200)), HttpFailure::bad_headers},
      {"headers, then silence",
       {"HTTP/1.1 200 OK\r\nContent-Length: 10\r\n\r\nabc", true},
       HttpFailure::stalled},
      {"silence", {"", true}, HttpFailure::stalled},
  };
  for (const Case& c : cases) {
    RawHttpServer server([&](const std::string&) { return c.reply; });
    HttpRequest request;
    request.limits = short_limits();
    const HttpReply result = http_request(server.url("/x"), request);
    EXPECT_FALSE(result.ok) << c.what;
    EXPECT_EQ(result.failure, c.failure) << c.what << ": " << result.error;
    EXPECT_EQ(result.body, "") << c.what;
    if (!c.reply.hold_open) {
      EXPECT_EQ(http_get_text(server.url("/x"), short_limits()), "") << c.what;
    }
  }
}

TEST(HttpFailures, UnreachableOrUnusableAddressesGiveAnEmptyText) {
  struct Case {
    std::string url;
    HttpFailure failure;
  };
  const Case cases[] = {
      {"http://127.0.0.1:" + std::to_string(closed_port()) + "/x", HttpFailure::refused},
      {"http://plandesk-test.invalid/x", HttpFailure::transfer},
      {"http://ho st/x", HttpFailure::bad_url},
      {"http://host:70000/x", HttpFailure::bad_url},
      {"http://user@host/x", HttpFailure::bad_url},
      {"http:///x", HttpFailure::bad_url},
      // Would smuggle a header line in through the Referer.
      {"http://127.0.0.1/x\r\nX-Injected: 1", HttpFailure::bad_url},
  };
  for (const Case& c : cases) {
    HttpRequest request;
    request.limits = short_limits();
    const HttpReply result = http_request(c.url, request);
    EXPECT_EQ(result.failure, c.failure) << c.url << ": " << result.error;
    EXPECT_EQ(http_get_text(c.url, short_limits()), "") << c.url;
  }
}

// A reply may carry as many header lines as the limit; one more and it is
// not taken for a reply.
TEST(HttpFailures, HeaderLinesUpToTheLimitMakeAReply) {
  const HttpLimits limits;
  // raw_reply adds Content-Length and Connection.
  for (const int extra :
       {static_cast<int>(limits.max_header_lines) - 2, static_cast<int>(limits.max_header_lines) - 1}) {
    RawHttpServer server([&](const std::string&) { return raw_reply("body", header_lines(extra)); });
    HttpRequest request;
    const HttpReply result = http_request(server.url("/x"), request);
    const bool within = extra + 2 <= static_cast<int>(limits.max_header_lines);
    EXPECT_EQ(result.ok, within) << extra + 2 << " lines: " << result.error;
    EXPECT_EQ(result.body, within ? "body" : "");
  }
}

TEST(HttpFailures, AnEmptyReplyBodyIsNoFailure) {
  RawHttpServer server([](const std::string&) { return raw_reply(""); });
  HttpRequest request;
  const HttpReply result = http_request(server.url("/"), request);
  EXPECT_TRUE(result.ok);
  EXPECT_EQ(result.body, "");
}

TEST(HttpFailures, ConnectingGivesUpAfterTheConnectTimeOut) {
  FullListener listener;
  HttpLimits limits;
  limits.connect_timeout = 300ms;
  limits.stall_timeout = 5s;
  HttpRequest request;
  request.limits = limits;
  const HttpReply result = http_request("http://127.0.0.1:" + std::to_string(listener.port()) + "/", request);
  EXPECT_EQ(result.failure, HttpFailure::connect_timeout) << result.error;
  EXPECT_EQ(result.body, "");
}

// The service answered, but not with success: the caller gets the status and
// the header text, never the page.
TEST(HttpFailures, AStatusOtherThan2xxIsAFailedRequest) {
  struct Case {
    const char* status_line;
    bool redirects_wanted;
    bool ok;
  };
  const Case cases[] = {
      {"HTTP/1.1 200 OK", false, true},
      {"HTTP/1.1 204 No Content", false, true},
      {"HTTP/1.1 302 Found", false, false},  // no Location: nowhere to follow
      {"HTTP/1.1 302 Found", true, true},    // asked for as it is
      {"HTTP/1.1 404 Not Found", true, false},
      {"HTTP/1.1 500 Internal Server Error", false, false},
      {"HTTP/1.0 503 Service Unavailable", false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.status_line);
    RawHttpServer server([&](const std::string&) { return raw_reply("willcome", "", c.status_line); });
    HttpRequest request;
    request.no_auto_redirect = c.redirects_wanted;
    const HttpReply result = http_request(server.url("/x"), request);
    const int status = std::stoi(std::string(c.status_line).substr(9, 3));
    EXPECT_EQ(result.ok, c.ok);
    EXPECT_EQ(result.status, status);
    EXPECT_TRUE(result.headers.starts_with(std::string(c.status_line) + "\r\n"));
    if (c.ok) {
      EXPECT_EQ(result.body, status == 204 ? "" : "willcome");
    } else {
      EXPECT_EQ(result.failure, HttpFailure::error_status);
      EXPECT_EQ(result.error, c.status_line);
      EXPECT_EQ(result.body, "");
      EXPECT_EQ(http_get_text(server.url("/x")), "");
    }
  }
}

// However steadily bytes come, and however long connecting may take, a
// request ends at its total time-out.
TEST(HttpFailures, EveryRequestEndsAtItsTotalTimeOut) {
  // One byte every 100 ms: the stall clock never runs out.
  RawHttpServer dribbling([](const std::string&) {
    RawReply reply = raw_reply(std::string(1000, 'x'));
    reply.byte_interval = 100ms;
    return reply;
  });
  FullListener never_accepting;
  const std::string urls[] = {dribbling.url("/x"),
                              "http://127.0.0.1:" + std::to_string(never_accepting.port()) + "/"};
  for (const std::string& url : urls) {
    HttpRequest request;
    request.limits.connect_timeout = 60s;
    request.limits.stall_timeout = 60s;
    request.limits.total_timeout = 700ms;
    const HttpReply result = http_request(url, request);
    EXPECT_EQ(result.failure, HttpFailure::timed_out) << url << ": " << result.error;
    EXPECT_EQ(result.body, "") << url;
  }
}

TEST(HttpFailures, ABodyBeyondTheLimitIsAFailure) {
  HttpLimits limits;
  limits.max_body_bytes = 1000;
  for (const std::size_t size : {std::size_t{1000}, std::size_t{1001}}) {
    const std::string body(size, 'b');
    RawHttpServer server([&](const std::string&) { return raw_reply(body); });
    HttpRequest request;
    request.limits = limits;
    const HttpReply result = http_request(server.url("/"), request);
    if (size <= limits.max_body_bytes) {
      EXPECT_EQ(result.body, body);
    } else {
      EXPECT_EQ(result.failure, HttpFailure::body_too_large);
      EXPECT_EQ(result.body, "");
      EXPECT_EQ(http_get_text(server.url("/"), limits), "");
    }
  }
}

}  // namespace
}  // namespace plandesk
