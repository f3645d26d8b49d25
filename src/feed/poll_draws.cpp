/*
 * Fetches one lottery's draw feed and turns the outcome into a PollResult. A failed request is
 * parsed as an empty reply and tagged with a PollProblem mapped from the HTTP failure. A received
 * body is cut at its first zero byte and parsed. An unusable parse becomes login_rejected when the
 * body holds the rejection text, and unusable_reply otherwise.
 */
#include "feed/poll_draws.h"

#include <algorithm>

#include "feed/feed_profile.h"
#include "feed/parse_draws.h"
#include "service/endpoints.h"
#include "service/http_request.h"
#include "text/gbk.h"
#include "text/secret.h"

namespace plandesk {
namespace {

// All three kinds of timeout become timed_out; none, bad_url, transfer, cancelled and any unlisted
// value fall through to unreachable.
PollProblem problem_of(HttpFailure failure) {
  switch (failure) {
    case HttpFailure::refused:
      return PollProblem::refused;
    case HttpFailure::connect_timeout:
    case HttpFailure::stalled:
    case HttpFailure::timed_out:
      return PollProblem::timed_out;
    case HttpFailure::body_too_large:
      return PollProblem::too_large;
    case HttpFailure::too_many_redirects:
      return PollProblem::too_many_redirects;
    case HttpFailure::bad_headers:
      return PollProblem::bad_headers;
    case HttpFailure::error_status:
      return PollProblem::error_status;
    case HttpFailure::none:
    case HttpFailure::bad_url:
    case HttpFailure::transfer:
    case HttpFailure::cancelled:
      break;
  }
  return PollProblem::unreachable;
}

}  // namespace

std::string draw_feed_url(const ServiceContext& ctx, LotteryCode lottery) {
  return draw_history_url(ctx, feed_profile(lottery).request_code);
}

PollResult poll_draws(const ServiceContext& ctx, LotteryCode lottery) {
  // The request as the plain text fetch makes it, keeping why it failed.
  HttpRequest request;
  request.limits = ctx.limits;
  request.cancel = ctx.cancel;
  std::string url = draw_feed_url(ctx, lottery);
  HttpReply reply = http_request(url, request);
  wipe(url);  // it carries the password
  if (!reply.ok) {
    PollResult failed = parse_draws({}, lottery);
    failed.problem = problem_of(reply.failure);
    return failed;
  }
  // With no zero byte, find gives npos and min keeps the whole body; otherwise "ab\0c" becomes
  // "ab".
  reply.body.resize(std::min(reply.body.size(), reply.body.find('\0')));
  PollResult result = parse_draws(reply.body, lottery);
  if (!result.usable()) {
    // Static, so it is converted once and then compared against the raw GBK body.
    static const std::string login_rejected = utf8_to_gbk("用户名或密码错误");
    result.problem = reply.body.find(login_rejected) != std::string::npos ? PollProblem::login_rejected
                                                                          : PollProblem::unusable_reply;
  }
  return result;
}

}  // namespace plandesk
