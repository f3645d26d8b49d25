// The dispatch reads the settings tab afresh at every cycle, saved or not.
#include "shell/window_fixture.h"

namespace plandesk::testing {
namespace {

using L = LotteryCode;
using DispatchSettings = WindowTest;

// Issue 83 would settle kind 1003's 081→083 plan, so an unchecked kind shows up as that plan still
// open with the same id and prediction.
TEST_F(DispatchSettings, AnUncheckedKindIsSkippedWithItsPlansUntouched) {
  server.set_reply(L::cqssc, feed_reply(L::cqssc, 80));
  select_and_wait(L::cqssc);
  const auto before = plans(1003);
  ASSERT_EQ(before.size(), 1u);

  // The box is only changed on the tab, never saved, so the next cycle has to read it directly.
  set_checked("选择框_ssc后二", false);
  server.set_reply(L::cqssc, feed_reply(L::cqssc, 83));
  tick_and_wait();

  const auto after = plans(1003);
  ASSERT_EQ(after.size(), 1u);
  EXPECT_EQ(after[0].id, before[0].id);
  EXPECT_EQ(after[0].jieguo, "等开");
  EXPECT_EQ(after[0].ych, before[0].ych);
  EXPECT_FALSE(plan_text().contains("后二直选单式"));
  EXPECT_TRUE(plan_text().contains("后三直选单式"));
  EXPECT_GE(plans(1004).size(), 2u) << "the other kinds went on";
}

// What the tab refuses to save runs no plan either: the kind's report says
// what to mend until it is mended, and the kinds around it go on.
TEST_F(DispatchSettings, TypedSettingsThatCannotWorkRunNoPlan) {
  server.set_reply(L::cqssc, feed_reply(L::cqssc, 80));
  select_and_wait(L::cqssc);
  const auto single = plans(1001);
  ASSERT_EQ(single.size(), 1u);

  // "0" fails the cycle rule of at least 1, and "abc" fails the count range of 1 to 1000; neither
  // is refused until the next cycle runs.
  set_box("编辑框_ssc后一定位", "0");
  set_box("编辑框_ssc后三注数", "abc");
  server.set_reply(L::cqssc, feed_reply(L::cqssc, 83));
  tick_and_wait();

  EXPECT_TRUE(plan_text().contains(
      QStringLiteral("【后一定位】设置有误，未运行：时时彩后一定位的计划周期须是不小于 1 的整数")))
      << plan_text().toStdString();
  EXPECT_TRUE(plan_text().contains(
      QStringLiteral("【后三直选单式】设置有误，未运行：时时彩后三的注数须是 1 到 1000 之间的整数")));
  EXPECT_FALSE(plan_text().contains(QStringLiteral("后一定位  预测【"))) << "no plan of cycle 0";
  const auto after = plans(1001);
  ASSERT_EQ(after.size(), 1u) << "no plan stored for the kind";
  EXPECT_EQ(after[0].id, single[0].id);
  EXPECT_EQ(after[0].jieguo, single[0].jieguo);
  // 1004 is the kind whose count became "abc", so it keeps only its first plan.
  EXPECT_EQ(plans(1004).size(), 1u);
  EXPECT_GE(plans(1003).size(), 2u) << "the other kinds went on";

  // Only the cycle is mended, so 1001 runs again at 86 while 1004 still reports its error.
  set_box("编辑框_ssc后一定位", "3");
  server.set_reply(L::cqssc, feed_reply(L::cqssc, 86));
  tick_and_wait();
  EXPECT_GE(plans(1001).size(), 2u) << "mended, the kind runs at the next draw";
  EXPECT_FALSE(plan_text().contains(QStringLiteral("【后一定位】设置有误")));
  EXPECT_TRUE(plan_text().contains(QStringLiteral("【后三直选单式】设置有误")));
}

TEST_F(DispatchSettings, JxssscUsesTheSameControlsWithItsOwnTypes) {
  // Jxssc kinds are 2001 to 2004 under the same controls, so unchecking this box stops only 2002.
  set_checked("选择框_ssc后一大小", false);
  server.set_reply(L::jxssc, feed_reply(L::jxssc, 80));
  select_and_wait(L::jxssc);
  EXPECT_EQ(plans(2001).size(), 1u);
  EXPECT_TRUE(plans(2002).empty());
  EXPECT_EQ(plans(2004).size(), 1u);
  EXPECT_TRUE(plans(1001).empty());
}

}  // namespace
}  // namespace plandesk::testing
