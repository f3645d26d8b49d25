// The feed session without any window: a real store in a temporary folder,
// polls over HTTP to a loopback feed server, the plan settings from the
// settings object, and one published value per applied poll carrying all
// that the views show.
#include "session/feed_controller.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTimer>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "lottery/plan_type.h"
#include "plans/plan_step.h"
#include "settings/live_plan_settings.h"
#include "settings/preferences.h"
#include "sqlite/sqlite_db.h"
#include "support/engine/plan_list.h"
#include "support/eventually.h"
#include "support/feed_server.h"
#include "support/temp_dir.h"

namespace plandesk::testing {
namespace {

class FeedSessionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto opened = open_store(dir_.path());
    ASSERT_TRUE(opened.store) << opened.error;
    store_ = std::move(opened.store);
    ServiceContext service;
    service.user_name = "demo";
    service.password = "demo123";
    service.soft_id = "1";
    service.base_url = server_.base_url();
    preferences_ = std::make_unique<Preferences>(dir_.path());
    feed_ = std::make_unique<FeedController>(service, *store_, settings_, *preferences_);
    QObject::connect(feed_.get(), &FeedController::cycle_applied,
                     [this](const PublishedCycle& cycle) { cycles_.push_back(cycle); });
  }

  // A feed held back for a test must not keep the controller's polls, which
  // it waits for when it goes, running for ever.
  void TearDown() override { server_.release(); }

  // Runs `action` and waits for the cycle it brings.
  const PublishedCycle& next_cycle(const std::function<void()>& action) {
    const std::size_t before = cycles_.size();
    action();
    eventually([&] { return cycles_.size() > before; });
    EXPECT_GT(cycles_.size(), before);
    static const PublishedCycle none;
    return cycles_.size() > before ? cycles_.back() : none;
  }

  TempDir dir_;
  FeedServer server_;
  std::unique_ptr<PlanStore> store_;
  LivePlanSettings settings_;
  std::unique_ptr<Preferences> preferences_;
  std::unique_ptr<FeedController> feed_;
  std::vector<PublishedCycle> cycles_;
};

std::vector<int> kinds_of(const PublishedCycle& cycle) {
  std::vector<int> codes;
  for (const auto& step : cycle.steps) codes.push_back(step.plan_type.code());
  return codes;
}

TEST_F(FeedSessionTest, PublishesEverythingTheViewsShowOfACycle) {
  server_.set_reply(LotteryCode::cqssc, feed_reply(LotteryCode::cqssc, 80));
  QSignalSpy selected(feed_.get(), &FeedController::lottery_selected);
  const PublishedCycle& first = next_cycle([&] { feed_->select_lottery(LotteryCode::cqssc); });
  EXPECT_EQ(selected.count(), 1);
  EXPECT_EQ(first.lottery, LotteryCode::cqssc);
  EXPECT_EQ(first.problem, PollProblem::none);
  ASSERT_TRUE(first.display);
  EXPECT_EQ(first.display->history.size(), 50u);
  ASSERT_TRUE(first.reports);
  EXPECT_FALSE(first.reports->empty());
  EXPECT_TRUE(first.dispatched);
  EXPECT_EQ(first.issue, issue_text(LotteryCode::cqssc, 80));
  EXPECT_EQ(kinds_of(first), (std::vector<int>{1001, 1002, 1003, 1004}));
  ASSERT_TRUE(first.statistics);
  EXPECT_EQ(first.statistics->rows.size(), 4u);
  EXPECT_EQ(first.statistics->rows[0].cycle_position, "第1/3期");
  ASSERT_TRUE(first.newest_predictions);
  EXPECT_FALSE(first.newest_predictions->empty());

  // Nothing new: the cycle publishes that nothing changes.
  const PublishedCycle& same = next_cycle([&] { feed_->tick(); });
  EXPECT_FALSE(same.display);
  EXPECT_FALSE(same.reports);
  EXPECT_FALSE(same.statistics);
  EXPECT_FALSE(same.dispatched);
}

