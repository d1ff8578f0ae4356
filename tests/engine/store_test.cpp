#include "engine/store/store.h"
#include "engine/app/engine.h"
#include "support/scoped_env.h"
#include "support/temp_dir.h"
#include "support/unprivileged.h"

#include <gtest/gtest.h>
#include <pwd.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

namespace fs = std::filesystem;

// A scratch directory per test, with direct access to the prefs file for hand-editing
// it the way a player (or a damaged disk) might.
using ScratchDir = testing_support::TempDir;

std::string readBytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeBytes(const fs::path& file, std::string_view bytes) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), std::streamsize(bytes.size()));
}

// A plain SQLite connection to a file, independent of the Store.
class RawDb {
 public:
  explicit RawDb(const fs::path& file) {
    if (sqlite3_open(file.c_str(), &db_) != SQLITE_OK) ADD_FAILURE() << sqlite3_errmsg(db_);
  }
  ~RawDb() { sqlite3_close(db_); }
  RawDb(const RawDb&) = delete;
  RawDb& operator=(const RawDb&) = delete;

  // Statements made of constants only; every piece of data goes through bind().
  int exec(const char* sql) {
    const int rc = sqlite3_exec(db_, sql, nullptr, nullptr, nullptr);
    return rc;
  }

  // The first column of the first row of a query with one bound text parameter (or
  // none), as text; "<none>" when there is no row, "<null>" for NULL.
  std::string query(const char* sql, std::string_view param = {}, bool bindParam = false) {
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(db_, sql, -1, &s, nullptr) != SQLITE_OK) {
      ADD_FAILURE() << sqlite3_errmsg(db_) << " in " << sql;
      return "<error>";
    }
    if (bindParam) {
      sqlite3_bind_text(s, 1, param.data() != nullptr ? param.data() : "", int(param.size()),
                        SQLITE_TRANSIENT);
    }
    std::string out = "<none>";
    if (sqlite3_step(s) == SQLITE_ROW) {
      const unsigned char* text = sqlite3_column_text(s, 0);
      out = text == nullptr ? "<null>"
                            : std::string(reinterpret_cast<const char*>(text),
                                          std::size_t(sqlite3_column_bytes(s, 0)));
    }
    sqlite3_finalize(s);
    return out;
  }

  std::string typeOf(std::string_view key) {
    return query("SELECT typeof(value) FROM prefs WHERE key = ?1", key, true);
  }
  std::string valueOf(std::string_view key) {
    return query("SELECT value FROM prefs WHERE key = ?1", key, true);
  }

  // Inserts key with a value bound by the given function (bind index 2).
  template <typename Bind>
  void put(std::string_view key, const Bind& bindValue) {
    sqlite3_stmt* s = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db_, "INSERT OR REPLACE INTO prefs(key, value) VALUES(?1, ?2)", -1,
                                 &s, nullptr),
              SQLITE_OK)
        << sqlite3_errmsg(db_);
    sqlite3_bind_text(s, 1, key.data(), int(key.size()), SQLITE_TRANSIENT);
    bindValue(s);
    EXPECT_EQ(sqlite3_step(s), SQLITE_DONE) << sqlite3_errmsg(db_);
    sqlite3_finalize(s);
  }

  [[nodiscard]] sqlite3* handle() const { return db_; }

 private:
  sqlite3* db_ = nullptr;
};

using engine::Store;

constexpr float kInf() { return std::numeric_limits<float>::infinity(); }

fs::path prefsFile(const fs::path& dir) { return dir / "prefs.sqlite3"; }

// Every file in dir whose name starts with prefix.
std::vector<fs::path> filesStartingWith(const fs::path& dir, std::string_view prefix) {
  std::vector<fs::path> out;
  for (const auto& entry : fs::directory_iterator(dir)) {
    if (entry.path().filename().string().rfind(prefix, 0) == 0) out.push_back(entry.path());
  }
  std::sort(out.begin(), out.end());
  return out;
}

// The moved-aside copies of the prefs file, without their companions.
std::vector<fs::path> movedAsideCopies(const fs::path& dir) {
  std::vector<fs::path> out;
  for (const fs::path& p : filesStartingWith(dir, "prefs.sqlite3.corrupt-")) {
    const std::string name = p.filename().string();
    const bool companion =
        name.ends_with("-wal") || name.ends_with("-shm") || name.ends_with("-journal");
    if (!companion) out.push_back(p);
  }
  return out;
}

