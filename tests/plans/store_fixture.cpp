/*
 * Backs the plans tests. TestClock hands the store a Clock closure that shares one time point with
 * the fixture, so set() in a test moves the time the store reads next. table_rows and run_sql each
 * open their own connection to the store file, for raw checks and edits. StoreTest::SetUp opens
 * the store in the temporary folder with that clock, and the add_ helpers build plans in a given
 * state on top of open_plan and the listing. SetUp must have run before any helper that touches
 * store_.
 */
#include "store_fixture.h"

#include <stdlib.h>

#include "sqlite/sqlite_db.h"
#include "support/engine/plan_list.h"

namespace plandesk::testing {

TestClock::TestClock() : now_(std::make_shared<std::chrono::system_clock::time_point>(start())) {}

std::chrono::system_clock::time_point TestClock::start() {
  // 2026-12-11 10:15:00 UTC
  return std::chrono::system_clock::time_point(std::chrono::seconds(1'796'984'100));
}

Clock TestClock::clock() const {
  // The lambda captures the shared_ptr by value, so every copy of the Clock and the TestClock read
  // and advance the same time point, and that time point stays alive as long as any copy does.
  return [now = now_] {
    // Returns the value from before the step, so readings go start(), start()+1s, start()+2s and
    // so on.
    const auto reading = *now;
    *now += std::chrono::seconds(1);
    return reading;
  };
}

// Overwrites rather than adds: set(60) after any number of readings makes the next reading
// start()+60s and the one after start()+61s.
void TestClock::set(std::int64_t seconds) {
  *now_ = start() + std::chrono::seconds(seconds);
}

std::vector<std::string> table_rows(const std::filesystem::path& file) {
  sqlite::Database db;
  // Errors come back as a single bracketed row rather than as a test failure, so a test comparing
  // row lists sees the message in its diff.
  if (db.open(file, SQLITE_OPEN_READONLY) != SQLITE_OK) return {"<cannot open: " + db.error_message() + ">"};
  sqlite::Statement statement;
  if (statement.prepare(db, "SELECT * FROM jihua ORDER BY id") != SQLITE_OK)
    return {"<" + db.error_message() + ">"};
  std::vector<std::string> rows;
  int rc;
  while ((rc = statement.step()) == SQLITE_ROW) {
    std::string row;
    // Only the first nine columns are joined; any further column is left out of the row text.
    for (int column = 0; column < 9; ++column) {
      if (column) row += " | ";
      row += statement.column_is_null(column) ? std::string("<null>")
                                              : std::string(statement.column_text(column));
    }
    rows.push_back(row);
  }
  // A step that ends in an error instead of SQLITE_DONE adds its message after the rows already
  // read.
  if (rc != SQLITE_DONE) rows.push_back("<" + db.error_message() + ">");
  return rows;
}

std::string run_sql(const std::filesystem::path& file, const std::string& sql) {
  sqlite::Database db;
  if (db.open(file, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE) != SQLITE_OK) return db.error_message();
  // An empty string means success, so tests can compare the result with "".
  return db.exec(sql.c_str()) == SQLITE_OK ? std::string() : db.error_message();
}

PlanType type_of(int code) {
  const auto type = PlanType::from_code(code);
  EXPECT_TRUE(type) << code << " is no plan type";
  // An unknown code records a non-fatal failure and falls back to cqssc_single, so the test can go
  // on.
  return type.value_or(PlanType::cqssc_single);
}

void StoreTest::SetUp() {
  auto opened = open_store(dir_.path(), clock_.clock());
  // A fatal failure in SetUp keeps the test body from running with a null store_.
  ASSERT_TRUE(opened.store) << opened.error;
  store_ = std::move(opened.store);
}

std::vector<PlanRecord> StoreTest::plans(int type) {
  auto listed = list_plans(*store_, type_of(type));
  EXPECT_TRUE(listed.status.ok) << listed.status.error;
  return listed.plans;
}

std::int64_t StoreTest::add_pending(int type, std::int64_t qihao1, std::int64_t qihao2, std::string ych) {
  const auto status = store_->open_plan(NewPlan{type_of(type), qihao1, qihao2, ych, std::nullopt});
  EXPECT_TRUE(status.ok) << status.error;
  const auto all = plans(type);
  // open_plan gives back no id, so the new plan is taken to be the one with the largest id of its
  // type; with ids 3 and 7 listed, it returns 7, and an empty or failed listing gives 0.
  std::int64_t id = 0;
  for (const auto& plan : all) id = std::max(id, plan.id);
  return id;
}

std::int64_t StoreTest::add_hit(int type, std::int64_t qihao1, std::int64_t qihao2, std::string ych,
                                std::string zjqihao, std::string kjh) {
  const auto id = add_pending(type, qihao1, qihao2, std::move(ych));
  // A failed settle is a non-fatal failure, and the id is still returned.
  EXPECT_TRUE(store_->settle_hit(id, zjqihao, kjh).ok);
  return id;
}

std::int64_t StoreTest::add_miss(int type, std::int64_t qihao1, std::int64_t qihao2, std::string ych) {
  const auto id = add_pending(type, qihao1, qihao2, std::move(ych));
  EXPECT_TRUE(store_->settle_miss(id).ok);
  return id;
}

}  // namespace plandesk::testing
