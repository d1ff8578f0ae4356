#include <cstdlib>

#include "engine/store/store.h"

namespace engine {

std::filesystem::path defaultDataDir() {
  // A relative XDG_DATA_HOME is invalid and must be ignored, so that the data does not
  // move with the working directory.
  const char* xdg = std::getenv("XDG_DATA_HOME");
  if (xdg != nullptr && xdg[0] == '/') return std::filesystem::path(xdg) / "carrom";
  const char* home = std::getenv("HOME");
  if (home != nullptr && home[0] != '\0') {
    return std::filesystem::path(home) / ".local" / "share" / "carrom";
  }
  return std::filesystem::path("carrom-data");
}

}  // namespace engine
