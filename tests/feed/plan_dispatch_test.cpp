// The dispatch of a feed cycle over a real plan store in a temporary folder:
// what it reports, what it leaves in the store, and when it asks for a retry.
#include "feed/plan_dispatch.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>
#include <vector>

#include "plans/plan_store.h"
#include "support/engine/plan_list.h"
#include "support/engine/plan_report.h"
#include "support/temp_dir.h"

namespace plandesk {
namespace {

using testing::TempDir;

// Every row of the store's table, one text per row.
std::vector<std::string> stored_rows(const std::filesystem::path& file) {
  sqlite3* db = nullptr;
  std::vector<std::string> rows;
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_exec(
        db, "SELECT * FROM jihua ORDER BY id",
        [](void* out, int columns, char** values, char**) {
          std::string row;
          for (int i = 0; i < columns; ++i) row += std::string(values[i] ? values[i] : "<null>") + "|";
          static_cast<std::vector<std::string>*>(out)->push_back(row);
          return 0;
        },
        &rows, nullptr);
  }
  sqlite3_close(db);
  return rows;
}

void run_sql(const std::filesystem::path& file, const char* sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
  sqlite3_close(db);
}

PlanType T(int code) {
  const auto type = PlanType::from_code(code);
  EXPECT_TRUE(type) << code;
  return type.value_or(PlanType::cqssc_single);
}

// One dispatch of a scenario and what it must give.
struct Case {
  const char* what;
  enum Ask { step, report_only, nothing } ask;
  const char* issue;
  std::vector<DispatchStep> steps;
  std::vector<std::string> reports;    // the texts the reports hold, in this order
  enum Store { kept, changed } store;  // whether the plan rows differ afterwards
  enum Result { done, retry } result;  // retry: the kind failed and the issue is polled again
  const char* fault = nullptr;         // SQL that makes the store fail before this dispatch
};

TEST(PlanDispatch, RunsStepsReportsAndAsksForARetry) {
  TempDir dir;
  auto opened = open_store(dir.path());
  ASSERT_TRUE(opened.store) << opened.error;
  PlanStore& store = *opened.store;
  const auto file = dir.path() / "mcmcsjk.mdb";
  const std::string none = "共执行计划0个，中0个，挂0个，成功率：100%";

  const Case cases[] = {
      {"first draw: every kind opens a plan, in dispatch order",
       Case::step,
       "20150301050",
       {{T(1001), 3, 10}, {T(1002), 3, 0}, {T(1003), 3, 1}},
       {"051→053期  后一定位  预测【0123456789】", "后一定位" + none, "051→053期  后一（个位）大小",
        "后一（个位）大小" + none, "051→053期  后二直选单式", "后二直选单式" + none},
       Case::changed,
       Case::done},
      {"report only: the same reports, the store unchanged",
       Case::report_only,
       "",
       {{T(1001), 3, 10}, {T(1002), 3, 0}, {T(1003), 3, 1}},
       {"051→053期  后一定位  预测【0123456789】", "后一定位" + none, "后一（个位）大小" + none,
        "后二直选单式" + none},
       Case::kept,
       Case::done},
      {"neither asked: nothing",
       Case::nothing,
       "20150301051",
       {{T(1001), 3, 10}},
       {},
       Case::kept,
       Case::done},
      {"next draw: the single-position plan hits",
       Case::step,
       "20150301051",
       {{T(1001), 3, 10}},
       {"051→053期  后一定位  第051期 开奖号码<12345> → 中", "052→054期  后一定位  预测【0123456789】",
        "后一定位共执行计划1个，中1个，挂0个，成功率：100%"},
       Case::changed,
       Case::done},
      {"settings that cannot work: the kind's line, nothing stored, no retry",
       Case::step,
       "20150301052",
       {{T(1001), 0, 0, "时时彩后一定位的计划周期须是不小于 1 的整数"}},
       {"【后一定位】设置有误，未运行：时时彩后一定位的计划周期须是不小于 1 的整数\r\n"},
       Case::kept,
       Case::done},
      {"the same, reports only",
       Case::report_only,
       "",
       {{T(1001), 0, 0, "时时彩后一定位的注数须是 1 到 10 之间的整数"}},
       {"【后一定位】设置有误，未运行：时时彩后一定位的注数须是 1 到 10 之间的整数\r\n"},
       Case::kept,
       Case::done},
      {"store fails: the kind says so and a retry is asked",
       Case::step,
       "20150301052",
       {{T(1001), 3, 10}},
       {"【后一定位】计划数据库出错，下一轮将重试："},
       Case::kept,
       Case::retry,
       "CREATE TRIGGER fail BEFORE UPDATE ON jihua BEGIN SELECT RAISE(ABORT, 'disk full'); END;"},
  };
  for (const Case& c : cases) {
    if (c.fault) run_sql(file, c.fault);
    FeedState state;
    state.last_seen(LotteryCode::cqssc) = c.issue;
    CycleDecision decision;
    decision.dispatch = c.ask == Case::step;
    decision.report_only = c.ask == Case::report_only;
    decision.steps = c.steps;
    decision.issue = c.issue;
    decision.numbers = "12345";
    const auto before = stored_rows(file);

    const auto outcome = run_dispatch(store, state, LotteryCode::cqssc, decision);
    const std::string reports = outcome.reports->text();

    EXPECT_EQ(outcome.failed, c.result == Case::retry) << c.what;
    EXPECT_EQ(reports.empty(), c.reports.empty()) << c.what << "\n" << reports;
    std::size_t from = 0;
    for (const auto& part : c.reports) {
      const auto at = reports.find(part, from);
      EXPECT_NE(at, std::string::npos) << c.what << ": " << part << "\n" << reports;
      if (at != std::string::npos) from = at + part.size();
    }
    EXPECT_EQ(stored_rows(file) != before, c.store == Case::changed) << c.what;
    EXPECT_EQ(state.last_seen(LotteryCode::cqssc), c.result == Case::retry ? "" : c.issue) << c.what;
  }
}

// A usable pk10 poll whose newest draw is `newest`, holding 50 draws; the
// second place is 07 at the issues listed, 02 elsewhere.
PollResult race_poll(std::int64_t newest, const std::vector<std::int64_t>& seven_second = {}) {
  PollResult poll;
  for (std::int64_t issue = newest; issue > newest - 50; --issue) {
    bool seven = false;
    for (const auto at : seven_second) seven = seven || at == issue;
    poll.draws.push_back(
        {std::to_string(issue), seven ? "01,07,03,04,05,06,08,09,10,02" : "01,02,03,04,05,06,08,09,10,07"});
  }
  poll.match_count = 50;
  return poll;
}

PlanSettings race_settings() {
  PlanSettings settings;
  auto& kind = settings[dispatch_rows(LotteryCode::pk10)[1].settings];
  kind.enabled = true;
  kind.cycle = "3";
  kind.count = "1";
  return settings;
}

// Plans of a lottery the user switched away from are settled by the draws
// that came meanwhile when it is selected again, not lost to the pruning.
TEST(PlanDispatch, AReturnSettlesThePlansOfTheDrawsMissedMeanwhile) {
  TempDir dir;
  auto opened = open_store(dir.path());
  ASSERT_TRUE(opened.store) << opened.error;
  PlanStore& store = *opened.store;
  const PlanSettings settings = race_settings();
  FeedState state;

  note_selection(state, LotteryCode::pk10);
  auto decision = decide_feed_cycle(state, LotteryCode::pk10, race_poll(100081), settings);
  ASSERT_TRUE(decision.dispatch);
  run_dispatch(store, state, LotteryCode::pk10, decision);
  auto rows = list_plans(store, T(4002)).plans;
  ASSERT_EQ(rows.size(), 1u);
  ASSERT_EQ(rows[0].qihao1, 100082);
  ASSERT_EQ(rows[0].qihao2, 100084);
  // Whatever was predicted, the draw of 100083 carries it in second place.
  const std::string predicted = rows[0].ych;
  ASSERT_EQ(predicted.size(), 2u);

  note_selection(state, LotteryCode::cqssc);  // away, and back nine draws later
  note_selection(state, LotteryCode::pk10);
  // Every other draw has another number in second place than the one
  // predicted, so only 100083 can hit.
  const std::string other = predicted == "02" ? "03" : "02";
  PollResult back = race_poll(100090);
  for (auto& draw : back.draws)
    draw.numbers = "01," + (draw.issue == "100083" ? predicted : other) + ",04,05,06,08,09,10,07,11";
  decision = decide_feed_cycle(state, LotteryCode::pk10, back, settings);
  ASSERT_TRUE(decision.dispatch);
  const auto outcome = run_dispatch(store, state, LotteryCode::pk10, decision);
  ASSERT_FALSE(outcome.failed);

  rows = list_plans(store, T(4002)).plans;
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].jieguo, "中");
  EXPECT_EQ(rows[0].zjqihao, std::optional<std::string>("100083"));
  EXPECT_EQ(rows[1].qihao1, 100091);
  EXPECT_NE(
      outcome.reports->text().find("100082→100084期  第2名定位  预测【" + predicted + "】  第100083期 → 中"),
      std::string::npos)
      << outcome.reports->text();
}

