#include "engine/store/prefs_db.h"

#include <sqlite3.h>
#include <strings.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace engine {

namespace {

// Long enough for another instance of the game to finish its own short write, short
// enough that a stuck lock does not freeze the game for long before it stops saving.
constexpr int kBusyTimeoutMs = 1000;

constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY, value)";

// A string_view of an empty string may have a null data pointer, which SQLite would bind
// as NULL instead of as an empty text.
const char* textPointer(std::string_view text) { return text.data() != nullptr ? text.data() : ""; }

int bindText(sqlite3_stmt* statement, int index, std::string_view text) {
  // SQLITE_STATIC: every statement is reset and its bindings cleared before the call
  // that bound the text returns.
  return sqlite3_bind_text64(statement, index, textPointer(text), text.size(), SQLITE_STATIC,
                             SQLITE_UTF8);
}

// Resets a statement (ending its read) when the scope that stepped it ends.
struct ResetOnExit {
  sqlite3_stmt* statement;
  ~ResetOnExit() {
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
  }
};

bool equalsIgnoringCase(const unsigned char* text, const char* expected) {
  return text != nullptr && strcasecmp(reinterpret_cast<const char*>(text), expected) == 0;
}

PrefsDb::Problem classify(int resultCode) {
  switch (resultCode & 0xff) {
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
      return PrefsDb::Problem::damaged;
    case SQLITE_READONLY:
      return PrefsDb::Problem::readOnly;
    default:
      return PrefsDb::Problem::unusable;
  }
}

struct Check {
  int resultCode = SQLITE_OK;  // an SQLite error, or SQLITE_OK
  std::string damage;          // set when the file reads fine but is not ours
};

// Whether the whole file reads back consistently and holds a prefs table we can use.
// Only reads, so it can tell a damaged file from a healthy one even when it is read-only.
Check checkContents(sqlite3* db) {
  Check check;
  sqlite3_stmt* statement = nullptr;
  auto fail = [&](int rc) {
    check.resultCode = rc;
    check.damage = sqlite3_errmsg(db);
    sqlite3_finalize(statement);
    return check;
  };

  // The full check: quick_check passes a file whose index disagrees with its table (a key
  // stored twice, an index entry changed), and writing into such a file spreads the damage.
  // The file is small, so the full check costs next to nothing at start-up.
  int rc = sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &statement, nullptr);
  if (rc != SQLITE_OK) return fail(rc);
  rc = sqlite3_step(statement);
  if (rc != SQLITE_ROW) return fail(rc);
  if (!equalsIgnoringCase(sqlite3_column_text(statement, 0), "ok")) {
    const unsigned char* finding = sqlite3_column_text(statement, 0);
    check.damage = finding != nullptr ? reinterpret_cast<const char*>(finding) : "malformed";
    sqlite3_finalize(statement);
    return check;
  }
  sqlite3_finalize(statement);
  statement = nullptr;

  rc = sqlite3_prepare_v2(db, "SELECT type FROM sqlite_master WHERE name = 'prefs' COLLATE NOCASE",
                          -1, &statement, nullptr);
  if (rc != SQLITE_OK) return fail(rc);
  rc = sqlite3_step(statement);
  if (rc == SQLITE_DONE) {  // a new file: the table is created once the file is writable
    sqlite3_finalize(statement);
    return check;
  }
  if (rc != SQLITE_ROW) return fail(rc);
  if (!equalsIgnoringCase(sqlite3_column_text(statement, 0), "table")) {
    check.damage = "its prefs entry is not a table";
    sqlite3_finalize(statement);
    return check;
  }
  sqlite3_finalize(statement);
  statement = nullptr;

  // Exactly (key TEXT PRIMARY KEY, value): a declared type on value would give it an
  // affinity that converts what we store (a REAL column turns ints into floats).
  rc = sqlite3_prepare_v2(db, "PRAGMA table_info(prefs)", -1, &statement, nullptr);
  if (rc != SQLITE_OK) return fail(rc);
  int columns = 0;
  bool keyOk = false;
  bool valueOk = false;
  while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
    ++columns;
    const unsigned char* name = sqlite3_column_text(statement, 1);
    const unsigned char* type = sqlite3_column_text(statement, 2);
    const int primaryKey = sqlite3_column_int(statement, 5);
    if (equalsIgnoringCase(name, "key")) {
      keyOk = equalsIgnoringCase(type, "TEXT") && primaryKey == 1;
    } else if (equalsIgnoringCase(name, "value")) {
      valueOk = (equalsIgnoringCase(type, "") || equalsIgnoringCase(type, "BLOB") ||
                 equalsIgnoringCase(type, "ANY")) &&
                primaryKey == 0;
    }
  }
  if (rc != SQLITE_DONE) return fail(rc);
  sqlite3_finalize(statement);
  if (columns != 2 || !keyOk || !valueOk) check.damage = "its prefs table has a different shape";
  return check;
}

