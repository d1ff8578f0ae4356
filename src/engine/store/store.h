#pragma once
// The persistent key-value store: the player's settings and statistics, kept in the
// SQLite file prefs.sqlite3 of the data directory, table prefs(key TEXT PRIMARY KEY, value).
// Ints are stored as INTEGER, floats as REAL and strings as TEXT.
//
// Opening never fails and never crashes the game:
// - a missing data directory is created, with its parents;
// - a damaged file (not a database, malformed, a prefs table of another shape, or a file
//   that cannot be opened at all) is moved aside, with its -wal and -shm files, to
//   prefs.sqlite3.corrupt-YYYYMMDD-HHMMSS (local time; "-2", "-3"... when that name is
//   taken, so an earlier copy is never overwritten), and the store starts empty;
// - when nothing can be written (a read-only file or directory, a directory that cannot
//   be created, a write that fails later in the session) the store keeps its values in
//   memory for the rest of the session: gets after sets still work, nothing is saved,
//   and a file that could be read still supplies its values. The file is never modified
//   or removed in that case.
// Each of these situations produces one notice for the player (see takeNotices).
//
// Not thread-safe: one thread uses a store.

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class PrefsDb;

class Store {
 public:
  // The store of dataDir/prefs.sqlite3, following the rules above.
  [[nodiscard]] static Store open(const std::filesystem::path& dataDir);
  // A store that only ever lives in memory, with no notice; for tests and tools.
  [[nodiscard]] static Store inMemory();

  Store(Store&&) noexcept;
  Store& operator=(Store&&) noexcept;
  ~Store();

  // The stored value, or def when the key is absent or holds another type. Types are part
  // of the contract: an INTEGER is not a float, a REAL is not an int, a number is not a
  // string. An INTEGER outside the range of int, a REAL outside the finite range of float
  // (infinities round-trip) and SQL NULL also give def. A get never changes the stored
  // value, whatever its type.
  [[nodiscard]] int getInt(std::string_view key, int def) const;
  [[nodiscard]] float getFloat(std::string_view key, float def) const;
  [[nodiscard]] std::string getString(std::string_view key, std::string_view def) const;

  // Stores the value under key, replacing any value of any type. Each set is its own
  // transaction and is on disk when it returns: it survives the process being killed at
  // once, and a power loss as well. Returns true when the value was saved to disk; false
  // when the store runs in memory (the value is still there for this session). A NaN
  // float is stored as SQL NULL, so getFloat returns its default for it. Keys and
  // strings are arbitrary bytes, embedded NULs included; they are always bound as
  // parameters, never spliced into SQL.
  bool setInt(std::string_view key, int value);
  bool setFloat(std::string_view key, float value);
  bool setString(std::string_view key, std::string_view value);

  // Counters and bests shared by every instance of the game on one file: the change is
  // made inside the database in one statement, so instances started together never lose
  // a count. addInt adds delta to the stored int (a missing key or a value of another
  // type counts as 0; the sum saturates at the int range); raiseInt stores value unless
  // the stored int is already larger. Each returns the value now stored (in memory when
  // the store runs without saving), durable like a set.
  int addInt(std::string_view key, int delta);
  int raiseInt(std::string_view key, int value);

  // Whether key holds a value of any type (NULL included).
  [[nodiscard]] bool hasKey(std::string_view key) const;
  // Remove one key, or every key. Durable like a set; same return value.
  bool deleteKey(std::string_view key);
  bool deleteAll();

  // False when the store runs without saving (see above).
  [[nodiscard]] bool persistent() const;
  // Where the store keeps (or would keep) its file; empty for inMemory().
  [[nodiscard]] const std::filesystem::path& filePath() const;

  // The messages for the player that have not been taken yet, oldest first. Each
  // message is returned by exactly one call, so the game shows it exactly once.
  [[nodiscard]] std::vector<std::string> takeNotices();

 private:
  struct Impl;
  explicit Store(std::unique_ptr<Impl> impl);
  template <typename Write>
  bool write(const Write& op);

  std::unique_ptr<Impl> impl_;
};

// Where the application keeps its files, always an absolute path.
struct DataDirLocation {
  std::filesystem::path path;
  // False when neither the environment nor the user database names a home, so the data
  // lives in the working directory: the app should say where.
  bool usual = true;
};

// $XDG_DATA_HOME/NAME when that is an absolute path, else $HOME/.local/share/NAME when HOME
// is an absolute path, else the same under the home the user database gives, else
// NAME-data in the working directory. Does not create it; Store::open does.
[[nodiscard]] DataDirLocation defaultDataDir(std::string_view directoryName);

}  // namespace engine
