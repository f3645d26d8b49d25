/*
 * Shared checks for the headless tests. `numbers_of` cuts the numbers out of a draw record.
 * `closed_port` finds a local port with no listener. `integrity_of` and `plan_rows` read the store
 * file directly through SQLite in read-only mode, so the check itself cannot change the file.
 * `expect_intact_store` runs the integrity check and then opens the store through the program's
 * own `open_store` to confirm it is still usable.
 */
#include "headless_fixture.h"

#include <sqlite3.h>

#include "lottery/plan_type.h"
#include "plans/plan_store.h"
#include "support/http_test_server.h"

namespace plandesk {

// The text runs from the first '-' to the next ']': "[15030111-01,02]" gives "01,02". If either
// mark is missing, the result is "".
std::string numbers_of(const std::string& record) {
  const auto dash = record.find('-');
  const auto close = record.find(']', dash);
  return dash == std::string::npos || close == std::string::npos ? ""
                                                                 : record.substr(dash + 1, close - dash - 1);
}

int closed_port() {
  // The server is released when the function returns, so the port it had bound is free again.
  const testing::RawHttpServer listening([](const std::string&) { return testing::raw_reply(""); });
  return listening.port();
}

std::string sqlite_name(const std::filesystem::path& file) {
  const std::u8string name = file.u8string();
  // Copies the UTF-8 bytes unchanged, because SQLite expects UTF-8 file names.
  return {name.begin(), name.end()};
}

std::string integrity_of(const std::filesystem::path& file) {
  sqlite3* db = nullptr;
  std::string result;
  if (sqlite3_open_v2(sqlite_name(file).c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &statement, nullptr) == SQLITE_OK &&
        sqlite3_step(statement) == SQLITE_ROW)
      result = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
    sqlite3_finalize(statement);
  }
  sqlite3_close(db);
  return result;
}

std::int64_t plan_rows(const std::filesystem::path& file) {
  sqlite3* db = nullptr;
  std::int64_t rows = 0;
  if (sqlite3_open_v2(sqlite_name(file).c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    // Waits up to one second on a lock held by a running program, instead of failing at once while
    // it writes.
    sqlite3_busy_timeout(db, 1000);
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT count(*) FROM jihua", -1, &statement, nullptr) == SQLITE_OK &&
        sqlite3_step(statement) == SQLITE_ROW)
      rows = sqlite3_column_int64(statement, 0);
    sqlite3_finalize(statement);
  }
  sqlite3_close(db);
  return rows;
}

void expect_intact_store(const std::filesystem::path& data) {
  const auto file = data / "mcmcsjk.mdb";
  // The integrity check runs only on an existing file; `open_store` below may create one.
  if (std::filesystem::exists(file)) {
    EXPECT_EQ(integrity_of(file), "ok");
  }
  const OpenStoreResult opened = open_store(data);
  ASSERT_TRUE(opened.store) << opened.error;
  // A non-empty `set_aside` means `open_store` treated the file as unusable and moved it aside.
  EXPECT_TRUE(opened.set_aside.empty()) << "the store was taken for unusable";
  ASSERT_TRUE(opened.store->ledger().status.ok);
  for (const PlanType type : all_plan_types) {
    const auto kind = opened.store->kind_ledger(type);
    ASSERT_TRUE(kind.status.ok);
    EXPECT_LE(kind.kind->pending().size(), 1u) << "plan type " << type.code();
  }
}

}  // namespace plandesk
