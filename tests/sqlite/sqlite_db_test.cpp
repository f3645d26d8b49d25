// The SQLite layer on real files: values come back as bound, failures are
// reported instead of crashing, and every handle is let go when its owner is.
#include "sqlite/sqlite_db.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

#include "support/temp_dir.h"

namespace plandesk::sqlite {
namespace {

using testing::TempDir;

// The open flags for every file here: read and write, creating the file when it is missing.
constexpr int read_write = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;

// Each test gets a fresh temporary folder and a connection to test.sqlite3 in it, holding table t.
// The UNIQUE on name is what the duplicate insert in FailuresAreReportedNotCrashed runs into.
class SqliteTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs on a
    // connection that did not open.
    ASSERT_EQ(db.open(file(), read_write), SQLITE_OK) << db.error_message();
    ASSERT_EQ(db.exec("CREATE TABLE t (id INTEGER PRIMARY KEY, name TEXT UNIQUE, n INTEGER)"), SQLITE_OK);
  }

  std::filesystem::path file() const { return dir / "test.sqlite3"; }

  // The statements the connection still holds.
  int live_statements() const {
    int count = 0;
    // sqlite3_next_stmt with nullptr gives the connection's first statement and then each next
    // one, so this counts the statements not yet finalised.
    for (auto* s = sqlite3_next_stmt(db.handle(), nullptr); s; s = sqlite3_next_stmt(db.handle(), s)) ++count;
    return count;
  }

  // EXPECT rather than ASSERT, because GoogleTest's ASSERT macros can only be used in functions
  // that return void.
  std::int64_t row_count() {
    Statement count;
    EXPECT_EQ(count.prepare(db, "SELECT count(*) FROM t"), SQLITE_OK);
    EXPECT_EQ(count.step(), SQLITE_ROW);
    return count.column_int(0);
  }

  // dir is declared before db, so db is destroyed first and its connection is closed before dir
  // goes.
  TempDir dir;
  Database db;
};

// The cases tell an empty text from NULL, show that a text's length is bound rather than cut at a
// zero byte, and reach both ends of the 64-bit range.
TEST_F(SqliteTest, BoundValuesComeBackUnchanged) {
  struct Case {
    const char* what;
    std::optional<std::string> text;  // nullopt: bind NULL
    std::int64_t number;
  } cases[] = {
      {"empty text is not NULL", std::string(), 0},
      {"Chinese text", std::string("等开 中 挂"), -1},
      {"embedded zero byte", std::string("a\0b", 3), INT64_MAX},
      {"quotes are data, not SQL", std::string("x'); DROP TABLE t; --"), INT64_MIN},
      {"NULL", std::nullopt, 42},
  };
  Statement insert;
  ASSERT_EQ(insert.prepare(db, "INSERT INTO t (name, n) VALUES (?1, ?2)"), SQLITE_OK);
  Statement select;
  // last_insert_rowid() inside the SQL picks the row the insert of the same case just added.
  ASSERT_EQ(select.prepare(db, "SELECT name, n FROM t WHERE id = last_insert_rowid()"), SQLITE_OK);
  for (const auto& c : cases) {
    {
      // The insert's use ends at the closing brace, before select reads, so each case binds
      // afresh.
      StatementUse use(insert);
      if (c.text)
        insert.bind_text(1, *c.text);
      else
        insert.bind_null(1);
      insert.bind_int(2, c.number);
      ASSERT_EQ(insert.step(), SQLITE_DONE) << c.what << ": " << db.error_message();
    }
    // select's use lasts to the end of the loop body, leaving it ready to step again for the next
    // case.
    StatementUse use(select);
    ASSERT_EQ(select.step(), SQLITE_ROW) << c.what;
    EXPECT_EQ(select.column_is_null(0), !c.text) << c.what;
    // For the NULL case, column_text must give an empty string.
    EXPECT_EQ(select.column_text(0), c.text.value_or("")) << c.what;
    EXPECT_EQ(select.column_int(1), c.number) << c.what;
  }
  // Only the last case's insert counts, one row; the selects change nothing.
  EXPECT_EQ(db.changes(), 1);
}

TEST_F(SqliteTest, AResetStatementForgetsItsBindings) {
  Statement insert;
  ASSERT_EQ(insert.prepare(db, "INSERT INTO t (name, n) VALUES (?1, ?2)"), SQLITE_OK);
  {
    StatementUse use(insert);
    insert.bind_text(1, "first");
    insert.bind_int(2, 7);
    ASSERT_EQ(insert.step(), SQLITE_DONE);
  }
  {
    StatementUse use(insert);
    // Stepped with nothing bound: both columns come back NULL, so the previous scope's bindings
    // are gone.
    ASSERT_EQ(insert.step(), SQLITE_DONE);
  }
  Statement select;
  // Newest first, so the first row is the second insert.
  ASSERT_EQ(select.prepare(db, "SELECT name, n FROM t ORDER BY id DESC"), SQLITE_OK);
  ASSERT_EQ(select.step(), SQLITE_ROW);
  EXPECT_TRUE(select.column_is_null(0));
  EXPECT_TRUE(select.column_is_null(1));
}

