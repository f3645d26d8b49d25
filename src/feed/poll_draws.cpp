#include "feed/poll_draws.h"

#include "feed/feed_profile.h"
#include "feed/parse_draws.h"
#include "service/endpoints.h"

namespace plandesk {

std::string draw_feed_url(const ServiceContext& ctx, LotteryCode lottery) {
  return draw_history_url(ctx, feed_profile(lottery).request_code);
}

PollResult poll_draws(const ServiceContext& ctx, LotteryCode lottery) {
  return parse_draws(fetch_draw_history(ctx, feed_profile(lottery).request_code), lottery);
}

}  // namespace plandesk