// Why the file's header makes it unusable, or empty. SQLite opens a file whose write
// version (byte 18) is above 2 read-only, as if it came from a newer format, and refuses
// every read of one whose schema format (bytes 44-47) it does not know; every start would
// then say the file cannot be written though a fresh one could be. Values this game never
// writes are damage, like any other.
std::string headerDamage(const std::filesystem::path& file) {
  std::FILE* in = std::fopen(file.c_str(), "rb");
  if (in == nullptr) return "";
  unsigned char header[48] = {};
  const std::size_t got = std::fread(header, 1, sizeof header, in);
  std::fclose(in);
  constexpr char kMagic[] = "SQLite format 3";  // with its terminating NUL: 16 bytes
  if (got < 20 || std::memcmp(header, kMagic, sizeof kMagic) != 0) return "";
  const auto known = [](unsigned char version) { return version == 1 || version == 2; };
  if (!known(header[18]) || !known(header[19])) {
    return "its header holds file format versions " + std::to_string(header[18]) + " and " +
           std::to_string(header[19]);
  }
  if (got < sizeof header) return "";
  const std::uint32_t schemaFormat = std::uint32_t(header[44]) << 24 |
                                     std::uint32_t(header[45]) << 16 |
                                     std::uint32_t(header[46]) << 8 | std::uint32_t(header[47]);
  // 0 is a file whose schema is still empty.
  if (schemaFormat > 4) {
    return "its header holds schema format " + std::to_string(schemaFormat);
  }
  return "";
}

void keepWalOnClose(sqlite3* db, bool keep) {
  int flag = keep ? 1 : 0;
  sqlite3_file_control(db, "main", SQLITE_FCNTL_PERSIST_WAL, &flag);
  sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, flag, nullptr);
}

// Runs one statement that returns no rows the caller needs.
int execute(sqlite3* db, const char* sql) {
  return sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
}

}  // namespace

