#pragma once
// Each plan type's settled and missed plans, kept in table `jihua_counts` of
// the store by triggers on `jihua`, so that the figures of a report's summary
// cost one look-up whatever the history, and stay exact whichever program
// writes the rows.

#include <string>

#include "sqlite/sqlite_db.h"

namespace plandesk {

// Reads one type's figures; no row means none settled.
inline constexpr const char* counts_read_sql = "SELECT settled, misses FROM jihua_counts WHERE type=?1";

// Creates the table and its triggers when one of them is missing (a store
// of an older version, or one a hand edit changed), counting the rows once.
// False when the store cannot take them (read-only): the figures are then
// counted from the rows each time.
bool install_counts_table(sqlite::Database& db);

// Whether the table and every trigger keeping it are there.
bool has_counts_table(sqlite::Database& db);

// Deletes every plan. The delete trigger is set aside meanwhile, so that
// SQLite can drop the table's pages at once instead of row by row.
int delete_all_plans(sqlite::Database& db);

}  // namespace plandesk
