// The summary's figures from the counts table against a count of the rows,
// whoever writes them: this store, another program, a store of an older
// version, and a reader that cannot add the table.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <utility>

#include "plans/plan_store.h"
#include "sqlite/sqlite_db.h"
#include "store_fixture.h"

namespace plandesk::testing {
namespace {

// Settled and missed rows of a type, counted from the rows themselves.
std::pair<std::int64_t, std::int64_t> counted(const std::filesystem::path& file, int type) {
  // Opens its own read-only connection, so the figures come from the file's rows and not from the
  // store being checked.
  sqlite::Database db;
  EXPECT_EQ(db.open(file, SQLITE_OPEN_READONLY), SQLITE_OK);
  sqlite::Statement statement;
  // count(*) takes every row of the type that is not pending, rows with a NULL jieguo included.
  // sum(jieguo IS NOT '中') counts every non-hit among them as a miss, NULL included, and coalesce
  // turns the NULL sum of zero rows into 0. For the results 中, 挂, NULL and 等开, it gives (3, 2).
  EXPECT_EQ(statement.prepare(db,
                              "SELECT count(*), coalesce(sum(jieguo IS NOT '中'), 0) FROM jihua "
                              "WHERE type=?1 AND jieguo IS NOT '等开'"),
            SQLITE_OK);
  statement.bind_int(1, type);
  EXPECT_EQ(statement.step(), SQLITE_ROW);
  return {statement.column_int(0), statement.column_int(1)};
}

class SettledCountsTest : public StoreTest {
 protected:
  // All three types are checked after every write, so a write to one type that disturbs another
  // type's figures is caught as well.
  void expect_counts_right(PlanStore& store, const std::string& after) {
    for (const int type : {1001, 1002, 1003}) {
      const SettledCounts counts = store.count_settled(type_of(type));
      ASSERT_TRUE(counts.status.ok) << counts.status.error;
      EXPECT_EQ(std::make_pair(counts.settled, counts.misses), counted(file(), type))
          << "type " << type << " after " << after;
    }
  }
};

// The writes run in order and build on each other. The settle uses the id saved by the first
// write, and each check sees the state left by all the writes before it.
TEST_F(SettledCountsTest, FollowEveryWriteWhoeverMakesIt) {
  std::int64_t pending = 0;
  const std::pair<std::string, std::function<void()>> writes[] = {
      {"plans of the store",
       [&] {
         add_hit(1001, 1, 2, "1", "1", "1");
         add_miss(1001, 3, 4, "2");
         add_miss(1002, 3, 4, "2");
         // pending keeps this row's id for the next write's settle_miss.
         pending = add_pending(1001, 5, 6, "3");
       }},
      {"a settled pending plan", [&] { ASSERT_TRUE(store_->settle_miss(pending).ok); }},
      {"another program's insert",
       [&] {
         // Adds a NULL result, which counted treats as a settled miss, and a 等开 row, which it
         // leaves out.
         EXPECT_EQ(run_sql(file(),
                           "INSERT INTO jihua(type, jieguo, yctime) VALUES (1002, '中', 'x'), "
                           "(1003, '挂', 'y'), (1003, NULL, 'z'), (1003, '等开', 'w')"),
                   "");
       }},
      {"another program's update",
       [&] {
         // Turns the 挂 row of 1003 into a hit, which changes its miss count but not its settled
         // count.
         EXPECT_EQ(run_sql(file(), "UPDATE jihua SET jieguo='中' WHERE type=1003 AND jieguo='挂'"), "");
       }},
      {"another program moving a row to another type",
       [&] {
         // Moves the NULL row from 1003 to 1002, so one statement changes the figures of two
         // types.
         EXPECT_EQ(run_sql(file(), "UPDATE jihua SET type=1002 WHERE type=1003 AND jieguo IS NULL"), "");
       }},
      {"another program's delete",
       [&] { EXPECT_EQ(run_sql(file(), "DELETE FROM jihua WHERE type=1001 AND jieguo='中'"), ""); }},
      {"a type-less row", [&] { EXPECT_EQ(run_sql(file(), "INSERT INTO jihua(jieguo) VALUES ('挂')"), ""); }},
      {"clearing", [&] { ASSERT_TRUE(clear_plans(*store_).ok); }},
      {"plans after clearing", [&] { add_miss(1001, 7, 8, "4"); }},
  };
  for (const auto& [name, write] : writes) {
    write();
    expect_counts_right(*store_, name);
  }
}

// Another program's connection has recursive triggers off, as SQLite has by
// default: the rows a REPLACE removes fire no delete trigger there.
TEST_F(SettledCountsTest, FollowRowsAnotherProgramReplaces) {
  // Each statement removes rows by REPLACE conflict resolution. It rewrites results in place,
  // copies the ids of 1001 onto type 1003, moves the max-id row onto the min id, or replaces the
  // max-id row with a type-less one.
  const char* replacing[] = {
      "REPLACE INTO jihua(id, type, jieguo, yctime) SELECT id, type, '挂', yctime FROM jihua WHERE "
      "jieguo='中'",
      "INSERT OR REPLACE INTO jihua(id, type, jieguo, yctime) "
      "SELECT id, 1003, jieguo, yctime FROM jihua WHERE type=1001",
      "UPDATE OR REPLACE jihua SET id=(SELECT min(id) FROM jihua) WHERE id=(SELECT max(id) FROM jihua)",
      "REPLACE INTO jihua(id, type, jieguo, yctime) VALUES ((SELECT max(id) FROM jihua), NULL, '挂', 'x')",
  };
  // open: the store is open during the foreign write. closed: the store is reopened after it.
  // reader: a read-only reader counts first, then the store reopens.
  enum class Store { open, closed, reader };
  for (const char* sql : replacing) {
    for (const Store store : {Store::open, Store::closed, Store::reader}) {
      const std::string name = std::string(sql) + (store == Store::open     ? " (store open)"
                                                   : store == Store::closed ? " (store closed)"
                                                                            : " (read by a reader)");
      // Every combination starts from the same four rows: a hit and a miss of 1001, and a hit and
      // a pending plan of 1002.
      ASSERT_TRUE(clear_plans(*store_).ok);
      add_hit(1001, 1, 2, "1", "1", "1");
      add_miss(1001, 3, 4, "2");
      add_hit(1002, 3, 4, "2", "3", "2");
      add_pending(1002, 5, 6, "3");
      expect_counts_right(*store_, "filling before " + name);
      // With the store closed, the foreign statement is the only change made while no store is
      // open.
      if (store != Store::open) store_.reset();
      ASSERT_EQ(run_sql(file(), sql), "") << name;
      if (store == Store::reader) {
        auto reader = open_store_reader(file());
        ASSERT_TRUE(reader.store) << reader.error;
        expect_counts_right(*reader.store, name);
      }
      if (store != Store::open) {
        auto opened = open_store(dir_.path(), clock_.clock());
        ASSERT_TRUE(opened.store) << opened.error;
        store_ = std::move(opened.store);
      }
      // The store's own write after it must not vouch for the foreign one.
      ASSERT_TRUE(store_->transaction([&] { return store_->open_plan({type_of(1003), 9, 9, "9", {}}); }).ok);
      expect_counts_right(*store_, name);
    }
  }
}

// Counting every row at each draw would cost a draw more with every plan.
TEST_F(SettledCountsTest, StayTrustedThroughTheStoresOwnWrites) {
  add_hit(1001, 1, 2, "1", "1", "1");
  expect_counts_right(*store_, "a first count");
  for (int step = 0; step < 3; ++step) {
    // Each round opens a one-issue plan and settles it as a miss in one transaction, finding it by
    // the issue it covers.
    ASSERT_TRUE(store_
                    ->transaction([&] {
                      const auto opened = store_->open_plan({type_of(1001), 10 + step, 10 + step, "1", {}});
                      if (!opened.ok) return opened;
                      const auto found = store_->find_pending_covering(type_of(1001), 10 + step);
                      // When no plan is found, the lookup's status becomes the transaction's
                      // result.
                      return found.plan ? store_->settle_miss(found.plan->id) : found.status;
                    })
                    .ok);
    sqlite::Database db;
    ASSERT_EQ(db.open(file(), SQLITE_OPEN_READONLY), SQLITE_OK);
    sqlite::Statement mark;
    // The unchecked mark is read through a separate connection after each step. It must read 0
    // after each of the store's own steps.
    ASSERT_EQ(mark.prepare(db, "SELECT unchecked FROM jihua_counts_check"), SQLITE_OK);
    ASSERT_EQ(mark.step(), SQLITE_ROW);
    EXPECT_EQ(mark.column_int(0), 0) << "after the store's own step " << step;
  }
  expect_counts_right(*store_, "the store's own steps");
}

// Each edit removes part of the counts machinery while the store is closed, then reopens it. The
// figures must hold right after opening and again after a foreign delete.
TEST_F(SettledCountsTest, AreCountedOnceForAStoreWithoutThem) {
  add_hit(1001, 1, 2, "1", "1", "1");
  add_miss(1001, 3, 4, "2");
  // An older version's store, and one whose trigger a hand edit dropped.
  for (const char* edit : {"DROP TABLE jihua_counts", "DROP TRIGGER jihua_counts_delete"}) {
    store_.reset();
    ASSERT_EQ(run_sql(file(), edit), "");
    auto opened = open_store(dir_.path(), clock_.clock());
    ASSERT_TRUE(opened.store) << opened.error;
    store_ = std::move(opened.store);
    expect_counts_right(*store_, edit);
    // With the delete trigger or the whole table gone before reopening, this foreign delete tests
    // what the reopened store has in place.
    ASSERT_EQ(run_sql(file(), "DELETE FROM jihua WHERE jieguo='中'"), "");
    expect_counts_right(*store_, std::string(edit) + " and a delete");
    // Adds the hit back, so the next edit starts again from one hit and one miss of 1001.
    add_hit(1001, 1, 2, "1", "1", "1");
  }
}

TEST_F(SettledCountsTest, AReaderOfAStoreWithoutThemCountsRows) {
  add_hit(1001, 1, 2, "1", "1", "1");
  add_miss(1002, 3, 4, "2");
  // A store of an older version, as the export's reader finds it.
  ASSERT_EQ(run_sql(file(),
                    "DROP TRIGGER jihua_counts_insert; DROP TRIGGER jihua_counts_update; "
                    "DROP TRIGGER jihua_counts_delete; DROP TABLE jihua_counts"),
            "");
  // The reader opens the file read-only and cannot add the table, so its figures must come from
  // the rows themselves.
  auto reader = open_store_reader(file());
  ASSERT_TRUE(reader.store) << reader.error;
  expect_counts_right(*reader.store, "opening read-only");
}

}  // namespace
}  // namespace plandesk::testing
