#include "plans/plan_store.h"

#include <cstdio>
#include <ctime>
#include <optional>
#include <utility>

#include "plans/newest_issue_table.h"
#include "plans/plan_status.h"
#include "plans/plan_store_impl.h"
#include "plans/settled_counts_table.h"
#include "platform/calendar_time.h"

namespace plandesk {
namespace {

// Every statement binds its values; `jieguo` is bound as well, so no text of
// the store is ever part of SQL.
constexpr std::string_view find_covering_sql =
    "SELECT id, qihao2, ych FROM jihua WHERE type=?1 AND jieguo=?2 AND qihao1<=?3 AND qihao2>=?3 "
    "AND (?4 IS NULL OR plan_day IS NULL OR plan_day=?4) ORDER BY +id LIMIT 1";
// Matches on id alone and does not check that the row is still pending; `settled` finds that out
// afterwards from the change count and the ledger.
constexpr std::string_view settle_hit_sql = "UPDATE jihua SET jieguo=?2, zjqihao=?3, kjh=?4 WHERE id=?1";
constexpr std::string_view settle_miss_sql = "UPDATE jihua SET jieguo=?2 WHERE id=?1";
// `zjqihao` is written as NULL, so `visit_records` reads it back as nullopt until the plan hits;
// `open_plan` binds `kjh` as the empty text.
constexpr std::string_view insert_sql =
    "INSERT INTO jihua (qihao1, qihao2, zjqihao, kjh, ych, jieguo, type, yctime, plan_day) "
    "VALUES (?1, ?2, NULL, ?3, ?4, ?5, ?6, ?7, ?8)";
// The pending plan kept is the one added last: ids only grow (AUTOINCREMENT).
constexpr std::string_view prune_sql =
    "DELETE FROM jihua WHERE type=?1 AND jieguo=?2 "
    "AND id<(SELECT max(id) FROM jihua WHERE type=?1 AND jieguo=?2)";
// Uses the same order as `list_records_sql`, so the report lines and the export list a type's rows
// alike.
constexpr std::string_view list_lines_sql =
    "SELECT qihao1, qihao2, jieguo, zjqihao, ych, kjh FROM jihua WHERE type=?1 ORDER BY yctime, id";
constexpr std::string_view list_records_sql =
    "SELECT id, qihao1, qihao2, zjqihao, kjh, ych, jieguo, type, yctime, plan_day FROM jihua WHERE type=?1 "
    "ORDER BY yctime, id";
// Used only by a store without the counts table; `clear` calls `delete_all_plans` otherwise.
constexpr std::string_view clear_sql = "DELETE FROM jihua";
// Where a plan opened with a clock set back stands among its type's rows.
constexpr std::string_view rank_sql =
    "SELECT (SELECT count(*) FROM jihua WHERE type=?1 AND yctime<?2) + "
    "(SELECT count(*) FROM jihua WHERE type=?1 AND yctime=?2 AND id<?3)";
// Has the same condition as `prune_sql`, so within one transaction it yields exactly the ids the
// prune then deletes, and `prune_pending` can check them against the ledger.
constexpr std::string_view prune_victims_sql =
    "SELECT id FROM jihua WHERE type=?1 AND jieguo=?2 "
    "AND id<(SELECT max(id) FROM jihua WHERE type=?1 AND jieguo=?2)";
constexpr std::string_view list_pending_sql =
    "SELECT id, qihao1, qihao2, ych, plan_day FROM jihua WHERE type=?1 AND jieguo=?2 ORDER BY +id";
// For a store that cannot hold the counts table (a read-only file), or cannot
// put it right: over the (type, jieguo, qihao1) index, no row is read.
constexpr std::string_view count_settled_sql =
    "SELECT count(*), coalesce(sum(jieguo IS NOT ?3), 0) FROM jihua WHERE type=?1 AND jieguo IS NOT ?2";
// Fetches the report columns of one row, for `read_one_row`.
constexpr std::string_view read_row_sql =
    "SELECT qihao1, qihao2, jieguo, zjqihao, ych, kjh FROM jihua WHERE id=?1";

// Runs a statement that returns no rows.
int run(sqlite::Statement& statement) {
  // A statement that returns no rows ends with SQLITE_DONE, which is reported as SQLITE_OK; any
  // other code, SQLITE_ROW included, is passed on unchanged as a failure.
  const int rc = statement.step();
  return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

// Runs a statement that returns no rows and resets it for the next run.
int run_once(sqlite::Statement& statement) {
  sqlite::StatementUse use(statement);
  return run(statement);
}

}  // namespace

// Splits the microseconds into whole seconds and a fraction that is never negative. For example,
// one microsecond before the epoch gives micros -1, which is first seconds 0 and fraction -1 and
// then seconds -1 and fraction 999999, written as "1969-12-31T23:59:59.999999Z". Fixed widths keep
// the text order equal to the time order.
std::string format_store_time(std::chrono::system_clock::time_point time) {
  using namespace std::chrono;
  const auto micros = duration_cast<microseconds>(time.time_since_epoch()).count();
  auto seconds = micros / 1'000'000;
  auto fraction = micros % 1'000'000;
  if (fraction < 0) {
    fraction += 1'000'000;
    --seconds;
  }
  const auto t = static_cast<std::time_t>(seconds);
  const std::tm utc = utc_calendar_time(t).value_or(std::tm{});
  char text[80];
  std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%06dZ", utc.tm_year + 1900, utc.tm_mon + 1,
                utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec, static_cast<int>(fraction));
  return text;
}

std::unique_ptr<PlanStore::Impl> PlanStore::Impl::create(sqlite::Database db, std::filesystem::path path,
                                                         Clock clock, std::string& error) {
  auto impl = std::make_unique<Impl>();
  impl->path = std::move(path);
  // Without a clock from the caller, the system clock dates new plans.
  impl->clock = clock ? std::move(clock) : Clock([] { return std::chrono::system_clock::now(); });
  impl->db = std::move(db);
  // Prepared in this order; once one prepare fails, the ones after it are skipped and the error
  // stays in `rc`.
  const std::pair<sqlite::Statement*, std::string_view> statements[] = {
      {&impl->find_covering, find_covering_sql},
      {&impl->settle_hit, settle_hit_sql},
      {&impl->settle_miss, settle_miss_sql},
      {&impl->insert, insert_sql},
      {&impl->prune, prune_sql},
      {&impl->list_lines, list_lines_sql},
      {&impl->list_records, list_records_sql},
      {&impl->clear, clear_sql},
      {&impl->rank, rank_sql},
      {&impl->prune_victims, prune_victims_sql},
      {&impl->read_row, read_row_sql},
      {&impl->list_pending, list_pending_sql},
      {&impl->data_version, "PRAGMA data_version"},
      {&impl->savepoint.begin, "SAVEPOINT step"},
      {&impl->savepoint.commit, "RELEASE step"},
      {&impl->savepoint.rollback, "ROLLBACK TO step"},
  };
  // The transaction statements are prepared first; every later prepare runs only while `rc` is
  // still SQLITE_OK.
  int rc = impl->transaction.prepare(impl->db);
  // A store that could not take the counts table (read-only) counts rows.
  impl->counts_table = has_counts_table(impl->db);
  if (rc == SQLITE_OK)
    rc = impl->count_settled.prepare(impl->db, impl->counts_table ? counts_read_sql : count_settled_sql);
  if (rc == SQLITE_OK && impl->counts_table) {
    rc = impl->counts_unchecked.prepare(impl->db, counts_unchecked_sql);
    if (rc == SQLITE_OK) rc = impl->counts_vouch.prepare(impl->db, counts_vouch_sql);
    // `count_rows` is the row count that a store with the table falls back to when its figures
    // cannot be put right.
    if (rc == SQLITE_OK) rc = impl->count_rows.prepare(impl->db, count_settled_sql);
  }
  for (const auto& [statement, sql] : statements)
    if (rc == SQLITE_OK) rc = statement->prepare(impl->db, sql);
  // A store that could not take the table (read-only, a reader) goes without.
  impl->newest_issue_table =
      rc == SQLITE_OK && impl->newest_issue_read.prepare(impl->db, newest_issue_read_sql) == SQLITE_OK &&
      impl->newest_issue_write.prepare(impl->db, newest_issue_write_sql) == SQLITE_OK &&
      impl->newest_issue_clear.prepare(impl->db, newest_issue_clear_sql) == SQLITE_OK;
  // Any failed prepare ends the opening with the connection's message; the partly built Impl is
  // freed.
  if (rc != SQLITE_OK) {
    error = impl->db.error_message();
    return nullptr;
  }
  // The version the store starts from: a write by another program from now
  // on is noticed.
  {
    sqlite::StatementUse use(impl->data_version);
    if (impl->data_version.step() == SQLITE_ROW) impl->seen_data_version = impl->data_version.column_int(0);
  }
  return impl;
}

// Once the figures have been vouched for inside a transaction, they are not checked again until
// that transaction ends. A result of 0 from `counts_unchecked` means there is nothing to check.
// Returning false makes `count_settled` count rows instead of reading the table.
bool PlanStore::Impl::counts_right() {
  if (in_transaction && counts_vouched) return true;
  {
    sqlite::StatementUse use(counts_unchecked);
    if (counts_unchecked.step() == SQLITE_ROW && counts_unchecked.column_int(0) == 0) return true;
  }
  // Another program wrote since the figures were counted, and may have
  // replaced rows behind the triggers: counted once more, over an index.
  if (recount_settled(db) != SQLITE_OK) return false;
  if (in_transaction) counts_vouched = true;
  return true;
}

StoreStatus PlanStore::Impl::failure(int rc) const {
  return {false, "计划数据库操作失败：" + db.failure_text(rc)};
}

// `generation` is bumped even when the update failed. A change count other than 1, or a ledger
// that refuses the settling, means the ledger no longer matches the file, so it is dropped.
StoreStatus PlanStore::Impl::settled(std::int64_t id, RowState state, int rc) {
  ++generation;
  if (rc != SQLITE_OK) return failed_change(rc);
  // Settling a row that is not pending (or not there) is beyond what the
  // ledger follows; it is read again.
  if (ledger && (db.changes() != 1 || !ledger->settle(id, state))) drop_ledger();
  return {};
}

// Runs only while a ledger is held. A plan dated at or after the type's newest is appended. An
// earlier one is placed at its rank: the rows of its type with an earlier `yctime`, plus those
// with the same time and a smaller id. For example, two earlier rows and one tied row with a lower
// id give index 3.
void PlanStore::Impl::opened(PlanType type, std::int64_t id, const std::string& time) {
  KindLedger& kind = ledger->kind(type);
  if (time >= kind.newest_time()) {
    kind.append(id, RowState::pending, time);
    return;
  }
  // A clock set back puts the plan before newer ones, where the store's
  // order (time, then id) has it.
  sqlite::StatementUse use(rank);
  rank.bind_int(1, type.code());
  rank.bind_text(2, time);
  rank.bind_int(3, id);
  // If the rank cannot be read, the ledger's order cannot be kept, so the ledger is dropped.
  if (rank.step() != SQLITE_ROW) {
    drop_ledger();
    return;
  }
  kind.insert(static_cast<std::size_t>(rank.column_int(0)), id, RowState::pending);
}

StoreStatus PlanStore::Impl::failed_change(int rc) {
  drop_ledger();
  return failure(rc);
}

PlanStore::PlanStore(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
PlanStore::~PlanStore() = default;
PlanStore::PlanStore(PlanStore&&) noexcept = default;
PlanStore& PlanStore::operator=(PlanStore&&) noexcept = default;

const std::filesystem::path& PlanStore::path() const {
  return impl_->path;
}

// Inside a batch, this is the savepoint "step"; otherwise a `sqlite::Transaction` guard, which
// rolls back unless commit is called.
StoreStatus PlanStore::transaction(const std::function<StoreStatus()>& body) {
  if (impl_->in_transaction) return {false, "计划数据库操作失败：事务不可嵌套"};
  std::optional<sqlite::Transaction> transaction;
  if (impl_->in_batch) {
    if (const int rc = run_once(impl_->savepoint.begin); rc != SQLITE_OK) return impl_->failure(rc);
  } else {
    transaction.emplace(impl_->db, impl_->transaction);
    if (transaction->begin_result() != SQLITE_OK) return impl_->failure(transaction->begin_result());
  }
  impl_->in_transaction = true;
  // The counts are vouched for at the start only when `counts_unchecked` reports 0; `counts_right`
  // may vouch for them later within the body.
  impl_->counts_vouched = false;
  if (impl_->counts_table) {
    sqlite::StatementUse use(impl_->counts_unchecked);
    impl_->counts_vouched =
        impl_->counts_unchecked.step() == SQLITE_ROW && impl_->counts_unchecked.column_int(0) == 0;
  }
  StoreStatus status = body();
  impl_->in_transaction = false;
  // Bumped whatever the outcome, so a ledger read elsewhere before this call is never adopted
  // afterwards.
  ++impl_->generation;
  if (!status.ok) {
    impl_->drop_ledger();
    // A savepoint is undone and left; a transaction's guard rolls it back.
    if (impl_->in_batch) {
      run_once(impl_->savepoint.rollback);
      run_once(impl_->savepoint.commit);
    }
    return status;
  }
  // The store's own writes keep the counts right; a failure here only
  // leaves the mark, and the figures are counted again when next read.
  if (impl_->counts_vouched) {
    sqlite::StatementUse use(impl_->counts_vouch);
    run(impl_->counts_vouch);
  }
  const int rc = impl_->in_batch ? run_once(impl_->savepoint.commit) : transaction->commit();
  // A failed commit drops the ledger, since the changes it recorded did not land.
  if (rc != SQLITE_OK) return impl_->failed_change(rc);
  return status;
}

// Refuses to start inside a transaction or another batch; the `transaction` calls made within
// `body` see `in_batch` and use savepoints.
StoreStatus PlanStore::batch(const std::function<StoreStatus()>& body) {
  if (impl_->in_transaction || impl_->in_batch) return {false, "计划数据库操作失败：事务不可嵌套"};
  sqlite::Transaction transaction(impl_->db, impl_->transaction);
  if (transaction.begin_result() != SQLITE_OK) return impl_->failure(transaction.begin_result());
  impl_->in_batch = true;
  StoreStatus status = body();
  impl_->in_batch = false;
  ++impl_->generation;
  if (!status.ok) {
    impl_->drop_ledger();
    return status;  // the guard rolls everything back
  }
  const int rc = transaction.commit();
  if (rc != SQLITE_OK) return impl_->failed_change(rc);
  return status;
}

// The range test is qihao1 <= issue <= qihao2. For example, a plan 5 to 7 covers issue 6. A NULL
// day on either side matches any day, and among several matches the lowest id wins.
FindPendingResult PlanStore::find_pending_covering(PlanType type, std::int64_t issue,
                                                   std::optional<std::string_view> day) {
  auto& statement = impl_->find_covering;
  sqlite::StatementUse use(statement);
  statement.bind_int(1, type.code());
  statement.bind_text(2, plan_status::pending);
  statement.bind_int(3, issue);
  if (day)
    statement.bind_text(4, *day);
  else
    statement.bind_null(4);
  FindPendingResult result;
  const int rc = statement.step();
  if (rc == SQLITE_ROW)
    result.plan =
        PendingPlan{statement.column_int(0), statement.column_int(1), std::string(statement.column_text(2))};
  else if (rc != SQLITE_DONE)
    result.status = impl_->failure(rc);
  return result;
}

// On a failed step the status is set, and the plans read before the failure stay in `plans`.
PendingListResult PlanStore::list_pending(PlanType type) {
  auto& statement = impl_->list_pending;
  sqlite::StatementUse use(statement);
  statement.bind_int(1, type.code());
  statement.bind_text(2, plan_status::pending);
  PendingListResult result;
  int rc = SQLITE_ROW;
  while ((rc = statement.step()) == SQLITE_ROW) {
    PendingRange range;
    range.plan =
        PendingPlan{statement.column_int(0), statement.column_int(2), std::string(statement.column_text(3))};
    range.qihao1 = statement.column_int(1);
    if (!statement.column_is_null(4)) range.day = std::string(statement.column_text(4));
    result.plans.push_back(std::move(range));
  }
  if (rc != SQLITE_DONE) result.status = impl_->failure(rc);
  return result;
}

// Reads the table only when it exists and `counts_right` agrees. It falls back to `count_rows`
// when the table exists but cannot be put right, and to the plain row count when there is no
// table. Counting rows gives settled as the rows that are not pending and misses as those rows
// that are not hits. For example, pending, hit, miss and miss give 3 and 2.
SettledCounts PlanStore::count_settled(PlanType type) {
  const bool from_table = impl_->counts_table && impl_->counts_right();
  auto& statement = from_table            ? impl_->count_settled
                    : impl_->counts_table ? impl_->count_rows
                                          : impl_->count_settled;
  sqlite::StatementUse use(statement);
  statement.bind_int(1, type.code());
  SettledCounts counts;
  if (!from_table) {
    statement.bind_text(2, plan_status::pending);
    statement.bind_text(3, plan_status::hit);
  }
  const int rc = statement.step();
  // The table has no row for a type that was never stored, so zeros come back with an ok status.
  if (rc == SQLITE_DONE && from_table) return counts;  // nothing of the type stored
  if (rc != SQLITE_ROW) {
    counts.status = impl_->failure(rc);
    return counts;
  }
  counts.settled = statement.column_int(0);
  counts.misses = statement.column_int(1);
  return counts;
}

StoreStatus PlanStore::settle_hit(std::int64_t id, std::string_view zjqihao, std::string_view kjh) {
  auto& statement = impl_->settle_hit;
  sqlite::StatementUse use(statement);
  statement.bind_int(1, id);
  statement.bind_text(2, plan_status::hit);
  statement.bind_text(3, zjqihao);
  statement.bind_text(4, kjh);
  return impl_->settled(id, RowState::hit, run(statement));
}

StoreStatus PlanStore::settle_miss(std::int64_t id) {
  auto& statement = impl_->settle_miss;
  sqlite::StatementUse use(statement);
  statement.bind_int(1, id);
  statement.bind_text(2, plan_status::miss);
  return impl_->settled(id, RowState::miss, run(statement));
}

// The time is formatted once, so the row and the ledger get the same text. `generation` is bumped
// before the insert, so it counts even a failed one.
StoreStatus PlanStore::open_plan(const NewPlan& plan) {
  auto& statement = impl_->insert;
  sqlite::StatementUse use(statement);
  statement.bind_int(1, plan.qihao1);
  statement.bind_int(2, plan.qihao2);
  statement.bind_text(3, "");
  statement.bind_text(4, plan.ych);
  statement.bind_text(5, plan_status::pending);
  statement.bind_int(6, plan.type.code());
  const std::string time = format_store_time(impl_->clock());
  statement.bind_text(7, time);
  if (plan.day)
    statement.bind_text(8, *plan.day);
  else
    statement.bind_null(8);
  ++impl_->generation;
  const int rc = run(statement);
  if (rc != SQLITE_OK) return impl_->failed_change(rc);
  // `last_insert_rowid` is read straight after the insert, before any other statement could change
  // it.
  if (impl_->ledger) impl_->opened(plan.type, impl_->db.last_insert_rowid(), time);
  return {};
}

// Victim ids are gathered only when a ledger has to be kept in step. If the delete's change count
// differs from their number, or the ledger cannot remove them, the ledger is dropped.
StoreStatus PlanStore::prune_pending(PlanType type) {
  ++impl_->generation;
  std::vector<std::int64_t> victims;
  if (impl_->ledger) {
    auto& select = impl_->prune_victims;
    sqlite::StatementUse use(select);
    select.bind_int(1, type.code());
    select.bind_text(2, plan_status::pending);
    int rc;
    while ((rc = select.step()) == SQLITE_ROW) victims.push_back(select.column_int(0));
    if (rc != SQLITE_DONE) return impl_->failed_change(rc);
  }
  auto& statement = impl_->prune;
  sqlite::StatementUse use(statement);
  statement.bind_int(1, type.code());
  statement.bind_text(2, plan_status::pending);
  const int rc = run(statement);
  if (rc != SQLITE_OK) return impl_->failed_change(rc);
  if (impl_->ledger && (static_cast<std::size_t>(impl_->db.changes()) != victims.size() ||
                        !impl_->ledger->kind(type).remove_pending(victims)))
    impl_->drop_ledger();
  return {};
}

// The views in each `PlanLine` point into the statement's current row and last only for the call
// to `visit`.
StoreStatus PlanStore::visit_plans(PlanType type, const std::function<void(const PlanLine&)>& visit) {
  auto& statement = impl_->list_lines;
  sqlite::StatementUse use(statement);
  statement.bind_int(1, type.code());
  int rc;
  while ((rc = statement.step()) == SQLITE_ROW) {
    visit(PlanLine{statement.column_int(0), statement.column_int(1), statement.column_text(2),
                   statement.column_text(3), statement.column_text(4), statement.column_text(5)});
  }
  return rc == SQLITE_DONE ? StoreStatus{} : impl_->failure(rc);
}

StoreStatus PlanStore::visit_records(PlanType type, const std::function<bool(const PlanRecord&)>& visit) {
  auto& statement = impl_->list_records;
  sqlite::StatementUse use(statement);
  statement.bind_int(1, type.code());
  // One record reused for every row keeps a long visit from allocating per row.
  PlanRecord record;
  int rc;
  while ((rc = statement.step()) == SQLITE_ROW) {
    record.id = statement.column_int(0);
    record.qihao1 = statement.column_int(1);
    record.qihao2 = statement.column_int(2);
    if (statement.column_is_null(3))
      record.zjqihao.reset();
    else
      record.zjqihao = std::string(statement.column_text(3));
    record.kjh = statement.column_text(4);
    record.ych = statement.column_text(5);
    record.jieguo = statement.column_text(6);
    record.type = static_cast<int>(statement.column_int(7));
    record.yctime = statement.column_text(8);
    if (statement.column_is_null(9))
      record.plan_day.reset();
    else
      record.plan_day = std::string(statement.column_text(9));
    // Stopping early is an ok status; the guard resets the statement in the middle of its rows.
    if (!visit(record)) return {};
  }
  return rc == SQLITE_DONE ? StoreStatus{} : impl_->failure(rc);
}

// The ledger is replaced by an empty one rather than dropped, since no rows remain. When clearing
// the newest issues fails, the plans stay deleted and the failure is returned.
StoreStatus PlanStore::clear() {
  auto& statement = impl_->clear;
  sqlite::StatementUse use(statement);
  ++impl_->generation;
  const int rc = impl_->counts_table ? delete_all_plans(impl_->db) : run(statement);
  if (rc != SQLITE_OK) return impl_->failed_change(rc);
  impl_->replace_ledger(PlanLedger());
  if (!impl_->newest_issue_table) return {};
  sqlite::StatementUse newest(impl_->newest_issue_clear);
  const int newest_rc = run(impl_->newest_issue_clear);
  return newest_rc == SQLITE_OK ? StoreStatus{} : impl_->failure(newest_rc);
}

bool PlanStore::has_ledger() const {
  return impl_->ledger.has_value();
}

std::uint64_t PlanStore::generation() const {
  return impl_->generation;
}

bool PlanStore::adopt_ledger(PlanLedger ledger, std::uint64_t generation) {
  // A ledger in memory already is as exact and may be on screen.
  if (impl_->ledger || generation != impl_->generation || impl_->in_transaction) return false;
  impl_->replace_ledger(std::move(ledger));
  return true;
}

KindLedgerAccess PlanStore::kind_ledger(PlanType type) {
  const LedgerAccess access = ledger();
  if (!access.status.ok) return {access.status, nullptr};
  return {{}, impl_->ledger->shared_kind(type)};
}

// Loading is refused inside a transaction; outside one, the ledger is read once and kept until a
// change drops it. The returned pointer is into `impl_->ledger`.
LedgerAccess PlanStore::ledger() {
  if (!impl_->ledger) {
    if (impl_->in_transaction) return {{false, "计划数据库操作失败：事务中不能读取计划索引"}, nullptr};
    LedgerLoadResult loaded = load_ledger_over(impl_->db);
    if (!loaded.ok) return {{false, std::move(loaded.error)}, nullptr};
    impl_->ledger = std::move(loaded.ledger);
  }
  return {{}, &*impl_->ledger};
}

PlanRowResult PlanStore::read_row(std::int64_t id) {
  return impl_->read_one_row(id, true);
}

PlanRowResult PlanStore::find_row(std::int64_t id) {
  return impl_->read_one_row(id, false);
}

// `missing_is_lost` tells `read_row`, for which a missing row is an outside change, from
// `find_row`, for which it is a plain empty result.
PlanRowResult PlanStore::Impl::read_one_row(std::int64_t id, bool missing_is_lost) {
  auto& statement = read_row;
  sqlite::StatementUse use(statement);
  statement.bind_int(1, id);
  PlanRowResult result;
  const int rc = statement.step();
  if (rc == SQLITE_ROW) {
    result.row = PlanRow{statement.column_int(0),
                         statement.column_int(1),
                         std::string(statement.column_text(2)),
                         std::string(statement.column_text(3)),
                         std::string(statement.column_text(4)),
                         std::string(statement.column_text(5))};
  } else if (rc == SQLITE_DONE) {
    if (!missing_is_lost) return result;
    // Deleted behind the store's back: what the ledger says is no longer
    // true, so it is read again rather than trusted.
    drop_ledger();
    // Reported by the next `take_outside_change`, so that whatever shows the plans lays them out
    // anew.
    lost_row = true;
    result.status = {false, "计划数据库操作失败：计划 " + std::to_string(id) + " 不存在"};
  } else {
    result.status = failure(rc);
  }
  return result;
}

// With no newest-issue table, this returns ok and no issue, the same as before a first step.
NewestIssueResult PlanStore::newest_issue(LotteryCode lottery) {
  NewestIssueResult result;
  if (!impl_->newest_issue_table) return result;
  auto& statement = impl_->newest_issue_read;
  sqlite::StatementUse use(statement);
  statement.bind_text(1, lottery_text(lottery));
  const int rc = statement.step();
  if (rc == SQLITE_ROW)
    result.issue = std::string(statement.column_text(0));
  else if (rc != SQLITE_DONE)
    result.status = impl_->failure(rc);
  return result;
}

StoreStatus PlanStore::note_newest_issue(LotteryCode lottery, std::string_view issue) {
  if (!impl_->newest_issue_table) return {};
  auto& statement = impl_->newest_issue_write;
  sqlite::StatementUse use(statement);
  statement.bind_text(1, lottery_text(lottery));
  statement.bind_text(2, issue);
  const int rc = run(statement);
  return rc == SQLITE_OK ? StoreStatus{} : impl_->failure(rc);
}

// The reader is opened at the first call and kept. A failed opening stores nothing, so a later
// call tries again.
PlanStore::ReaderAccess PlanStore::reader() {
  if (!impl_->reader) {
    OpenStoreResult opened = open_store_reader(impl_->path);
    if (!opened.store) return {{false, opened.error}, nullptr};
    impl_->reader = std::move(opened.store);
  }
  return {{}, impl_->reader};
}

bool PlanStore::take_outside_change() {
  bool changed = std::exchange(impl_->lost_row, false);
  auto& statement = impl_->data_version;
  sqlite::StatementUse use(statement);
  if (statement.step() == SQLITE_ROW) {
    const std::int64_t version = statement.column_int(0);
    if (impl_->seen_data_version && *impl_->seen_data_version != version) changed = true;
    impl_->seen_data_version = version;
  }
  if (changed && !impl_->in_transaction) {
    ++impl_->generation;
    impl_->drop_ledger();
  }
  return changed;
}

// Simply forwards to `PlanStore::clear`.
StoreStatus clear_plans(PlanStore& store) {
  return store.clear();
}

}  // namespace plandesk
