#pragma once
// Internals of PlanStore shared by its operations and by open_store.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "plans/plan_ledger.h"
#include "plans/plan_store.h"
#include "sqlite/sqlite_db.h"

namespace plandesk {

class PlanStore::Impl {
 public:
  // Takes an open connection to a store file and prepares every statement;
  // null (with `error`) when a statement cannot be prepared, which is the
  // case when table `jihua` lacks a column or is not a table.
  static std::unique_ptr<Impl> create(sqlite::Database db, std::filesystem::path path, Clock clock,
                                      std::string& error);

  StoreStatus failure(int rc) const;
  // A failed or rolled-back change leaves the file as the ledger cannot
  // know it: the ledger is dropped and read again when next needed.
  StoreStatus failed_change(int rc);
  void drop_ledger() { replace_ledger(std::nullopt); }
  void replace_ledger(std::optional<PlanLedger> next) {
    if (ledger) ledger->retire();
    ledger = std::move(next);
  }
  // Follow a change in the ledger, when there is one.
  StoreStatus settled(std::int64_t id, RowState state, int rc);
  // Reads one row; `missing_is_lost` tells whether its absence means the
  // ledger no longer matches the file.
  PlanRowResult read_one_row(std::int64_t id, bool missing_is_lost);
  // Whether the counts table holds the figures of the rows as they are.
  bool counts_right();
  void opened(PlanType type, std::int64_t id, const std::string& time);

  std::filesystem::path path;
  Clock clock;
  sqlite::Database db;
  bool in_transaction = false;
  bool in_batch = false;
  sqlite::TransactionStatements transaction;
  // A transaction within a batch: SAVEPOINT, RELEASE, ROLLBACK TO.
  sqlite::TransactionStatements savepoint;
  sqlite::Statement find_covering;
  sqlite::Statement settle_hit;
  sqlite::Statement settle_miss;
  sqlite::Statement insert;
  sqlite::Statement prune;
  sqlite::Statement list_lines;
  sqlite::Statement list_records;
  sqlite::Statement clear;
  sqlite::Statement rank;
  sqlite::Statement prune_victims;
  sqlite::Statement read_row;
  sqlite::Statement list_pending;
  sqlite::Statement count_settled;
  // Whether `count_settled` reads the counts table rather than the rows.
  bool counts_table = false;
  // Prepared when the store has the newest issue table.
  sqlite::Statement newest_issue_read;
  sqlite::Statement newest_issue_write;
  sqlite::Statement newest_issue_clear;
  bool newest_issue_table = false;
  // With the table: its mark, and the rows counted when the table cannot
  // be put right (a read-only file).
  sqlite::Statement counts_unchecked;
  sqlite::Statement counts_vouch;
  sqlite::Statement count_rows;
  // Whether the counts were right when the running transaction began: its
  // own writes then leave them right, and it clears the mark they set.
  bool counts_vouched = false;
  sqlite::Statement data_version;

  // The read-only connection `reader()` hands out, once opened.
  std::shared_ptr<PlanStore> reader;
  // Present once read; kept exact by every change made through the store.
  std::optional<PlanLedger> ledger;
  // Counts the changes, so that a ledger read elsewhere meanwhile is known
  // to be stale.
  std::uint64_t generation = 0;
  // The file's data version at the last look: it moves when another
  // connection commits, never for this one's own commits.
  std::optional<std::int64_t> seen_data_version;
  // A row the ledger named could not be read: the ledger was dropped and
  // what is on screen needs laying out anew.
  bool lost_row = false;
};

// Reads the ledger over an open connection to the store.
LedgerLoadResult load_ledger_over(sqlite::Database& db);

// "YYYY-MM-DDTHH:MM:SS.ffffffZ" in UTC.
std::string format_store_time(std::chrono::system_clock::time_point time);

}  // namespace plandesk
