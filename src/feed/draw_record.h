#pragma once
// The draws of one poll of the draw feed.

#include <string>
#include <string_view>
#include <vector>

namespace plandesk {

// One draw as the feed serves it; both texts are ASCII in practice.
struct DrawRecord {
  std::string issue;    // the issue identifier, blanks around it removed
  std::string numbers;  // "12345", "01,02,03,04,05" or ten such groups
};

// A poll with fewer matches of the numbers pattern than this is not used.
inline constexpr int min_usable_matches = 11;

// Why a poll gave nothing usable, for the connection state the window shows.
enum class PollProblem {
  none,                // a usable reply
  refused,             // nothing listens at the service's address
  timed_out,           // connecting took too long, the reply stalled or did not end in time
  unreachable,         // any other failed request: unknown host, reset, cancelled
  login_rejected,      // the service answered "用户名或密码错误"
  unusable_reply,      // an answer, but not draws the client can use
  error_status,        // an answer with an error status (not 2xx): its page is not read
  too_large,           // the reply was beyond the size the client takes
  too_many_redirects,  // the service sent the request round too many redirects
  bad_headers,         // the reply was not HTTP: no status line, or bad or too many header lines
};

// What the user is told of a poll problem, UTF-8: the window's status line
// speaks Chinese like the rest of the window; the headless mode writes
// English lines for logs and scripts. `none` reads as an unusable reply:
// only a poll that gave nothing usable is ever told.
struct PollProblemText {
  std::string_view window;
  std::string_view headless;
};

constexpr PollProblemText poll_problem_text(PollProblem problem) {
  switch (problem) {
    case PollProblem::refused:
      return {"连接被拒绝", "the service refused the connection"};
    case PollProblem::timed_out:
      return {"连接超时", "the service did not answer in time"};
    case PollProblem::unreachable:
      return {"无法连接", "the service cannot be reached"};
    case PollProblem::login_rejected:
      return {"登录已失效（用户名或密码错误）",
              "the service no longer accepts the login (wrong user name or password)"};
    case PollProblem::too_large:
      return {"回复过大", "the service's reply was too large"};
    case PollProblem::too_many_redirects:
      return {"重定向过多", "the service redirected the request too many times"};
    case PollProblem::bad_headers:
      return {"回复格式错误", "the service's reply was not valid HTTP (bad headers)"};
    case PollProblem::error_status:
      return {"服务器返回错误", "the service answered but gave nothing usable (an HTTP error status)"};
    case PollProblem::unusable_reply:
    case PollProblem::none:
      break;
  }
  return {"回复无法使用", "the service answered but gave nothing usable (no draws in its reply)"};
}

struct PollResult {
  std::vector<DrawRecord> draws;  // reply order: the newest draw first
  int match_count = 0;            // matches of the numbers pattern in the whole reply
  PollProblem problem = PollProblem::none;

  // Enough matches, at least one draw, and every draw paired with its
  // numbers: a reply whose issues and numbers do not pair up is as unusable
  // as one with too few matches.
  bool usable() const {
    if (match_count < min_usable_matches || draws.empty()) return false;
    for (const auto& draw : draws)
      if (draw.numbers.empty()) return false;
    return true;
  }
};

}  // namespace plandesk
