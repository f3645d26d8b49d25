// Opening a store of an older version builds the indexes and the counts
// table this version reads: it says when that begins, and a stop ends it
// with the rows as they were, for the next opening to finish.
#include <gtest/gtest.h>

#include <stop_token>
#include <string>

#include "plans/plan_store.h"
#include "sqlite/sqlite_db.h"
#include "store_fixture.h"
#include "support/temp_dir.h"

namespace plandesk::testing {
namespace {

namespace fs = std::filesystem;

std::string one_value(const fs::path& file, const char* sql) {
  sqlite::Database db;
  if (db.open(file, SQLITE_OPEN_READONLY) != SQLITE_OK) return "<cannot open>";
  sqlite::Statement statement;
  if (statement.prepare(db, sql) != SQLITE_OK || statement.step() != SQLITE_ROW) return db.error_message();
  return std::string(statement.column_text(0));
}

// The store's own indexes, tables and triggers, by name.
std::string schema(const fs::path& file) {
  return one_value(file,
                   "SELECT group_concat(name, ' ') FROM (SELECT name FROM sqlite_master "
                   "WHERE name LIKE 'jihua%' ORDER BY name)");
}

// A store as an older version left it: settled plans of four types, the
// time index, and neither the ledger index, the counts table nor the table of
// the newest issues.
void make_older_store(const fs::path& dir, int plans) {
  ASSERT_TRUE(open_store(dir).store);
  ASSERT_EQ(
      run_sql(dir / store_file_name,
              "DROP TRIGGER jihua_counts_insert; DROP TRIGGER jihua_counts_update; "
              "DROP TRIGGER jihua_counts_delete; DROP TABLE jihua_counts; DROP TABLE jihua_counts_check; "
              "DROP INDEX jihua_ledger; DROP TABLE jihua_newest_issue; "
              "CREATE INDEX jihua_time ON jihua(type, yctime); "
              "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " +
                  std::to_string(plans) +
                  ") INSERT INTO jihua (qihao1, qihao2, zjqihao, kjh, ych, jieguo, type, yctime) "
                  "SELECT i, i + 2, NULL, '12345', '0 1 2 3 4', CASE i % 3 WHEN 0 THEN '中' ELSE '挂' END, "
                  "1001 + i % 4, printf('2020-01-01T00:00:00.%06dZ', i) FROM n"),
      "");
}

TEST(StoreUpgrade, AStopLeavesTheOlderStoreWholeForTheNextOpening) {
  TempDir dir;
  make_older_store(dir.path(), 20000);
  const fs::path file = dir.path() / store_file_name;
  const auto rows = table_rows(file);
  const std::string older = schema(file);
  const std::string current =
      "jihua jihua_counts jihua_counts_check jihua_counts_delete jihua_counts_insert "
      "jihua_counts_update jihua_ledger jihua_newest_issue jihua_pending";
  ASSERT_NE(older, current);

  // Stopped as it begins: the statement building the index is cut short.
  std::stop_source stop;
  int started = 0;
  auto stopped = open_store(dir.path(), {}, {stop.get_token(), [&] {
                                               ++started;
                                               stop.request_stop();
                                             }});
  EXPECT_TRUE(stopped.stopped);
  EXPECT_FALSE(stopped.store);
  EXPECT_EQ(stopped.error, "");
  EXPECT_EQ(started, 1);
  EXPECT_EQ(schema(file), older);
  EXPECT_EQ(table_rows(file), rows);

  auto opened = open_store(dir.path(), {}, {{}, [&] { ++started; }});
  ASSERT_TRUE(opened.store) << opened.error;
  EXPECT_FALSE(opened.stopped);
  EXPECT_EQ(started, 2);
  EXPECT_EQ(schema(file), current);
  EXPECT_EQ(table_rows(file), rows);
  const SettledCounts counts = opened.store->count_settled(type_of(1002));
  EXPECT_EQ(std::to_string(counts.settled), one_value(file, "SELECT count(*) FROM jihua WHERE type=1002"));
  opened.store.reset();

  // Nothing is left to build, and a new store has it all from the start.
  EXPECT_TRUE(open_store(dir.path(), {}, {{}, [&] { ++started; }}).store);
  TempDir fresh;
  EXPECT_TRUE(open_store(fresh.path(), {}, {{}, [&] { ++started; }}).store);
  EXPECT_EQ(started, 2);
}

}  // namespace
}  // namespace plandesk::testing