TEST_F(SqliteTest, FailuresAreReportedNotCrashed) {
  Statement insert;
  ASSERT_EQ(insert.prepare(db, "INSERT INTO t (name) VALUES (?1)"), SQLITE_OK);
  // Run 0 inserts "twice"; run 1 inserts the same name again and hits the UNIQUE on name.
  for (int run = 0; run < 2; ++run) {
    StatementUse use(insert);
    insert.bind_text(1, "twice");
    const int rc = insert.step();
    if (run == 0) {
      EXPECT_EQ(rc, SQLITE_DONE);
    } else {
      EXPECT_EQ(rc, SQLITE_CONSTRAINT_UNIQUE) << "extended codes tell which constraint";
      EXPECT_NE(db.error_message().find("UNIQUE"), std::string::npos) << db.error_message();
    }
  }

  Statement wrong;
  EXPECT_NE(wrong.prepare(db, "SELECT x FROM nowhere"), SQLITE_OK);
  EXPECT_NE(db.error_message().find("nowhere"), std::string::npos) << db.error_message();
  EXPECT_FALSE(wrong.is_prepared());
  {
    // A statement that failed to prepare is still safe to use and reset.
    StatementUse use(wrong);
    wrong.bind_text(1, "x");
    // With no prepared statement, step gives SQLITE_MISUSE rather than crashing.
    EXPECT_EQ(wrong.step(), SQLITE_MISUSE);
    EXPECT_TRUE(wrong.column_text(0).empty());
  }

  // The first statement already fails, because SetUp created t.
  EXPECT_NE(db.exec("CREATE TABLE t (x); CREATE TABLE u (y)"), SQLITE_OK);
  EXPECT_NE(db.error_message().find("already exists"), std::string::npos) << db.error_message();
}

// A failure's text is the connection's own message when it has one for it,
// else SQLite's text for the code (a connection whose last call worked
// says only "not an error").
TEST_F(SqliteTest, FailureTextFallsBackToTheCodesText) {
  EXPECT_NE(db.exec("SELECT x FROM nowhere"), SQLITE_OK);
  EXPECT_NE(db.failure_text(SQLITE_ERROR).find("nowhere"), std::string::npos)
      << db.failure_text(SQLITE_ERROR);
  ASSERT_EQ(db.exec("SELECT 1"), SQLITE_OK);
  EXPECT_EQ(db.failure_text(SQLITE_BUSY), error_text(SQLITE_BUSY));
  EXPECT_EQ(error_text(SQLITE_BUSY), "database is locked");
}

TEST_F(SqliteTest, LastInsertRowidIsTheRowJustAdded) {
  // With an explicit id of 41 as the largest, the next automatic rowid is 41 + 1 = 42.
  ASSERT_EQ(db.exec("INSERT INTO t (id, name) VALUES (41, 'a')"), SQLITE_OK);
  EXPECT_EQ(db.last_insert_rowid(), 41);
  ASSERT_EQ(db.exec("INSERT INTO t (name) VALUES ('b')"), SQLITE_OK);
  EXPECT_EQ(db.last_insert_rowid(), 42);
  // A default-constructed Database that was never opened.
  EXPECT_EQ(Database().last_insert_rowid(), 0) << "a closed connection has none";
}

TEST(SqliteOpen, AFailedOpenSaysWhyAndLeavesNothingOpen) {
  TempDir dir;
  Database db;
  // The folder "missing" does not exist, and SQLite does not create folders, so even
  // SQLITE_OPEN_CREATE fails.
  EXPECT_NE(db.open(dir / "missing" / "x.sqlite3", SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE), SQLITE_OK);
  EXPECT_FALSE(db.is_open());
  EXPECT_FALSE(db.error_message().empty());
  EXPECT_EQ(db.changes(), 0);
  db.set_busy_timeout(10);  // harmless on a closed connection
  Statement statement;
  // Preparing against a connection that is not open fails.
  EXPECT_NE(statement.prepare(db, "SELECT 1"), SQLITE_OK);
}

