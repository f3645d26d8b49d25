// The dispatch of a feed cycle over a real plan store in a temporary folder:
// what it reports, what it leaves in the store, and when it asks for a retry.
#include "feed/plan_dispatch.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdio>
#include <string>
#include <vector>

#include "plans/issue_math.h"
#include "plans/plan_store.h"
#include "settings/plan_settings.h"
#include "support/engine/plan_list.h"
#include "support/engine/plan_report.h"
#include "support/temp_dir.h"

namespace plandesk {
namespace {

using testing::TempDir;

// SQLite takes file names in UTF-8 on every system.
std::string sqlite_name(const std::filesystem::path& file) {
  const std::u8string name = file.u8string();
  return std::string(name.begin(), name.end());
}

// Every row of the store's table, one text per row.
std::vector<std::string> stored_rows(const std::filesystem::path& file) {
  sqlite3* db = nullptr;
  std::vector<std::string> rows;
  if (sqlite3_open_v2(sqlite_name(file).c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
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
  ASSERT_EQ(sqlite3_open(sqlite_name(file).c_str(), &db), SQLITE_OK);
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
  const std::string none = "共执行计划0个，中0个，挂0个，成功率：—";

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

// The text of a lottery's n-th issue in its own form: the day games 120 a
// day from 2026-12-13, the others numbered on.
std::string issue_text(LotteryCode lottery, int n) {
  char text[32];
  switch (lottery) {
    case LotteryCode::cqssc:
    case LotteryCode::jxssc:
      std::snprintf(text, sizeof text, "202612%02d%03d", 13 + (n - 1) / 120, (n - 1) % 120 + 1);
      break;
    case LotteryCode::hsssc:
      std::snprintf(text, sizeof text, "26121%05d", n);
      break;
    case LotteryCode::pk10:
      std::snprintf(text, sizeof text, "%06d", 100000 + n);
      break;
    case LotteryCode::x11x5:
      std::snprintf(text, sizeof text, "261213%02d", n);
      break;
  }
  return text;
}

// A usable reply whose newest draw is the n-th, with the ten before it.
PollResult reply_up_to(LotteryCode lottery, int n) {
  const char* numbers = is_five_digit(lottery)         ? "12345"
                        : lottery == LotteryCode::pk10 ? "01,02,03,04,05,06,07,08,09,10"
                                                       : "01,02,03,04,05";
  PollResult poll;
  for (int issue = n; issue > n - 11; --issue) poll.draws.push_back({issue_text(lottery, issue), numbers});
  poll.match_count = 11;
  return poll;
}

// A service that serves an older draw after a newer one, to a process
// started afresh or to one that ran before the newer draw was handled:
// the older reply changes nothing, in the store or on screen, and no plan
// is opened on issues drawn before it existed.
TEST(PlanDispatch, AnOlderReplyChangesNothingWhoeverHandledTheNewerDraw) {
  struct Sequence {
    LotteryCode lottery;
    int first, newer, older, newest;
  };
  const Sequence sequences[] = {
      {LotteryCode::cqssc, 40, 44, 42, 45},
      {LotteryCode::jxssc, 40, 44, 42, 45},
      {LotteryCode::hsssc, 40, 44, 42, 45},
      {LotteryCode::pk10, 40, 44, 42, 45},
      {LotteryCode::x11x5, 40, 44, 42, 45},
      // The day before's last issue, after the next day's second.
      {LotteryCode::cqssc, 118, 122, 120, 123},
  };
  const PlanSettings settings = default_plan_settings();
  for (const Sequence& c : sequences) {
    SCOPED_TRACE(std::string(lottery_text(c.lottery)) + " " + issue_text(c.lottery, c.older));
    TempDir dir;
    const auto file = dir.path() / "mcmcsjk.mdb";
    // Each run a process of its own, as `plandesk --headless --once` is.
    const auto run = [&](int newest, FeedState state = {}) {
      auto opened = open_store(dir.path());
      EXPECT_TRUE(opened.store) << opened.error;
      if (!opened.store) return CycleDecision{};
      if (!state.selected_lottery) note_selection(state, c.lottery);
      auto applied =
          apply_feed_cycle(*opened.store, state, c.lottery, reply_up_to(c.lottery, newest), settings);
      EXPECT_FALSE(applied.outcome.failed);
      return applied.decision;
    };
    EXPECT_TRUE(run(c.first).dispatch);
    // A process still running from before the newer draw.
    FeedState earlier;
    note_selection(earlier, c.lottery);
    {
      auto opened = open_store(dir.path());
      ASSERT_TRUE(opened.store);
      apply_feed_cycle(*opened.store, earlier, c.lottery, reply_up_to(c.lottery, c.first), settings);
    }
    EXPECT_TRUE(run(c.newer).dispatch);
    const auto handled = stored_rows(file);

    for (FeedState state : {FeedState{}, earlier}) {
      const CycleDecision decision = run(c.older, state);
      EXPECT_FALSE(decision.dispatch || decision.report_only || decision.display);
      EXPECT_EQ(stored_rows(file), handled);
    }

    EXPECT_TRUE(run(c.newest).dispatch);
    // No plan starts where one opened on the older reply would.
    const std::string older = issue_text(c.lottery, c.older);
    const auto frame = issue_frame(c.lottery, older, 3);
    ASSERT_TRUE(frame);
    const auto day = issue_days(c.lottery, older).next;
    auto opened = open_store(dir.path());
    ASSERT_TRUE(opened.store);
    for (const PlanType type : all_plan_types) {
      if (type.lottery() != c.lottery) continue;
      for (const PlanRecord& plan : list_plans(*opened.store, type).plans)
        EXPECT_FALSE(plan.qihao1 == frame->plan_first && plan.plan_day == day)
            << type.code() << " " << plan.qihao1 << "→" << plan.qihao2 << " " << plan.jieguo;
    }
  }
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

  // A row that vanishes under a document on screen leaves its line empty;
  // the document reads through its own reader and never touches the store,
  // whose next cycle drops the ledger rather than leave it counting the row.
  run_sql(file, "DELETE FROM jihua WHERE jieguo='中'");
  const auto laid_out = run_dispatch(store, state, LotteryCode::cqssc, decision);
  EXPECT_TRUE(laid_out.reports->line(0).empty());
  state.reports_missing = false;
  notice_store_changes(store, state);
  EXPECT_TRUE(state.reports_missing);
  EXPECT_FALSE(store.has_ledger());
}

// A caller that needs the store as it was before a draw (the headless
// mode's pending plans) reads it once the cycle is decided: the hook sees
// the decision the steps then run, and a store not yet stepped.
TEST(PlanDispatch, TheCycleIsDecidedOnceAndSeenBeforeItsSteps) {
  TempDir dir;
  auto opened = open_store(dir.path());
  ASSERT_TRUE(opened.store) << opened.error;
  PlanStore& store = *opened.store;
  FeedState state;
  note_selection(state, LotteryCode::cqssc);
  int calls = 0;
  std::vector<int> seen_steps;
  std::size_t pending_seen = 99;
  CycleOptions options;
  options.before_steps = [&](const CycleDecision& decided) {
    ++calls;
    for (const DispatchStep& step : decided.steps) seen_steps.push_back(step.plan_type.code());
    pending_seen = store.list_pending(PlanType::cqssc_single).plans.size();
  };
  const auto applied = apply_feed_cycle(store, state, LotteryCode::cqssc, reply_up_to(LotteryCode::cqssc, 40),
                                        default_plan_settings(), options);
  ASSERT_TRUE(applied.decision.dispatch);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(seen_steps, (std::vector<int>{1001, 1002, 1003, 1004}));
  EXPECT_EQ(pending_seen, 0u) << "the hook runs before the first step";
  EXPECT_EQ(store.list_pending(PlanType::cqssc_single).plans.size(), 1u);
  EXPECT_FALSE(state.forced_refresh) << "the decision changed the state once, as the steps took it";
}

}  // namespace
}  // namespace plandesk