// The store's work runs on a thread of its own: a store that waits for a
// lock held by another program (or a slow disk) holds up the draw, never
// the thread the controller lives on, whose events go on being handled.
TEST_F(FeedSessionTest, AStoreThatWaitsNeverHoldsUpTheControllersThread) {
  sqlite::Database other;
  ASSERT_EQ(other.open(store_->path(), SQLITE_OPEN_READWRITE), SQLITE_OK);
  ASSERT_EQ(other.exec("BEGIN IMMEDIATE"), SQLITE_OK);
  QTimer release;
  release.setSingleShot(true);
  QObject::connect(&release, &QTimer::timeout, [&] { other.exec("COMMIT"); });
  release.start(2500);  // after the store's own wait for the lock has ended

  QElapsedTimer since_last;
  since_last.start();
  qint64 longest_gap = 0;
  QTimer beat;
  QObject::connect(&beat, &QTimer::timeout,
                   [&] { longest_gap = std::max(longest_gap, since_last.restart()); });
  beat.start(10);
  server_.set_reply(LotteryCode::cqssc, feed_reply(LotteryCode::cqssc, 80));
  const std::size_t before = cycles_.size();
  feed_->select_lottery(LotteryCode::cqssc);
  ASSERT_TRUE(QTest::qWaitFor([&] { return cycles_.size() > before; }, 10000));
  EXPECT_LT(longest_gap, 1000) << "the thread waited for the store";
  EXPECT_FALSE(cycles_.back().dispatched) << "the store stayed locked past its wait";
  EXPECT_TRUE(QTest::qWaitFor([&] { return !release.isActive(); }, 5000));
}

TEST_F(FeedSessionTest, TakesThePlanSettingsAsTheyStandAtEachDraw) {
  PlanSettings every_digit = settings_.current();
  every_digit[SettingsKind::ssc_single].count = "10";  // the plan hits at its first draw
  settings_.set(every_digit);
  server_.set_reply(LotteryCode::cqssc, feed_reply(LotteryCode::cqssc, 80));
  next_cycle([&] { feed_->select_lottery(LotteryCode::cqssc); });

  PlanSettings changed = settings_.current();
  changed[SettingsKind::ssc_size].enabled = false;
  changed[SettingsKind::ssc_single].count = "1";
  settings_.set(changed);
  server_.set_reply(LotteryCode::cqssc, feed_reply(LotteryCode::cqssc, 81));
  const PublishedCycle& next = next_cycle([&] { feed_->tick(); });
  EXPECT_EQ(kinds_of(next), (std::vector<int>{1001, 1003, 1004}));
  ASSERT_TRUE(next.statistics);
  EXPECT_EQ(next.statistics->rows.size(), 3u);
  EXPECT_EQ(next.statistics->rows[0].prediction.size(), 1u) << "the plan opened at this draw has one digit";
}

// The window started after another process (a headless run) stepped a
// newer draw: a lagging reply of an older one is no news to it either.
TEST_F(FeedSessionTest, AnOlderReplyThanAnotherProcessSteppedChangesNothing) {
  {
    auto other = open_store(dir_.path());
    ASSERT_TRUE(other.store) << other.error;
    const std::string newer = issue_text(LotteryCode::cqssc, 84);
    ASSERT_TRUE(plan_step(*other.store, {newer, "12345", 3, PlanType::cqssc_single, 5}).ok);
  }
  const auto open_before = store_->list_pending(PlanType::cqssc_single).plans;
  ASSERT_EQ(open_before.size(), 1u);

  server_.set_reply(LotteryCode::cqssc, feed_reply(LotteryCode::cqssc, 82));
  const PublishedCycle& older = next_cycle([&] { feed_->select_lottery(LotteryCode::cqssc); });
  EXPECT_FALSE(older.dispatched);
  EXPECT_FALSE(older.display);
  const auto open_after = store_->list_pending(PlanType::cqssc_single).plans;
  ASSERT_EQ(open_after.size(), 1u);
  EXPECT_EQ(open_after[0].plan.id, open_before[0].plan.id);
  EXPECT_EQ(feed_->newest_issue(LotteryCode::cqssc), issue_text(LotteryCode::cqssc, 84));
}

