#pragma once
// The plan store: every plan that the plan kinds open, settle and report, as
// rows of table `jihua` in the SQLite file "mcmcsjk.mdb" of the user's data
// folder. The rows of all lotteries and kinds share the table and are told
// apart by `type`. One connection per store, used by one thread at a time
// (the window's feed keeps it on its store thread); every operation is a
// cached prepared statement with bound values.

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <stop_token>
#include <string>
#include <string_view>
#include <vector>

#include "lottery/plan_type.h"
#include "plans/plan_ledger.h"
#include "text/status.h"

namespace plandesk {

using Clock = std::function<std::chrono::system_clock::time_point()>;

inline constexpr std::string_view store_file_name = "mcmcsjk.mdb";

using StoreStatus = Status;

// A stored plan row. `zjqihao` is empty (nullopt) until the plan hits.
// `yctime` is the time the plan was opened, in UTC as
// "YYYY-MM-DDTHH:MM:SS.ffffffZ", so that its text order is its time order.
// `plan_day` is the draw day ("YYYYMMDD") whose issues `qihao1` and `qihao2`
// number, for the games that number their issues within a day; nullopt for
// the other games and for rows written before days were recorded.
struct PlanRecord {
  std::int64_t id = 0;
  std::int64_t qihao1 = 0;
  std::int64_t qihao2 = 0;
  std::optional<std::string> zjqihao;
  std::string kjh;
  std::string ych;
  std::string jieguo;
  int type = 0;  // the code as stored
  std::string yctime;
  std::optional<std::string> plan_day;
};

// The pending plan found for an issue: what settling it needs.
struct PendingPlan {
  std::int64_t id = 0;
  std::int64_t qihao2 = 0;
  std::string ych;
};

// A plan to open: it is stored as pending, with `kjh` "" and the clock's time.
struct NewPlan {
  PlanType type;
  std::int64_t qihao1 = 0;
  std::int64_t qihao2 = 0;
  std::string_view ych;
  std::optional<std::string_view> day;  // the draw day of a day game's plan
};

// The columns the report reads, valid only during the visit of the row.
struct PlanLine {
  std::int64_t qihao1 = 0;
  std::int64_t qihao2 = 0;
  std::string_view jieguo;
  std::string_view zjqihao;
  std::string_view ych;
  std::string_view kjh;
};

// A row's report columns, owned: what the lines on screen are made of.
struct PlanRow {
  std::int64_t qihao1 = 0;
  std::int64_t qihao2 = 0;
  std::string jieguo;
  std::string zjqihao;
  std::string ych;
  std::string kjh;

  PlanLine line() const { return {qihao1, qihao2, jieguo, zjqihao, ych, kjh}; }
};

struct PlanRowResult {
  StoreStatus status;
  std::optional<PlanRow> row;
};

struct LedgerAccess {
  StoreStatus status;
  const PlanLedger* ledger = nullptr;  // valid until the next change of the store
};

struct KindLedgerAccess {
  StoreStatus status;
  std::shared_ptr<const KindLedger> kind;  // never null when status is ok
};

struct FindPendingResult {
  StoreStatus status;
  std::optional<PendingPlan> plan;
};

// A pending plan with the range and day it covers.
struct PendingRange {
  PendingPlan plan;
  std::int64_t qihao1 = 0;
  std::optional<std::string> day;

  // Whether the plan covers `issue` on `day`, as `find_pending_covering`
  // takes it: a plan without a day, or a look-up without one, matches any day.
  bool covers(std::int64_t issue, const std::optional<std::string>& on) const {
    return qihao1 <= issue && issue <= plan.qihao2 && (!day || !on || *day == *on);
  }
};

struct PendingListResult {
  StoreStatus status;
  std::vector<PendingRange> plans;  // first added first
};

// A kind's settled plans as the report sums them up.
struct SettledCounts {
  StoreStatus status;
  std::int64_t settled = 0;
  std::int64_t misses = 0;  // every settled text other than a hit
};

struct NewestIssueResult {
  StoreStatus status;
  std::optional<std::string> issue;  // nullopt before the lottery's first step
};

class PlanStore {
 public:
  class Impl;
  explicit PlanStore(std::unique_ptr<Impl> impl);
  ~PlanStore();
  PlanStore(PlanStore&&) noexcept;
  PlanStore& operator=(PlanStore&&) noexcept;
  PlanStore(const PlanStore&) = delete;
  PlanStore& operator=(const PlanStore&) = delete;

  const std::filesystem::path& path() const;

  // Runs `body` as one transaction: committed when it returns ok, rolled
  // back entirely otherwise (or when the commit fails). Within a `batch` it
  // is a savepoint of the batch's transaction: rolled back alone, committed
  // with the batch. Not nestable otherwise.
  StoreStatus transaction(const std::function<StoreStatus()>& body);
  // Runs `body`, whose `transaction`s are savepoints, as one durable
  // transaction: the plan steps of a draw's kinds cost one commit (one sync
  // of the file) together, and a crash leaves all of them or none. A kind
  // whose savepoint failed leaves the others' changes to be committed. The
  // batch is rolled back whole when `body` fails or the commit does.
  StoreStatus batch(const std::function<StoreStatus()>& body);