// One kind's failed step leaves the reports of the kinds around it whole;
// only the failed kind shows the error line, on every retry.
TEST(PlanDispatch, AFailingKindDoesNotBlankTheOthers) {
  TempDir dir;
  auto opened = open_store(dir.path());
  ASSERT_TRUE(opened.store) << opened.error;
  PlanStore& store = *opened.store;
  const auto file = dir.path() / "mcmcsjk.mdb";
  run_sql(file,
          "CREATE TRIGGER fail BEFORE INSERT ON jihua WHEN NEW.type=1002 "
          "BEGIN SELECT RAISE(ABORT, 'disk full'); END;");

  for (const char* issue : {"20150301050", "20150301051"}) {
    FeedState state;
    CycleDecision decision;
    decision.dispatch = true;
    decision.steps = {{T(1001), 3, 10}, {T(1002), 3, 0}, {T(1003), 3, 1}};
    decision.issue = issue;
    decision.numbers = "12345";
    decision.draws = {{issue, "12345"}};
    const auto outcome = run_dispatch(store, state, LotteryCode::cqssc, decision);
    EXPECT_TRUE(outcome.failed);

    const std::string expected =
        plan_report(store, T(1001), "后一定位").text +
        "【后一（个位）大小】计划数据库出错，下一轮将重试：计划数据库操作失败：disk full\r\n\r\n" +
        plan_report(store, T(1003), "后二直选单式").text;
    EXPECT_EQ(outcome.reports->text(), expected) << issue;
    EXPECT_FALSE(outcome.reports->line(0).empty()) << issue;
  }
}