// A healthy prefs file holding count keys, built through the Store itself.
void writeHealthyFile(const fs::path& dir, int count) {
  Store store = Store::open(dir);
  ASSERT_TRUE(store.persistent());
  const std::string filler(200, 'x');
  for (int i = 0; i < count; ++i) store.setString("key" + std::to_string(i), filler);
}

}  // namespace

// --- Values ----------------------------------------------------------------------------

TEST(StoreValues, EachTypeRoundTripsInSessionAndAfterReopen) {
  const std::vector<int> ints = {0, 1, -1, 42, INT_MAX, INT_MIN};
  const std::vector<float> floats = {0.0f,    -0.0f,   0.1f,   -3.75f, 1e-38f,
                                     FLT_MAX, FLT_MIN, 1e-45f, kInf(), -kInf()};
  const std::vector<std::string> strings = {"",
                                            "Player 1",
                                            "naïve 名前 ✓ 🎯",
                                            std::string("nul\0inside", 10),
                                            std::string(10000, 'q'),
                                            "line\nbreak\ttab"};
  ScratchDir dir;
  {
    Store store = Store::open(dir.path());
    ASSERT_TRUE(store.persistent());
    for (std::size_t i = 0; i < ints.size(); ++i)
      EXPECT_TRUE(store.setInt("i" + std::to_string(i), ints[i]));
    for (std::size_t i = 0; i < floats.size(); ++i)
      EXPECT_TRUE(store.setFloat("f" + std::to_string(i), floats[i]));
    for (std::size_t i = 0; i < strings.size(); ++i)
      EXPECT_TRUE(store.setString("s" + std::to_string(i), strings[i]));
  }
  for (int pass = 0; pass < 2; ++pass) {
    // Pass 0 reads a freshly opened store, pass 1 the same store after more sets of
    // other keys, so reads are checked both cold and between writes.
    Store store = Store::open(dir.path());
    if (pass == 1) store.setInt("other", 5);
    for (std::size_t i = 0; i < ints.size(); ++i) {
      EXPECT_EQ(store.getInt("i" + std::to_string(i), 7), ints[i]) << "int case " << i;
    }
    for (std::size_t i = 0; i < floats.size(); ++i) {
      const float got = store.getFloat("f" + std::to_string(i), 7.0f);
      // Bit for bit: the sign of -0 and the smallest subnormal must survive.
      EXPECT_EQ(std::memcmp(&got, &floats[i], sizeof got), 0)
          << "float case " << i << ": " << got << " != " << floats[i];
    }
    for (std::size_t i = 0; i < strings.size(); ++i) {
      EXPECT_EQ(store.getString("s" + std::to_string(i), "default"), strings[i])
          << "string case " << i;
    }
    EXPECT_TRUE(store.takeNotices().empty());
  }
}

TEST(StoreValues, StoredWithTheirSqlTypes) {
  ScratchDir dir;
  {
    Store store = Store::open(dir.path());
    store.setInt("count", 3);
    store.setFloat("sensitivity", 0.5f);
    store.setString("name", "Asha");
    store.setInt("changes", 1);
    store.setString("changes", "now text");  // a set replaces a value of another type
  }
  RawDb raw(prefsFile(dir.path()));
  EXPECT_EQ(raw.typeOf("count"), "integer");
  EXPECT_EQ(raw.typeOf("sensitivity"), "real");
  EXPECT_EQ(raw.typeOf("name"), "text");
  EXPECT_EQ(raw.typeOf("changes"), "text");
  EXPECT_EQ(raw.valueOf("changes"), "now text");
  EXPECT_EQ(raw.query("SELECT count(*) FROM prefs"), "4");
}

TEST(StoreValues, AbsentKeysGiveTheDefault) {
  ScratchDir dir;
  Store store = Store::open(dir.path());
  struct Case {
    int intDefault;
    float floatDefault;
    const char* stringDefault;
  };
  const Case cases[] = {{0, 0.0f, ""}, {-5, 2.5f, "anon"}, {INT_MAX, -kInf(), "x y"}};
  for (const Case& c : cases) {
    EXPECT_EQ(store.getInt("missing", c.intDefault), c.intDefault);
    EXPECT_EQ(store.getFloat("missing", c.floatDefault), c.floatDefault);
    EXPECT_EQ(store.getString("missing", c.stringDefault), c.stringDefault);
  }
  EXPECT_FALSE(store.hasKey("missing"));
}

