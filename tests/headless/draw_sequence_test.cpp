// plandesk --headless --once run after run against a scripted draw feed:
// what each run leaves in the store and prints, whatever order the service
// serves its draws in.

#include <gtest/gtest.h>

#include <QStringList>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "headless_program.h"
#include "plans/store_fixture.h"
#include "settings/plan_settings.h"
#include "support/http_test_server.h"
#include "support/temp_dir.h"

namespace plandesk {
namespace {

using testing::HeadlessProgram;

// A service that takes every login and answers the draw request with the
// reply the test has set last.
class ScriptedFeed {
 public:
  ScriptedFeed()
      : reply_(std::make_shared<Reply>()), server_([reply = reply_](const std::string& request) {
          if (request.find("/chkuser.asp") != std::string::npos) return testing::raw_reply("willcome");
          const std::lock_guard lock(reply->mutex);
          return testing::raw_reply(reply->body);
        }) {}

  // The draws of the reply, newest first, each with `numbers`.
  void serve(const std::vector<std::string>& issues, const std::string& numbers) {
    std::string body;
    for (const auto& issue : issues) body += "[" + issue + "-" + numbers + "]";
    const std::lock_guard lock(reply_->mutex);
    reply_->body = body;
  }

  QStringList arguments(const std::filesystem::path& data, const char* lottery) const {
    return {"--service-url", QString::fromStdString(server_.url()),
            "--data-dir",    QString::fromStdString(data.string()),
            "--user",        "demo",
            "--lottery",     lottery,
            "--once"};
  }

 private:
  struct Reply {
    std::mutex mutex;
    std::string body;
  };
  std::shared_ptr<Reply> reply_;
  testing::RawHttpServer server_;
};

const std::map<QString, QString> demo_password{{"PLANDESK_PASSWORD", "demo123"}};

// Eleven issues, newest first, from "<prefix><number>" down, the number
// written with `digits` digits.
std::vector<std::string> issues_down_from(const std::string& prefix, int number, int digits = 3) {
  std::vector<std::string> issues;
  for (int n = number; n > number - 11; --n) {
    char text[16];
    std::snprintf(text, sizeof text, "%0*d", digits, n);
    issues.push_back(prefix + text);
  }
  return issues;
}

// Every row of the plan table, one text per row.
std::vector<std::string> stored_rows(const std::filesystem::path& data) {
  return testing::table_rows(data / store_file_name);
}

struct RunOutcome {
  int exit_code = -1;
  std::string out;
  std::string err;
};

RunOutcome run_once(const ScriptedFeed& feed, const std::filesystem::path& data, const char* lottery) {
  HeadlessProgram program(feed.arguments(data, lottery), demo_password);
  RunOutcome run;
  run.exit_code = program.finish();
  run.out = program.out();
  run.err = program.err();
  return run;
}

// cqssc serves 040, then 044, then 042 (a lagging mirror), then 045, each
// to a run of its own: the 042 run must neither prune the plan opened at
// 044 nor open one on 043 to 045, which 045 would score at 044, a draw
// served before that plan existed.
TEST(HeadlessDrawSequence, AnOlderReplyAfterARestartChangesNothing) {
  testing::TempDir files;
  const auto data = files.path() / "data";
  ScriptedFeed feed;
  const auto serve = [&](int newest) { feed.serve(issues_down_from("20261213", newest), "12345"); };

  serve(40);
  ASSERT_EQ(run_once(feed, data, "cqssc").exit_code, 0);
  serve(44);
  const RunOutcome newer = run_once(feed, data, "cqssc");
  ASSERT_EQ(newer.exit_code, 0) << newer.err;
  ASSERT_NE(newer.out.find("045→047期  后一定位"), std::string::npos) << newer.out;
  const auto handled = stored_rows(data);

  serve(42);
  const RunOutcome older = run_once(feed, data, "cqssc");
  EXPECT_EQ(older.exit_code, 0) << older.err;
  EXPECT_EQ(older.out, "") << "an older draw is not reported as news";
  EXPECT_EQ(stored_rows(data), handled);

  serve(45);
  const RunOutcome newest = run_once(feed, data, "cqssc");
  EXPECT_EQ(newest.exit_code, 0) << newest.err;
  EXPECT_EQ(newest.out.find("043→045期"), std::string::npos) << newest.out;
  for (const std::string& row : stored_rows(data))
    EXPECT_EQ(row.find(" | 43 | 45 | "), std::string::npos) << row;
}

// A draw that prunes a pending plan (one whose range no draw of the reply
// reaches) prints what it changed like any other and ends well: the pruned
// plan is simply no longer reported.
TEST(HeadlessDrawSequence, APrunedPlanIsNoLongerReported) {
  struct Case {
    const char* name;
    const char* lottery;
    std::vector<std::string> first, second;  // the two replies, newest first
    const char* numbers;
    const char* cycle;   // of every kind
    const char* header;  // the second run's first line
  };
  const Case cases[] = {
      {"11x5 across the day",
       "11x5",
       issues_down_from("261211", 87, 2),
       {"26121201", "26121187", "26121186", "26121185", "26121184", "26121183", "26121182", "26121181",
        "26121180", "26121179", "26121178"},
       "01,02,03,04,05",
       "3",
       "11x5 26121201 01,02,03,04,05\n"},
      {"cqssc after a gap longer than the reply", "cqssc", issues_down_from("20261213", 40),
       issues_down_from("20261213", 100), "12345", "3", "cqssc 20261213100 12345\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testing::TempDir files;
    const auto data = files.path() / "data";
    PlanSettings settings = default_plan_settings();
    for (KindSettings& kind : settings.kinds) kind.cycle = c.cycle;
    std::filesystem::create_directories(data);
    ASSERT_TRUE(save_settings(data, settings).ok);
    ScriptedFeed feed;

    feed.serve(c.first, c.numbers);
    const RunOutcome first = run_once(feed, data, c.lottery);
    ASSERT_EQ(first.exit_code, 0) << first.err;
    // The first run's plans, each still pending, by id.
    std::vector<std::string> first_ids;
    for (const std::string& row : stored_rows(data)) first_ids.push_back(row.substr(0, row.find(" | ") + 3));
    ASSERT_FALSE(first_ids.empty());

    feed.serve(c.second, c.numbers);
    const RunOutcome second = run_once(feed, data, c.lottery);
    EXPECT_EQ(second.exit_code, 0) << second.err;
    EXPECT_EQ(second.err, "");
    EXPECT_EQ(second.out.substr(0, second.out.find('\n') + 1), c.header) << second.out;
    // Each kind reports its new open plan and its summary.
    const std::string last_kind = std::string(c.lottery) == "11x5" ? "百位定位" : "后三直选单式";
    EXPECT_NE(second.out.find(last_kind + "共执行计划0个"), std::string::npos) << second.out;
    EXPECT_NE(second.out.find("预测"), std::string::npos) << second.out;
    // The first run's plans were pruned, not settled.
    for (const std::string& row : stored_rows(data))
      for (const std::string& id : first_ids) EXPECT_NE(row.rfind(id, 0), 0u) << row;
  }
}

}  // namespace
}  // namespace plandesk
