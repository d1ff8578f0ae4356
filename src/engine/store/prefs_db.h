#pragma once
// One SQLite connection holding the prefs table, with its statements prepared once.
// The Store decides what to do when a file is damaged or cannot be written; this type
// only opens, classifies and runs the SQL, always with bound parameters.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

class PrefsDb {
 public:
  // Why a file could not be used as it is.
  enum class Problem {
    none,
    damaged,   // not a database, malformed, prefs of another shape, or cannot be opened
    readOnly,  // readable (values may be copied out) but not writable
    unusable,  // cannot be used now (locked, I/O error, directory not writable); left alone
  };

  struct Opened {
    std::unique_ptr<PrefsDb> db;  // null unless problem is none
    Problem problem = Problem::none;
    std::string reason;  // for the player's notice when problem is not none
  };

  // Opens or creates the file in WAL mode with synchronous=FULL, checks it and creates
  // the prefs table when it is absent.
  [[nodiscard]] static Opened openFile(const std::filesystem::path& file);
  // An empty in-memory table. Aborts only when SQLite cannot allocate its first page.
  [[nodiscard]] static std::unique_ptr<PrefsDb> openMemory();
  // An in-memory table holding every row the file at path can give, read without
  // writing anything (an unreadable file gives an empty table).
  [[nodiscard]] static std::unique_ptr<PrefsDb> memoryCopyOf(const std::filesystem::path& file);

  ~PrefsDb();
  PrefsDb(const PrefsDb&) = delete;
  PrefsDb& operator=(const PrefsDb&) = delete;

  // The value of key when it exists and has that SQLite storage class.
  [[nodiscard]] std::optional<std::int64_t> getInteger(std::string_view key);
  [[nodiscard]] std::optional<double> getReal(std::string_view key);
  [[nodiscard]] std::optional<std::string> getText(std::string_view key);
  [[nodiscard]] bool has(std::string_view key);

  // Each returns false on failure, with lastError() saying why.
  [[nodiscard]] bool setInteger(std::string_view key, std::int64_t value);
  [[nodiscard]] bool setReal(std::string_view key, double value);
  [[nodiscard]] bool setText(std::string_view key, std::string_view value);
  // Read, change and write back in one statement, so that two instances of the game
  // counting on one file never lose a count: key += delta (saturating at the int range),
  // or key = max(key, value). Return the value now stored; nullopt on failure.
  [[nodiscard]] std::optional<std::int64_t> addInteger(std::string_view key, std::int64_t delta);
  [[nodiscard]] std::optional<std::int64_t> raiseInteger(std::string_view key, std::int64_t value);
  [[nodiscard]] bool remove(std::string_view key);
  [[nodiscard]] bool removeAll();

  // Copies every row, with its storage class, into target (replacing equal keys).
  [[nodiscard]] bool copyInto(PrefsDb& target);

  [[nodiscard]] const std::string& lastError() const { return lastError_; }

 private:
  explicit PrefsDb(sqlite3* db) : db_(db) {}
  [[nodiscard]] bool prepareStatements();
  [[nodiscard]] sqlite3_stmt* lookup(std::string_view key);
  [[nodiscard]] bool runWrite(sqlite3_stmt* statement);
  [[nodiscard]] std::optional<std::int64_t> runReturning(sqlite3_stmt* statement,
                                                         std::string_view key, std::int64_t value);
  void noteError();

  sqlite3* db_;
  sqlite3_stmt* select_ = nullptr;
  sqlite3_stmt* upsert_ = nullptr;
  sqlite3_stmt* delete_ = nullptr;
  sqlite3_stmt* deleteAll_ = nullptr;
  sqlite3_stmt* selectAll_ = nullptr;
  sqlite3_stmt* add_ = nullptr;
  sqlite3_stmt* raise_ = nullptr;
  std::string lastError_;
};

}  // namespace engine