TEST(StoreValues, HasDeleteAndDeleteAllLastAcrossReopen) {
  ScratchDir dir;
  {
    Store store = Store::open(dir.path());
    store.setInt("a", 1);
    store.setFloat("b", 2.0f);
    store.setString("c", "3");
    EXPECT_TRUE(store.hasKey("a"));
    EXPECT_TRUE(store.hasKey("b"));
    EXPECT_TRUE(store.hasKey("c"));
    EXPECT_TRUE(store.deleteKey("b"));
    EXPECT_FALSE(store.hasKey("b"));
    EXPECT_EQ(store.getFloat("b", -1.0f), -1.0f);
    EXPECT_TRUE(store.deleteKey("never-there"));
  }
  {
    Store store = Store::open(dir.path());
    EXPECT_TRUE(store.hasKey("a"));
    EXPECT_FALSE(store.hasKey("b"));
    EXPECT_EQ(store.getString("c", ""), "3");
    EXPECT_TRUE(store.deleteAll());
    EXPECT_FALSE(store.hasKey("a"));
    EXPECT_FALSE(store.hasKey("c"));
    store.setInt("after", 9);  // the store keeps working after deleteAll
  }
  Store store = Store::open(dir.path());
  EXPECT_FALSE(store.hasKey("a"));
  EXPECT_FALSE(store.hasKey("c"));
  EXPECT_EQ(store.getInt("after", 0), 9);
}

// A hand-edited file: each raw value against each getter. A getter of another type gives
// its default, and no get changes what is stored.
TEST(StoreValues, WrongTypeGivesDefaultAndKeepsTheValue) {
  struct Case {
    const char* key;
    std::function<void(sqlite3_stmt*)> bind;
    std::optional<int> asInt;  // nullopt: the default
    std::optional<float> asFloat;
    std::optional<std::string> asString;
    const char* rawType;
    const char* rawValue;
  };
  const Case cases[] = {
      {"text-number", [](sqlite3_stmt* s) { sqlite3_bind_text(s, 2, "12", -1, SQLITE_STATIC); },
       std::nullopt, std::nullopt, "12", "text", "12"},
      {"real-for-int", [](sqlite3_stmt* s) { sqlite3_bind_double(s, 2, 1.5); }, std::nullopt, 1.5f,
       std::nullopt, "real", "1.5"},
      {"whole-real", [](sqlite3_stmt* s) { sqlite3_bind_double(s, 2, 2.0); }, std::nullopt, 2.0f,
       std::nullopt, "real", "2.0"},
      {"int-for-float", [](sqlite3_stmt* s) { sqlite3_bind_int(s, 2, 7); }, 7, std::nullopt,
       std::nullopt, "integer", "7"},
      {"huge-int", [](sqlite3_stmt* s) { sqlite3_bind_int64(s, 2, std::int64_t(1) << 40); },
       std::nullopt, std::nullopt, std::nullopt, "integer", "1099511627776"},
      {"huge-real", [](sqlite3_stmt* s) { sqlite3_bind_double(s, 2, 1e300); }, std::nullopt,
       std::nullopt, std::nullopt, "real", "1.0e+300"},
      {"blob", [](sqlite3_stmt* s) { sqlite3_bind_blob(s, 2, "\x01\x02", 2, SQLITE_STATIC); },
       std::nullopt, std::nullopt, std::nullopt, "blob", "\x01\x02"},
      {"null", [](sqlite3_stmt* s) { sqlite3_bind_null(s, 2); }, std::nullopt, std::nullopt,
       std::nullopt, "null", "<null>"},
  };
  ScratchDir dir;
  { Store created = Store::open(dir.path()); }
  {
    RawDb raw(prefsFile(dir.path()));
    for (const Case& c : cases) raw.put(c.key, c.bind);
  }
  {
    Store store = Store::open(dir.path());
    EXPECT_TRUE(store.persistent());
    EXPECT_TRUE(store.takeNotices().empty());
    for (const Case& c : cases) {
      EXPECT_TRUE(store.hasKey(c.key)) << c.key;
      EXPECT_EQ(store.getInt(c.key, -99), c.asInt.value_or(-99)) << c.key;
      EXPECT_EQ(store.getFloat(c.key, -99.0f), c.asFloat.value_or(-99.0f)) << c.key;
      EXPECT_EQ(store.getString(c.key, "dflt"), c.asString.value_or("dflt")) << c.key;
    }
  }
  RawDb raw(prefsFile(dir.path()));
  for (const Case& c : cases) {
    EXPECT_EQ(raw.typeOf(c.key), c.rawType) << c.key;
    EXPECT_EQ(raw.valueOf(c.key), c.rawValue) << c.key;
  }
}

