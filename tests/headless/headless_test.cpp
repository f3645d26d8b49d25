// plandesk --headless end to end: the built program against plandesk-service
// with manual draws, on a machine without a display.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <algorithm>
#include <fstream>
#include <functional>
#include <iterator>
#include <regex>
#include <thread>
#include <utility>
#include <vector>

#include "account/saved_credentials.h"
#include "headless_fixture.h"
#include "headless_program.h"
#include "lottery/lottery.h"
#include "lottery/plan_type.h"
#include "plans/plan_store.h"
#include "program/data_folder_lock.h"
#include "service/endpoints.h"
#include "service/query.h"
#include "settings/plan_settings.h"
#include "support/feed_server.h"
#include "support/folder_entries.h"
#include "support/http_test_server.h"
#include "support/service_process.h"
#include "support/temp_dir.h"
#include "text/display_width.h"
#include "text/gbk.h"

namespace plandesk {
namespace {

using testing::HeadlessProgram;
using testing::ServiceProcess;

TEST_F(HeadlessTest, PrintsEachDispatchAndSettlesPlansAsDrawsCome) {
  ASSERT_TRUE(service.running());
  // The newest draw record supplies the issue and numbers that the first header line must show.
  const std::string newest = service.draw("cqssc");
  HeadlessProgram program(as_demo(), demo_password);

  // The first cycle dispatches at once: the header line, then the reports.
  ASSERT_TRUE(program.wait_for_output("后三直选单式共执行计划")) << program.err();
  const std::string& out = program.out();
  // The first line is "cqssc <issue> <numbers>", with nothing before it.
  EXPECT_EQ(out.substr(0, out.find('\n')),
            "cqssc " + ServiceProcess::issue_of(newest) + " " + numbers_of(newest));
  // With no plan settled yet, the counts are zero and the rate is a dash.
  EXPECT_NE(out.find("后一定位共执行计划0个，中0个，挂0个，成功率：—\n"), std::string::npos) << out;
  EXPECT_EQ(out.find('\r'), std::string::npos) << "lines end with \\n alone";

  // Draw by draw until the open plan's range is over: then it is settled.
  // Each draw's block stands apart: a blank line and the time before it.
  bool settled = false;
  // Without --once the program keeps polling. The open plan's range must end within 8 draws, and
  // the loop stops early once it does.
  for (int draw = 0; draw < 8 && !settled; ++draw) {
    // Output before this draw is skipped, so every check below sees only this draw's block.
    const std::size_t from = program.out().size();
    const std::string record = service.draw("cqssc");
    const std::string header = "cqssc " + ServiceProcess::issue_of(record) + " ";
    ASSERT_TRUE(program.wait_for_output(header, from));
    ASSERT_TRUE(program.wait_for_output("后三直选单式共执行计划", from));
    // std::regex's ^ anchors at the start of the substring, so the block must begin with "\n",
    // then HH:MM:SS on a line of its own, then the header. Seconds up to 60 are allowed.
    EXPECT_TRUE(std::regex_search(program.out().substr(from),
                                  std::regex("^\n[0-2][0-9]:[0-5][0-9]:[0-6][0-9]\n" + header)))
        << program.out().substr(from);
    // "共执行计划1个" means the single-digit kind has run one plan, i.e. its first plan was settled.
    // "10个" would not match because "1" is followed by "0".
    settled = program.out().find("后一定位共执行计划1个", from) != std::string::npos;
  }
  EXPECT_TRUE(settled) << program.out();

  // The stop is the only way this run ends, and it still ends with 0.
  program.request_stop();
  EXPECT_EQ(program.finish(), 0) << program.err();
  expect_intact_store(data);
}

TEST_F(HeadlessTest, OnceEndsWithACodeThatSaysWhatHappened) {
  ASSERT_TRUE(service.running());
  const auto a_file = files.path() / "a-file";
  // A regular file, so "a-file/data" can never be made a folder.
  std::ofstream(a_file) << "not a folder";
  const QString unreachable = QStringLiteral("http://127.0.0.1:%1").arg(closed_port());
  // Exit codes checked here: 0 success, 2 bad usage, 3 unusable data folder, 4 login refused or
  // missing, 5 service not reachable. Other tests check 1 (folder held by another process) and 6
  // (store not writable).
  struct Case {
    const char* name;
    QStringList args;
    std::map<QString, QString> env;
    int exit_code;
    bool prints_reports;
  } cases[] = {
      {"logged in with --user and PLANDESK_PASSWORD", as_demo(), demo_password, 0, true},
      {"wrong password", as_demo(), {{"PLANDESK_PASSWORD", "not-demo123"}}, 4, false},
      {"unknown user", folder_and_service(data) + QStringList{"--user", "nobody-here"}, demo_password, 4,
       false},
      {"no saved login and no --user", folder_and_service(data), {}, 4, false},
      {"service not listening",
       QStringList{"--service-url", unreachable, "--data-dir", QString::fromStdString(data.string()),
                   "--user", "demo"},
       demo_password, 5, false},
      {"data folder under a regular file",
       folder_and_service(a_file / "data") + QStringList{"--user", "demo"}, demo_password, 3, false},
      {"--user without a password and no terminal", as_demo(), {}, 2, false},
      {"unknown lottery", as_demo() + QStringList{"--lottery", "ssq"}, demo_password, 2, false},
      {"unknown format", as_demo() + QStringList{"--format", "xml"}, demo_password, 2, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // --once makes each run end by itself after one cycle; finish()'s guard turns a hang into -1.
    HeadlessProgram program(c.args + QStringList{"--once"}, c.env);
    EXPECT_EQ(program.finish(), c.exit_code) << program.err();
    if (c.prints_reports) {
      // rfind(x, 0) == 0 is a starts-with test: the report begins with the cqssc header.
      EXPECT_EQ(program.out().rfind("cqssc ", 0), 0u) << program.out();
      EXPECT_NE(program.out().find("共执行计划"), std::string::npos);
    } else {
      EXPECT_EQ(program.out(), "") << "nothing but reports on standard output";
      EXPECT_NE(program.err(), "") << "a failure is told on standard error";
    }
  }
}

// Each listed lottery's block starts with its header line, in list order,
// and holds plan reports before the next block starts.
void expect_blocks_in_order(const std::string& out,
                            const std::vector<std::pair<std::string, std::string>>& heads) {
  std::size_t from = 0;
  for (std::size_t i = 0; i < heads.size(); ++i) {
    SCOPED_TRACE(heads[i].first);
    // The header is matched with its "\n" so that an issue that is a prefix of another cannot
    // match.
    const std::string header = heads[i].first + " " + ServiceProcess::issue_of(heads[i].second) + " " +
                               numbers_of(heads[i].second) + "\n";
    const std::size_t at = out.find(header, from);
    ASSERT_NE(at, std::string::npos) << out;
    if (i == 0)
      EXPECT_EQ(at, 0u) << "the first block starts the output";
    else
      EXPECT_TRUE(std::regex_search(out.substr(0, at), std::regex("\n\n[0-2][0-9]:[0-5][0-9]:[0-6][0-9]\n$")))
          << "a blank line and the time before the next lottery's block: " << out;
    // The block runs to the next listed lottery's name after this header, or to the end of the
    // output for the last one.
    const std::size_t next = i + 1 < heads.size() ? out.find(heads[i + 1].first + " ", at) : out.size();
    EXPECT_NE(out.substr(at, next - at).find("共执行计划"), std::string::npos) << out;
    // The search resumes after this header, so blocks must appear in list order.
    from = at + header.size();
  }
}

TEST_F(HeadlessTest, OnceFollowsEachListedLotteryInOrder) {
  ASSERT_TRUE(service.running());
  const std::string cqssc = service.draw("cqssc");
  const std::string pk10 = service.draw("pk10");
  HeadlessProgram program(as_demo() + QStringList{"--lottery", "cqssc,pk10", "--once"}, demo_password);
  EXPECT_EQ(program.finish(), 0) << program.err();
  expect_blocks_in_order(program.out(), {{"cqssc", cqssc}, {"pk10", pk10}});
  // jxssc is not listed, so it has no block, even though it exists.
  EXPECT_EQ(program.out().find("jxssc "), std::string::npos) << "only the listed lotteries";
  expect_intact_store(data);
}

TEST_F(HeadlessTest, OnceWithAllPrintsFiveBlocks) {
  ASSERT_TRUE(service.running());
  std::vector<std::pair<std::string, std::string>> heads;
  for (const LotteryCode lottery : all_lotteries)
    heads.emplace_back(std::string(lottery_text(lottery)),
                       service.draw(std::string(feed_request_code(lottery))));
  HeadlessProgram program(as_demo() + QStringList{"--lottery", "all", "--once"}, demo_password);
  EXPECT_EQ(program.finish(), 0) << program.err();
  expect_blocks_in_order(program.out(), heads);

  // JSON: one object per lottery, in the same order.
  HeadlessProgram json(folder_and_service(files.path() / "json") +
                           QStringList{"--user", "demo", "--lottery", "all", "--once", "--format", "json"},
                       demo_password);
  EXPECT_EQ(json.finish(), 0) << json.err();
  QStringList lotteries;
  // One JSON object per line; SkipEmptyParts drops the empty piece after the final "\n".
  for (const QString& line : QString::fromStdString(json.out()).split('\n', Qt::SkipEmptyParts))
    lotteries << QJsonDocument::fromJson(line.toUtf8()).object()["lottery"].toString();
  EXPECT_EQ(lotteries, (QStringList{"cqssc", "jxssc", "hsssc", "pk10", "11x5"})) << json.out();
}

TEST_F(HeadlessTest, ABadLotteryListIsBadUsage) {
  // A trailing comma, an unknown name, a duplicate and an empty list: each must exit 2 with a
  // single line starting "plandesk: --lottery ".
  for (const char* list : {"cqssc,", "cqssc,ssq", "pk10,pk10", ""}) {
    SCOPED_TRACE(list);
    HeadlessProgram program(as_demo() + QStringList{"--lottery", list, "--once"}, demo_password);
    EXPECT_EQ(program.finish(), 2);
    EXPECT_EQ(program.out(), "");
    const std::string err = program.err();
    EXPECT_EQ(err.rfind("plandesk: --lottery ", 0), 0u) << err;
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << "one line: " << err;
  }
  // None of the refused runs may create the data folder.
  EXPECT_FALSE(std::filesystem::exists(data)) << "nothing is made for a refused line";
}

TEST_F(HeadlessTest, SecondProcessOnTheFolderLeavesItUntouched) {
  std::filesystem::create_directories(data);
  // The test process holds the folder's lock for the whole test, so the program finds it taken.
  const DataFolderLock first(data);
  ASSERT_TRUE(first.held());
  HeadlessProgram program(as_demo() + QStringList{"--once"}, demo_password);
  EXPECT_EQ(program.finish(), 1);
  // One line in English, as every other diagnostic of the headless mode.
  const std::string err = program.err();
  const std::string told = "plandesk: PlanDesk is already running on the data folder ";
  EXPECT_EQ(err.rfind(told, 0), 0u) << err;
  EXPECT_NE(err.find(data.string()), std::string::npos) << err;
  EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
  // The path is cut out so that only the program's own wording is checked for ASCII; the path
  // itself may hold any bytes.
  const std::string wording =
      err.substr(0, err.find(data.string())) + err.substr(err.find(data.string()) + data.string().size());
  EXPECT_TRUE(std::all_of(wording.begin(), wording.end(),
                          [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
      << "no Chinese in " << err;
  EXPECT_EQ(program.out(), "");
  // The refused run left nothing in the folder but the lock's own entries.
  EXPECT_EQ(testing::entries_besides_the_lock(data), std::vector<std::string>{});
}

TEST_F(HeadlessTest, JsonCarriesOpenPlansAndFiguresOfEveryKind) {
  ASSERT_TRUE(service.running());
  // Without --user: the saved login of the data folder.
  std::filesystem::create_directories(data);
  // The saved login lets the runs below pass no --user and no password.
  ASSERT_TRUE(save_credentials(data / "hydwdsys.sht", {"demo", "demo123"}).ok);

  // Each call is a fresh --once JSON run. It checks the lottery, issue and numbers against
  // `record` and returns the "kinds" array.
  const auto run_once = [&](const std::string& record) {
    HeadlessProgram program(folder_and_service(data) + QStringList{"--once", "--format", "json"});
    EXPECT_EQ(program.finish(), 0) << program.err();
    const std::string& out = program.out();
    // The only "\n" is the last byte: one object on one line.
    EXPECT_EQ(out.find('\n'), out.size() - 1) << "one object on one line: " << out;
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(QByteArray::fromStdString(out), &error);
    EXPECT_EQ(error.error, QJsonParseError::NoError) << out;
    const QJsonObject object = document.object();
    EXPECT_EQ(object["lottery"].toString(), "cqssc");
    EXPECT_EQ(object["issue"].toString().toStdString(), ServiceProcess::issue_of(record));
    EXPECT_EQ(object["numbers"].toString().toStdString(), numbers_of(record));
    return object["kinds"].toArray();
  };

  const QJsonArray first = run_once(service.draw("cqssc"));
  // The kinds come in type order 1001 to 1004, matching names[] below.
  ASSERT_EQ(first.size(), 4) << "the four switched-on kinds of the default settings";
  const char* names[] = {"后一定位", "后一（个位）大小", "后二直选单式", "后三直选单式"};
  for (int i = 0; i < 4; ++i) {
    const QJsonObject kind = first[i].toObject();
    EXPECT_EQ(kind["type"].toInt(), 1001 + i);
    EXPECT_EQ(kind["name"].toString(), QString::fromUtf8(names[i]));
    const QJsonObject open = kind["open_plan"].toObject();
    // The open plan's range is 1-based and never runs backwards.
    EXPECT_LE(open["first"].toInteger(), open["last"].toInteger());
    EXPECT_GT(open["first"].toInteger(), 0);
    EXPECT_FALSE(open["prediction"].toString().isEmpty());
    EXPECT_EQ(kind["plans_run"].toInteger(), 0);
    EXPECT_EQ(kind["hits"].toInteger(), 0);
    EXPECT_EQ(kind["misses"].toInteger(), 0);
    EXPECT_TRUE(kind["success_rate"].isNull()) << "no rate while no plan is settled";
  }

  // Draws until the single-digit kind's first plan is settled.
  QJsonObject single;
  // At most 8 more draws, each with its own run. The loop stops as soon as the first kind reports
  // a run plan.
  for (int draw = 0; draw < 8 && single["plans_run"].toInteger() == 0; ++draw)
    single = run_once(service.draw("cqssc"))[0].toObject();
  ASSERT_EQ(single["plans_run"].toInteger(), 1);
  const bool hit = single["hits"].toInteger() == 1;
  EXPECT_EQ(single["misses"].toInteger(), hit ? 0 : 1);
  ASSERT_TRUE(single["success_rate"].isDouble());
  // One settled plan gives a rate of 100 for a hit and 0 for a miss, stored as a JSON number.
  EXPECT_EQ(single["success_rate"].toInteger(), hit ? 100 : 0);
  EXPECT_TRUE(single["open_plan"].isObject()) << "the next plan is open";
}

// A hand-edited mcmpz.ini with a cycle no plan can work with: that kind
// runs no plan and says what to mend, the others run.
TEST_F(HeadlessTest, AKindWhoseSettingsCannotWorkRunsNoPlan) {
  ASSERT_TRUE(service.running());
  std::filesystem::create_directories(data);
  PlanSettings settings = default_plan_settings();
  // A cycle of "0" is invalid for the single-digit kind; the other three kinds keep their
  // defaults.
  settings[SettingsKind::ssc_single].cycle = "0";
  ASSERT_TRUE(save_settings(data, settings).ok);
  const std::string problem = "时时彩后一定位的计划周期须是不小于 1 的整数";
  service.draw("cqssc");

  HeadlessProgram text(as_demo() + QStringList{"--once"}, demo_password);
  EXPECT_EQ(text.finish(), 0) << text.err();
  // The text output names the kind in 【】 and gives the problem instead of that kind's report.
  EXPECT_NE(text.out().find("\n【后一定位】设置有误，未运行：" + problem + "\n"), std::string::npos)
      << text.out();
  EXPECT_EQ(text.out().find("后一定位共执行计划"), std::string::npos) << text.out();
  EXPECT_NE(text.out().find("后二直选单式共执行计划"), std::string::npos) << text.out();

  service.draw("cqssc");
  HeadlessProgram json(as_demo() + QStringList{"--once", "--format", "json"}, demo_password);
  EXPECT_EQ(json.finish(), 0) << json.err();
  const QJsonArray kinds =
      QJsonDocument::fromJson(QByteArray::fromStdString(json.out())).object()["kinds"].toArray();
  ASSERT_EQ(kinds.size(), 4) << json.out();
  // Whole-object equality: the bad kind carries only type, name and error, with no open plan or
  // counts.
  EXPECT_EQ(kinds[0].toObject(), (QJsonObject{{"type", 1001},
                                              {"name", QStringLiteral("后一定位")},
                                              {"error", QString::fromStdString(problem)}}));
  // Index 2 is 后二直选单式 in type order; it still opens plans.
  EXPECT_TRUE(kinds[2].toObject()["open_plan"].isObject()) << json.out();

  const OpenStoreResult opened = open_store(data);
  ASSERT_TRUE(opened.store) << opened.error;
  // Counts a kind's pending plans in the store, with 0 when the ledger has no kind.
  const auto kind_plans = [&](PlanType type) {
    const auto kind = opened.store->kind_ledger(type);
    EXPECT_TRUE(kind.status.ok);
    return kind.kind ? kind.kind->pending().size() : 0u;
  };
  EXPECT_EQ(kind_plans(PlanType::cqssc_single), 0u) << "no plan stored for the kind";
  // The valid kinds each keep exactly one open plan across the two runs.
  EXPECT_EQ(kind_plans(PlanType::cqssc_two_digit), 1u);
}

// A stop while the login or a poll waits on a service that never finishes
// its reply: the request is cancelled and the run ends at once, with 0.
TEST_F(HeadlessTest, StopWhileARequestWaitsOnTheServiceEndsAtOnceWithZero) {
  // The login request, then the poll. In each case only that path stalls.
  for (const std::string stalled : {"/chkuser.asp", "/getsj.asp"}) {
    SCOPED_TRACE(stalled);
    // The stalled request gets its reply a byte a second, for hours, and the
    // run's requests may take an hour: only the stop can end the run while
    // the hang guard of `finish` waits. A login before it succeeds.
    testing::RawHttpServer stalling([&](const std::string& request) {
      // The stalled path is sent a 100000-byte body one byte a second. Every other request gets
      // "willcome", the accepted login.
      if (request.find(stalled) != std::string::npos)
        return testing::RawReply{
            "HTTP/1.1 200 OK\r\nContent-Length: 100000\r\n\r\n" + std::string(100000, '['), true,
            std::chrono::seconds(1)};
      return testing::raw_reply("willcome");
    });
    auto env = demo_password;
    // The time-out is in seconds: 3600 is an hour, far beyond finish()'s 60 s guard.
    env["PLANDESK_REQUEST_TIMEOUT"] = "3600";
    // No --once: after the login, the run keeps polling until stopped.
    HeadlessProgram program({"--service-url", QString::fromStdString(stalling.url()), "--data-dir",
                             QString::fromStdString(data.string()), "--user", "demo"},
                            env);
    const auto sent = [&] {
      for (const auto& request : stalling.requests())
        if (request.find(stalled) != std::string::npos) return true;
      return false;
    };
    // Waits up to about 60 s, in 1 ms steps, for the stalled request to reach the server.
    for (int i = 0; i < 60000 && !sent(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_TRUE(sent()) << program.err();
    // The stop arrives while the request is still receiving bytes; finish() must then see exit
    // code 0 well within its guard.
    program.request_stop();
    EXPECT_EQ(program.finish(), 0) << program.err();
    // No draw ever arrived, so nothing was printed.
    EXPECT_EQ(program.out(), "");
    expect_intact_store(data);
  }
}

// One lottery whose service never answers holds up no other: each of the
// others is polled, gets its plans and is printed, draw after draw, while
// the stuck one keeps its one poll; a stop still ends the run at once.
TEST_F(HeadlessTest, AStuckLotteryHoldsUpNoOther) {
  testing::FeedServer feed;
  // Issue numbers start at 80 for the five-digit lotteries and 500 for the others.
  const auto first_issue = [](LotteryCode lottery) { return is_five_digit(lottery) ? 80 : 500; };
  for (const LotteryCode lottery : all_lotteries)
    feed.set_reply(lottery, testing::feed_reply(lottery, first_issue(lottery)));
  // cqssc's poll gets no reply while held.
  feed.hold(LotteryCode::cqssc);  // the first in list order
  HeadlessProgram program({"--service-url", QString::fromStdString(feed.base_url()), "--data-dir",
                           QString::fromStdString(data.string()), "--user", "demo", "--lottery", "all"},
                          demo_password);
  const std::vector<LotteryCode> others{LotteryCode::jxssc, LotteryCode::hsssc, LotteryCode::pk10,
                                        LotteryCode::x11x5};
  // The header prefix of a lottery's `draw`-th block: for example, draw 1 of pk10 uses issue 501.
  const auto header = [&](LotteryCode lottery, int draw) {
    return std::string(lottery_text(lottery)) + " " +
           testing::issue_text(lottery, first_issue(lottery) + draw) + " ";
  };
  // Searched from the start of the output, so the four blocks may appear in any order.
  for (const LotteryCode lottery : others)
    ASSERT_TRUE(program.wait_for_output(header(lottery, 0))) << program.err();
  // Each other lottery gets one more issue; the next polls must print a second block.
  for (const LotteryCode lottery : others)
    feed.set_reply(lottery, testing::feed_reply(lottery, first_issue(lottery) + 1));
  for (const LotteryCode lottery : others)
    ASSERT_TRUE(program.wait_for_output(header(lottery, 1))) << program.err();
  // While cqssc's only poll hangs, no second cqssc poll is sent.
  EXPECT_EQ(feed.requests(LotteryCode::cqssc), 1) << "one poll of a lottery at a time";

  program.request_stop();
  EXPECT_EQ(program.finish(), 0) << program.err();
  expect_intact_store(data);
  const OpenStoreResult opened = open_store(data);
  ASSERT_TRUE(opened.store) << opened.error;
  for (const PlanType type : all_plan_types) {
    const auto kind = opened.store->kind_ledger(type);
    ASSERT_TRUE(kind.status.ok);
    // The non-cqssc kinds each opened one plan. cqssc never got a draw, so it has none.
    EXPECT_EQ(kind.kind->pending().size(), type.lottery() == LotteryCode::cqssc ? 0u : 1u) << type.code();
  }
}

TEST_F(HeadlessTest, TerminationAtAnyPointOfACycleLeavesTheStoreIntact) {
  ASSERT_TRUE(service.running());
  // Each start dispatches at once: stops spread over login, poll and the
  // plan steps of settling and opening; each must leave a whole store.
  for (const int delay_ms : {0, 5, 15, 30, 60, 120, 250}) {
    SCOPED_TRACE(delay_ms);
    // A new draw per round, so each run has work to do on the shared data folder.
    service.draw("cqssc");
    HeadlessProgram program(as_demo(), demo_password);
    // Waits up to about 60 s until the child handles stop requests, so the stop below is caught
    // and not fatal.
    for (int i = 0; i < 60000 && !program.catches_stop_requests(); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    // Delays from 0 to 250 ms spread the stop over different steps of the first cycle.
    std::this_thread::sleep_for(std::chrono::milliseconds(delay_ms));
    program.request_stop();
    EXPECT_EQ(program.finish(), 0) << program.err();
    expect_intact_store(data);
  }
}

TEST_F(HeadlessTest, StopWhileAnOlderStoreIsUpgradedEndsWithZeroAndKeepsThePlans) {
  ASSERT_TRUE(service.running());
  // A store as an older version left it: many plans, neither the ledger
  // index nor the counts table.
  ASSERT_TRUE(open_store((std::filesystem::create_directories(data), data)).store);
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open_v2(sqlite_name(data / "mcmcsjk.mdb").c_str(), &db, SQLITE_OPEN_READWRITE, nullptr),
            SQLITE_OK);
  // Drops the triggers, the counts tables and the ledger index, then inserts 300000 plans. i % 4
  // spreads them over types 1001 to 1004, 75000 each, all marked 挂.
  const char* older =
      "DROP TRIGGER jihua_counts_insert; DROP TRIGGER jihua_counts_update; DROP TRIGGER jihua_counts_delete; "
      "DROP TABLE jihua_counts; DROP TABLE jihua_counts_check; DROP INDEX jihua_ledger; "
      "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 300000) "
      "INSERT INTO jihua (qihao1, qihao2, kjh, ych, jieguo, type, yctime) "
      "SELECT i, i + 2, '12345', '0 1 2 3 4', '挂', 1001 + i % 4, printf('2020-01-01T00:00:00.%06dZ', i) "
      "FROM n";
  ASSERT_EQ(sqlite3_exec(db, older, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
  sqlite3_close(db);

  HeadlessProgram program(as_demo(), demo_password);
  // The stop is sent only once the program reports on standard error that the upgrade is under
  // way.
  ASSERT_TRUE(program.wait_for_error("upgrading the plan database")) << program.err();
  program.request_stop();
  EXPECT_EQ(program.finish(), 0) << program.err();
  EXPECT_EQ(program.out(), "");
  expect_intact_store(data);
  const OpenStoreResult opened = open_store(data);
  ASSERT_TRUE(opened.store);
  // 300000 / 4 = 75000: every plan of the first kind survives the interrupted upgrade and is
  // counted as settled.
  EXPECT_EQ(opened.store->count_settled(PlanType::cqssc_single).settled, 75000);
}

TEST_F(HeadlessTest, EachDrawPrintsWhatItChangedWhateverTheHistory) {
  ASSERT_TRUE(service.running());
  // Two thousand old settled plans of the single-digit kind.
  {
    const OpenStoreResult opened = open_store((std::filesystem::create_directories(data), data));
    ASSERT_TRUE(opened.store) << opened.error;
  }
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(sqlite_name(data / "mcmcsjk.mdb").c_str(), &db), SQLITE_OK);
  // 2000 settled plans of type 1001, each with range 1 to 3 and 挂.
  ASSERT_EQ(sqlite3_exec(db,
                         "WITH RECURSIVE n(k) AS (SELECT 1 UNION ALL SELECT k + 1 FROM n WHERE k < 2000) "
                         "INSERT INTO jihua (qihao1, qihao2, ych, jieguo, type, yctime) "
                         "SELECT 1, 3, '5', '挂', 1001, '2020-01-01 00:00:00' FROM n",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
  sqlite3_close(db);
  service.draw("cqssc");

  const auto lines_of = [](const std::string& out) { return std::count(out.begin(), out.end(), '\n'); };
  HeadlessProgram draw_only(as_demo() + QStringList{"--once"}, demo_password);
  ASSERT_EQ(draw_only.finish(), 0) << draw_only.err();
  // The header, and per kind its open plan (a long prediction between two
  // rules) and summary; none of the old plans.
  EXPECT_LT(lines_of(draw_only.out()), 20) << draw_only.out();
  // The old plans' 1→3 range would show as "001→003期" if they were listed.
  EXPECT_EQ(draw_only.out().find("001→003期"), std::string::npos) << draw_only.out();
  // The summary still counts the history: 2000 run, 0 hits, 2000 misses, rate 0%.
  EXPECT_NE(draw_only.out().find("后一定位共执行计划2000个，中0个，挂2000个，成功率：0%\n"),
            std::string::npos)
      << draw_only.out();
  EXPECT_NE(draw_only.out().find("后一定位  预测【"), std::string::npos) << "the open plan";

  HeadlessProgram full(as_demo() + QStringList{"--once", "--full-report"}, demo_password);
  ASSERT_EQ(full.finish(), 0) << full.err();
  // --full-report lists every stored plan, so more than 2000 lines.
  EXPECT_GT(lines_of(full.out()), 2000) << "every stored plan, as the window shows them";
}

// The lines of a text output, without their "\n".
std::vector<std::string> lines_of_text(const std::string& out) {
  std::vector<std::string> lines;
  for (std::size_t at = 0; at < out.size();) {
    // A last line without "\n" ends at the end of the text, because npos is clamped to size().
    const std::size_t end = std::min(out.find('\n', at), out.size());
    lines.push_back(out.substr(at, end - at));
    // Steps past the "\n". "a\nb" gives {"a", "b"}, "a\n" gives {"a"} and "\n\n" gives {"", ""}.
    at = end + 1;
  }
  return lines;
}

// The three-digit kind's 500 triples (its default count) are cut to two
// terminal lines in the text of a draw; --full-report and JSON keep them
// whole, as stored.
TEST_F(HeadlessTest, ALongPredictionIsCutShortInTextAndWholeElsewhere) {
  ASSERT_TRUE(service.running());
  service.draw("cqssc");
  HeadlessProgram text(as_demo() + QStringList{"--once"}, demo_password);
  ASSERT_EQ(text.finish(), 0) << text.err();
  std::string whole;
  {
    const OpenStoreResult opened = open_store(data);
    ASSERT_TRUE(opened.store) << opened.error;
    // The three-digit kind's one open plan holds the full prediction as stored.
    const PendingListResult pending = opened.store->list_pending(PlanType::cqssc_three_digit);
    ASSERT_EQ(pending.plans.size(), 1u);
    whole = pending.plans.front().plan.ych;
  }
  // The stored prediction holds 500 spaces; the count also ties it to the "共500注" suffix below.
  ASSERT_EQ(std::count(whole.begin(), whole.end(), ' '), 500) << whole;

  int cut = 0;
  for (const std::string& line : lines_of_text(text.out())) {
    // display_width counts terminal columns, so 160 is two 80-column lines.
    EXPECT_LE(display_width(line), 160u) << "two 80-column lines at most: " << line;
    if (line.ends_with("…共500注")) {
      ++cut;
      // The text before "…" must be the start of the stored prediction.
      EXPECT_EQ(whole.rfind(line.substr(0, line.find("…")), 0), 0u) << "its first entries: " << line;
    }
  }
  // Exactly one line is cut short: the three-digit kind's prediction.
  EXPECT_EQ(cut, 1) << text.out();

  HeadlessProgram full(as_demo() + QStringList{"--once", "--full-report"}, demo_password);
  ASSERT_EQ(full.finish(), 0) << full.err();
  EXPECT_NE(full.out().find(whole), std::string::npos) << full.out();
  // --full-report prints the prediction whole, with no "…共" marker anywhere.
  EXPECT_EQ(full.out().find("…共"), std::string::npos) << full.out();

  HeadlessProgram json(as_demo() + QStringList{"--once", "--format", "json"}, demo_password);
  ASSERT_EQ(json.finish(), 0) << json.err();
  const QJsonArray kinds =
      QJsonDocument::fromJson(QByteArray::fromStdString(json.out())).object()["kinds"].toArray();
  ASSERT_EQ(kinds.size(), 4) << json.out();
  // Index 3 is the three-digit kind in type order; JSON gives its prediction unchanged.
  EXPECT_EQ(kinds[3].toObject()["open_plan"].toObject()["prediction"].toString().toStdString(), whole);
}

// A script matches the open plan with the draws by the feed's issues: the
// plan opened at a draw starts at the issue of the next one, in every
// lottery's form.
TEST_F(HeadlessTest, JsonTellsTheOpenPlansIssuesAsTheFeedWritesThem) {
  ASSERT_TRUE(service.running());
  for (const LotteryCode lottery : all_lotteries) {
    SCOPED_TRACE(lottery_text(lottery));
    const std::string code(feed_request_code(lottery));
    service.draw(code);
    HeadlessProgram json(as_demo() + QStringList{"--once", "--format", "json", "--lottery",
                                                 QString::fromStdString(std::string(lottery_text(lottery)))},
                         demo_password);
    ASSERT_EQ(json.finish(), 0) << json.err();
    const QJsonObject object = QJsonDocument::fromJson(QByteArray::fromStdString(json.out())).object();
    // The first kind's open plan, opened at the draw above.
    const QJsonObject open = object["kinds"].toArray()[0].toObject()["open_plan"].toObject();
    ASSERT_TRUE(open["first_issue"].isString() && open["last_issue"].isString()) << json.out();
    EXPECT_TRUE(open["first"].isDouble() && open["last"].isDouble()) << "the numbers stay: " << json.out();
    const std::string first_issue = open["first_issue"].toString().toStdString();
    const std::string last_issue = open["last_issue"].toString().toStdString();

    // This draw() publishes the next draw. Its issue must equal the open plan's first_issue, as
    // the feed writes it.
    EXPECT_EQ(first_issue, ServiceProcess::issue_of(service.draw(code))) << json.out();
    EXPECT_EQ(last_issue.size(), first_issue.size()) << json.out();
    // The issue strings span as many issues as the numeric range: last - first in both.
    EXPECT_EQ(std::stoll(last_issue) - std::stoll(first_issue),
              open["last"].toInteger() - open["first"].toInteger())
        << json.out();
    // last_issue ends with the decimal form of the plan's `last` number.
    EXPECT_TRUE(last_issue.ends_with(std::to_string(open["last"].toInteger()))) << json.out();
  }
}

// A service that takes every login and answers the draw request with
// `draws_reply`.
testing::RawHttpServer::Responder draws_answer(testing::RawReply draws_reply) {
  // The reply is captured by value, so the responder does not depend on the caller's argument.
  return [draws_reply](const std::string& request) {
    // Any login request is accepted with "willcome"; every other request gets `draws_reply`.
    if (request.find("/chkuser.asp") != std::string::npos) return testing::raw_reply("willcome");
    return draws_reply;
  };
}

QStringList against(const testing::RawHttpServer& server, const std::filesystem::path& folder) {
  // Points the program at `server` and `folder` as user demo, with no --once.
  return {"--service-url", QString::fromStdString(server.url()),
          "--data-dir",    QString::fromStdString(folder.string()),
          "--user",        "demo"};
}

TEST_F(HeadlessTest, OnceFailsWhenTheServiceAnswersWithNothingUsable) {
  struct Case {
    const char* name;
    testing::RawReply reply;
  } cases[] = {
      {"HTTP 500",
       testing::raw_reply("<html>Internal Server Error</html>", "", "HTTP/1.1 500 Internal Server Error")},
      {"an empty body", testing::raw_reply("")},
      {"text without draws", testing::raw_reply("maintenance until 10:00")},
      {"too few draws", testing::raw_reply("[2024001-12345][2024002-23456]")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Every case must exit 5 with an empty standard output and one line of error.
    testing::RawHttpServer server(draws_answer(c.reply));
    HeadlessProgram program(against(server, data) + QStringList{"--once"}, demo_password);
    EXPECT_EQ(program.finish(), 5);
    EXPECT_EQ(program.out(), "");
    const std::string err = program.err();
    EXPECT_NE(err.find("answered but gave nothing usable"), std::string::npos) << err;
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
  }
}

// A service that never finishes its reply, to the login or to the poll,
// ends a --once run at the request's total time-out, shortened here through
// the environment.
TEST_F(HeadlessTest, OnceEndsWhenAReplyNeverEnds) {
  struct Case {
    const char* path;
    const char* told;
  } cases[] = {
      {"/chkuser.asp", "cannot be reached: no whole reply within 1000 ms"},
      {"/getsj.asp", "the service did not answer in time"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    testing::RawHttpServer server([&](const std::string& request) {
      // Every reply is "willcome" padded with 1000 spaces. On the case's path, 100 ms per byte
      // makes the reply last over 100 s.
      testing::RawReply reply = testing::raw_reply("willcome" + std::string(1000, ' '));
      if (request.find(c.path) != std::string::npos) reply.byte_interval = std::chrono::milliseconds(100);
      return reply;
    });
    HeadlessProgram program(against(server, data) + QStringList{"--once"},
                            {{"PLANDESK_PASSWORD", "demo123"}, {"PLANDESK_REQUEST_TIMEOUT", "1"}});
    EXPECT_EQ(program.finish(), 5);
    EXPECT_EQ(program.out(), "");
    const std::string err = program.err();
    EXPECT_NE(err.find(c.told), std::string::npos) << err;
  }
}

// Makes every new plan fail to be stored, as a full disk would.
void refuse_new_plans(const std::filesystem::path& data) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(sqlite_name(data / "mcmcsjk.mdb").c_str(), &db), SQLITE_OK);
  // Any insert into jihua now aborts with the message "database or disk is full".
  EXPECT_EQ(sqlite3_exec(db,
                         "CREATE TRIGGER disk_full BEFORE INSERT ON jihua "
                         "BEGIN SELECT RAISE(ABORT, 'database or disk is full'); END",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
  sqlite3_close(db);
}

TEST_F(HeadlessTest, OnceFailsWhenThePlanStoreCannotBeWritten) {
  ASSERT_TRUE(service.running());
  service.draw("cqssc");
  {
    // Scoped so the first run has finished, leaving stored open plans, before the trigger is
    // added.
    HeadlessProgram first(as_demo() + QStringList{"--once"}, demo_password);
    ASSERT_EQ(first.finish(), 0) << first.err();
  }
  refuse_new_plans(data);
  for (const char* format : {"text", "json"}) {
    SCOPED_TRACE(format);
    // A new draw settles or keeps the open plans and opens new ones.
    service.draw("cqssc", 3);
    HeadlessProgram program(as_demo() + QStringList{"--once", "--format", format}, demo_password);
    // In both formats, a store that cannot be written exits 6.
    EXPECT_EQ(program.finish(), 6);
    const std::string err = program.err();
    EXPECT_NE(err.find("the plan store could not be written"), std::string::npos) << err;
    if (std::string(format) == "json") {
      const QJsonObject object = QJsonDocument::fromJson(QByteArray::fromStdString(program.out())).object();
      bool has_error = false;
      for (const auto kind : object["kinds"].toArray())
        has_error = has_error || kind.toObject()["error"].toString().contains("disk is full");
      EXPECT_TRUE(has_error) << program.out();
    } else {
      EXPECT_NE(program.out().find("计划数据库出错"), std::string::npos) << program.out();
    }
  }
  expect_intact_store(data);
}

TEST_F(HeadlessTest, ControlBytesOfTheServiceNeverReachTheTerminal) {
  // Issues that would clear the screen and forge a line of output.
  std::string reply;
  // 15 records, newest (30) first. Each issue holds ESC, CR and LF.
  for (int i = 30; i > 15; --i) reply += "[2\x1b[2J\r\n" + std::to_string(i) + "-12345]";
  testing::RawHttpServer server(draws_answer(testing::raw_reply(reply)));
  const std::string mark = "\xEF\xBF\xBD";
  for (const char* format : {"text", "json"}) {
    SCOPED_TRACE(format);
    HeadlessProgram program(against(server, data) + QStringList{"--once", "--format", format}, demo_password);
    EXPECT_EQ(program.finish(), 0) << program.err();
    const std::string& out = program.out();
    EXPECT_NE(out, "");
    // Every byte written is either "\n" or at least 0x20 and not 0x7F.
    for (const char byte : out) {
      const auto value = static_cast<unsigned char>(byte);
      EXPECT_TRUE(value == '\n' || (value >= 0x20 && value != 0x7F))
          << "byte " << int(value) << " in " << out;
    }
    if (std::string(format) == "text") {
      // In text, ESC, CR and LF each become one `mark`, while the printable bytes stay as they
      // are.
      EXPECT_EQ(out.rfind("cqssc 2" + mark + "[2J" + mark + mark + "30 12345\n", 0), 0u) << out;
    } else {
      const QJsonObject object = QJsonDocument::fromJson(QByteArray::fromStdString(out)).object();
      // JSON carries the issue as received, since its string escaping covers control bytes.
      EXPECT_EQ(object["issue"].toString().toStdString(), "2\x1b[2J\r\n30");
    }
  }
}

// Issues that hold no number open no plan: the draw's block is its header
// alone, with no summary of plans that do not exist.
TEST_F(HeadlessTest, AKindWithoutAnOpenPlanPrintsNothing) {
  std::string reply;
  // Issues such as "30abc" hold text after the digits, newest first.
  for (int i = 30; i > 15; --i) reply += "[" + std::to_string(i) + "abc-12345]";
  testing::RawHttpServer server(draws_answer(testing::raw_reply(reply)));
  HeadlessProgram program(against(server, data) + QStringList{"--once"}, demo_password);
  EXPECT_EQ(program.finish(), 0) << program.err();
  // The output is only the header of the newest draw, with no plan lines and no summaries.
  EXPECT_EQ(program.out(), "cqssc 30abc 12345\n");
}

TEST_F(HeadlessTest, ALoginTheServiceAnsweredIsNeverUnreachable) {
  ASSERT_TRUE(service.running());
  struct Case {
    const char* name;
    QString password;
    const char* answered;
  } cases[] = {
      {"a password holding a newline", "demo\n123", "400"},
      {"a password of 100 KB", QString(100000, 'a'), "414"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    HeadlessProgram program(as_demo() + QStringList{"--once"}, {{"PLANDESK_PASSWORD", c.password}});
    EXPECT_EQ(program.finish(), 4);
    const std::string err = program.err();
    EXPECT_EQ(err.find("cannot be reached"), std::string::npos) << err;
    EXPECT_NE(err.find(std::string("answered HTTP/1.1 ") + c.answered), std::string::npos) << err;
  }
  // An answer that is neither a yes, a no nor a refusal; an error page is
  // not read, so its words count for nothing.
  for (const char* page : {"oops", "willcome"}) {
    SCOPED_TRACE(page);
    testing::RawHttpServer broken([&](const std::string&) {
      // Every request, login included, gets HTTP 500. A body of "willcome" must not count as an
      // accepted login, so both pages exit 5.
      return testing::raw_reply(page, "", "HTTP/1.1 500 Internal Server Error");
    });
    HeadlessProgram program(against(broken, data) + QStringList{"--once"}, demo_password);
    EXPECT_EQ(program.finish(), 5);
    EXPECT_EQ(program.out(), "");
    const std::string err = program.err();
    EXPECT_NE(
        err.find("answered the login of demo but gave nothing usable (HTTP/1.1 500 Internal Server Error)"),
        std::string::npos)
        << err;
  }
}

TEST(Launcher, MissingWindowProgramIsOneLineAndExitCodeOne) {
  // The launcher alone in a folder: no plandesk-window beside it or in
  // ../libexec/plandesk.
  testing::TempDir alone;
  const auto launcher = alone.path() / "bin" / "plandesk";
  std::filesystem::create_directories(launcher.parent_path());
  // The launcher is copied alone into bin/, with no window program beside it or in
  // ../libexec/plandesk.
  std::filesystem::copy_file(PLANDESK_BINARY, launcher);
  QProcess program;
  // An empty environment, so nothing is inherited from the suite.
  program.setProcessEnvironment(QProcessEnvironment());
  program.start(QString::fromStdString(launcher.string()),
                {"--data-dir", QString::fromStdString((alone.path() / "data").string())});
  ASSERT_TRUE(program.waitForFinished(60000));
  EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(program.exitCode(), 1);
  const QString err = QString::fromUtf8(program.readAllStandardError());
  EXPECT_EQ(err.count('\n'), 1) << err.toStdString();
  EXPECT_TRUE(err.contains("plandesk-window")) << err.toStdString();
  // The launcher exits 1 with one line naming plandesk-window, before creating the data folder.
  EXPECT_FALSE(std::filesystem::exists(alone.path() / "data")) << "nothing written";
}

}  // namespace
}  // namespace plandesk
