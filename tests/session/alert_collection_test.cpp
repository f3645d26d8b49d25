// The alerts of a dispatch over a real store and preferences file: once per
// event, after a restart and a re-selection too, and the texts they carry.

#include "session/alert_collection.h"

#include <gtest/gtest.h>

#include "plans/store_fixture.h"
#include "settings/preferences.h"

namespace plandesk::testing {
namespace {

class AlertCollectionTest : public StoreTest {
 protected:
  std::vector<AlertMessage> collect(Preferences& preferences, int type = 1001) {
    const std::vector<DispatchStep> steps = {{type_of(type), 5, 5}};
    return collect_alerts(*store_, lottery_of(type), steps, preferences);
  }
  static LotteryCode lottery_of(int type) { return type_of(type).lottery(); }
  std::vector<std::string> bodies(Preferences& preferences, int type = 1001) {
    std::vector<std::string> texts;
    for (const auto& alert : collect(preferences, type)) texts.push_back(alert.body);
    return texts;
  }
};

TEST_F(AlertCollectionTest, MissRunAlertsOnceAcrossRestartAndReselection) {
  add_hit(1001, 1, 5, "1 2 3", "002", "1,2,3,4,5");
  add_miss(1001, 6, 10, "4 5");
  add_miss(1001, 11, 15, "6 7");
  add_pending(1001, 16, 20, "8 9");
  Preferences preferences(dir_.path());
  EXPECT_TRUE(collect(preferences).empty()) << "two misses stay below the default three";

  // The draw that settles the third miss.
  add_miss(1001, 16, 20, "0 1");
  const auto alerts = collect(preferences);
  ASSERT_EQ(alerts.size(), 1u);
  EXPECT_EQ(alerts[0].body, "后一定位 已连续 3 个计划未中");
  EXPECT_EQ(alerts[0].summary, "重庆时时彩 计划提醒");
  EXPECT_EQ(alerts[0].plan_type, PlanType::cqssc_single);

  // A re-selection reports the same plans again; a restart reads the file again.
  EXPECT_TRUE(collect(preferences).empty());
  Preferences restarted(dir_.path());
  EXPECT_TRUE(collect(restarted).empty());

  // A fourth miss is past the threshold: the run was told already.
  add_miss(1001, 21, 25, "2 3");
  EXPECT_TRUE(collect(restarted).empty());
}

TEST_F(AlertCollectionTest, HitAlertsOnlyWhenAskedAndNamesTheWinningIssue) {
  add_miss(4002, 1, 3, "01 02");
  add_hit(4002, 4, 6, "03 04", "005", "03,01,02,04,05,06,07,08,09,10");
  Preferences preferences(dir_.path());
  EXPECT_TRUE(bodies(preferences, 4002).empty());

  preferences.set_hit_alerts(PlanType::pk10_second, true);
  EXPECT_EQ(bodies(preferences, 4002), std::vector<std::string>{"第2名定位 中了：第005期"});
  EXPECT_TRUE(bodies(preferences, 4002).empty());
}

TEST_F(AlertCollectionTest, HitAlertGivesThePlanThatFollowsAsTheReportShowsIt) {
  Preferences preferences(dir_.path());
  preferences.set_hit_alerts(PlanType::cqssc_single, true);
  preferences.set_hit_alerts(PlanType::cqssc_three_digit, true);
  // The draw of issue 8 hit and opened the next plan; the three-digit kind's
  // open plan is too long for an alert.
  add_hit(1001, 7, 9, "1 3 5", "008", "1,2,3,4,5");
  add_pending(1001, 9, 11, "2 4 6");
  add_hit(1004, 7, 9, "345", "008", "1,2,3,4,5");
  add_pending(1004, 9, 11, std::string(150, '7'));
  const std::vector<DispatchStep> steps = {{type_of(1001), 3, 3}, {type_of(1004), 3, 3}};
  const auto alerts = collect_alerts(*store_, LotteryCode::cqssc, steps, preferences);
  ASSERT_EQ(alerts.size(), 2u);
  EXPECT_EQ(alerts[0].body, "后一定位 中了：第008期\n下一计划 009→011期 预测【2 4 6】");
  EXPECT_EQ(alerts[1].body,
            "后三直选单式 中了：第008期\n下一计划 009→011期 预测【" + std::string(120, '7') + "…】");
}

TEST_F(AlertCollectionTest, ThresholdZeroIsOffAndRecordsNothing) {
  add_miss(1002, 1, 5, "大");
  Preferences preferences(dir_.path());
  preferences.set_miss_threshold(PlanType::cqssc_big_small, 0);
  EXPECT_TRUE(collect(preferences, 1002).empty());
  EXPECT_EQ(preferences.last_alerted_plan(PlanType::cqssc_big_small), std::nullopt);

  // Switched on later, the run that is there now alerts.
  preferences.set_miss_threshold(PlanType::cqssc_big_small, 1);
  EXPECT_EQ(bodies(preferences, 1002), std::vector<std::string>{"后一（个位）大小 已连续 1 个计划未中"});
}

TEST_F(AlertCollectionTest, KindsAlertSeparately) {
  add_miss(1001, 1, 5, "1");
  add_miss(1003, 1, 5, "12");
  Preferences preferences(dir_.path());
  preferences.set_miss_threshold(PlanType::cqssc_single, 1);
  preferences.set_miss_threshold(PlanType::cqssc_two_digit, 1);
  const std::vector<DispatchStep> steps = {{type_of(1001), 5, 5}, {type_of(1003), 5, 5}};
  const auto alerts = collect_alerts(*store_, LotteryCode::cqssc, steps, preferences);
  ASSERT_EQ(alerts.size(), 2u);
  EXPECT_EQ(alerts[0].body, "后一定位 已连续 1 个计划未中");
  EXPECT_EQ(alerts[1].body, "后二直选单式 已连续 1 个计划未中");
}

TEST_F(AlertCollectionTest, TooltipShowsEachOpenPlanShortened) {
  add_pending(1001, 16, 20, "8 9");
  add_pending(1004, 16, 20, std::string(60, '1'));
  const std::vector<DispatchStep> steps = {{type_of(1001), 5, 5}, {type_of(1004), 5, 5}};
  EXPECT_EQ(newest_predictions(*store_, LotteryCode::cqssc, steps),
            "重庆时时彩\n后一定位 16-20期 【8 9】\n后三直选单式 16-20期 【" + std::string(40, '1') + "…】");
}

}  // namespace
}  // namespace plandesk::testing