TEST(StoreValues, NanIsStoredAsNoValue) {
  ScratchDir dir;
  Store store = Store::open(dir.path());
  store.setFloat("f", std::nanf(""));
  EXPECT_TRUE(store.hasKey("f"));
  EXPECT_EQ(store.getFloat("f", 0.25f), 0.25f);
}

TEST(StoreValues, KeysAreDataNotSql) {
  const std::vector<std::string> keys = {
      "'",
      "\"",
      "'; DROP TABLE prefs; --",
      "x' OR '1'='1",
      "Robert'); DELETE FROM prefs; --",
      "名前 ✓",
      "",
      std::string("a\0b", 3),
      std::string("a\0c", 3),
      "%",
      "_",
      "?1",
      "key with spaces",
      std::string(5000, 'k'),
  };
  ScratchDir dir;
  {
    Store store = Store::open(dir.path());
    for (std::size_t i = 0; i < keys.size(); ++i) store.setInt(keys[i], int(i) + 100);
    store.setString("'; DROP TABLE prefs; --", "still data");
  }
  Store store = Store::open(dir.path());
  for (std::size_t i = 0; i < keys.size(); ++i) {
    if (keys[i] == "'; DROP TABLE prefs; --") continue;
    EXPECT_EQ(store.getInt(keys[i], -1), int(i) + 100) << "key " << i;
  }
  EXPECT_EQ(store.getString("'; DROP TABLE prefs; --", ""), "still data");
  EXPECT_FALSE(store.hasKey("a"));  // neither "a\0b" nor "a\0c" is cut at the NUL
  RawDb raw(prefsFile(dir.path()));
  EXPECT_EQ(raw.query("SELECT count(*) FROM prefs"), std::to_string(keys.size()));
}

// --- Durability ------------------------------------------------------------------------

TEST(StoreDurability, WalJournalIsOn) {
  ScratchDir dir;
  Store store = Store::open(dir.path());
  store.setInt("k", 1);
  RawDb raw(prefsFile(dir.path()));
  EXPECT_EQ(raw.query("PRAGMA journal_mode"), "wal");
  EXPECT_TRUE(fs::exists(dir.path() / "prefs.sqlite3-wal"));
}

TEST(StoreDurability, SetSurvivesTheProcessBeingKilled) {
  ScratchDir dir;
  { Store created = Store::open(dir.path()); }
  const pid_t child = fork();
  ASSERT_NE(child, -1);
  if (child == 0) {
    Store store = Store::open(dir.path());
    const bool saved = store.setInt("score", 1234) && store.setString("name", "killed");
    // Killed while the store is still open: no destructor, no close, no checkpoint.
    if (saved) raise(SIGKILL);
    _exit(3);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status)) << "the child did not get to kill itself: status " << status;
  EXPECT_EQ(WTERMSIG(status), SIGKILL);
  Store store = Store::open(dir.path());
  EXPECT_TRUE(store.persistent());
  EXPECT_EQ(store.getInt("score", 0), 1234);
  EXPECT_EQ(store.getString("name", ""), "killed");
  EXPECT_TRUE(store.takeNotices().empty());
}

TEST(StoreDurability, MissingDirectoryIsCreatedWithParents) {
  ScratchDir dir;
  const fs::path nested = dir.path() / "a" / "b" / "c";
  {
    Store store = Store::open(nested);
    EXPECT_TRUE(store.persistent());
    EXPECT_TRUE(store.takeNotices().empty());
    EXPECT_EQ(store.filePath(), prefsFile(nested));
    store.setInt("k", 5);
  }
  EXPECT_TRUE(fs::is_regular_file(prefsFile(nested)));
  EXPECT_EQ(Store::open(nested).getInt("k", 0), 5);
}

// --- Damaged files ---------------------------------------------------------------------

struct DamageCase {
  const char* name;
  std::function<void(const fs::path& dir)> damage;
};

