#include "engine/app/application.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#else
#include <spawn.h>
#include <sys/wait.h>

extern char** environ;
#endif

#include <cctype>

namespace engine {

namespace {

bool isPlainWebAddress(std::string_view url) {
  const bool scheme = url.starts_with("https://") || url.starts_with("http://");
  if (!scheme || url.size() > 2048) return false;
  for (const char c : url) {
    const auto u = static_cast<unsigned char>(c);
    if (u <= 0x20 || u == 0x7f) return false;  // no spaces or control characters
  }
  return true;
}

}  // namespace

bool Application::openUrl(std::string_view url) {
  lastUrl_ = std::string(url);
  if (headless_ || !isPlainWebAddress(url)) return false;
  std::string address(url);
#ifdef __EMSCRIPTEN__
  // A new tab, cut off from this page (no opener), while the game goes on where it was.
  // A blocked pop-up gives no tab, which is a failure to report.
  return EM_ASM_INT(
             {
               const tab = window.open(UTF8ToString($0), "_blank");
               if (tab === null) return 0;
               tab.opener = null;
               return 1;
             },
             address.c_str()) != 0;
#else
  // Started directly (no shell), with the address as the single argument.
  char program[] = "xdg-open";
  char* argv[] = {program, address.data(), nullptr};
  pid_t pid = 0;
  if (posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ) != 0) return false;
  // xdg-open hands the address to the browser and returns quickly.
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
#endif
}

}  // namespace engine
