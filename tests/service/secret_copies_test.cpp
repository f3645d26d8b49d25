// Requests carry the password in their URLs: every copy the service calls
// make of it (the URL, its values, the headers, the records of the service)
// is overwritten before its memory is freed. The calls go to a port nobody
// listens on, so the request is built and handed to libcurl in full, and no
// server in this process frees copies of its own.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "service/endpoints.h"
#include "service/http_request.h"
#include "service/service_context.h"
#include "support/freed_memory.h"
#include "text/secret.h"

namespace plandesk {
namespace {

using testing::FreedMemoryWatch;

constexpr std::string_view marker = "Qz8mW3xK";

TEST(SecretCopies, RequestsLeaveNoPasswordInFreedMemory) {
  ServiceContext ctx;
  ctx.user_name = "someone";
  // Longer than a string holds in its own room, so its copies are blocks.
  ctx.password = "Qz8mW3xK-a-long-password";
  ctx.base_url = "http://127.0.0.1:1";
  struct Case {
    const char* what;
    std::function<void()> run;
    bool copies_left;
  } cases[] = {
      {"a URL dropped as it is", [&] { std::string url = promotion_text_url(ctx); }, true},
      {"a URL built, then wiped",
       [&] {
         std::string url = draw_history_url(ctx, "cqssc");
         wipe(url);
       },
       false},
      {"a request of such a URL",
       [&] {
         std::string url = draw_history_url(ctx, "cqssc");
         HttpRequest request;
         EXPECT_FALSE(http_request(url, request).ok);
         wipe(url);
       },
       false},
      {"the login", [&] { EXPECT_EQ(login(ctx, ctx.user_name, ctx.password), LoginOutcome::unreachable); },
       false},
      {"an account request", [&] { EXPECT_FALSE(fetch_promotion_text(ctx).ok); }, false},
      {"a password change", [&] { EXPECT_FALSE(change_password(ctx, "Qz8mW3xK-the-new-one")); }, false},
      {"a copy of the service record", [&] { ServiceContext copy = ctx; }, false},
      {"a service record given another one",
       [&] {
         ServiceContext other = ctx;
         other = ServiceContext{};
         other = ctx;
       },
       false},
  };
  for (const auto& c : cases) {
    FreedMemoryWatch watch(marker);
    c.run();
    EXPECT_EQ(watch.blocks_with_marker() > 0, c.copies_left) << c.what;
  }
}

}  // namespace
}  // namespace plandesk