std::vector<DamageCase> damageCases() {
  return {
      {"garbage bytes",
       [](const fs::path& dir) {
         std::string bytes;
         for (int i = 0; i < 4096; ++i) bytes.push_back(char((i * 37 + 11) & 0xff));
         writeBytes(prefsFile(dir), bytes);
       }},
      {"text file", [](const fs::path& dir) { writeBytes(prefsFile(dir), "volume=0.5\n"); }},
      {"truncated to half",
       [](const fs::path& dir) {
         writeHealthyFile(dir, 400);
         const auto size = fs::file_size(prefsFile(dir));
         ASSERT_GT(size, 8192u);
         fs::resize_file(prefsFile(dir), size / 2);
       }},
      {"truncated inside the header",
       [](const fs::path& dir) {
         writeHealthyFile(dir, 3);
         fs::resize_file(prefsFile(dir), 50);
       }},
      {"prefs with an extra column",
       [](const fs::path& dir) {
         RawDb raw(prefsFile(dir));
         raw.exec("CREATE TABLE prefs(key TEXT PRIMARY KEY, value, extra)");
       }},
      {"prefs keyed by integer",
       [](const fs::path& dir) {
         RawDb raw(prefsFile(dir));
         raw.exec("CREATE TABLE prefs(key INTEGER PRIMARY KEY, value)");
       }},
      {"prefs value with an affinity",
       [](const fs::path& dir) {
         RawDb raw(prefsFile(dir));
         raw.exec("CREATE TABLE prefs(key TEXT PRIMARY KEY, value REAL)");
       }},
      // Damage only the full integrity check sees: the index of the keys names key0 where
      // the table holds key1, so a lookup of key1 misses and a set of it adds a second row.
      {"an index entry that disagrees with its row",
       [](const fs::path& dir) {
         writeHealthyFile(dir, 3);
         std::string bytes = readBytes(prefsFile(dir));
         // The table's row is the key followed by its filler; the index's copy is not.
         std::size_t at = 0;
         while ((at = bytes.find("key1", at)) != std::string::npos &&
                bytes.compare(at + 4, 3, "xxx") == 0) {
           ++at;
         }
         ASSERT_NE(at, std::string::npos);
         bytes[at + 3] = '0';
         writeBytes(prefsFile(dir), bytes);
         RawDb raw(prefsFile(dir));
         ASSERT_EQ(raw.query("PRAGMA quick_check"), "ok");
       }},
      // SQLite opens a file with a write version above 2 read-only, as if from a newer
      // format: the game never writes one, so it is damage, not a read-only file.
      {"a write version above 2 in the header",
       [](const fs::path& dir) {
         writeHealthyFile(dir, 3);
         std::string bytes = readBytes(prefsFile(dir));
         bytes[18] = 3;
         writeBytes(prefsFile(dir), bytes);
       }},
      // A schema format SQLite does not know makes every read fail as "unsupported file
      // format"; the game's files are always format 4, so another number is damage too.
      {"a schema format above 4 in the header",
       [](const fs::path& dir) {
         writeHealthyFile(dir, 3);
         std::string bytes = readBytes(prefsFile(dir));
         ASSERT_EQ(bytes[47], 4);
         bytes[47] = 12;
         writeBytes(prefsFile(dir), bytes);
       }},
      {"prefs is a view",
       [](const fs::path& dir) {
         RawDb raw(prefsFile(dir));
         raw.exec("CREATE VIEW prefs AS SELECT 1 AS key, 2 AS value");
       }},
  };
}

TEST(StoreDamage, DamagedFileIsMovedAsideOnceAndTheGameStartsFresh) {
  for (const DamageCase& c : damageCases()) {
    SCOPED_TRACE(c.name);
    ScratchDir dir;
    c.damage(dir.path());
    if (testing::Test::HasFatalFailure()) return;
    const std::string original = readBytes(prefsFile(dir.path()));

    {
      Store store = Store::open(dir.path());
      EXPECT_TRUE(store.persistent());
      EXPECT_FALSE(store.hasKey("key0"));
      const std::vector<fs::path> moved = movedAsideCopies(dir.path());
      ASSERT_EQ(moved.size(), 1u);
      EXPECT_EQ(readBytes(moved[0]), original) << "the moved copy must be the damaged file";
      const std::vector<std::string> notices = store.takeNotices();
      ASSERT_EQ(notices.size(), 1u);
      EXPECT_NE(notices[0].find(moved[0].string()), std::string::npos) << notices[0];
      EXPECT_TRUE(store.takeNotices().empty());
      EXPECT_TRUE(store.setInt("fresh", 1));
    }
    Store reopened = Store::open(dir.path());
    EXPECT_TRUE(reopened.takeNotices().empty());
    EXPECT_EQ(reopened.getInt("fresh", 0), 1);
    EXPECT_EQ(movedAsideCopies(dir.path()).size(), 1u);
  }
}

