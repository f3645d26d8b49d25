/*
 * Keeps accounts in one SQLite table. The constructor opens or creates the database and its
 * schema, and each public method takes `mutex_`, prepares its statements fresh and steps them.
 * Passwords are hashed before the lock is taken, and `authenticate` compares digests after
 * releasing it, so the slow digest never holds other callers. `ensure_account` and
 * `register_account` both end in `insert`, which relies on the caller already holding the lock. A
 * NULL `payout_account` column marks an account whose payout details are still unbound.
 */
#include "plandesk-service/account_store.h"

namespace plandesk::stand_in {
namespace {

// `referrer_id` points back into the same table; the index serves the lookup by referrer in
// `referrals`.
constexpr const char* schema = R"sql(
CREATE TABLE IF NOT EXISTS accounts (
  id             INTEGER PRIMARY KEY AUTOINCREMENT,
  name           TEXT    NOT NULL UNIQUE,
  password_salt  TEXT    NOT NULL,
  password_hash  TEXT    NOT NULL,
  qq             TEXT    NOT NULL,
  referrer_id    INTEGER REFERENCES accounts(id),
  registered_at  INTEGER NOT NULL,
  payout_account TEXT,
  payout_holder  TEXT
);
CREATE INDEX IF NOT EXISTS accounts_by_referrer ON accounts(referrer_id);
)sql";

// A statement that fails to prepare is kept empty; its step then fails as
// any other failed step does.
sqlite::Statement prepare(sqlite::Database& db, std::string_view sql) {
  sqlite::Statement statement;
  statement.prepare(db, sql);
  return statement;
}

std::string text(const sqlite::Statement& statement, int column) {
  return std::string(statement.column_text(column));
}

}  // namespace

AccountStore::AccountStore(const std::filesystem::path& file) {
  // On a failed open the schema is never run and `ok_` is left untouched.
  if (db_.open(file, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX) != SQLITE_OK) return;
  db_.set_busy_timeout(sqlite::busy_timeout_ms);
  // `ok_` becomes true only when the whole schema script succeeds.
  ok_ = db_.exec(schema) == SQLITE_OK;
}

std::string AccountStore::error() const {
  const std::lock_guard lock(mutex_);
  return db_.error_message();
}

bool AccountStore::ensure_account(const NewAccount& account, std::int64_t now) {
  // The hash is computed even when the name already exists, and outside the lock.
  const PasswordHash hash = hash_password(account.password);
  const std::lock_guard lock(mutex_);
  auto find = prepare(db_, "SELECT id FROM accounts WHERE name = ?");
  find.bind_text(1, account.name);
  const int found = find.step();
  // An existing name counts as success without touching its stored password.
  if (found == SQLITE_ROW) return true;
  // Any result other than a row or the end of rows is a database error.
  if (found != SQLITE_DONE) return false;
  return insert(account, hash, now) == RegisterOutcome::created;
}

std::optional<std::int64_t> AccountStore::authenticate(const std::string& name, const std::string& password) {
  std::int64_t id = 0;
  PasswordHash stored;
  {
    const std::lock_guard lock(mutex_);
    auto find = prepare(db_, "SELECT id, password_salt, password_hash FROM accounts WHERE name = ?");
    find.bind_text(1, name);
    // An unknown name and a database error both give nullopt, just as a wrong password does.
    if (find.step() != SQLITE_ROW) return std::nullopt;
    id = find.column_int(0);
    stored = {text(find, 1), text(find, 2)};
  }
  // The digest takes a while on purpose; other requests need not wait for it.
  if (!password_matches(password, stored)) return std::nullopt;
  return id;
}

RegisterOutcome AccountStore::register_account(const NewAccount& account, std::int64_t now) {
  const PasswordHash hash = hash_password(account.password);
  const std::lock_guard lock(mutex_);
  return insert(account, hash, now);
}