  // The first-added pending plan of `type` whose range holds `issue` on
  // `day`. A plan without a day is taken on any day, and so is every plan
  // when `day` is nullopt.
  FindPendingResult find_pending_covering(PlanType type, std::int64_t issue,
                                          std::optional<std::string_view> day = std::nullopt);
  // Every pending plan of `type`, first added first: a few rows at most.
  PendingListResult list_pending(PlanType type);
  // Counted in the store's index, without the ledger: for a caller that
  // shows only the figures and must not wait for every row to be read.
  SettledCounts count_settled(PlanType type);
  StoreStatus settle_hit(std::int64_t id, std::string_view zjqihao, std::string_view kjh);
  StoreStatus settle_miss(std::int64_t id);
  StoreStatus open_plan(const NewPlan& plan);
  // Deletes every pending plan of `type` but the one added last.
  StoreStatus prune_pending(PlanType type);

  // The plans of `type`, oldest first (by `yctime`, ties by `id`).
  StoreStatus visit_plans(PlanType type, const std::function<void(const PlanLine&)>& visit);
  // Every column of the plans of `type`, in the same order, one row at a
  // time: an export of any size holds one row in memory. The visit ends
  // early, without an error, when `visit` returns false.
  StoreStatus visit_records(PlanType type, const std::function<bool(const PlanRecord&)>& visit);

  // The newest issue a step of `lottery` has taken, as received: whatever
  // process stepped it, a reply drawn before it is old news.
  NewestIssueResult newest_issue(LotteryCode lottery);
  // Records `issue` as the newest of `lottery`, in the step's transaction.
  // A store without the table (one that could not take it) records nothing.
  StoreStatus note_newest_issue(LotteryCode lottery, std::string_view issue);

  // Deletes every plan of every type, and the newest issues with them: a
  // fresh start takes the service's draws as they come.
  StoreStatus clear();

  // The ledger of the store's plans (order, states, figures per type). It
  // is read from the file when not in memory yet: at the first use, or
  // after a failed change dropped it. Not within a transaction.
  LedgerAccess ledger();
  // The ledger of one type, shared with whoever shows it.
  KindLedgerAccess kind_ledger(PlanType type);
  bool has_ledger() const;
  // Counts the store's changes; a ledger read at `generation()` elsewhere
  // (see `load_plan_ledger`) is adopted only if nothing changed since and
  // no ledger was read here meanwhile.
  std::uint64_t generation() const;
  bool adopt_ledger(PlanLedger ledger, std::uint64_t generation);
  // One row by id, for the report lines on screen. A row the ledger names
  // that is no longer there drops the ledger (see `take_outside_change`).
  PlanRowResult read_row(std::int64_t id);
  // One row by id that may be gone for good reason (a pending plan a step
  // pruned): no row, and no error, when it is not there.
  PlanRowResult find_row(std::int64_t id);

  // A read-only connection of this store's own to the same file, opened at
  // the first call and then shared: what a report handed to another thread
  // reads its rows through, so that whoever shows it never uses this store
  // (WAL lets it read while this store writes). Asked on this store's
  // thread; the reader is then used by one thread at a time. Null, with the
  // error, when it cannot be opened.
  struct ReaderAccess {
    StoreStatus status;
    std::shared_ptr<PlanStore> reader;
  };
  ReaderAccess reader();

  // Whether the plans may have changed behind the store since the last
  // call: another program wrote to the file, or a row the ledger named
  // could not be read. The ledger is then dropped, to be read again when
  // next used, and whatever shows the plans should lay them out anew. One
  // cheap pragma: meant to be asked once per feed cycle.
  bool take_outside_change();

 private:
  std::unique_ptr<Impl> impl_;
};

struct OpenStoreResult {
  std::unique_ptr<PlanStore> store;  // null when no store could be opened at all
  std::filesystem::path set_aside;   // non-empty when an unusable file was renamed aside
  std::string error;                 // non-empty (a short UTF-8 message) when store is null
  // With no store: the cause may pass by itself (a full disk, an I/O
  // error, a file busy or locked by another program), so opening again
  // later may work. False: the folder or file needs mending first.
  bool may_pass = false;
  bool stopped = false;  // the upgrade was stopped: no store, no error
};

// A store of an older version lacks the indexes and the counts table this
// version reads; opening builds them, reading every row, which takes
// seconds with years of plans.
struct StoreUpgrade {
  // Ends the upgrade soon after it is requested, with the rows as they were;
  // the next opening finishes it.
  std::stop_token stop;
  // Called on the opening thread when an upgrade begins, so that whoever
  // waits can say why.
  std::function<void()> started;
};

// Opens "mcmcsjk.mdb" in `data_dir` (created when missing). No file there:
// a new store with the empty table is created, readable by its owner only.
// A usable store is opened with its rows unchanged. A file that is not a
// usable plan store is never overwritten: it is renamed aside with a
// timestamp suffix (told in `set_aside`) and a new store takes its place.
// `clock` gives the time of new plans and of the suffix; default: system clock.
OpenStoreResult open_store(const std::filesystem::path& data_dir, Clock clock = {},
                           const StoreUpgrade& upgrade = {});

// A second, read-only connection to the store file at `file`, for reading
// on another thread (an export) while the program's store stays with the
// user-interface thread. Nothing is checked, migrated or set aside; every
// change through it fails.
OpenStoreResult open_store_reader(const std::filesystem::path& file);

// Deletes every plan of every lottery and kind.
StoreStatus clear_plans(PlanStore& store);

}  // namespace plandesk