PrefsDb::Opened PrefsDb::openFile(const std::filesystem::path& file) {
  std::error_code ec;
  const bool existed =
      std::filesystem::symlink_status(file, ec).type() != std::filesystem::file_type::not_found;

  Opened out;
  auto failWith = [&](Problem problem, std::string reason) {
    out.db.reset();
    out.problem = problem;
    out.reason = std::move(reason);
    return std::move(out);
  };

  sqlite3* raw = nullptr;
  int rc =
      sqlite3_open_v2(file.c_str(), &raw,
                      SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_EXRESCODE, nullptr);
  if (rc != SQLITE_OK) {
    std::string message = raw != nullptr ? sqlite3_errmsg(raw) : sqlite3_errstr(rc);
    sqlite3_close(raw);
    // A file that is there but cannot even be opened (no read permission, a directory
    // in its place) is as useless as a damaged one; moving it aside frees the name.
    if (existed) return failWith(Problem::damaged, "it could not be opened: " + message);
    return failWith(Problem::unusable, "the file could not be created: " + message);
  }
  out.db.reset(new PrefsDb(raw));
  sqlite3_busy_timeout(raw, kBusyTimeoutMs);
  // Until the file is known to be good, closing must leave its -wal alone: by default the
  // last connection to close checkpoints the WAL into the main file and deletes it, which
  // would write into a damaged file and destroy the commits a damaged file may still hold
  // in its WAL before it is moved aside.
  keepWalOnClose(raw, true);

  if (std::string damage = headerDamage(file); !damage.empty()) {
    return failWith(Problem::damaged, std::move(damage));
  }
  const Check check = checkContents(raw);
  if (check.resultCode != SQLITE_OK) {
    return failWith(classify(check.resultCode), check.damage);
  }
  if (!check.damage.empty()) return failWith(Problem::damaged, check.damage);

  if (sqlite3_db_readonly(raw, "main") == 1) {
    return failWith(Problem::readOnly, "the file is read-only");
  }

  // WAL: a commit appends to the -wal file, so a process killed at any moment leaves
  // either the whole set or none of it, and readers never block the writer.
  // synchronous=FULL: each commit is also fsynced before it returns, so a set survives a
  // power loss or an OS crash, not only the process dying. Sets are rare (settings and
  // end-of-game statistics), so the cost of one fsync each does not matter.
  rc = execute(raw, "PRAGMA journal_mode=WAL");
  if (rc != SQLITE_OK) return failWith(classify(rc), sqlite3_errmsg(raw));
  rc = execute(raw, "PRAGMA synchronous=FULL");
  if (rc != SQLITE_OK) return failWith(classify(rc), sqlite3_errmsg(raw));

  // Taking the write lock proves now that the file, its directory and the WAL can be
  // written, instead of finding out at the first set.
  rc = execute(raw, "BEGIN IMMEDIATE");
  if (rc == SQLITE_OK) rc = execute(raw, kCreateTable);
  if (rc == SQLITE_OK) rc = execute(raw, "COMMIT");
  if (rc != SQLITE_OK) {
    std::string message = sqlite3_errmsg(raw);
    execute(raw, "ROLLBACK");
    return failWith(classify(rc), "it cannot be written: " + message);
  }

  if (!out.db->prepareStatements()) {
    return failWith(Problem::unusable, out.db->lastError());
  }
  keepWalOnClose(raw, false);
  return out;
}