TEST(StoreDamage, EmptyFileIsANewStoreNotDamage) {
  ScratchDir dir;
  writeBytes(prefsFile(dir.path()), "");
  Store store = Store::open(dir.path());
  EXPECT_TRUE(store.persistent());
  EXPECT_TRUE(store.takeNotices().empty());
  EXPECT_TRUE(movedAsideCopies(dir.path()).empty());
}

TEST(StoreDamage, CompanionFilesMoveWithIt) {
  ScratchDir dir;
  writeBytes(prefsFile(dir.path()), "not a database at all, not even close to one........");
  writeBytes(dir.path() / "prefs.sqlite3-wal", "stale wal");
  writeBytes(dir.path() / "prefs.sqlite3-shm", "stale shm");
  {
    Store store = Store::open(dir.path());
    EXPECT_TRUE(store.persistent());
    store.setInt("k", 1);
  }
  const std::vector<fs::path> moved = movedAsideCopies(dir.path());
  ASSERT_EQ(moved.size(), 1u);
  EXPECT_EQ(readBytes(fs::path(moved[0].string() + "-wal")), "stale wal");
  // The -shm is only an index SQLite rebuilds from the WAL, so its bytes may change; it
  // must not stay behind next to the fresh file.
  EXPECT_TRUE(fs::exists(fs::path(moved[0].string() + "-shm")));
  EXPECT_FALSE(fs::exists(dir.path() / "prefs.sqlite3-wal") &&
               readBytes(dir.path() / "prefs.sqlite3-wal") == "stale wal");
  EXPECT_EQ(Store::open(dir.path()).getInt("k", 0), 1);
}

TEST(StoreDamage, AnEarlierCopyIsNeverOverwritten) {
  ScratchDir dir;
  const std::string contents[] = {"first damaged file ..........", "second damaged file ........",
                                  "third damaged file ........."};
  for (const std::string& bytes : contents) {
    writeBytes(prefsFile(dir.path()), bytes);
    Store store = Store::open(dir.path());
    EXPECT_EQ(store.takeNotices().size(), 1u);
  }
  const std::vector<fs::path> moved = movedAsideCopies(dir.path());
  ASSERT_EQ(moved.size(), 3u);
  std::vector<std::string> kept;
  for (const fs::path& p : moved) kept.push_back(readBytes(p));
  std::sort(kept.begin(), kept.end());
  std::vector<std::string> expected(std::begin(contents), std::end(contents));
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(kept, expected);
}

TEST(StoreDamage, DirectoryInPlaceOfTheFileIsMovedAside) {
  ScratchDir dir;
  fs::create_directories(prefsFile(dir.path()) / "inside");
  Store store = Store::open(dir.path());
  EXPECT_TRUE(store.persistent());
  EXPECT_EQ(store.takeNotices().size(), 1u);
  const std::vector<fs::path> moved = movedAsideCopies(dir.path());
  ASSERT_EQ(moved.size(), 1u);
  EXPECT_TRUE(fs::is_directory(moved[0] / "inside"));
}

// --- Running without saving ------------------------------------------------------------

// Tests run as root, where permission bits do not stop writes; a data directory below a
// regular file cannot be created by anyone.
TEST(StoreNoSave, UncreatableDirectoryRunsInMemoryWithOneNotice) {
  ScratchDir dir;
  const fs::path blocker = dir.path() / "file.txt";
  writeBytes(blocker, "a regular file");
  Store store = Store::open(blocker / "sub");
  EXPECT_FALSE(store.persistent());
  const std::vector<std::string> notices = store.takeNotices();
  ASSERT_EQ(notices.size(), 1u);
  EXPECT_NE(notices[0].find("not be saved"), std::string::npos) << notices[0];
  EXPECT_FALSE(store.setInt("k", 4));
  EXPECT_EQ(store.getInt("k", 0), 4);
  EXPECT_TRUE(store.hasKey("k"));
  EXPECT_FALSE(store.deleteKey("k"));
  EXPECT_FALSE(store.hasKey("k"));
  EXPECT_TRUE(store.takeNotices().empty());
  EXPECT_EQ(readBytes(blocker), "a regular file");
}

