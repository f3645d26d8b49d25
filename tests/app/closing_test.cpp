// Closing the program while the service holds a request open: the request is
// abandoned at once instead of running into its transfer time-out, and no
// plan is written from it.

#include <QPushButton>
#include <atomic>
#include <string>

#include "app/start_up_fixture.h"
#include "plans/plan_store.h"
#include "support/engine/plan_list.h"
#include "support/http_test_server.h"

namespace plandesk {
namespace {

using testing::control;
using testing::RawHttpServer;
using testing::RawReply;

// Answers the login and the promotion pages, then starts the reply to every
// draw-history request and never finishes it.
RawReply stalling_service(const std::string& request) {
  if (request.find("/getsj.asp") != std::string::npos)
    return {"HTTP/1.1 200 OK\r\nContent-Type: text/html; charset=gbk\r\nContent-Length: 100000\r\n\r\n[",
            true};
  if (request.find("/chkuser.asp") != std::string::npos) return testing::raw_reply("willcome");
  return testing::raw_reply("");
}

class ClosingDuringARequest : public testing::StartUpTest {};

TEST_F(ClosingDuringARequest, AbandonsTheStalledPollAndWritesNoPlan) {
  RawHttpServer server(stalling_service);
  start(server.url());
  type_login(QStringLiteral("demo"), QStringLiteral("demo123"));
  QSignalSpy up(start_up.get(), &StartUp::started);
  QTest::mouseClick(control<QPushButton>(login(), "登陆按钮"), Qt::LeftButton);
  ASSERT_TRUE(up.wait());
  ASSERT_EVENTUALLY_TRUE(feed().poll_in_flight());

  start_up->close_program();  // as the close box and SIGTERM do
  ASSERT_EQ(quit->count(), 1);
  // The transfer time-out is 30 s; a cancelled request ends well within the
  // five seconds this waits.
  ASSERT_EVENTUALLY_TRUE(!feed().poll_in_flight());

  for (const PlanType type : {PlanType::cqssc_single, PlanType::cqssc_big_small, PlanType::cqssc_two_digit,
                              PlanType::cqssc_three_digit})
    EXPECT_TRUE(list_plans(*start_up->store(), type).plans.empty());
}

}  // namespace
}  // namespace plandesk
