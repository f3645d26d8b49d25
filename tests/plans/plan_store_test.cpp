/*
 * Tests the plan store against real SQLite files in temporary folders. It covers the first open
 * and reopening, upgrading a table that lacks plan_day, and setting aside files the store cannot
 * use along with their journals. It also covers undoing failed writes, transactions and batches,
 * and read-only access. Most cases open a store with open_store and drive it through
 * plan_step_with_report, list_plans or clear_plans. They then read the file back with table_rows
 * or query_text over a separate connection, so each check sees what reached the disk.
 * PlanStoreTest runs on the StoreTest fixture, whose store_, file(), dir_ and clock_ the add_* and
 * plans helpers work with.
 */
#include "plans/plan_store.h"

#include <gtest/gtest.h>

#include <fstream>
#include <regex>

#include "lottery/plan_type.h"
#include "plans/plan_step.h"
#include "sqlite/sqlite_db.h"
#include "store_fixture.h"
#include "support/engine/plan_list.h"
#include "support/engine/plan_step_with_report.h"
#include "support/file_identity.h"

namespace plandesk::testing {
namespace {

namespace fs = std::filesystem;

// Returns the first column of the first row as text over its own connection. Failures come back as
// angle-bracketed strings instead of stopping the test, so a broken query shows up in the
// EXPECT_EQ message.
std::string query_text(const fs::path& file, const char* sql) {
  sqlite::Database db;
  // Read-only and without the create flag, so a missing file fails here instead of being made by
  // the check.
  if (db.open(file, SQLITE_OPEN_READONLY) != SQLITE_OK) return "<cannot open>";
  sqlite::Statement statement;
  // A query that yields no row also lands here, because step must return SQLITE_ROW.
  if (statement.prepare(db, sql) != SQLITE_OK || statement.step() != SQLITE_ROW)
    return "<" + db.error_message() + ">";
  return std::string(statement.column_text(0));
}

using PlanStoreTest = StoreTest;

TEST_F(PlanStoreTest, FirstOpenCreatesAnEmptyStore) {
  EXPECT_TRUE(table_rows(file()).empty());
  EXPECT_EQ(query_text(file(), "SELECT group_concat(name, ',') FROM pragma_table_info('jihua')"),
            "id,qihao1,qihao2,zjqihao,kjh,ych,jieguo,type,yctime,plan_day");
  EXPECT_EQ(query_text(file(), "PRAGMA journal_mode"), "wal");
  // Writing a row makes the WAL companion files appear, so the folder scan below sees them too.
  add_pending(1001, 1, 3, "1");  // the journal files exist while the store is open
  for (const auto& entry : fs::directory_iterator(dir_.path())) {
    // rfind at position 0 is a prefix test: every entry in the folder, journals included, must
    // start with the store's file name.
    EXPECT_EQ(entry.path().filename().string().rfind("mcmcsjk.mdb", 0), 0u) << entry.path();
  }
  // The temporary creation name must be gone once the first open has finished.
  EXPECT_FALSE(fs::exists(dir_.path() / "mcmcsjk.mdb.creating"));
}

TEST(PlanStoreOpen, CreatesAMissingDataFolder) {
  TempDir dir;
  // Both missing folder levels are created by the open.
  const auto opened = open_store(dir.path() / "a" / "b");
  ASSERT_TRUE(opened.store) << opened.error;
  EXPECT_TRUE(fs::exists(dir.path() / "a" / "b" / "mcmcsjk.mdb"));
}

TEST(PlanStoreOpen, DataFolderThatIsAFileIsAnError) {
  TempDir dir;
  write_bytes(dir.path() / "file", "x");
  const auto opened = open_store(dir.path() / "file");
  EXPECT_FALSE(opened.store);
  EXPECT_FALSE(opened.error.empty());
  // The error path leaves the blocking file's content untouched.
  EXPECT_EQ(read_bytes(dir.path() / "file"), "x");
}

TEST_F(PlanStoreTest, SecondOpenKeepsTheRows) {
  add_hit(1001, 1, 3, "5", "002", "12345");
  add_pending(4002, 733001, 733003, "02,07,10");
  const auto before = table_rows(file());
  const auto first = file_identity(file());
  ASSERT_TRUE(first);
  // The first store is closed before reopening; the identity check below then shows the same file
  // was opened again rather than replaced.
  store_.reset();

  auto reopened = open_store(dir_.path(), clock_.clock());
  ASSERT_TRUE(reopened.store) << reopened.error;
  EXPECT_TRUE(reopened.set_aside.empty());
  EXPECT_EQ(file_identity(file()), first);
  EXPECT_EQ(table_rows(file()), before);
  const auto listed = list_plans(*reopened.store, type_of(1001));
  ASSERT_EQ(listed.plans.size(), 1u);
  // Only the settled row is listed here, because the pending row belongs to type 4002.
  EXPECT_EQ(listed.plans[0].zjqihao, std::optional<std::string>("002"));
}

// A store written before plans carried their day: the table as it was
// then, with a settled and a pending plan.
TEST(PlanStoreOpen, StoreOfTheEarlierVersionOpensAndKeepsWorking) {
  TempDir dir;
  const fs::path file = dir.path() / "mcmcsjk.mdb";
  ASSERT_EQ(
      run_sql(file,
              "CREATE TABLE jihua (id INTEGER PRIMARY KEY AUTOINCREMENT, qihao1 INTEGER, qihao2 INTEGER, "
              "zjqihao TEXT, kjh TEXT, ych TEXT, jieguo TEXT, type INTEGER, yctime TEXT);"
              "INSERT INTO jihua (qihao1, qihao2, zjqihao, kjh, ych, jieguo, type, yctime) VALUES "
              "(48, 50, '049', '12345', '5', '中', 1001, '2015-03-01T01:00:00.000000Z'),"
              "(51, 53, NULL, '', '0123456789', '等开', 1001, '2015-03-01T02:00:00.000000Z');"),
      "");
  const auto before = table_rows(file);

  auto opened = open_store(dir.path());
  ASSERT_TRUE(opened.store) << opened.error;
  EXPECT_TRUE(opened.set_aside.empty());
  EXPECT_EQ(table_rows(file), before);  // the first nine columns of every row, unchanged
  // The upgrade gives the old rows a NULL plan_day rather than inventing a day for them.
  EXPECT_EQ(query_text(file, "SELECT count(*) FROM jihua WHERE plan_day IS NULL"), "2");

  // The pending plan without a day is settled as before; the next one
  // carries its day.
  const auto result = list_plans(*opened.store, type_of(1001));
  ASSERT_EQ(result.plans.size(), 2u);
  // plans[1] is the old pending row, still without a day.
  EXPECT_EQ(result.plans[1].plan_day, std::nullopt);
  // It gets the table of the newest issues, empty until the first step.
  const auto newest = opened.store->newest_issue(LotteryCode::cqssc);
  ASSERT_TRUE(newest.status.ok) << newest.status.error;
  EXPECT_EQ(newest.issue, std::nullopt);
  // Issue 052 settles the old pending plan 051→053 and opens 053→055, as the report below shows
  // line by line.
  const auto step = plan_step_with_report(*opened.store, {"20150301052", "12345", 3, type_of(1001), 0});
  ASSERT_TRUE(step.ok) << step.error;
  EXPECT_EQ(step.report,
            "048→050期  后一定位  第049期 开奖号码<12345> → 中\r\n"
            "051→053期  后一定位  第052期 开奖号码<12345> → 中\r\n"
            "053→055期  后一定位  预测【】\r\n\r\n"
            "后一定位共执行计划2个，中2个，挂0个，成功率：100%\r\n\r\n\r\n\r\n\r\n");
  const auto after = list_plans(*opened.store, type_of(1001));
  ASSERT_EQ(after.plans.size(), 3u);
  // The new plan's day is the first eight characters of the issue: "20150301052" gives "20150301".
  EXPECT_EQ(after.plans[2].plan_day, std::optional<std::string>("20150301"));

  // Opened again, the store is the current shape and keeps its rows.
  opened.store.reset();
  const auto rows = table_rows(file);
  auto again = open_store(dir.path());
  ASSERT_TRUE(again.store) << again.error;
  EXPECT_TRUE(again.set_aside.empty());
  EXPECT_EQ(table_rows(file), rows);
  // The newest issue written by the step survives closing and reopening the upgraded file.
  EXPECT_EQ(again.store->newest_issue(LotteryCode::cqssc).issue, std::optional<std::string>("20150301052"));
}

TEST_F(PlanStoreTest, ClearDeletesEveryPlanOfEveryType) {
  // Clearing an already empty table still succeeds.
  ASSERT_TRUE(clear_plans(*store_).ok);  // empty table
  for (const PlanType type : all_plan_types) add_pending(type.code(), 1, 3, "1");
  add_miss(1001, 1, 3, "1");
  // The step records issue 050 as the newest before the clear.
  ASSERT_TRUE(plan_step_with_report(*store_, {"20261211-050", "12345", 3, type_of(1001), 0}).ok);
  ASSERT_TRUE(clear_plans(*store_).ok);
  EXPECT_TRUE(table_rows(file()).empty());
  EXPECT_EQ(store_->newest_issue(LotteryCode::cqssc).issue, std::nullopt);
  // Plans opened afterwards start a fresh report, whatever issue comes first.
  ASSERT_TRUE(plan_step_with_report(*store_, {"20261211-001", "12345", 3, type_of(1001), 0}).ok);
  EXPECT_EQ(plans(1001).size(), 1u);
}

TEST_F(PlanStoreTest, OpeningTimeIsStoredInTimeOrder) {
  add_pending(1001, 1, 3, "1");
  const auto all = plans(1001);
  ASSERT_EQ(all.size(), 1u);
  // The time comes from the fixture's clock and is written as fixed-width UTC text with
  // microseconds, so sorting the text sorts by time.
  EXPECT_EQ(all[0].yctime, "2026-12-11T10:15:00.000000Z");
}

// What is found at the store path before the first open.
struct UnusableCase {
  const char* name;
  // Writes the case's content at the store path before the store is opened.
  std::function<void(const fs::path&)> make;
};

std::vector<UnusableCase> unusable_cases() {
  // Wraps a SQL script as a make function; run_sql returns an empty string on success, which every
  // case asserts.
  const auto sql = [](std::string text) {
    return [text](const fs::path& file) { ASSERT_EQ(run_sql(file, text), ""); };
  };
  // The cases run from bytes that are not SQLite, through damaged SQLite, to readable databases
  // whose jihua is missing, lacks yctime, has a column of the wrong type, is a view or is WITHOUT
  // ROWID. Every one must be set aside.
  return {
      {"Garbage", [](const fs::path& f) { write_bytes(f, "this is no database at all\n"); }},
      {"OldAccessFile",
       [](const fs::path& f) {
         // The length is passed explicitly because the literal holds embedded NULs that would
         // otherwise end the string early.
         write_bytes(f, std::string("\x00\x01\x00\x00Standard Jet DB\x00", 20) + "rest");
       }},
      {"EmptyFile", [](const fs::path& f) { write_bytes(f, ""); }},
      {"CorruptSqlite",
       [](const fs::path& f) {
         // The 16-byte length keeps the header's trailing NUL, so the file starts like a SQLite
         // database but the rest cannot be read as one.
         write_bytes(f, std::string("SQLite format 3\0", 16) + std::string(2000, '\x7f'));
       }},
      {"SqliteWithoutPlans", sql("CREATE TABLE other(x); INSERT INTO other VALUES (1);")},
      {"WrongColumns",
       sql("CREATE TABLE jihua(id INTEGER PRIMARY KEY, a, b); INSERT INTO jihua VALUES (1, 2, 3);")},
      {"MissingColumn", sql("CREATE TABLE jihua(id INTEGER PRIMARY KEY, qihao1 INTEGER, qihao2 INTEGER, "
                            "zjqihao TEXT, kjh TEXT, "
                            "ych TEXT, jieguo TEXT, type INTEGER)")},
      {"TextIssueColumn",
       sql("CREATE TABLE jihua(id INTEGER PRIMARY KEY, qihao1 TEXT, qihao2 INTEGER, zjqihao TEXT, kjh TEXT, "
           "ych TEXT, jieguo TEXT, type INTEGER, yctime TEXT)")},
      {"NumericPredictionColumn", sql("CREATE TABLE jihua(id INTEGER PRIMARY KEY, qihao1 INTEGER, qihao2 "
                                      "INTEGER, zjqihao TEXT, kjh TEXT, "
                                      "ych NUMERIC, jieguo TEXT, type INTEGER, yctime TEXT)")},
      {"ViewNamedJihua",
       sql("CREATE TABLE t(id INTEGER PRIMARY KEY, qihao1 INTEGER, qihao2 INTEGER, zjqihao TEXT, kjh TEXT, "
           "ych TEXT, jieguo TEXT, type INTEGER, yctime TEXT); CREATE VIEW jihua AS SELECT * FROM t;")},
      {"WithoutRowid", sql("CREATE TABLE jihua(id INTEGER PRIMARY KEY, qihao1 INTEGER, qihao2 INTEGER, "
                           "zjqihao TEXT, kjh TEXT, "
                           "ych TEXT, jieguo TEXT, type INTEGER, yctime TEXT) WITHOUT ROWID")},
  };
}

class UnusableFileTest : public ::testing::TestWithParam<UnusableCase> {};

TEST_P(UnusableFileTest, IsSetAsideAndReplacedByAFreshStore) {
  TempDir dir;
  const fs::path file = dir.path() / "mcmcsjk.mdb";
  GetParam().make(file);
  // The bytes are captured before opening so the set-aside copy can be compared with them exactly.
  const std::string original = read_bytes(file);
  TestClock clock;

  auto opened = open_store(dir.path(), clock.clock());
  ASSERT_TRUE(opened.store) << opened.error;
  ASSERT_FALSE(opened.set_aside.empty());
  EXPECT_EQ(opened.set_aside.parent_path(), dir.path());
  // The set-aside name is the store name with ".unusable-" and an eight-digit date and six-digit
  // time added.
  EXPECT_TRUE(std::regex_match(opened.set_aside.filename().string(),
                               std::regex(R"(mcmcsjk\.mdb\.unusable-\d{8}-\d{6})")))
      << opened.set_aside;
  // Identical bytes show the file was moved aside unchanged.
  EXPECT_EQ(read_bytes(opened.set_aside), original);

  EXPECT_TRUE(table_rows(file).empty());
  // The fresh store takes a first step, which writes exactly one row.
  const auto step = plan_step_with_report(*opened.store, {"20261211-001", "12345", 3, type_of(1001), 5});
  ASSERT_TRUE(step.ok) << step.error;
  EXPECT_EQ(table_rows(file).size(), 1u);
}

// The name field becomes each instance's test name.
INSTANTIATE_TEST_SUITE_P(Files, UnusableFileTest, ::testing::ValuesIn(unusable_cases()),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

TEST(PlanStoreOpen, DirectoryAtTheStorePathIsSetAside) {
  TempDir dir;
  fs::create_directory(dir.path() / "mcmcsjk.mdb");
  write_bytes(dir.path() / "mcmcsjk.mdb" / "inside", "kept");
  auto opened = open_store(dir.path());
  ASSERT_TRUE(opened.store) << opened.error;
  // A directory is set aside whole, keeping what is inside it.
  EXPECT_EQ(read_bytes(opened.set_aside / "inside"), "kept");
}

// A journal beside an unusable file belongs to it: left in place it would be
// played into the fresh store.
TEST(PlanStoreOpen, JournalsMoveAsideWithTheUnusableFile) {
  TempDir dir;
  const fs::path file = dir.path() / "mcmcsjk.mdb";
  write_bytes(file, "garbage");
  write_bytes(dir.path() / "mcmcsjk.mdb-journal", "old journal");
  write_bytes(dir.path() / "mcmcsjk.mdb-wal", "old wal");
  auto opened = open_store(dir.path());
  ASSERT_TRUE(opened.store) << opened.error;
  // Each journal takes the set-aside name plus its own suffix, so the pair stays together.
  EXPECT_EQ(read_bytes(opened.set_aside.string() + "-journal"), "old journal");
  EXPECT_EQ(read_bytes(opened.set_aside.string() + "-wal"), "old wal");
  // The journal was moved, not copied.
  EXPECT_FALSE(fs::exists(dir.path() / "mcmcsjk.mdb-journal"));
  EXPECT_TRUE(plan_step_with_report(*opened.store, {"20261211-001", "12345", 3, type_of(1001), 5}).ok);
}

TEST(PlanStoreOpen, OrphanJournalIsMovedAsideBeforeCreating) {
  TempDir dir;
  write_bytes(dir.path() / "mcmcsjk.mdb-wal", "orphan");
  auto opened = open_store(dir.path());
  ASSERT_TRUE(opened.store) << opened.error;
  // Nothing was at the store path itself, so no set-aside is reported even though the orphan is
  // moved.
  EXPECT_TRUE(opened.set_aside.empty());
  ASSERT_TRUE(plan_step_with_report(*opened.store, {"20261211-001", "12345", 3, type_of(1001), 5}).ok);
  bool kept = false;
  // The orphan must still exist somewhere in the folder under a name containing "unusable", with
  // its bytes unchanged.
  for (const auto& entry : fs::directory_iterator(dir.path()))
    kept = kept || (entry.path().filename().string().find("unusable") != std::string::npos &&
                    read_bytes(entry.path()) == "orphan");
  EXPECT_TRUE(kept);
}

TEST(PlanStoreOpen, SetAsidesWithinOneSecondGetDistinctNames) {
  TempDir dir;
  const auto fixed = TestClock::start();
  // A frozen clock puts all three set-asides in the same second, so their names cannot differ by
  // time alone.
  const Clock clock = [fixed] { return fixed; };
  const fs::path file = dir.path() / "mcmcsjk.mdb";
  std::vector<fs::path> asides;
  for (const char* content : {"first", "second", "third"}) {
    // Removes the previous round's fresh store and its WAL files, so each round starts with only
    // the unusable file.
    for (const char* suffix : {"", "-wal", "-shm"}) fs::remove(file.string() + suffix);
    write_bytes(file, content);
    auto opened = open_store(dir.path(), clock);
    ASSERT_TRUE(opened.store) << opened.error;
    asides.push_back(opened.set_aside);
    EXPECT_EQ(read_bytes(opened.set_aside), content);
  }
  EXPECT_NE(asides[0], asides[1]);
  EXPECT_NE(asides[1], asides[2]);
  EXPECT_NE(asides[0], asides[2]);
}

TEST(PlanStoreOpen, HandMadeTableOfTheRightShapeIsUsed) {
  TempDir dir;
  const fs::path file = dir.path() / "mcmcsjk.mdb";
  ASSERT_EQ(run_sql(file,
                    "CREATE TABLE JIHUA(id integer primary key, qihao1 int, qihao2 int, zjqihao varchar(50), "
                    "kjh varchar(50), ych memo_text, jieguo varchar(50), type int, yctime datetime);"
                    "INSERT INTO JIHUA VALUES (1, 1, 3, NULL, '', '0123456789', '等开', 1001, "
                    "'2026-01-01T00:00:00.000000Z');"),
            "");
  auto opened = open_store(dir.path());
  ASSERT_TRUE(opened.store) << opened.error;
  EXPECT_TRUE(opened.set_aside.empty());
  // Issue 002 falls in the 1→3 plan, and a prediction of every digit hits.
  ASSERT_TRUE(plan_step_with_report(*opened.store, {"20261211-002", "12345", 3, type_of(1001), 5}).ok);
  const auto listed = list_plans(*opened.store, type_of(1001));
  // The settled row plus the plan the step opened.
  ASSERT_EQ(listed.plans.size(), 2u);
  EXPECT_EQ(listed.plans[0].jieguo, "中");
  EXPECT_EQ(listed.plans[0].ych, "0123456789");
}

// A write that fails in the middle of a step (here refused by a trigger, as
// a full disk would refuse it) leaves every row as it was before the step,
// and the store keeps working once the cause is gone.
TEST_F(PlanStoreTest, FailedWriteLeavesTheStoreAsBefore) {
  // Each trigger refuses a different write of the step. RAISE(FAIL) after an insert keeps that row
  // within its statement, and RAISE(ROLLBACK) ends the transaction itself. In every case the rows
  // must still match the snapshot.
  const char* triggers[] = {
      "CREATE TRIGGER fail BEFORE UPDATE ON jihua BEGIN SELECT RAISE(ABORT, 'database or disk is full'); END",
      "CREATE TRIGGER fail BEFORE INSERT ON jihua BEGIN SELECT RAISE(ABORT, 'database or disk is full'); END",
      "CREATE TRIGGER fail AFTER INSERT ON jihua BEGIN SELECT RAISE(FAIL, 'database or disk is full'); END",
      "CREATE TRIGGER fail BEFORE DELETE ON jihua BEGIN SELECT RAISE(ABORT, 'database or disk is full'); END",
      "CREATE TRIGGER fail BEFORE DELETE ON jihua BEGIN SELECT RAISE(ROLLBACK, 'disk I/O error'); END",
  };
  for (const char* trigger : triggers) {
    ASSERT_TRUE(clear_plans(*store_).ok);
    add_pending(1001, 50, 52, "1");         // stale: pruned by the step
    add_pending(1001, 1, 3, "0123456789");  // covers issue 2 and hits
    const auto before = table_rows(file());
    ASSERT_EQ(run_sql(file(), trigger), "");

    const auto result = plan_step_with_report(*store_, {"20261211-002", "12345", 3, type_of(1001), 5});
    EXPECT_FALSE(result.ok) << trigger;
    // The error carries the store's own message prefix, the same one used by the failed status in
    // the batch test.
    EXPECT_NE(result.error.find("计划数据库"), std::string::npos) << result.error;
    // A failed step produces no report.
    EXPECT_TRUE(result.report.empty());
    EXPECT_EQ(table_rows(file()), before) << trigger;

    ASSERT_EQ(run_sql(file(), "DROP TRIGGER fail"), "");
    // Retrying the same issue succeeds, so the failed attempt recorded nothing of it.
    const auto retried = plan_step_with_report(*store_, {"20261211-002", "12345", 3, type_of(1001), 5});
    ASSERT_TRUE(retried.ok) << retried.error;
    const auto after = plans(1001);
    // The stale row is pruned, leaving the settled hit and the newly opened plan.
    ASSERT_EQ(after.size(), 2u);
    EXPECT_EQ(after[0].jieguo, "中");
    EXPECT_EQ(after[1].jieguo, "等开");
  }
}

TEST_F(PlanStoreTest, FailedReadIsReported) {
  // Renaming the table behind the store's back makes its statements fail, and both step and clear
  // must report it.
  ASSERT_EQ(run_sql(file(), "ALTER TABLE jihua RENAME TO gone"), "");
  const auto result = plan_step_with_report(*store_, {"20261211-002", "12345", 3, type_of(1001), 5});
  EXPECT_FALSE(result.ok);
  EXPECT_FALSE(result.error.empty());
  EXPECT_FALSE(clear_plans(*store_).ok);
}

TEST_F(PlanStoreTest, TransactionsDoNotNest) {
  // The inner call is refused, and the outer transaction returns that status, so the whole call
  // fails.
  const auto status = store_->transaction([&] { return store_->transaction([] { return StoreStatus{}; }); });
  EXPECT_FALSE(status.ok);
  // The refused nesting leaves the store able to start a new transaction.
  EXPECT_TRUE(store_->transaction([] { return StoreStatus{}; }).ok);
}

// A draw's kinds step in one batch: a kind whose step fails is undone
// alone, the others are committed together; a batch that fails is undone
// whole; and batches, like transactions, do not nest.
TEST_F(PlanStoreTest, ABatchCommitsItsKindsTogetherAndUndoesAFailedOneAlone) {
  const auto add = [&](int type, std::int64_t first) {
    // Each plan opens in its own transaction, so a batch can undo it alone.
    return store_->transaction([&] { return store_->open_plan({type_of(type), first, first + 2, "1", {}}); });
  };
  const StoreStatus failed{false, "计划数据库操作失败：测试"};
  const auto batch = store_->batch([&] {
    EXPECT_TRUE(add(1001, 1).ok);
    const auto undone = store_->transaction([&] {
      EXPECT_TRUE(store_->open_plan({type_of(1002), 1, 3, "大", {}}).ok);
      // Returning a failed status undoes this transaction's open_plan even though that call itself
      // succeeded.
      return failed;
    });
    EXPECT_FALSE(undone.ok);
    EXPECT_TRUE(add(1003, 1).ok);
    // A batch inside a batch is refused while the outer batch carries on.
    EXPECT_FALSE(store_->batch([] { return StoreStatus{}; }).ok) << "no nesting";
    return StoreStatus{};
  });
  ASSERT_TRUE(batch.ok) << batch.error;
  EXPECT_EQ(plans(1001).size(), 1u);
  EXPECT_EQ(plans(1002).size(), 0u);
  EXPECT_EQ(plans(1003).size(), 1u);
  ASSERT_TRUE(store_->ledger().status.ok);
  // The ledger shows the committed kind 1003 once the batch ends.
  EXPECT_EQ(store_->ledger().ledger->kind(type_of(1003)).size(), 1u) << "the ledger follows the batch";

  const auto before = table_rows(file());
  // This batch fails after its inner transaction committed, and the whole batch, including type
  // 1004, is undone.
  EXPECT_FALSE(store_
                   ->batch([&] {
                     EXPECT_TRUE(add(1004, 1).ok);
                     return failed;
                   })
                   .ok);
  EXPECT_EQ(table_rows(file()), before);
  // A failed batch leaves the store ready for the next one.
  EXPECT_TRUE(store_->batch([] { return StoreStatus{}; }).ok);
}

// Whether a read-only file keeps this process from writing it: root
// writes any file on POSIX.
bool read_only_binds(const fs::path& dir) {
  const fs::path probe = dir / "read-only-probe";
  write_bytes(probe, "x");
  fs::permissions(probe, fs::perms::owner_read);
  // Opening for append fails only if the permission is enforced for this process.
  const bool refused = !std::ofstream(probe, std::ios::app);
  // Write permission is restored before removing the probe.
  fs::permissions(probe, fs::perms::owner_read | fs::perms::owner_write);
  fs::remove(probe);
  return refused;
}

// A store whose file the user may not write: steps fail and say so, rows
// stay. (Root may write any file, so this runs for ordinary users only.)
TEST(PlanStoreOpen, ReadOnlyFileReportsFailedSteps) {
  TempDir dir;
  if (!read_only_binds(dir.path())) GTEST_SKIP() << "root writes read-only files";
  {
    auto opened = open_store(dir.path());
    ASSERT_TRUE(opened.store) << opened.error;
    ASSERT_TRUE(plan_step_with_report(*opened.store, {"20261211-001", "12345", 3, type_of(1001), 5}).ok);
  }
  const fs::path file = dir.path() / "mcmcsjk.mdb";
  const auto before = table_rows(file);
  // Only the owner's read bit is left.
  fs::permissions(file, fs::perms::owner_read);
  auto opened = open_store(dir.path());
  ASSERT_TRUE(opened.store) << opened.error;
  // A read-only file is not treated as unusable, so it is opened in place.
  EXPECT_TRUE(opened.set_aside.empty());
  const auto result = plan_step_with_report(*opened.store, {"20261211-004", "12345", 3, type_of(1001), 5});
  EXPECT_FALSE(result.ok);
  EXPECT_FALSE(result.error.empty());
  // The refused step leaves every row as it was.
  EXPECT_EQ(table_rows(file), before);
  fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write);
}

// The export's own connection reads what the program's store wrote and can
// change nothing; a missing file is an error, never a new store.
TEST_F(PlanStoreTest, AReaderSeesTheRowsAndChangesNothing) {
  add_pending(1001, 1, 3, "02468");
  auto reader = open_store_reader(file());
  ASSERT_TRUE(reader.store) << reader.error;
  EXPECT_EQ(list_plans(*reader.store, type_of(1001)).plans.size(), 1u);
  // Both writes are refused through the reader.
  EXPECT_FALSE(reader.store->open_plan({type_of(1001), 4, 6, "1", std::nullopt}).ok);
  EXPECT_FALSE(reader.store->clear().ok);
  // The program's own store still sees the single row.
  EXPECT_EQ(plans(1001).size(), 1u);

  const auto missing = open_store_reader(dir_.path() / "elsewhere.mdb");
  EXPECT_FALSE(missing.store);
  EXPECT_FALSE(missing.error.empty());
  // Opening a reader on a missing path creates no file.
  EXPECT_FALSE(std::filesystem::exists(dir_.path() / "elsewhere.mdb"));
}

}  // namespace
}  // namespace plandesk::testing
