/*
 * Keeps in memory, per plan type, each row's id and state in report order, the pending rows with
 * their positions, the settled and miss counts and the statistics. KindLedger updates these
 * figures as rows are appended, inserted, settled or removed, and bumps `revision_` on each
 * change. PlanLedger holds one shared KindLedger per type and copies a kind before changing it
 * while a report still holds it. Loading reads the `jihua` table in one of two ways: in one
 * ordered pass over a given connection, or type by type on up to four threads, each over a
 * read-only connection of its own.
 */
#include "plans/plan_ledger.h"

#include <algorithm>
#include <atomic>
#include <optional>
#include <thread>

#include "lottery/plan_type.h"
#include "plans/plan_status.h"
#include "plans/plan_store_impl.h"
#include "sqlite/sqlite_db.h"

namespace plandesk {
namespace {

// One pass over the time index: rows come grouped by type, in report order.
constexpr std::string_view load_sql = "SELECT type, id, jieguo, yctime FROM jihua ORDER BY type, yctime, id";

// The loading connection reads every page once; a small cache is enough and
// its memory is given back when the connection closes.
constexpr const char* load_cache_sql = "PRAGMA cache_size=-2048";

void count(RowState state, std::int64_t& settled, std::int64_t& misses, int sign) {
  // Pending rows count neither as settled nor as misses; every call in this file passes a sign of
  // +1.
  if (state == RowState::pending) return;
  settled += sign;
  if (state == RowState::miss) misses += sign;
}

}  // namespace

RowState row_state_of(std::string_view jieguo) {
  if (jieguo == plan_status::hit) return RowState::hit;
  if (jieguo == plan_status::pending) return RowState::pending;
  // Any text that is neither the hit nor the pending text is a miss, the empty text included.
  return RowState::miss;
}

void KindLedger::append(std::int64_t id, RowState state, std::string_view time) {
  ++revision_;
  // The new row's position is the index it is about to take: the row count before the push.
  if (state == RowState::pending) pending_.push_back({rows_.size(), id});
  rows_.push_back(id, state);
  count(state, settled_, misses_, 1);
  if (state != RowState::pending) add_settled(rows_.size() - 1, state);
  // The times are compared as text. The empty starting value is replaced by the first non-empty
  // time.
  if (time > newest_time_) newest_time_ = time;
}

void KindLedger::add_settled(std::size_t position, RowState state) {
  // The result comes at or after every settled row, so the statistics take it in order. Example:
  // `settled_end_` 3 and position 5 add the result, and `settled_end_` becomes 6.
  if (position >= settled_end_) {
    statistics_.add(state);
    settled_end_ = position + 1;
    return;
  }
  // Rare: a result lands before settled ones, so the runs are counted anew.
  statistics_ = KindStatistics();
  rows_.for_each_state([&](RowState each) { statistics_.add(each); });
}

std::vector<RowState> KindLedger::states() const {
  std::vector<RowState> states;
  states.reserve(rows_.size());
  rows_.for_each_state([&](RowState state) { states.push_back(state); });
  return states;
}

void KindLedger::insert(std::size_t position, std::int64_t id, RowState state) {
  ++revision_;
  // A position past the end is clamped, so the row is appended.
  position = std::min(position, rows_.size());
  // Pending rows at or after the insertion point move one place down.
  for (auto& row : pending_)
    if (row.position >= position) ++row.position;
  // A settled row stands after the new one, so the end of the settled rows moves one place.
  const bool before_settled = position < settled_end_;
  if (before_settled) ++settled_end_;
  if (state == RowState::pending) {
    // The first pending row after `position` is found after the shift, so `pending_` stays sorted
    // by position.
    const auto at =
        std::ranges::find_if(pending_, [&](const PendingRow& row) { return row.position > position; });
    pending_.insert(at, {position, id});
  }
  rows_.insert(position, id, state);
  count(state, settled_, misses_, 1);
  // Passing 0 while a settled row follows sends add_settled into a full recount, because
  // `settled_end_` is at least 1 there.
  if (state != RowState::pending) add_settled(before_settled ? 0 : position, state);
}

bool KindLedger::settle(std::int64_t id, RowState state) {
  const auto row = std::ranges::find(pending_, id, &PendingRow::id);
  // Nothing changes when `id` is not pending or the new state is still pending.
  if (row == pending_.end() || state == RowState::pending) return false;
  ++revision_;
  rows_.set_state(row->position, state);
  count(state, settled_, misses_, 1);
  add_settled(row->position, state);
  // The entry is erased only after its position has been used.
  pending_.erase(row);
  return true;
}

bool KindLedger::remove_pending(std::span<const std::int64_t> ids) {
  std::vector<std::size_t> positions;
  for (const std::int64_t id : ids) {
    const auto row = std::ranges::find(pending_, id, &PendingRow::id);
    // Every id is looked up before anything changes, so a missing id leaves the ledger untouched.
    if (row == pending_.end()) return false;
    positions.push_back(row->position);
  }
  // Rows are erased from the highest position down, so each collected position is still correct
  // when its turn comes.
  std::ranges::sort(positions, std::greater<>());
  ++revision_;
  for (const std::size_t position : positions) {
    // Removed rows are pending, so the settled and miss counts and the statistics stay as they
    // are.
    if (position < settled_end_) --settled_end_;
    rows_.erase(position);
    std::erase_if(pending_, [&](const PendingRow& row) { return row.position == position; });
    for (auto& row : pending_)
      if (row.position > position) --row.position;
  }
  return true;
}

std::int64_t KindLedger::open_plan_id() const {
  std::int64_t id = 0;
  for (const PendingRow& row : pending_) id = std::max(id, row.id);
  return id;
}

const KindLedger& PlanLedger::kind(PlanType type) const {
  // A type that never had rows is served by one shared empty ledger, so nothing is allocated.
  static const KindLedger empty;
  const auto& found = kinds_[type.index()];
  return found ? *found : empty;
}

PlanCounts count_plans(const PlanLedger& ledger) {
  PlanCounts counts;
  std::optional<LotteryCode> counted;
  for (const PlanType type : all_plan_types) {
    const std::size_t plans = ledger.kind(type).size();
    if (plans == 0) continue;
    counts.plans += plans;
    // The types of a lottery stand next to each other.
    if (counted != type.lottery()) ++counts.lotteries;
    counted = type.lottery();
  }
  return counts;
}

KindLedger& PlanLedger::kind(PlanType type) {
  auto& kind = kinds_[type.index()];
  // A use count above 1 means a report holds this kind through shared_kind. The copy starts with
  // its retired flag clear.
  if (!kind)
    kind = std::make_shared<KindLedger>();
  else if (kind.use_count() > 1)
    kind = std::make_shared<KindLedger>(*kind);
  return *kind;
}

std::shared_ptr<const KindLedger> PlanLedger::shared_kind(PlanType type) {
  auto& kind = kinds_[type.index()];
  // An empty kind is created so that the returned pointer is never null.
  if (!kind) kind = std::make_shared<KindLedger>();
  return kind;
}

void PlanLedger::retire() {
  // Only kinds that exist now are marked; copies made later are not retired.
  for (auto& kind : kinds_)
    if (kind) kind->retire();
}

bool PlanLedger::settle(std::int64_t id, RowState state) {
  for (const PlanType type : all_plan_types) {
    const auto& found = kinds_[type.index()];
    // The search goes through the const pointer, so only the type that holds `id` goes through the
    // copying `kind(type)`.
    if (found && std::ranges::any_of(found->pending(), [id](const PendingRow& row) { return row.id == id; }))
      return kind(type).settle(id, state);
  }
  return false;
}

LedgerLoadResult load_ledger_over(sqlite::Database& db) {
  LedgerLoadResult result;
  sqlite::Statement statement;
  int rc = statement.prepare(db, load_sql);
  if (rc == SQLITE_OK) {
    KindLedger* kind = nullptr;
    std::int64_t kind_code = 0;
    while ((rc = statement.step()) == SQLITE_ROW) {
      const std::int64_t code = statement.column_int(0);
      if (!kind || code != kind_code) {
        // A row of a code no plan kind has (a hand edit) belongs to no
        // report: the program never reads nor settles it.
        const auto type =
            code >= 0 && code < 10000 ? PlanType::from_code(static_cast<int>(code)) : std::nullopt;
        kind = type ? &result.ledger.kind(*type) : nullptr;
        kind_code = code;
        // With no kind, the next row looks up its code again, so every row of an unknown code is
        // skipped.
        if (!kind) continue;
      }
      kind->append(statement.column_int(1), row_state_of(statement.column_text(2)), statement.column_text(3));
    }
    // Only SQLITE_DONE counts as success. A failed prepare or step gives `ok` false, an empty
    // ledger and the database's failure text.
    if (rc == SQLITE_DONE) return result;
  }
  return {false, {}, "计划数据库操作失败：" + db.failure_text(rc)};
}

namespace {

// One type's rows in report order, from the ledger index alone.
constexpr std::string_view load_type_sql =
    "SELECT id, jieguo, yctime FROM jihua WHERE type=?1 ORDER BY yctime, id";

// Each thread writes only to the slots it claimed with fetch_add, so no slot is shared between
// threads.
struct TypeLoad {
  KindLedger kind;
  int rc = SQLITE_DONE;
  std::string error;
};

// Reads the types whose turn `next` gives it, over a connection of its own.
void load_types(const std::filesystem::path& path, std::atomic<std::size_t>& next,
                std::vector<TypeLoad>& loads) {
  sqlite::Database db;
  const int rc = db.open(path, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX);
  sqlite::Statement statement;
  int prepared = rc == SQLITE_OK ? SQLITE_OK : rc;
  if (prepared == SQLITE_OK) {
    db.set_busy_timeout(sqlite::busy_timeout_ms);
    db.exec(load_cache_sql);
    prepared = statement.prepare(db, load_type_sql);
  }
  for (std::size_t at; (at = next.fetch_add(1)) < loads.size();) {
    TypeLoad& load = loads[at];
    // When the open or the prepare failed, every type this thread claims carries the error, so
    // load_plan_ledger reports the failure.
    if (prepared != SQLITE_OK) {
      load.rc = prepared;
      load.error = db.is_open() ? db.failure_text(prepared) : sqlite::error_text(prepared);
      continue;
    }
    sqlite::StatementUse use(statement);
    // The statement is bound to the plan type's code at index `at` of all_plan_types.
    statement.bind_int(1, all_plan_types[at].code());
    while ((load.rc = statement.step()) == SQLITE_ROW)
      load.kind.append(statement.column_int(0), row_state_of(statement.column_text(1)),
                       statement.column_text(2));
    if (load.rc != SQLITE_DONE) load.error = db.failure_text(load.rc);
  }
}

}  // namespace

LedgerLoadResult load_plan_ledger(const std::filesystem::path& path) {
  // The types are read side by side, one connection a thread: the read is
  // what a start with years of plans waits for before its first report.
  std::vector<TypeLoad> loads(all_plan_types.size());
  std::atomic<std::size_t> next = 0;
  // hardware_concurrency may return 0, which counts as 1 and gives no helper threads. Eight cores
  // give 3 helpers plus the calling thread, so 4 connections.
  const unsigned helpers = std::min(std::max(std::thread::hardware_concurrency(), 1u), 4u) - 1;
  std::vector<std::thread> threads;
  // The lambda captures locals by reference; every thread is joined below before those locals go
  // out of scope.
  for (unsigned i = 0; i < helpers; ++i) threads.emplace_back([&] { load_types(path, next, loads); });
  load_types(path, next, loads);
  for (std::thread& thread : threads) thread.join();

  LedgerLoadResult result;
  for (std::size_t at = 0; at < loads.size(); ++at) {
    // The first failing type in type order is reported, with an empty ledger.
    if (loads[at].rc != SQLITE_DONE) return {false, {}, "计划数据库操作失败：" + loads[at].error};
    // Types without rows keep no kind, so the const `kind` serves them the shared empty ledger.
    if (loads[at].kind.size() > 0) result.ledger.kind(all_plan_types[at]) = std::move(loads[at].kind);
  }
  return result;
}

}  // namespace plandesk
