// Closing the program while the service holds a request open: the request is
// abandoned at once instead of running into its transfer time-out, and no
// plan is written from it.

#include <QAbstractButton>
#include <QPushButton>
#include <QThreadPool>
#include <algorithm>
#include <atomic>
#include <functional>
#include <string>

#include "app/start_up_fixture.h"
#include "plans/plan_store.h"
#include "support/engine/plan_list.h"
#include "support/http_test_server.h"
#include "support/typing.h"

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

// Answers every request at once but the one whose path is `stalled`, which
// gets a head and then nothing. The server answers one connection at a
// time: every request after the stalled one waits too.
testing::RawHttpServer::Responder stalling_at(std::string stalled) {
  return [stalled](const std::string& request) {
    if (request.find(stalled) != std::string::npos)
      return RawReply{"HTTP/1.1 200 OK\r\nContent-Length: 100000\r\n\r\n[", true};
    if (request.find("/chkuser.asp") != std::string::npos) return testing::raw_reply("willcome");
    return testing::raw_reply("");
  };
}

// Whatever request the service holds when the program is told to end (by
// SIGTERM or a close box), every worker is done within a moment: each
// request in flight was cancelled. The bound is generous: a cancelled
// request ends within about 100 ms, one left alone waits for the server.
TEST_F(ClosingDuringARequest, EveryRequestInFlightEnds) {
  const auto press = [](QWidget* window, const char* button) {
    QTest::mouseClick(control<QAbstractButton>(window, button), Qt::LeftButton);
  };
  const auto fill = [](QWidget* window, std::initializer_list<std::pair<const char*, const char*>> boxes) {
    for (const auto& [name, text] : boxes) testing::type_text(control<QLineEdit>(window, name), text);
  };
  const auto send_login = [&] {
    type_login(QStringLiteral("demo"), QStringLiteral("demo123"));
    press(login(), "登陆按钮");
  };
  const auto close_as_sigterm_does = [&] { start_up->close_program(); };
  struct Case {
    const char* stalled;
    bool logged_in;                 // the main window is up before the request
    std::function<void()> request;  // sends the request that stalls
    std::function<void()> close;
  } cases[] = {
      {"/chkuser.asp", false, send_login, close_as_sigterm_does},
      {"/chkuser.asp", false, send_login, [&] { login()->close(); }},
      {"/softregchuli1.asp", false,
       [&] {
         press(login(), "按钮3");
         QWidget* registration = login()->findChild<QWidget*>("RegistrationWindow");
         ASSERT_NE(registration, nullptr);
         fill(registration, {{"用户名_编辑框", "newuser"},
                             {"密码_编辑框", "secret1"},
                             {"确认密码_编辑框", "secret1"},
                             {"QQ_编辑框", "123456"}});
         press(registration, "按钮1");
       },
       close_as_sigterm_does},
      // The promotion's first request; the feed's first poll waits behind it.
      {"/gettgc.asp", true, [] {}, [&] { press(main_window(), "图形按钮2"); }},
      {"/changechuli.asp", true,
       [&] {
         press(main_window(), "按钮4");
         QWidget* password = main_window()->findChild<QWidget*>("PasswordWindow");
         ASSERT_NE(password, nullptr);
         fill(password,
              {{"编辑框_原密码", "demo123"}, {"编辑框_新密码", "secret2"}, {"编辑框_确认密码", "secret2"}});
         press(password, "按钮1");
       },
       close_as_sigterm_does},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stalled);
    RawHttpServer server(stalling_at(c.stalled));
    start(server.url());
    if (c.logged_in) {
      QSignalSpy up(start_up.get(), &StartUp::started);
      send_login();
      ASSERT_TRUE(up.wait());
    }
    c.request();
    ASSERT_EVENTUALLY_TRUE(std::ranges::any_of(server.requests(), [&](const std::string& request) {
      return request.find(c.stalled) != std::string::npos;
    }));

    c.close();
    ASSERT_EQ(quit->count(), 1);
    EXPECT_EQ(quit->at(0).at(0).toInt(), 0);
    EXPECT_TRUE(QThreadPool::globalInstance()->waitForDone(3000));
    if (c.logged_in) ASSERT_EVENTUALLY_TRUE(!feed().poll_in_flight());
    start_up.reset();
  }
}

}  // namespace
}  // namespace plandesk