// The caller must hold `mutex_`. A name taken between this check and the insert would still be
// refused by the UNIQUE constraint, coming out as failed.
RegisterOutcome AccountStore::insert(const NewAccount& account, const PasswordHash& hash, std::int64_t now) {
  auto taken = prepare(db_, "SELECT 1 FROM accounts WHERE name = ?");
  taken.bind_text(1, account.name);
  const int name_found = taken.step();
  if (name_found == SQLITE_ROW) return RegisterOutcome::name_taken;
  if (name_found != SQLITE_DONE) return RegisterOutcome::failed;

  std::optional<std::int64_t> referrer;
  if (account.promoter_code) {
    auto find = prepare(db_, "SELECT id FROM accounts WHERE id = ?");
    // The code minus `promoter_code_offset` is the promoter's id: a code equal to the offset plus
    // 7 looks up account 7.
    find.bind_int(1, *account.promoter_code - promoter_code_offset);
    const int promoter_found = find.step();
    // No row means no such promoter; any other non-row result is a database error.
    if (promoter_found == SQLITE_DONE) return RegisterOutcome::promoter_unknown;
    if (promoter_found != SQLITE_ROW) return RegisterOutcome::failed;
    referrer = find.column_int(0);
  }

  auto add =
      prepare(db_,
              "INSERT INTO accounts (name, password_salt, password_hash, qq, referrer_id, registered_at) "
              "VALUES (?, ?, ?, ?, ?, ?)");
  add.bind_text(1, account.name);
  add.bind_text(2, hash.salt);
  add.bind_text(3, hash.digest);
  add.bind_text(4, account.qq);
  // Without a promoter code, `referrer_id` is stored as NULL.
  if (referrer)
    add.bind_int(5, *referrer);
  else
    add.bind_null(5);
  add.bind_int(6, now);
  return add.step() == SQLITE_DONE ? RegisterOutcome::created : RegisterOutcome::failed;
}

bool AccountStore::change_password(std::int64_t account_id, const std::string& new_password) {
  const PasswordHash hash = hash_password(new_password);
  const std::lock_guard lock(mutex_);
  auto update = prepare(db_, "UPDATE accounts SET password_salt = ?, password_hash = ? WHERE id = ?");
  update.bind_text(1, hash.salt);
  update.bind_text(2, hash.digest);
  update.bind_int(3, account_id);
  // An id with no row still steps to done but changes nothing, so `changes()` is what makes that
  // case return false.
  return update.step() == SQLITE_DONE && db_.changes() == 1;
}

std::vector<Referral> AccountStore::referrals(std::int64_t account_id) {
  const std::lock_guard lock(mutex_);
  auto list = prepare(db_, "SELECT name, registered_at FROM accounts WHERE referrer_id = ? ORDER BY id");
  list.bind_int(1, account_id);
  std::vector<Referral> result;
  while (list.step() == SQLITE_ROW) result.push_back({text(list, 0), list.column_int(1)});
  return result;
}

std::optional<PayoutAccount> AccountStore::payout_account(std::int64_t account_id) {
  const std::lock_guard lock(mutex_);
  auto find = prepare(db_, "SELECT payout_account, payout_holder FROM accounts WHERE id = ?");
  find.bind_int(1, account_id);
  // A missing account and an unbound one both give nullopt.
  if (find.step() != SQLITE_ROW || find.column_is_null(0)) return std::nullopt;
  return PayoutAccount{text(find, 0), text(find, 1)};
}

BindOutcome AccountStore::bind_payout_account(std::int64_t account_id, const PayoutAccount& payout) {
  const std::lock_guard lock(mutex_);
  // The condition on the column makes bind-once hold even for two binds that
  // arrive at the same time.
  auto update = prepare(
      db_,
      "UPDATE accounts SET payout_account = ?, payout_holder = ? WHERE id = ? AND payout_account IS NULL");
  update.bind_text(1, payout.account);
  update.bind_text(2, payout.holder);
  update.bind_int(3, account_id);
  if (update.step() != SQLITE_DONE) return BindOutcome::failed;
  // Zero changes covers both an already bound account and an id with no row; both report
  // `already_bound`.
  return db_.changes() == 1 ? BindOutcome::bound : BindOutcome::already_bound;
}

}  // namespace plandesk::stand_in
