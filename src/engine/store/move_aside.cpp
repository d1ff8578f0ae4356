#include "engine/store/move_aside.h"

#include <array>
#include <ctime>

namespace engine {

namespace {

namespace fs = std::filesystem;

constexpr std::array<const char*, 3> kCompanions = {"-wal", "-shm", "-journal"};
// Far more moves than can happen within one second; past it something else is wrong.
constexpr int kMaxAttemptsPerSecond = 1000;

bool taken(const fs::path& p) {
  std::error_code ec;
  // symlink_status: a dangling link still occupies the name.
  return fs::symlink_status(p, ec).type() != fs::file_type::not_found;
}

fs::path withSuffix(const fs::path& p, const char* suffix) {
  fs::path out = p;
  out += suffix;
  return out;
}

std::string timestamp() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
  return text;
}

}  // namespace

MovedAside moveAside(const fs::path& file) {
  const std::string base = file.filename().string() + ".corrupt-" + timestamp();
  fs::path target;
  for (int attempt = 1; attempt <= kMaxAttemptsPerSecond && target.empty(); ++attempt) {
    fs::path candidate = file.parent_path() / base;
    // Appended piece by piece: GCC 12 warns falsely about "-" + a string at -O3.
    if (attempt > 1) {
      candidate += "-";
      candidate += std::to_string(attempt);
    }
    bool free = !taken(candidate);
    for (const char* companion : kCompanions)
      free = free && !taken(withSuffix(candidate, companion));
    if (free) target = candidate;
  }
  if (target.empty()) return {{}, "no free name next to " + file.string()};

  std::error_code ec;
  fs::rename(file, target, ec);
  if (ec) return {{}, "could not rename " + file.string() + ": " + ec.message()};
  for (const char* companion : kCompanions) {
    const fs::path from = withSuffix(file, companion);
    if (!taken(from)) continue;
    fs::rename(from, withSuffix(target, companion), ec);
    if (ec) return {target, "could not rename " + from.string() + ": " + ec.message()};
  }
  return {target, {}};
}

}  // namespace engine
