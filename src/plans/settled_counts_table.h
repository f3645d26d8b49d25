#pragma once
// Each plan type's settled and missed plans, kept in table `jihua_counts` of
// the store by triggers on `jihua`, so that the figures of a report's summary
// cost one look-up whatever the history, and stay exact whichever program
// writes the rows.
//
// Triggers alone cannot promise that: a REPLACE (or INSERT OR REPLACE,
// UPDATE OR REPLACE) deletes the rows it conflicts with without firing
// delete triggers unless the writing connection turned recursive triggers
// on, which another program's connection does not. Every write of `jihua`
// fires an insert or update trigger, though, and each also marks the
// counts unchecked in `jihua_counts_check`. The store clears the mark in
// the transactions of its own writes (none of which replaces) when it was
// clear before them; a mark left by anyone else makes the next reader count
// the rows once, over an index, and put the figures right.

#include <string>

#include "sqlite/sqlite_db.h"

namespace plandesk {

// Reads one type's figures; no row means none settled.
inline constexpr const char* counts_read_sql = "SELECT settled, misses FROM jihua_counts WHERE type=?1";
// 1 when a write the store cannot vouch for came since the figures were
// last counted (also when the mark's row is gone), 0 otherwise.
inline constexpr const char* counts_unchecked_sql =
    "SELECT coalesce(max(unchecked), 1) FROM jihua_counts_check";
// Clears the mark, in a transaction of the store's own writes that began
// with it clear.
inline constexpr const char* counts_vouch_sql = "UPDATE jihua_counts_check SET unchecked=0";

// Creates the table and its triggers when one of them is missing (a store
// of an older version, or one a hand edit changed), counting the rows once.
// False when the store cannot take them (read-only): the figures are then
// counted from the rows each time.
bool install_counts_table(sqlite::Database& db);

// Whether the table and every trigger keeping it are there.
bool has_counts_table(sqlite::Database& db);

// Counts the figures from the rows again and clears the mark. Runs in a
// savepoint, so within a transaction or on its own.
int recount_settled(sqlite::Database& db);

// Deletes every plan. The delete trigger is set aside meanwhile, so that
// SQLite can drop the table's pages at once instead of row by row.
int delete_all_plans(sqlite::Database& db);

}  // namespace plandesk
