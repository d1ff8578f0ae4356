#include "engine/store/store.h"

#include <cassert>
#include <cfloat>
#include <climits>
#include <cmath>

#include "engine/store/lasting_storage.h"
#include "engine/store/move_aside.h"
#include "engine/store/prefs_db.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

constexpr const char* kFileName = "prefs.sqlite3";

std::string notSavingNotice(const std::string& reason) {
  return "Settings will not be saved: " + reason + ". Changes you make last until the game closes.";
}

}  // namespace

struct Store::Impl {
  std::unique_ptr<PrefsDb> db;
  bool persistent = false;
  fs::path file;
  std::vector<std::string> notices;

  void runInMemory(std::unique_ptr<PrefsDb> memory, std::string notice) {
    db = std::move(memory);
    persistent = false;
    notices.push_back(std::move(notice));
  }
};

Store::Store(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
Store::Store(Store&&) noexcept = default;
Store& Store::operator=(Store&&) noexcept = default;
Store::~Store() = default;

Store Store::inMemory() {
  auto impl = std::make_unique<Impl>();
  impl->db = PrefsDb::openMemory();
  return Store(std::move(impl));
}

Store Store::open(const fs::path& dataDir) {
  auto impl = std::make_unique<Impl>();
  impl->file = dataDir / kFileName;

  std::error_code ec;
  fs::create_directories(dataDir, ec);
  if (ec) {
    impl->runInMemory(PrefsDb::openMemory(),
                      notSavingNotice("the folder " + dataDir.string() + " could not be created (" +
                                      ec.message() + ")"));
    return Store(std::move(impl));
  }

  PrefsDb::Opened opened = PrefsDb::openFile(impl->file);
  if (opened.problem == PrefsDb::Problem::damaged) {
    const MovedAside moved = moveAside(impl->file);
    if (!moved.ok()) {
      // The file (or a companion of it) is still in place: starting a fresh file next to
      // it could mix the two, so nothing is written this session.
      impl->runInMemory(PrefsDb::openMemory(),
                        "Your saved settings could not be read (" + opened.reason +
                            ") and could not be moved aside (" + moved.error +
                            "). The game starts with default settings and will not save them.");
      return Store(std::move(impl));
    }
    impl->notices.push_back("Your saved settings could not be read (" + opened.reason +
                            "), so the game starts with default settings. The old file was "
                            "kept as " +
                            moved.path.string() + ".");
    opened = PrefsDb::openFile(impl->file);
  }

  if (opened.problem == PrefsDb::Problem::none) {
    impl->db = std::move(opened.db);
    impl->persistent = true;
    // A file just created or moved aside lasts as a write would.
    persistDataDir();
  } else if (opened.problem == PrefsDb::Problem::damaged) {
    // Damaged again right after the move: whatever is wrong is not the old file.
    impl->runInMemory(
        PrefsDb::openMemory(),
        notSavingNotice(impl->file.string() + " cannot be used (" + opened.reason + ")"));
  } else {
    // Read-only or unusable: the file is left exactly as it is, and whatever it can give
    // still applies this session.
    impl->runInMemory(
        PrefsDb::memoryCopyOf(impl->file),
        notSavingNotice(impl->file.string() + " cannot be written (" + opened.reason + ")"));
  }
  return Store(std::move(impl));
}

template <typename Write>
bool Store::write(const Write& op) {
  assert(impl_ != nullptr && "use of a moved-from Store");
  if (op(*impl_->db)) {
    if (impl_->persistent) persistDataDir();
    return impl_->persistent;
  }
  if (!impl_->persistent) return false;
  // The file stopped taking writes mid-session (disk full, lock held elsewhere, removed
  // media). Keep every value seen so far in memory and carry on without saving; the
  // file keeps what it had.
  auto memory = PrefsDb::openMemory();
  (void)impl_->db->copyInto(*memory);
  const std::string reason = impl_->db->lastError();
  impl_->runInMemory(std::move(memory), notSavingNotice("writing to " + impl_->file.string() +
                                                        " failed (" + reason + ")"));
  (void)op(*impl_->db);
  return false;
}

int Store::getInt(std::string_view key, int def) const {
  const std::optional<std::int64_t> v = impl_->db->getInteger(key);
  if (!v || *v < INT_MIN || *v > INT_MAX) return def;
  return int(*v);
}

float Store::getFloat(std::string_view key, float def) const {
  const std::optional<double> v = impl_->db->getReal(key);
  if (!v || std::isnan(*v)) return def;
  if (std::isfinite(*v) && std::fabs(*v) > double(FLT_MAX)) return def;
  return float(*v);
}

std::string Store::getString(std::string_view key, std::string_view def) const {
  std::optional<std::string> v = impl_->db->getText(key);
  if (!v) return std::string(def);
  return std::move(*v);
}

bool Store::setInt(std::string_view key, int value) {
  return write([&](PrefsDb& db) { return db.setInteger(key, value); });
}

bool Store::setFloat(std::string_view key, float value) {
  // float -> double -> float is exact, so the value reads back bit for bit.
  return write([&](PrefsDb& db) { return db.setReal(key, double(value)); });
}

bool Store::setString(std::string_view key, std::string_view value) {
  return write([&](PrefsDb& db) { return db.setText(key, value); });
}

int Store::addInt(std::string_view key, int delta) {
  std::optional<std::int64_t> stored;
  write([&](PrefsDb& db) { return (stored = db.addInteger(key, delta)).has_value(); });
  return stored ? int(*stored) : getInt(key, 0);
}

int Store::raiseInt(std::string_view key, int value) {
  std::optional<std::int64_t> stored;
  write([&](PrefsDb& db) { return (stored = db.raiseInteger(key, value)).has_value(); });
  return stored ? int(*stored) : getInt(key, value);
}

bool Store::hasKey(std::string_view key) const { return impl_->db->has(key); }

bool Store::deleteKey(std::string_view key) {
  return write([&](PrefsDb& db) { return db.remove(key); });
}

bool Store::deleteAll() {
  return write([](PrefsDb& db) { return db.removeAll(); });
}

bool Store::persistent() const { return impl_->persistent; }

const fs::path& Store::filePath() const { return impl_->file; }

std::vector<std::string> Store::takeNotices() {
  std::vector<std::string> out;
  out.swap(impl_->notices);
  return out;
}

}  // namespace engine