std::unique_ptr<PrefsDb> PrefsDb::openMemory() {
  sqlite3* raw = nullptr;
  const int rc =
      sqlite3_open_v2(":memory:", &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  std::unique_ptr<PrefsDb> db(raw != nullptr ? new PrefsDb(raw) : nullptr);
  if (rc != SQLITE_OK || execute(raw, kCreateTable) != SQLITE_OK || !db->prepareStatements()) {
    std::fprintf(stderr, "store: cannot create an in-memory table: %s\n",
                 raw != nullptr ? sqlite3_errmsg(raw) : sqlite3_errstr(rc));
    std::abort();
  }
  return db;
}

namespace {

// The file as an SQLite URI that opens it immutable: read as it stands, with no -shm
// made and no lock taken. Characters a URI gives a meaning to are escaped.
std::string immutableUri(const std::filesystem::path& file) {
  std::string uri = "file:";
  for (const char c : file.string()) {
    if (c == '%' || c == '?' || c == '#') {
      char escaped[4];
      std::snprintf(escaped, sizeof escaped, "%%%02X", static_cast<unsigned char>(c));
      uri += escaped;
    } else {
      uri += c;
    }
  }
  return uri + "?immutable=1";
}

}  // namespace

std::unique_ptr<PrefsDb> PrefsDb::memoryCopyOf(const std::filesystem::path& file) {
  // A read-only open of a WAL file needs to make its -shm, which a folder the game may
  // not write refuses: then the file is read as it stands, immutable. Its -wal, if any,
  // is not applied, but nothing is ever written either way.
  const auto copyFrom = [](const std::string& name, int flags, std::unique_ptr<PrefsDb>& memory) {
    sqlite3* raw = nullptr;
    if (sqlite3_open_v2(name.c_str(), &raw, flags, nullptr) != SQLITE_OK) {
      sqlite3_close(raw);
      return false;
    }
    PrefsDb source(raw);
    sqlite3_busy_timeout(raw, kBusyTimeoutMs);
    // A file that cannot be read gives what it can; the getters check every value's type.
    return source.prepareStatements() && source.copyInto(*memory);
  };
  std::unique_ptr<PrefsDb> memory = openMemory();
  if (copyFrom(file.string(), SQLITE_OPEN_READONLY, memory)) return memory;
  memory = openMemory();
  (void)copyFrom(immutableUri(file), SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, memory);
  return memory;
}

PrefsDb::~PrefsDb() {
  for (sqlite3_stmt* s : {select_, upsert_, delete_, deleteAll_, selectAll_, add_, raise_}) {
    sqlite3_finalize(s);
  }
  sqlite3_close(db_);
}

bool PrefsDb::prepareStatements() {
  struct Statement {
    sqlite3_stmt** slot;
    const char* sql;
  };
  const Statement statements[] = {
      {&select_, "SELECT value FROM prefs WHERE key = ?1"},
      {&upsert_,
       "INSERT INTO prefs(key, value) VALUES(?1, ?2) "
       "ON CONFLICT(key) DO UPDATE SET value = excluded.value"},
      {&delete_, "DELETE FROM prefs WHERE key = ?1"},
      {&deleteAll_, "DELETE FROM prefs"},
      {&selectAll_, "SELECT key, value FROM prefs"},
      // A stored value that is not an int reads as 0 (as getInt's default would give it);
      // the sum saturates at the int range.
      {&add_,
       "INSERT INTO prefs(key, value) VALUES(?1, MAX(MIN(?2, 2147483647), -2147483648)) "
       "ON CONFLICT(key) DO UPDATE SET value = MAX(MIN(CASE WHEN typeof(value) = 'integer' "
       "AND value BETWEEN -2147483648 AND 2147483647 THEN value ELSE 0 END + excluded.value, "
       "2147483647), -2147483648) RETURNING value"},
      {&raise_,
       "INSERT INTO prefs(key, value) VALUES(?1, ?2) "
       "ON CONFLICT(key) DO UPDATE SET value = CASE WHEN typeof(value) = 'integer' "
       "AND value BETWEEN excluded.value AND 2147483647 THEN value ELSE excluded.value END "
       "RETURNING value"},
  };
  for (const Statement& s : statements) {
    if (sqlite3_prepare_v3(db_, s.sql, -1, SQLITE_PREPARE_PERSISTENT, s.slot, nullptr) !=
        SQLITE_OK) {
      noteError();
      return false;
    }
  }
  return true;
}

void PrefsDb::noteError() { lastError_ = sqlite3_errmsg(db_); }

sqlite3_stmt* PrefsDb::lookup(std::string_view key) {
  if (bindText(select_, 1, key) != SQLITE_OK) return nullptr;
  if (sqlite3_step(select_) == SQLITE_ROW) return select_;
  sqlite3_reset(select_);
  sqlite3_clear_bindings(select_);
  return nullptr;
}

std::optional<std::int64_t> PrefsDb::getInteger(std::string_view key) {
  sqlite3_stmt* row = lookup(key);
  if (row == nullptr) return std::nullopt;
  ResetOnExit reset{row};
  if (sqlite3_column_type(row, 0) != SQLITE_INTEGER) return std::nullopt;
  return sqlite3_column_int64(row, 0);
}

std::optional<double> PrefsDb::getReal(std::string_view key) {
  sqlite3_stmt* row = lookup(key);
  if (row == nullptr) return std::nullopt;
  ResetOnExit reset{row};
  if (sqlite3_column_type(row, 0) != SQLITE_FLOAT) return std::nullopt;
  return sqlite3_column_double(row, 0);
}

std::optional<std::string> PrefsDb::getText(std::string_view key) {
  sqlite3_stmt* row = lookup(key);
  if (row == nullptr) return std::nullopt;
  ResetOnExit reset{row};
  if (sqlite3_column_type(row, 0) != SQLITE_TEXT) return std::nullopt;
  const unsigned char* text = sqlite3_column_text(row, 0);
  const int bytes = sqlite3_column_bytes(row, 0);
  if (text == nullptr) return std::string();
  return std::string(reinterpret_cast<const char*>(text), std::size_t(bytes));
}

bool PrefsDb::has(std::string_view key) {
  sqlite3_stmt* row = lookup(key);
  if (row == nullptr) return false;
  ResetOnExit reset{row};
  return true;
}

bool PrefsDb::runWrite(sqlite3_stmt* statement) {
  ResetOnExit reset{statement};
  if (sqlite3_step(statement) != SQLITE_DONE) {
    noteError();
    return false;
  }
  return true;
}

bool PrefsDb::setInteger(std::string_view key, std::int64_t value) {
  if (bindText(upsert_, 1, key) != SQLITE_OK ||
      sqlite3_bind_int64(upsert_, 2, value) != SQLITE_OK) {
    noteError();
    return false;
  }
  return runWrite(upsert_);
}

bool PrefsDb::setReal(std::string_view key, double value) {
  if (bindText(upsert_, 1, key) != SQLITE_OK ||
      sqlite3_bind_double(upsert_, 2, value) != SQLITE_OK) {
    noteError();
    return false;
  }
  return runWrite(upsert_);
}

bool PrefsDb::setText(std::string_view key, std::string_view value) {
  if (bindText(upsert_, 1, key) != SQLITE_OK || bindText(upsert_, 2, value) != SQLITE_OK) {
    noteError();
    return false;
  }
  return runWrite(upsert_);
}

std::optional<std::int64_t> PrefsDb::runReturning(sqlite3_stmt* statement,
                                                  std::string_view key, std::int64_t value) {
  ResetOnExit reset{statement};
  if (bindText(statement, 1, key) != SQLITE_OK ||
      sqlite3_bind_int64(statement, 2, value) != SQLITE_OK) {
    noteError();
    return std::nullopt;
  }
  if (sqlite3_step(statement) != SQLITE_ROW) {
    noteError();
    return std::nullopt;
  }
  const std::int64_t stored = sqlite3_column_int64(statement, 0);
  // The write commits when the statement has run to its end.
  if (sqlite3_step(statement) != SQLITE_DONE) {
    noteError();
    return std::nullopt;
  }
  return stored;
}

std::optional<std::int64_t> PrefsDb::addInteger(std::string_view key, std::int64_t delta) {
  return runReturning(add_, key, delta);
}

std::optional<std::int64_t> PrefsDb::raiseInteger(std::string_view key, std::int64_t value) {
  return runReturning(raise_, key, value);
}

bool PrefsDb::remove(std::string_view key) {
  if (bindText(delete_, 1, key) != SQLITE_OK) {
    noteError();
    return false;
  }
  return runWrite(delete_);
}

bool PrefsDb::removeAll() { return runWrite(deleteAll_); }

bool PrefsDb::copyInto(PrefsDb& target) {
  ResetOnExit reset{selectAll_};
  int rc;
  while ((rc = sqlite3_step(selectAll_)) == SQLITE_ROW) {
    sqlite3_bind_value(target.upsert_, 1, sqlite3_column_value(selectAll_, 0));
    sqlite3_bind_value(target.upsert_, 2, sqlite3_column_value(selectAll_, 1));
    if (!target.runWrite(target.upsert_)) return false;
  }
  if (rc != SQLITE_DONE) {
    noteError();
    return false;
  }
  return true;
}

}  // namespace engine
