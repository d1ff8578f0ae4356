#include "app/main_loop.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#endif

#include <utility>

namespace app {

#ifndef __EMSCRIPTEN__

void runMainLoop(std::function<bool()> frame) {
  while (frame()) {
  }
}

void exposeToTestPage(PageTestHooks) {}

#else

namespace {

// What the page reports of the frames: how long the game's own work took and how far
// apart the browser called it, over the most recent frames.
class FrameTimes {
 public:
  void add(double workMs, double intervalMs) {
    work_[next_] = workMs;
    interval_[next_] = intervalMs;
    next_ = (next_ + 1) % kKept;
    count_ = std::min(count_ + 1, kKept);
    ++total_;
  }
  void reset() { count_ = next_ = 0; }
  // {"frames": n, "workMeanMs": ..., "workP95Ms": ..., "intervalMeanMs": ..., ...,
  // "total": every frame since the page started}. "frames" counts the kept samples only,
  // so it stops growing at kKept; "total" tells whether the game still runs.
  std::string json() const {
    char text[288];
    std::snprintf(text, sizeof text,
                  "{\"frames\": %zu, \"workMeanMs\": %.3f, \"workP95Ms\": %.3f, "
                  "\"intervalMeanMs\": %.3f, \"intervalP95Ms\": %.3f, \"total\": %llu}",
                  count_, mean(work_), percentile95(work_), mean(interval_),
                  percentile95(interval_), static_cast<unsigned long long>(total_));
    return text;
  }

 private:
  static constexpr std::size_t kKept = 600;  // ten seconds at 60 frames a second
  using Samples = std::array<double, kKept>;
  double mean(const Samples& samples) const {
    if (count_ == 0) return 0.0;
    double sum = 0.0;
    for (std::size_t i = 0; i < count_; ++i) sum += samples[i];
    return sum / double(count_);
  }
  double percentile95(const Samples& samples) const {
    if (count_ == 0) return 0.0;
    Samples sorted = samples;
    std::sort(sorted.begin(), sorted.begin() + long(count_));
    return sorted[std::min(count_ - 1, count_ * 95 / 100)];
  }
  Samples work_{};
  Samples interval_{};
  std::size_t next_ = 0;
  std::size_t count_ = 0;
  std::uint64_t total_ = 0;
};

struct Loop {
  std::function<bool()> frame;
  PageTestHooks test;
  FrameTimes times;
  double lastStart = 0.0;
  bool firstFrameDone = false;
  std::string text;  // the last string handed to the page, alive until the next one
};

Loop& loop() {
  static Loop instance;
  return instance;
}

void runOneFrame(void*) {
  Loop& l = loop();
  const double start = emscripten_get_now();
  const bool goOn = l.frame();
  const double end = emscripten_get_now();
  if (l.lastStart > 0.0) l.times.add(end - start, start - l.lastStart);
  l.lastStart = start;
  if (!l.firstFrameDone) {
    l.firstFrameDone = true;
    // The main menu is on screen from here on: the page may time its arrival.
    EM_ASM({
      if (Module.carromFirstFrame) Module.carromFirstFrame();
    });
  }
  if (!goOn) emscripten_cancel_main_loop();
}

}  // namespace

void runMainLoop(std::function<bool()> frame) {
  loop().frame = std::move(frame);
  // 0: at the browser's display rate; true: the caller's stack is kept, not unwound.
  emscripten_set_main_loop_arg(runOneFrame, nullptr, 0, true);
}

void exposeToTestPage(PageTestHooks hooks) { loop().test = std::move(hooks); }

// Called by the page (Module.ccall), never by the game; C names, so the page can find them.
extern "C" EMSCRIPTEN_KEEPALIVE const char* carrom_frame_times() {
  Loop& l = loop();
  l.text = l.times.json();
  return l.text.c_str();
}

extern "C" EMSCRIPTEN_KEEPALIVE void carrom_frame_times_reset() { loop().times.reset(); }

#ifdef CARROM_WEB_TEST
extern "C" EMSCRIPTEN_KEEPALIVE const char* carrom_state() {
  Loop& l = loop();
  l.text = l.test.state ? l.test.state() : std::string("{}");
  return l.text.c_str();
}

extern "C" EMSCRIPTEN_KEEPALIVE const char* carrom_ui_rect(const char* path) {
  Loop& l = loop();
  l.text = l.test.uiRect ? l.test.uiRect(path) : std::string("null");
  return l.text.c_str();
}

extern "C" EMSCRIPTEN_KEEPALIVE const char* carrom_screen_point(float x, float y, float z) {
  Loop& l = loop();
  l.text = l.test.screenPoint ? l.test.screenPoint(x, y, z) : std::string("null");
  return l.text.c_str();
}

extern "C" EMSCRIPTEN_KEEPALIVE int carrom_open_url(const char* url) {
  const PageTestHooks& hooks = loop().test;
  return hooks.openUrl && hooks.openUrl(url) ? 1 : 0;
}
#endif

#endif

}  // namespace app
