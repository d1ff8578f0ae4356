#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <system_error>
#include <vector>

#include "engine/store/store.h"

namespace engine {

namespace {

// The home directory the user database gives, when HOME says nothing usable.
std::filesystem::path accountHome() {
  std::vector<char> buffer(16384);
  passwd entry{};
  passwd* found = nullptr;
  if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || found == nullptr ||
      found->pw_dir == nullptr || found->pw_dir[0] != '/') {
    return {};
  }
  return found->pw_dir;
}

}  // namespace

DataDirLocation defaultDataDir(std::string_view directoryName) {
  const std::string name(directoryName);
  // A relative XDG_DATA_HOME or HOME is invalid and must be ignored, so that the data does
  // not move with the working directory.
  const char* xdg = std::getenv("XDG_DATA_HOME");
  if (xdg != nullptr && xdg[0] == '/') return {std::filesystem::path(xdg) / name, true};
  const char* home = std::getenv("HOME");
  std::filesystem::path base = home != nullptr && home[0] == '/' ? home : accountHome();
  if (!base.empty()) return {base / ".local" / "share" / name, true};
  std::error_code ec;
  std::filesystem::path here = std::filesystem::current_path(ec);
  if (ec) here = "/";
  return {here / (name + "-data"), false};
}

}  // namespace engine
