// When an outage of the draws is told: once after the few minutes without
// a usable poll, once when one comes again, never in between or twice.
#include "alerts/outage_watch.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <optional>
#include <vector>

namespace plandesk::testing {
namespace {

// One moment in a case: either a poll result to note, or only a check of the clock.
struct Step {
  int at_seconds;                   // from the start
  std::optional<PollProblem> poll;  // a poll came back; none: only a check
};

struct Case {
  const char* what;
  std::vector<Step> steps;
  std::vector<QString> alerts;  // summary and body, in order
};

const QString lost = QStringLiteral("PlanDesk 无法连接服务");
const QString back = QStringLiteral("PlanDesk 服务已恢复");

TEST(OutageWatch, TellsAnOutageOnceAndItsEndOnce) {
  constexpr auto ok = PollProblem::none;
  constexpr auto refused = PollProblem::refused;
  // Three minutes count from the last good poll: in the first case, failures from 5 to 179 stay
  // quiet and the good poll at 180 resets the count. In the fifth case, the good poll at 185 and
  // the failure at 365 are 180 seconds apart, which is enough for a second outage alert. The bare
  // check at 4000 adds nothing, and the return at 4005 is told once.
  const Case cases[] = {
      {"failures short of three minutes",
       {{0, ok}, {5, refused}, {179, refused}, {180, ok}, {359, refused}},
       {}},
      {"three minutes of failures, then back",
       {{0, ok}, {5, refused}, {180, refused}, {185, refused}, {4000, std::nullopt}, {4005, ok}, {4010, ok}},
       {lost + QStringLiteral("|已经 3 分钟没有取到开奖数据（最后更新 08:00:00）：连接被拒绝"),
        back + QStringLiteral("|开奖数据又能取到了（08:00:00起中断）")}},
      {"no answer at all since the start",
       {{179, std::nullopt}, {180, std::nullopt}, {600, std::nullopt}},
       {lost + QStringLiteral("|已经 3 分钟没有取到开奖数据：没有应答")}},
      {"the last reason is told",
       {{0, ok}, {60, PollProblem::timed_out}, {200, PollProblem::login_rejected}},
       {lost +
        QStringLiteral("|已经 3 分钟没有取到开奖数据（最后更新 08:00:00）：登录已失效（用户名或密码错误）")}},
      {"a second outage is told again",
       {{0, ok}, {180, refused}, {185, ok}, {365, refused}, {366, ok}},
       {lost + QStringLiteral("|已经 3 分钟没有取到开奖数据（最后更新 08:00:00）：连接被拒绝"),
        back + QStringLiteral("|开奖数据又能取到了（08:00:00起中断）"),
        lost + QStringLiteral("|已经 3 分钟没有取到开奖数据（最后更新 08:03:05）：连接被拒绝"),
        back + QStringLiteral("|开奖数据又能取到了（08:03:05起中断）")}},
  };
  // The times in the expected texts count from 08:00:00 on this date.
  const QDateTime start(QDate(2026, 3, 1), QTime(8, 0, 0));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    QDateTime now = start;
    // The watch reads the clock through this lambda, so each step moves time just by setting now.
    OutageWatch watch([&] { return now; });
    std::vector<QString> told;
    // Each alert is recorded as its summary and body joined by "|", matching the expected strings.
    QObject::connect(&watch, &OutageWatch::alert, [&](const QString& summary, const QString& body) {
      told.push_back(summary + "|" + body);
    });
    for (const Step& step : c.steps) {
      now = start.addSecs(step.at_seconds);
      if (step.poll)
        watch.note_poll(*step.poll);
      else
        watch.check();
    }
    EXPECT_EQ(told, c.alerts);
  }
}

}  // namespace
}  // namespace plandesk::testing