TEST_F(FeedSessionTest, AnUnusablePollPublishesItsProblemAndTheNotice) {
  server_.set_reply(LotteryCode::pk10, "nothing here");
  const PublishedCycle& cycle = next_cycle([&] { feed_->select_lottery(LotteryCode::pk10); });
  EXPECT_EQ(cycle.problem, PollProblem::unusable_reply);
  EXPECT_TRUE(cycle.show_notice);
  EXPECT_FALSE(cycle.reports);
}

// A selection while the previous lottery's poll still waits: that reply is
// dropped when it comes, and only the selected lottery's draw, plans and
// reports are published.
TEST_F(FeedSessionTest, ASelectionSupersedesThePollInFlight) {
  server_.set_reply(LotteryCode::cqssc, feed_reply(LotteryCode::cqssc, 80));
  server_.set_reply(LotteryCode::pk10, feed_reply(LotteryCode::pk10, 523456));
  server_.hold();
  feed_->select_lottery(LotteryCode::cqssc);
  ASSERT_EVENTUALLY_EQ(server_.waiting(), 1);
  feed_->select_lottery(LotteryCode::pk10);
  ASSERT_EVENTUALLY_EQ(server_.waiting(), 2);

  QSignalSpy dropped(feed_.get(), &FeedController::poll_dropped);
  server_.release();
  ASSERT_EVENTUALLY_TRUE(dropped.count() == 1 && !cycles_.empty() && !feed_->poll_in_flight());
  EXPECT_EQ(dropped.count(), 1);
  for (const PublishedCycle& cycle : cycles_) EXPECT_EQ(cycle.lottery, LotteryCode::pk10);
  ASSERT_TRUE(cycles_.back().display);
  EXPECT_EQ(cycles_.back().display->issue_caption, "当前期号：523456  【前5车开奖号】");
  EXPECT_EQ(kinds_of(cycles_.back()), (std::vector<int>{4001, 4002, 4003}));
  EXPECT_TRUE(list_plans(*store_, PlanType::cqssc_single).plans.empty())
      << "the superseded reply ran no kind";
  EXPECT_EQ(list_plans(*store_, PlanType::pk10_first).plans.size(), 1u);
}

// A superseded poll that hangs holds up neither the ticks of the selected
// lottery nor its draws; its reply, when it comes at last, is dropped.
TEST_F(FeedSessionTest, AHangingSupersededPollDoesNotHoldUpTheTicks) {
  server_.set_reply(LotteryCode::cqssc, feed_reply(LotteryCode::cqssc, 80));
  server_.set_reply(LotteryCode::pk10, feed_reply(LotteryCode::pk10, 523456));
  server_.hold(LotteryCode::cqssc);
  feed_->select_lottery(LotteryCode::cqssc);
  ASSERT_EVENTUALLY_EQ(server_.waiting(), 1);

  next_cycle([&] { feed_->select_lottery(LotteryCode::pk10); });
  server_.set_reply(LotteryCode::pk10, feed_reply(LotteryCode::pk10, 523457));
  const PublishedCycle& next = next_cycle([&] { feed_->tick(); });
  EXPECT_EQ(server_.requests(LotteryCode::pk10), 2);
  ASSERT_TRUE(next.display);
  EXPECT_EQ(next.display->issue_caption, "当前期号：523457  【前5车开奖号】");
  EXPECT_TRUE(feed_->poll_in_flight()) << "the cqssc poll still waits";

  QSignalSpy dropped(feed_.get(), &FeedController::poll_dropped);
  server_.release();
  ASSERT_EVENTUALLY_EQ(dropped.count(), 1);
  EXPECT_TRUE(list_plans(*store_, PlanType::cqssc_single).plans.empty());
}

