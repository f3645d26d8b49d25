/*
 * Creates the newest-issue table when absent; any exec result other than SQLITE_OK reports
 * failure.
 */
#include "plans/newest_issue_table.h"

namespace plandesk {

bool install_newest_issue_table(sqlite::Database& db) {
  return db.exec(
             "CREATE TABLE IF NOT EXISTS jihua_newest_issue (lottery TEXT PRIMARY KEY NOT NULL, "
             "issue TEXT NOT NULL) WITHOUT ROWID") == SQLITE_OK;
}

}  // namespace plandesk
