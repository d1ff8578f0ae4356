#include "engine/app/application.h"

#include <SDL.h>

#include <cstdio>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include "engine/app/event_log.h"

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

// Everything but the unreserved characters of a URI, so the identifier can only ever be
// the value of the one query parameter.
std::string percentEncoded(std::string_view text) {
  std::string out;
  for (const char c : text) {
    const auto u = static_cast<unsigned char>(c);
    const bool unreserved = (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') ||
                            (u >= '0' && u <= '9') || u == '-' || u == '.' || u == '_' ||
                            u == '~';
    if (unreserved) {
      out += c;
    } else {
      char hex[4];
      std::snprintf(hex, sizeof hex, "%%%02X", u);
      out += hex;
    }
  }
  return out;
}

}  // namespace

std::string Application::storeDetailsAddress() const {
  std::string_view store = identity_.storeAddress;
  while (store.ends_with('/')) store.remove_suffix(1);
  return std::string(store) + "/store/apps/details?id=" + percentEncoded(identity_.applicationId);
}

bool Application::openUrl(std::string_view url) {
  lastUrl_ = std::string(url);
  if (eventLog_ != nullptr && eventLog_->enabled()) {
    eventLog_->begin("openUrl").field("url", url);
    eventLog_->commit();
  }
  if (headless_ || !isPlainWebAddress(url)) return false;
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
             lastUrl_.c_str()) != 0;
#else
  // SDL hands the address to the desktop's opener as one argument, with no shell, and
  // does not wait for the browser.
  return SDL_OpenURL(lastUrl_.c_str()) == 0;
#endif
}

}  // namespace engine