// Run without root's privileges, so the read-only folder and file bind under CI's root too.
TEST(StoreNoSave, ReadOnlyDirectoryRunsInMemoryKeepingTheFile) {
  ScratchDir dir;
  {
    Store store = Store::open(dir.path());
    store.setInt("kept", 8);
  }
  const std::string before = readBytes(prefsFile(dir.path()));
  fs::permissions(prefsFile(dir.path()), fs::perms::owner_read | fs::perms::others_read,
                  fs::perm_options::replace);
  fs::permissions(dir.path(), fs::perms::owner_read | fs::perms::owner_exec |
                                  fs::perms::others_read | fs::perms::others_exec,
                  fs::perm_options::replace);
  const std::string seen = testing_support::runUnprivileged([&] {
    Store store = Store::open(dir.path());
    std::string out = store.persistent() ? "persistent" : "in memory";
    out += " notices " + std::to_string(store.takeNotices().size());
    out += " kept " + std::to_string(store.getInt("kept", 0));
    out += store.setInt("new", 1) ? " saved" : " not saved";
    out += " new " + std::to_string(store.getInt("new", 0));
    return out;
  });
  EXPECT_EQ(seen, "in memory notices 1 kept 8 not saved new 1");
  fs::permissions(dir.path(), fs::perms::owner_all, fs::perm_options::replace);
  EXPECT_EQ(readBytes(prefsFile(dir.path())), before);
}

// Another process holding the write lock past the busy timeout makes a set fail in the
// middle of a session: the store carries on in memory with every value it had.
TEST(StoreNoSave, WriteFailureMidSessionKeepsValuesInMemory) {
  ScratchDir dir;
  Store store = Store::open(dir.path());
  store.setInt("before", 1);
  store.setString("name", "Asha");
  {
    RawDb locker(prefsFile(dir.path()));
    ASSERT_EQ(locker.exec("BEGIN EXCLUSIVE"), SQLITE_OK);
    EXPECT_FALSE(store.setInt("during", 2));
    EXPECT_EQ(locker.exec("ROLLBACK"), SQLITE_OK);
  }
  EXPECT_FALSE(store.persistent());
  const std::vector<std::string> notices = store.takeNotices();
  ASSERT_EQ(notices.size(), 1u);
  EXPECT_NE(notices[0].find("not be saved"), std::string::npos) << notices[0];
  EXPECT_EQ(store.getInt("before", 0), 1);
  EXPECT_EQ(store.getString("name", ""), "Asha");
  EXPECT_EQ(store.getInt("during", 0), 2);
  EXPECT_FALSE(store.setInt("after", 3));
  EXPECT_EQ(store.getInt("after", 0), 3);
  EXPECT_TRUE(store.takeNotices().empty());

  Store reopened = Store::open(dir.path());
  EXPECT_TRUE(reopened.persistent());
  EXPECT_EQ(reopened.getInt("before", 0), 1);
  EXPECT_FALSE(reopened.hasKey("during"));
  EXPECT_TRUE(reopened.takeNotices().empty());
}

// A file that cannot be written at start (here: another process holds its write lock
// past the busy timeout) still lends its values to the session, and is left as it was.
TEST(StoreNoSave, FileLockedAtStartRunsInMemoryWithItsValues) {
  ScratchDir dir;
  {
    Store store = Store::open(dir.path());
    store.setInt("wins", 12);
    store.setFloat("volume", 0.75f);
  }
  {
    RawDb locker(prefsFile(dir.path()));
    ASSERT_EQ(locker.exec("BEGIN EXCLUSIVE"), SQLITE_OK);
    Store store = Store::open(dir.path());
    EXPECT_FALSE(store.persistent());
    const std::vector<std::string> notices = store.takeNotices();
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_NE(notices[0].find("not be saved"), std::string::npos) << notices[0];
    EXPECT_EQ(store.getInt("wins", 0), 12);
    EXPECT_EQ(store.getFloat("volume", 0.0f), 0.75f);
    EXPECT_FALSE(store.setInt("wins", 13));
    EXPECT_EQ(store.getInt("wins", 0), 13);
    EXPECT_EQ(locker.exec("ROLLBACK"), SQLITE_OK);
  }
  EXPECT_TRUE(movedAsideCopies(dir.path()).empty());
  Store store = Store::open(dir.path());
  EXPECT_TRUE(store.persistent());
  EXPECT_EQ(store.getInt("wins", 0), 12);
  EXPECT_TRUE(store.takeNotices().empty());
}

TEST(StoreNoSave, InMemoryStoreSaysNothing) {
  Store store = Store::inMemory();
  EXPECT_FALSE(store.persistent());
  EXPECT_FALSE(store.setInt("k", 2));
  EXPECT_EQ(store.getInt("k", 0), 2);
  EXPECT_TRUE(store.takeNotices().empty());
}

// --- Data directory --------------------------------------------------------------------

using testing_support::ScopedEnv;

