// The copied text of the open plans, from a real store in a temporary folder.
#include "statistics/open_plans.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "support/temp_dir.h"

namespace plandesk {
namespace {

using testing::TempDir;

// The heading is the lottery name plus the newest issue, or just the name when no issue is known.
// Each plan line shows its issues padded to three digits (7 becomes 007, while 512346 stays as it
// is) and its prediction in 【】. An empty list gives an empty text.
TEST(OpenPlansText, TableOfTexts) {
  struct Case {
    const char* what;
    std::string lottery_name;
    std::string newest_issue;
    std::vector<OpenPlan> plans;
    std::string expected;
  };
  const Case cases[] = {
      {"nothing open", "重庆时时彩", "20150301-080", {}, ""},
      {"one kind",
       "重庆时时彩",
       "20150301-080",
       {{"后一定位", 81, 83, "1 3 5 7 9"}},
       "重庆时时彩 最新开奖：第20150301-080期\n后一定位 081→083期 预测【1 3 5 7 9】\n"},
      {"short issues padded, long ones as they are, in the given order",
       "北京PK10",
       "512345",
       {{"第1名定位", 7, 9, "01 02 03"}, {"第2名定位", 512346, 512348, "04 05"}},
       "北京PK10 最新开奖：第512345期\n第1名定位 007→009期 预测【01 02 03】\n"
       "第2名定位 512346→512348期 预测【04 05】\n"},
      {"no draw yet",
       "山东11选5",
       "",
       {{"万位定位", 24, 26, "01 02"}},
       "山东11选5\n万位定位 024→026期 预测【01 02】\n"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(open_plans_text(c.lottery_name, c.newest_issue, c.plans), c.expected) << c.what;
}

class OpenPlansStore : public ::testing::Test {
 protected:
  void SetUp() override {
    // Each call returns a time one second later than the last, so every time the store records
    // differs from the one before.
    auto opened = open_store(dir_.path(), [this] { return now_ += std::chrono::seconds(1); });
    ASSERT_TRUE(opened.store) << opened.error;
    store_ = std::move(opened.store);
  }
  void open(PlanType type, std::int64_t first, std::int64_t last, const char* ych) {
    ASSERT_TRUE(store_->open_plan({type, first, last, ych, std::nullopt}).ok);
  }
  static PlanSettings all_on() {
    PlanSettings settings;
    for (auto& kind : settings.kinds) kind = {true, "3", "5"};
    return settings;
  }

  TempDir dir_;
  // A fixed starting time, so every run sees the same clock.
  std::chrono::system_clock::time_point now_{std::chrono::seconds(1'425'000'000)};
  std::unique_ptr<PlanStore> store_;
};

// Out of four plans, only two come back. The 78-80 plan is settled as a miss and is no longer
// pending, and the jxssc plan belongs to another lottery. The single-digit plan comes first
// although it was opened after the two-digit one, because report order decides.
TEST_F(OpenPlansStore, TakesTheNewestPendingPlanOfEachSwitchedOnKindInReportOrder) {
  open(PlanType::cqssc_two_digit, 81, 83, "12 34");
  open(PlanType::cqssc_single, 78, 80, "old");
  // Finds the old plan through issue 80, which it covers, and settles it.
  ASSERT_TRUE(store_->settle_miss(store_->find_pending_covering(PlanType::cqssc_single, 80).plan->id).ok);
  open(PlanType::cqssc_single, 81, 83, "1 3 5");
  open(PlanType::jxssc_single, 81, 83, "another lottery");

  auto settings = all_on();
  const auto found = open_plans(*store_, LotteryCode::cqssc, settings);
  ASSERT_TRUE(found.status.ok);
  ASSERT_EQ(found.plans.size(), 2u);
  EXPECT_EQ(found.plans[0].kind_name, "后一定位");
  EXPECT_EQ(found.plans[0].ych, "1 3 5");
  EXPECT_EQ(found.plans[0].qihao1, 81);
  EXPECT_EQ(found.plans[0].qihao2, 83);
  EXPECT_EQ(found.plans[1].kind_name, "后二直选单式");
  EXPECT_EQ(found.plans[1].ych, "12 34");

  // Switching one kind off drops its plan and leaves the other.
  settings[SettingsKind::ssc_single].enabled = false;
  const auto without_single = open_plans(*store_, LotteryCode::cqssc, settings);
  ASSERT_EQ(without_single.plans.size(), 1u);
  EXPECT_EQ(without_single.plans[0].kind_name, "后二直选单式");
}

TEST_F(OpenPlansStore, AnUnprunedOlderPendingPlanIsNotTheOpenOne) {
  // Two pending plans of the same kind; only the newer one, 11 to 13, is reported.
  open(PlanType::pk10_second, 10, 12, "01 02");
  open(PlanType::pk10_second, 11, 13, "03 04");
  const auto found = open_plans(*store_, LotteryCode::pk10, all_on());
  ASSERT_EQ(found.plans.size(), 1u);
  EXPECT_EQ(found.plans[0].kind_name, "第2名定位");
  EXPECT_EQ(found.plans[0].ych, "03 04");
}

TEST_F(OpenPlansStore, NoOpenPlanGivesNothing) {
  // With no plan opened at all, the list is empty.
  EXPECT_TRUE(open_plans(*store_, LotteryCode::x11x5, all_on()).plans.empty());
}

}  // namespace
}  // namespace plandesk
