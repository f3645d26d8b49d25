// A logged-in user's session without any window, built as the program builds
// it: a real store and preferences file in a temporary folder, polls over
// HTTP to a loopback feed server.
#include "session/session.h"

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <memory>
#include <vector>

#include "settings/live_plan_settings.h"
#include "settings/preferences.h"
#include "support/eventually.h"
#include "support/feed_server.h"
#include "support/temp_dir.h"

namespace plandesk::testing {
namespace {

class SessionTest : public ::testing::Test {
 protected:
  // A start of the program over the folder, the store opened anew.
  std::unique_ptr<Session> start() {
    auto opened = open_store(dir_.path());
    EXPECT_TRUE(opened.store) << opened.error;
    if (!opened.store) return nullptr;
    ServiceContext service;
    service.user_name = "demo";
    service.password = "demo123";
    service.soft_id = "1";
    service.base_url = server_.base_url();
    return std::make_unique<Session>(SessionParts{service, dir_.path(), std::move(opened.store)});
  }

  // A session's end waits for its polls, which the server may hold.
  void TearDown() override { server_.release(); }

  TempDir dir_;
  FeedServer server_;
};

// "后台跟踪全部彩种" is the user's choice: kept, and followed again from the
// next start on, before any window asks for it.
TEST_F(SessionTest, FollowingEveryLotteryIsKeptAndFollowedAtTheNextStart) {
  for (const LotteryCode lottery : all_lotteries) server_.set_reply(lottery, feed_reply(lottery, 80));
  {
    const auto first = start();
    ASSERT_TRUE(first);
    EXPECT_FALSE(first->feed().follow_all());
    EXPECT_TRUE(first->feed().background_lotteries().empty());
    first->set_follow_all(true);
    EXPECT_TRUE(first->feed().follow_all());
    EXPECT_TRUE(first->preferences().follow_all_lotteries());
    eventually([&] { return !first->feed().poll_in_flight(); });
  }
  const int polled = server_.requests(LotteryCode::pk10);

  const auto again = start();
  ASSERT_TRUE(again);
  EXPECT_TRUE(again->feed().follow_all());
  EXPECT_FALSE(again->feed().background_lotteries().empty());
  // Polled at once, not at the first background tick 30 s on.
  EXPECT_TRUE(eventually([&] { return server_.requests(LotteryCode::pk10) > polled; }));

  again->set_follow_all(false);
  EXPECT_FALSE(Preferences(dir_.path()).follow_all_lotteries());
}

// The settings tab hands its edits, saved or not, to the session: the next
// cycle runs the kinds they switch on.
TEST_F(SessionTest, TakenSettingsDriveTheNextCycle) {
  server_.set_reply(LotteryCode::cqssc, feed_reply(LotteryCode::cqssc, 80));
  const auto session = start();
  ASSERT_TRUE(session);
  PlanSettings settings = session->live_settings().current();
  settings[SettingsKind::ssc_size].enabled = false;
  QSignalSpy changed(&session->live_settings(), &LivePlanSettings::changed);
  session->take_settings(settings);
  EXPECT_EQ(changed.count(), 1);

  std::vector<int> kinds;
  bool applied = false;
  QObject::connect(&session->feed(), &FeedController::cycle_applied, [&](const PublishedCycle& cycle) {
    for (const auto& step : cycle.steps) kinds.push_back(step.plan_type.code());
    applied = true;
  });
  session->feed().select_lottery(LotteryCode::cqssc);
  ASSERT_TRUE(eventually([&] { return applied; }));
  EXPECT_EQ(kinds, (std::vector<int>{1001, 1003, 1004}));
}

}  // namespace
}  // namespace plandesk::testing