TEST(StoreDataDir, FollowsXdgThenHomeThenTheAccountsHome) {
  // With no usable HOME the data stays where the user's home is, never under the working
  // directory, which a relative path would follow.
  const passwd* account = getpwuid(getuid());
  ASSERT_NE(account, nullptr);
  const std::string accountData = std::string(account->pw_dir) + "/.local/share/carrom";
  struct Case {
    const char* xdg;
    const char* home;
    std::string expected;
  };
  const Case cases[] = {
      {"/xdg/data", "/home/p", "/xdg/data/carrom"},
      {nullptr, "/home/p", "/home/p/.local/share/carrom"},
      {"", "/home/p", "/home/p/.local/share/carrom"},
      {"relative/dir", "/home/p", "/home/p/.local/share/carrom"},
      {nullptr, nullptr, accountData},
      {nullptr, "", accountData},
      {nullptr, "relative/home", accountData},
  };
  for (const Case& c : cases) {
    ScopedEnv xdg("XDG_DATA_HOME", c.xdg);
    ScopedEnv home("HOME", c.home);
    const engine::DataDirLocation location = engine::defaultDataDir("carrom");
    EXPECT_EQ(location.path, fs::path(c.expected))
        << "XDG_DATA_HOME=" << (c.xdg ? c.xdg : "(unset)")
        << " HOME=" << (c.home ? c.home : "(unset)");
    EXPECT_TRUE(location.path.is_absolute());
    EXPECT_TRUE(location.usual);
  }
}

// --- Counters shared by instances ------------------------------------------------------

// Instances started together on one save each count: the change is made in the database,
// never read, added to and written back by the game.
TEST(StoreCounters, InstancesCountingTogetherLoseNoCount) {
  ScratchDir dir;
  {
    Store store = Store::open(dir.path());
    ASSERT_TRUE(store.persistent());
    store.setInt("startupCounter", 10);
  }
  constexpr int kProcesses = 4;
  constexpr int kEach = 25;
  std::vector<pid_t> children;
  for (int p = 0; p < kProcesses; ++p) {
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      Store store = Store::open(dir.path());
      int failures = store.persistent() ? 0 : 1;
      for (int i = 0; i < kEach; ++i) {
        if (store.addInt("startupCounter", 1) <= 10) ++failures;
      }
      _exit(failures == 0 && store.persistent() ? 0 : 1);
    }
    children.push_back(pid);
  }
  for (const pid_t pid : children) {
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  EXPECT_EQ(Store::open(dir.path()).getInt("startupCounter", 0), 10 + kProcesses * kEach);
}

TEST(StoreCounters, AddSaturatesAndRaiseKeepsTheLarger) {
  ScratchDir dir;
  Store store = Store::open(dir.path());
  EXPECT_EQ(store.addInt("fresh", 3), 3);
  EXPECT_EQ(store.addInt("fresh", -5), -2);
  store.setInt("high", INT_MAX - 1);
  EXPECT_EQ(store.addInt("high", 5), INT_MAX);
  store.setString("text", "12");
  EXPECT_EQ(store.addInt("text", 1), 1);  // a value of another type counts as 0
  EXPECT_EQ(store.raiseInt("best", 40), 40);
  EXPECT_EQ(store.raiseInt("best", 30), 40);
  EXPECT_EQ(store.raiseInt("best", 55), 55);
  Store reopened = Store::open(dir.path());
  EXPECT_EQ(reopened.getInt("high", 0), INT_MAX);
  EXPECT_EQ(reopened.getInt("best", 0), 55);
}

// A save that stops working in the middle of a session is told when it happens, not only
// at the next start: the engine hands the notice on after the frame that failed to save.
TEST(StoreNoSave, AFailureMidSessionReachesThePlayerAtOnce) {
  ScratchDir dir;
  engine::EngineSettings settings;
  settings.dataDir = dir.path();
  engine::Engine e(settings);
  EXPECT_TRUE(e.notices().empty());
  e.step(1.0f / 60.0f);
  EXPECT_FALSE(e.hasLateNotice());
  {
    RawDb locker(prefsFile(dir.path()));
    ASSERT_EQ(locker.exec("BEGIN EXCLUSIVE"), SQLITE_OK);
    EXPECT_FALSE(e.store().setInt("during", 2));
    EXPECT_EQ(locker.exec("ROLLBACK"), SQLITE_OK);
  }
  e.step(1.0f / 60.0f);
  ASSERT_TRUE(e.hasLateNotice());
  EXPECT_NE(e.takeLateNotice().find("not be saved"), std::string::npos);
  EXPECT_FALSE(e.hasLateNotice());
}
