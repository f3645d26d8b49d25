#include "plans/settled_counts_table.h"

#include <string_view>

#include "plans/plan_status.h"

namespace plandesk {
namespace {

// Whether a row of the given alias (NEW or OLD) is settled, and missed:
// every settled text other than a hit is a miss, as the report counts it.
std::string settled_of(std::string_view row) {
  return "(" + std::string(row) + ".jieguo IS NOT '" + std::string(plan_status::pending) + "')";
}
std::string missed_of(std::string_view row) {
  return "(" + settled_of(row) + " AND " + std::string(row) + ".jieguo IS NOT '" +
         std::string(plan_status::hit) + "')";
}

std::string add_row(std::string_view row) {
  return "INSERT INTO jihua_counts(type, settled, misses) VALUES (" + std::string(row) + ".type, " +
         settled_of(row) + ", " + missed_of(row) +
         ") ON CONFLICT(type) DO UPDATE SET settled=settled+excluded.settled, misses=misses+excluded.misses;";
}

std::string remove_row(std::string_view row) {
  return "UPDATE jihua_counts SET settled=settled-" + settled_of(row) + ", misses=misses-" + missed_of(row) +
         " WHERE type IS " + std::string(row) + ".type;";
}

constexpr std::string_view mark_unchecked = "UPDATE jihua_counts_check SET unchecked=1;";

std::string delete_trigger_sql() {
  return "CREATE TRIGGER jihua_counts_delete AFTER DELETE ON jihua BEGIN " + remove_row("OLD") + " " +
         std::string(mark_unchecked) + " END;";
}

// The figures of every type counted from the rows (over the pending index,
// which holds type and result), with the mark cleared.
std::string count_rows_sql() {
  return "DELETE FROM jihua_counts; INSERT INTO jihua_counts(type, settled, misses) SELECT type, sum" +
         settled_of("jihua") + ", sum" + missed_of("jihua") +
         " FROM jihua GROUP BY type; DELETE FROM jihua_counts_check; "
         "INSERT INTO jihua_counts_check(unchecked) VALUES (0);";
}

// The type column has no affinity and may repeat NULL, so that no value a
// hand edit puts in `jihua.type` can make a write of `jihua` fail. The update
// trigger fires whichever columns change: an UPDATE OR REPLACE of the id
// alone deletes the row it lands on.
std::string install_sql() {
  return "DROP TRIGGER IF EXISTS jihua_counts_insert; DROP TRIGGER IF EXISTS jihua_counts_update; "
         "DROP TRIGGER IF EXISTS jihua_counts_delete; DROP TABLE IF EXISTS jihua_counts; "
         "DROP TABLE IF EXISTS jihua_counts_check; "
         "CREATE TABLE jihua_counts(type UNIQUE, settled INTEGER NOT NULL, misses INTEGER NOT NULL); "
         "CREATE TABLE jihua_counts_check(unchecked INTEGER NOT NULL); "
         "CREATE TRIGGER jihua_counts_insert AFTER INSERT ON jihua BEGIN " +
         add_row("NEW") + " " + std::string(mark_unchecked) +
         " END; "
         "CREATE TRIGGER jihua_counts_update AFTER UPDATE ON jihua BEGIN " +
         remove_row("OLD") + " " + add_row("NEW") + " " + std::string(mark_unchecked) + " END; " +
         delete_trigger_sql() + " " + count_rows_sql();
}

int run_in_savepoint(sqlite::Database& db, const std::string& sql) {
  int rc = db.exec("SAVEPOINT plandesk_counts");
  if (rc != SQLITE_OK) return rc;
  rc = db.exec(sql.c_str());
  if (rc != SQLITE_OK) {
    db.exec("ROLLBACK TO plandesk_counts");
    db.exec("RELEASE plandesk_counts");
    return rc;
  }
  return db.exec("RELEASE plandesk_counts");
}

}  // namespace

bool has_counts_table(sqlite::Database& db) {
  sqlite::Statement statement;
  if (statement.prepare(db,
                        "SELECT count(*) FROM sqlite_master WHERE (type='table' AND name='jihua_counts') OR "
                        "(type='table' AND name='jihua_counts_check') OR "
                        "(type='trigger' AND tbl_name='jihua' AND name IN "
                        "('jihua_counts_insert', 'jihua_counts_update', 'jihua_counts_delete'))") !=
      SQLITE_OK)
    return false;
  if (statement.step() != SQLITE_ROW || statement.column_int(0) != 5) return false;
  sqlite::Statement read;
  sqlite::Statement check;
  return read.prepare(db, counts_read_sql) == SQLITE_OK &&
         check.prepare(db, counts_unchecked_sql) == SQLITE_OK;
}

bool install_counts_table(sqlite::Database& db) {
  if (has_counts_table(db)) return true;
  return run_in_savepoint(db, install_sql()) == SQLITE_OK && has_counts_table(db);
}

int recount_settled(sqlite::Database& db) {
  return run_in_savepoint(db, count_rows_sql());
}

int delete_all_plans(sqlite::Database& db) {
  // No row is left to count: the empty figures are right.
  return run_in_savepoint(db,
                          "DROP TRIGGER IF EXISTS jihua_counts_delete; DELETE FROM jihua; "
                          "DELETE FROM jihua_counts; " +
                              delete_trigger_sql() + " " + count_rows_sql());
}

}  // namespace plandesk