TEST_F(FeedSessionTest, ClearingPublishesTheStatisticsAsTheyNowStand) {
  server_.set_reply(LotteryCode::cqssc, feed_reply(LotteryCode::cqssc, 80));
  next_cycle([&] { feed_->select_lottery(LotteryCode::cqssc); });
  server_.set_reply(LotteryCode::cqssc, feed_reply(LotteryCode::cqssc, 81));
  next_cycle([&] { feed_->tick(); });
  ASSERT_GE(feed_->plan_counts().value_or(PlanCounts{}).plans, 4u);

  QSignalSpy cleared(feed_.get(), &FeedController::plans_cleared);
  std::optional<StoreStatus> done;
  feed_->clear_all_plans([&](const StoreStatus& status) { done = status; });
  eventually([&] { return done.has_value(); });
  ASSERT_TRUE(done && done->ok);
  ASSERT_EQ(cleared.count(), 1);
  const auto statistics = cleared.at(0).at(0).value<std::vector<LotteryStatistics>>();
  ASSERT_EQ(statistics.size(), 1u) << "only the selected lottery is followed";
  EXPECT_EQ(statistics[0].lottery, LotteryCode::cqssc);
  ASSERT_EQ(statistics[0].rows.rows.size(), 4u);
  EXPECT_EQ(statistics[0].rows.rows[0].statistics.run(), 0);
  EXPECT_EQ(feed_->plan_counts().value_or(PlanCounts{1, 1}).plans, 0u);
}

// The newest issue each lottery's cycles dispatched, from what was published.
std::map<LotteryCode, std::string> dispatched_issues(const std::vector<PublishedCycle>& cycles) {
  std::map<LotteryCode, std::string> issues;
  for (const PublishedCycle& cycle : cycles)
    if (cycle.dispatched) issues[cycle.lottery] = cycle.issue;
  return issues;
}

// A lottery whose feed never answers holds up no other, however often the
// user selects it again or switches following every lottery off and on: it
// keeps its one poll in flight, and the others get their draws and plans.
TEST_F(FeedSessionTest, AStuckLotteryHoldsUpNoOther) {
  const auto first_issue = [](LotteryCode lottery) { return is_five_digit(lottery) ? 80 : 500; };
  for (const LotteryCode lottery : all_lotteries)
    server_.set_reply(lottery, feed_reply(lottery, first_issue(lottery)));
  server_.hold(LotteryCode::pk10);
  feed_->set_follow_all(true);
  for (int again = 0; again < 6; ++again) {
    feed_->select_lottery(LotteryCode::pk10);
    feed_->select_lottery(LotteryCode::cqssc);
    feed_->set_follow_all(false);
    feed_->set_follow_all(true);
    feed_->tick();
    feed_->background_tick();
  }
  const std::vector<LotteryCode> others{LotteryCode::cqssc, LotteryCode::jxssc, LotteryCode::hsssc,
                                        LotteryCode::x11x5};
  for (const LotteryCode lottery : others)
    ASSERT_EVENTUALLY_EQ(dispatched_issues(cycles_)[lottery], issue_text(lottery, first_issue(lottery)));
  EXPECT_EQ(server_.requests(LotteryCode::pk10), 1) << "one poll of a lottery at a time";

  // The next draws come in while pk10 still hangs.
  for (const LotteryCode lottery : others)
    server_.set_reply(lottery, feed_reply(lottery, first_issue(lottery) + 1));
  feed_->tick();
  feed_->background_tick();
  for (const LotteryCode lottery : others)
    ASSERT_EVENTUALLY_EQ(dispatched_issues(cycles_)[lottery], issue_text(lottery, first_issue(lottery) + 1));
  for (const PlanType type : all_plan_types)
    if (type.lottery() != LotteryCode::pk10) {
      EXPECT_FALSE(list_plans(*store_, type).plans.empty()) << type.code();
    }
  EXPECT_TRUE(feed_->poll_in_flight()) << "the pk10 poll still waits";
  EXPECT_EQ(server_.requests(LotteryCode::pk10), 1);
}

}  // namespace
}  // namespace plandesk::testing