TEST_F(SqliteTest, StatementsAreFinalisedByTheirOwners) {
  {
    Statement a;
    ASSERT_EQ(a.prepare(db, "SELECT 1"), SQLITE_OK);
    Statement b;
    ASSERT_EQ(b.prepare(db, "SELECT 2"), SQLITE_OK);
    EXPECT_EQ(live_statements(), 2);
    // a takes over the statement of b, so b is left holding nothing.
    a = std::move(b);  // the statement a held is finalised
    EXPECT_EQ(live_statements(), 1);
    ASSERT_EQ(a.step(), SQLITE_ROW);
    EXPECT_EQ(a.column_int(0), 2);
    ASSERT_EQ(a.prepare(db, "SELECT 3"), SQLITE_OK);  // so is one prepared over
    EXPECT_EQ(live_statements(), 1);
  }
  // Both are gone at the scope's end, and the moved-from b had nothing to finalise.
  EXPECT_EQ(live_statements(), 0);
}

TEST_F(SqliteTest, AReplacedConnectionIsClosed) {
  // In exclusive locking mode the connection keeps its write lock until it
  // is closed, so a second writer shows whether it was.
  ASSERT_EQ(db.exec("PRAGMA locking_mode=EXCLUSIVE; INSERT INTO t (name) VALUES ('held')"), SQLITE_OK);
  Database other;
  ASSERT_EQ(other.open(file(), read_write), SQLITE_OK);
  // other opened without trouble, but cannot write while db holds its exclusive lock.
  EXPECT_EQ(other.exec("INSERT INTO t (name) VALUES ('blocked')"), SQLITE_BUSY);

  Database replacement;
  ASSERT_EQ(replacement.open(dir / "other.sqlite3", read_write), SQLITE_OK);
  // Move assignment closes db's old connection and frees the lock that other waited on.
  db = std::move(replacement);
  EXPECT_EQ(other.exec("INSERT INTO t (name) VALUES ('after')"), SQLITE_OK) << other.error_message();
}

TEST_F(SqliteTest, ATransactionKeepsOnlyWhatItCommits) {
  // Prepared once and handed to each Transaction below.
  TransactionStatements statements;
  ASSERT_EQ(statements.prepare(db), SQLITE_OK);
  {
    // Leaving this scope without commit rolls the insert back.
    Transaction transaction(db, statements);
    ASSERT_EQ(transaction.begin_result(), SQLITE_OK);
    ASSERT_EQ(db.exec("INSERT INTO t (name) VALUES ('dropped')"), SQLITE_OK);
  }
  EXPECT_EQ(row_count(), 0) << "rolled back without a commit";
  {
    Transaction transaction(db, statements);
    ASSERT_EQ(db.exec("INSERT INTO t (name) VALUES ('kept')"), SQLITE_OK);
    EXPECT_EQ(transaction.commit(), SQLITE_OK);
  }
  EXPECT_EQ(row_count(), 1);
}

TEST_F(SqliteTest, ATransactionThatCannotBeginSaysSo) {
  Database other;
  ASSERT_EQ(other.open(file(), read_write), SQLITE_OK);
  // other takes the write lock first, so db's transaction cannot begin.
  ASSERT_EQ(other.exec("BEGIN IMMEDIATE"), SQLITE_OK);

  TransactionStatements statements;
  ASSERT_EQ(statements.prepare(db), SQLITE_OK);
  Transaction transaction(db, statements);
  EXPECT_EQ(transaction.begin_result(), SQLITE_BUSY);
  // commit passes on the failed begin instead of claiming success.
  EXPECT_EQ(transaction.commit(), SQLITE_BUSY) << "nothing to commit is not a success";
}

TEST_F(SqliteTest, AStatementInUseLetsGoOfItsReadWhenTheScopeEnds) {
  // Two rows, so after one step the select still has a row pending and is not done.
  ASSERT_EQ(db.exec("INSERT INTO t (name) VALUES ('a'), ('b')"), SQLITE_OK);
  Database writer;
  ASSERT_EQ(writer.open(file(), read_write), SQLITE_OK);
  Statement select;
  ASSERT_EQ(select.prepare(db, "SELECT name FROM t ORDER BY id"), SQLITE_OK);
  {
    StatementUse use(select);
    ASSERT_EQ(select.step(), SQLITE_ROW);
    // A read under way keeps its shared lock: no writer may commit.
    EXPECT_EQ(writer.exec("INSERT INTO t (name) VALUES ('during')"), SQLITE_BUSY);
  }
  // The StatementUse scope has reset select, ending its read, so the writer commits.
  EXPECT_EQ(writer.exec("INSERT INTO t (name) VALUES ('after')"), SQLITE_OK) << writer.error_message();
}

}  // namespace
}  // namespace plandesk::sqlite
