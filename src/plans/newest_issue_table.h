#pragma once
// The newest issue each lottery's plan steps have taken, kept in table
// `jihua_newest_issue` of the store, written in the transaction of every
// step: so whichever process steps next, after a restart or after another
// program, knows which draws are past and takes no older reply for news.

#include <string_view>

#include "sqlite/sqlite_db.h"

namespace plandesk {

// One row per lottery code ("cqssc", ...), the issue text as received.
inline constexpr std::string_view newest_issue_read_sql =
    "SELECT issue FROM jihua_newest_issue WHERE lottery=?1";
// Written only when it changes: the other kinds of a draw step the same
// issue, and a page left clean costs the commit nothing.
inline constexpr std::string_view newest_issue_write_sql =
    "INSERT INTO jihua_newest_issue (lottery, issue) VALUES (?1, ?2) "
    "ON CONFLICT (lottery) DO UPDATE SET issue=excluded.issue WHERE issue IS NOT excluded.issue";
inline constexpr std::string_view newest_issue_clear_sql = "DELETE FROM jihua_newest_issue";

// Creates the table when it is missing (a store of an older version, whose
// rows stay as they are). False when the store cannot take it (read-only).
bool install_newest_issue_table(sqlite::Database& db);

}  // namespace plandesk