// A row deleted by another program while the client runs is noticed at the
// next cycle: the ledger is read again and the reports are laid out anew.
TEST(PlanDispatch, AStoreChangedByAnotherProgramIsReadAgain) {
  TempDir dir;
  auto opened = open_store(dir.path());
  ASSERT_TRUE(opened.store) << opened.error;
  PlanStore& store = *opened.store;
  const auto file = dir.path() / "mcmcsjk.mdb";
  FeedState state;
  CycleDecision decision;
  decision.dispatch = true;
  decision.steps = {{T(1001), 3, 10}};
  for (const char* issue : {"20150301050", "20150301051", "20150301052"}) {
    decision.issue = issue;
    decision.numbers = "12345";
    run_dispatch(store, state, LotteryCode::cqssc, decision);
  }
  notice_store_changes(store, state);
  EXPECT_FALSE(state.reports_missing) << "the store's own changes are not news";

  run_sql(file, "DELETE FROM jihua WHERE id=(SELECT MIN(id) FROM jihua)");
  notice_store_changes(store, state);
  EXPECT_TRUE(state.reports_missing);
  decision.dispatch = false;
  decision.report_only = true;
  const auto outcome = run_dispatch(store, state, LotteryCode::cqssc, decision);
  EXPECT_EQ(outcome.reports->text(), plan_report(store, T(1001), "后一定位").text);
  EXPECT_NE(outcome.reports->text().find("共执行计划1个"), std::string::npos) << outcome.reports->text();

  // A row that vanishes under a document on screen drops the ledger rather
  // than leaving it counting the row.
  run_sql(file, "DELETE FROM jihua WHERE jieguo='中'");
  const auto laid_out = run_dispatch(store, state, LotteryCode::cqssc, decision);
  EXPECT_TRUE(laid_out.reports->line(0).empty());
  EXPECT_FALSE(store.has_ledger());
  state.reports_missing = false;
  notice_store_changes(store, state);
  EXPECT_TRUE(state.reports_missing);
}

}  // namespace
}  // namespace plandesk
