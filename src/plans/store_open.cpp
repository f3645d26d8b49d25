// open_store: finding, checking, creating and (when unusable) setting aside
// the store file.

#include <array>
#include <cctype>
#include <cstring>
#include <ctime>
#include <set>
#include <system_error>

#include "plans/newest_issue_table.h"
#include "plans/plan_store.h"
#include "plans/plan_store_impl.h"
#include "plans/settled_counts_table.h"
#include "platform/calendar_time.h"
#include "platform/error_text.h"
#include "platform/private_files.h"
#include "sqlite/failure_may_pass.h"

namespace plandesk {
namespace {

namespace fs = std::filesystem;

constexpr const char* schema_sql =
    "CREATE TABLE jihua ("
    "id INTEGER PRIMARY KEY AUTOINCREMENT, "
    "qihao1 INTEGER, qihao2 INTEGER, "
    "zjqihao TEXT, kjh TEXT, ych TEXT, jieguo TEXT, "
    "type INTEGER, yctime TEXT, plan_day TEXT)";

// Stores written before plans carried their draw day lack the column; it is
// added on opening, and their rows keep no day.
constexpr const char* add_day_sql = "ALTER TABLE jihua ADD COLUMN plan_day TEXT";

// The covering and pruning look-ups touch only the pending rows of a type;
// the report reads a type's rows in time order without sorting, and the
// ledger reads their ids and states from the index alone, never the rows
// with their long predictions. The time index of older stores, which the
// ledger index includes, is replaced once.
constexpr const char* index_sql =
    "CREATE INDEX IF NOT EXISTS jihua_pending ON jihua(type, jieguo, qihao1);"
    "CREATE INDEX IF NOT EXISTS jihua_ledger ON jihua(type, yctime, id, jieguo);"
    "DROP INDEX IF EXISTS jihua_time;";

// Sibling files SQLite keeps next to a database; they belong to it and move
// with it.
constexpr std::array<const char*, 3> sibling_suffixes = {"-journal", "-wal", "-shm"};

fs::path with_suffix(const fs::path& path, std::string_view suffix) {
  fs::path result = path;
  result += std::string(suffix);
  return result;
}

std::string open_error(std::string_view detail) {
  return "无法打开计划数据库：" + std::string(detail);
}

enum class Verdict { usable, unusable, failed, stopped };

struct Probe {
  Verdict verdict = Verdict::failed;
  std::unique_ptr<PlanStore::Impl> impl;
  std::string error;
  bool may_pass = false;  // a failure that trying again later may not meet
};

// Errors that say something about the file's content rather than about
// access to it (a locked or unreadable file is not set aside).
bool is_content_error(int rc) {
  const int primary = rc & 0xff;
  return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT || primary == SQLITE_ERROR ||
         primary == SQLITE_SCHEMA;
}

Probe failed(Verdict verdict, std::string error, bool may_pass = false) {
  return {verdict, nullptr, std::move(error), may_pass};
}

Probe database_failure(const sqlite::Database& db, int rc) {
  return failed(is_content_error(rc) ? Verdict::unusable : Verdict::failed, open_error(db.error_message()),
                sqlite::failure_may_pass(rc, db.system_error()));
}

Probe system_failure(const std::error_code& error) {
  return failed(Verdict::failed, open_error(error_text(error)),
                sqlite::system_failure_may_pass(errno_of(error)));
}

// SQLite's type affinity of a declared column type.
enum class Affinity { integer, text, blob, real, numeric };

Affinity affinity_of(std::string declared) {
  for (auto& c : declared) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  const auto has = [&](const char* part) { return declared.find(part) != std::string::npos; };
  if (has("INT")) return Affinity::integer;
  if (has("CHAR") || has("CLOB") || has("TEXT")) return Affinity::text;
  if (has("BLOB") || declared.empty()) return Affinity::blob;
  if (has("REAL") || has("FLOA") || has("DOUB")) return Affinity::real;
  return Affinity::numeric;
}

// Whether table `jihua` has exactly the store's columns, each with an
// affinity under which the bound values compare and read back as written,
// and `id` as the row id. `plan_day` may be missing (an older store);
// `has_day` tells whether it is there.
Probe check_table(sqlite::Database& db, bool& has_day) {
  sqlite::Statement statement;
  int rc = statement.prepare(
      db, "SELECT count(*) FROM sqlite_master WHERE type='table' AND name=?1 COLLATE NOCASE");
  if (rc != SQLITE_OK) return database_failure(db, rc);
  statement.bind_text(1, "jihua");
  rc = statement.step();
  if (rc != SQLITE_ROW) return database_failure(db, rc);
  if (statement.column_int(0) != 1) return failed(Verdict::unusable, open_error("没有计划表 jihua"));
  statement.reset();

  rc = statement.prepare(db, "SELECT name, type, pk FROM pragma_table_info(?1)");
  if (rc != SQLITE_OK) return database_failure(db, rc);
  statement.bind_text(1, "jihua");
  std::set<std::string> seen;
  bool shape_ok = true;
  while ((rc = statement.step()) == SQLITE_ROW) {
    std::string name(statement.column_text(0));
    for (auto& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    const Affinity affinity = affinity_of(std::string(statement.column_text(1)));
    const bool numeric =
        affinity == Affinity::integer || affinity == Affinity::numeric || affinity == Affinity::real;
    if (name == "id") {
      std::string declared(statement.column_text(1));
      for (auto& c : declared) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
      shape_ok = shape_ok && declared == "INTEGER" && statement.column_int(2) == 1;
    } else if (name == "qihao1" || name == "qihao2" || name == "type") {
      shape_ok = shape_ok && numeric;
    } else if (name == "zjqihao" || name == "kjh" || name == "ych" || name == "jieguo" ||
               name == "plan_day") {
      // Numeric affinity would turn a prediction such as 0123 into 123.
      shape_ok = shape_ok && (affinity == Affinity::text || affinity == Affinity::blob);
    } else if (name == "yctime") {
      // The stored time text never looks like a number, so a DATETIME column
      // (numeric affinity) keeps it as written.
      shape_ok = shape_ok && affinity != Affinity::integer && affinity != Affinity::real;
    } else {
      shape_ok = false;
    }
    seen.insert(name);
  }
  if (rc != SQLITE_DONE) return database_failure(db, rc);
  has_day = seen.contains("plan_day");
  if (!shape_ok || seen.size() != (has_day ? 10u : 9u))
    return failed(Verdict::unusable, open_error("计划表 jihua 的结构不符"));

  // A WITHOUT ROWID table has no row id to number new plans.
  rc = statement.prepare(db, "SELECT rowid FROM jihua LIMIT 0");
  if (rc != SQLITE_OK) return database_failure(db, rc);
  return {Verdict::usable, nullptr, {}};
}

// Whether the store lacks an index or the counts table of this version, or
// still has the time index these replace: what opening builds, reading
// every row.
bool needs_upgrade(sqlite::Database& db) {
  sqlite::Statement statement;
  if (statement.prepare(db,
                        "SELECT count(*) = 2 AND sum(name='jihua_time') = 0 FROM sqlite_master "
                        "WHERE type='index' AND name IN ('jihua_pending', 'jihua_ledger', 'jihua_time')") !=
          SQLITE_OK ||
      statement.step() != SQLITE_ROW)
    return true;
  return statement.column_int(0) == 0 || !has_counts_table(db);
}

// False with `error` set when the file cannot be read: a read that fails
// says nothing about what the file holds.
bool has_sqlite_header(const fs::path& path, std::error_code& error) {
  FileReader reader(path);
  if (!reader.is_open()) {
    error = reader.error();
    return false;
  }
  char header[16] = {};
  std::size_t got = 0;
  while (got < sizeof header) {
    const FileRead read = reader.read(header + got, sizeof header - got);
    if (!read.ok) {
      error = read.error;
      return false;
    }
    if (read.count == 0) break;
    got += read.count;
  }
  return got == sizeof header && std::memcmp(header, "SQLite format 3", 16) == 0;
}

// Opens and checks the file at `path`. Only a file that starts like a SQLite
// database is handed to SQLite, so that nothing is ever written into a file
// of another format (SQLite may roll back a journal into it).
Probe probe(const fs::path& path, const Clock& clock, const StoreUpgrade& upgrade) {
  std::error_code ec;
  const bool regular = fs::is_regular_file(path, ec);
  // What cannot be looked at (an I/O error) is no proof of another kind of file.
  if (ec && ec != std::errc::no_such_file_or_directory) return system_failure(ec);
  if (!regular) return failed(Verdict::unusable, open_error("不是普通文件"));
  std::error_code read_error;
  if (!has_sqlite_header(path, read_error)) {
    if (read_error) return system_failure(read_error);
    return failed(Verdict::unusable, open_error("不是 SQLite 数据库"));
  }

  sqlite::Database db;
  int rc = db.open(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX);
  if (rc != SQLITE_OK) return database_failure(db, rc);
  db.set_busy_timeout(sqlite::busy_timeout_ms);
  db.exec("PRAGMA trusted_schema=OFF");

  bool has_day = false;
  Probe checked = check_table(db, has_day);
  if (checked.verdict != Verdict::usable) return checked;
  // A store that cannot take the column (read-only, full disk) is reported,
  // never set aside: its plans are intact.
  if (!has_day) {
    rc = db.exec(add_day_sql);
    if (rc != SQLITE_OK)
      return failed(Verdict::failed, open_error(db.error_message()),
                    sqlite::failure_may_pass(rc, db.system_error()));
  }

  // Durability first: every committed step is synced to the disk before the
  // step returns. On a read-only file these fail and every write reports it.
  db.exec("PRAGMA journal_mode=WAL");
  db.exec("PRAGMA synchronous=FULL");
  // A report reads every plan of its type, spread over the whole file; a
  // page cache of up to 64 MiB keeps a large store's pages in memory between
  // reports. (Memory-mapped reads would be faster still, but turn a disk
  // error into a crash.)
  db.exec("PRAGMA cache_size=-65536");
  if (needs_upgrade(db)) {
    if (upgrade.started) upgrade.started();
    // Each statement is a transaction of its own: a stop, a kill or a power
    // cut leaves the pieces done and the rows as they were, and the next
    // opening does the rest. A piece that fails (a read-only file, another
    // program holding the file) leaves the store usable, only slower.
    const sqlite::InterruptOnStop interrupt(db, upgrade.stop);
    db.exec(index_sql);
    install_counts_table(db);
    if (upgrade.stop.stop_requested()) return failed(Verdict::stopped, {});
  }
  install_newest_issue_table(db);

  std::string prepare_error;
  auto impl = PlanStore::Impl::create(std::move(db), path, clock, prepare_error);
  if (!impl) return failed(Verdict::unusable, open_error(prepare_error));
  return {Verdict::usable, std::move(impl), {}};
}

std::string local_stamp(std::chrono::system_clock::time_point time) {
  const auto t = std::chrono::system_clock::to_time_t(time);
  // A moment the calendar cannot tell still gives a name, from the epoch.
  const std::tm local = local_calendar_time(t).value_or(std::tm{});
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
  return text;
}

bool anything_at(const fs::path& path) {
  std::error_code ec;
  return fs::symlink_status(path, ec).type() != fs::file_type::not_found;
}

// A name beside `path` that neither it nor its siblings use yet.
fs::path aside_name(const fs::path& path, const Clock& clock) {
  const fs::path base = with_suffix(path, ".unusable-" + local_stamp(clock()));
  for (int n = 1;; ++n) {
    const fs::path candidate = n == 1 ? base : with_suffix(base, "-" + std::to_string(n));
    bool free = !anything_at(candidate);
    for (const char* suffix : sibling_suffixes) free = free && !anything_at(with_suffix(candidate, suffix));
    if (free) return candidate;
  }
}

// Moves the file at `path` and its SQLite siblings to `aside`. A journal left
// beside a fresh store would be played into it, so the siblings go too.
Probe move_aside(const fs::path& path, const fs::path& aside) {
  const auto refused = [](const std::error_code& error) {
    return failed(Verdict::failed, "无法移开不可用的计划数据库：" + error_text(error),
                  sqlite::system_failure_may_pass(errno_of(error)));
  };
  if (anything_at(path))
    if (const auto error = rename_no_replace(path, aside)) return refused(error);
  for (const char* suffix : sibling_suffixes) {
    const fs::path sibling = with_suffix(path, suffix);
    if (anything_at(sibling))
      if (const auto error = rename_no_replace(sibling, with_suffix(aside, suffix))) return refused(error);
  }
  return {Verdict::usable, nullptr, {}, false};
}

void remove_with_siblings(const fs::path& path) {
  std::error_code ec;
  fs::remove(path, ec);
  for (const char* suffix : sibling_suffixes) fs::remove(with_suffix(path, suffix), ec);
}

// Creates the store with its empty table under a temporary name, owner-only,
// and moves it into place only when complete, so that an interrupted
// creation never leaves a half-made store at the path. Verdict `usable`
// when done.
Probe create_store(const fs::path& path) {
  const fs::path temporary = with_suffix(path, ".creating");
  remove_with_siblings(temporary);  // ours, left by an interrupted creation
  if (const auto error = create_private_file(temporary)) return system_failure(error);

  sqlite::Database db;
  int rc = db.open(temporary, SQLITE_OPEN_READWRITE);
  if (rc == SQLITE_OK) {
    db.exec("PRAGMA synchronous=FULL");
    rc = db.exec("BEGIN IMMEDIATE");
    if (rc == SQLITE_OK) rc = db.exec(schema_sql);
    if (rc == SQLITE_OK) rc = db.exec(index_sql);
    if (rc == SQLITE_OK && !install_counts_table(db)) rc = SQLITE_ERROR;
    if (rc == SQLITE_OK) rc = db.exec("COMMIT");
  }
  Probe result{Verdict::usable, nullptr, {}, false};
  if (rc != SQLITE_OK) {
    result = database_failure(db, rc);
    result.verdict = Verdict::failed;  // a store being made is never set aside
  }
  db.close();
  if (result.verdict == Verdict::usable)
    if (const auto error = rename_no_replace(temporary, path); error && error != std::errc::file_exists)
      result = system_failure(error);
  remove_with_siblings(temporary);
  return result;
}

}  // namespace

OpenStoreResult open_store_reader(const std::filesystem::path& file) {
  OpenStoreResult result;
  sqlite::Database db;
  const int rc = db.open(file, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX);
  if (rc != SQLITE_OK) {
    result.error = open_error(db.is_open() ? db.error_message() : sqlite::error_text(rc));
    return result;
  }
  db.set_busy_timeout(sqlite::busy_timeout_ms);
  db.exec("PRAGMA trusted_schema=OFF");
  std::string prepare_error;
  auto impl = PlanStore::Impl::create(std::move(db), file, {}, prepare_error);
  if (!impl) {
    result.error = open_error(prepare_error);
    return result;
  }
  result.store = std::make_unique<PlanStore>(std::move(impl));
  return result;
}

OpenStoreResult open_store(const std::filesystem::path& data_dir, Clock clock, const StoreUpgrade& upgrade) {
  if (!clock) clock = [] { return std::chrono::system_clock::now(); };
  OpenStoreResult result;
  std::error_code ec;
  fs::create_directories(data_dir, ec);
  const std::error_code folder_error = ec;
  if (!fs::is_directory(data_dir, ec)) {
    result.error = open_error("数据目录不可用");
    result.may_pass = folder_error && sqlite::system_failure_may_pass(folder_error.value());
    return result;
  }
  const fs::path path = data_dir / store_file_name;

  if (anything_at(path)) {
    Probe found = probe(path, clock, upgrade);
    if (found.verdict == Verdict::usable) {
      result.store = std::make_unique<PlanStore>(std::move(found.impl));
      return result;
    }
    if (found.verdict == Verdict::stopped) {
      result.stopped = true;
      return result;
    }
    if (found.verdict == Verdict::failed) {
      result.error = std::move(found.error);
      result.may_pass = found.may_pass;
      return result;
    }
    const fs::path aside = aside_name(path, clock);
    if (Probe moved = move_aside(path, aside); moved.verdict != Verdict::usable) {
      result.error = std::move(moved.error);
      result.may_pass = moved.may_pass;
      return result;
    }
    result.set_aside = aside;
  } else {
    // Journal files without their database would be played into the new one.
    bool orphans = false;
    for (const char* suffix : sibling_suffixes) orphans = orphans || anything_at(with_suffix(path, suffix));
    if (orphans) move_aside(path, aside_name(path, clock));
  }

  if (Probe made = create_store(path); made.verdict != Verdict::usable) {
    result.error = std::move(made.error);
    result.may_pass = made.may_pass;
    return result;
  }
  Probe created = probe(path, clock, upgrade);
  if (created.verdict == Verdict::stopped) {
    result.stopped = true;
    return result;
  }
  if (created.verdict != Verdict::usable) {
    result.error = created.error.empty() ? open_error("新建失败") : std::move(created.error);
    result.may_pass = created.may_pass;
    return result;
  }
  result.store = std::make_unique<PlanStore>(std::move(created.impl));
  return result;
}

}  // namespace plandesk
