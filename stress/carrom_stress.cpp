// The in-process half of the reliability suite (scripts/stress.sh drives it): the real
// game, headless, in one long-running process.
//
//   carrom_stress names                      the public operations ("op NAME KIND") and the
//                                            UI elements that answer the pointer ("path P")
//   carrom_stress play FILE...               plays each input script into one running game
//   carrom_stress monkey EVENTS SEED         random taps, drags, keys and back presses
//   carrom_stress soak KIND MATCHES SEED     whole matches of one mode, played by a bot
//
// Every finding is one JSON line {"failure": ...}; the last line is {"done": true, ...}. The
// exit status is 1 when anything failed. A crash or a sanitizer report ends the process:
// the driver sees the missing last line.

#include "content/game_content.h"
#include "engine/app/engine.h"
#include "engine/core/json_writer.h"
#include "engine/input/input_script.h"
#include "engine/physics/rigidbody.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"
#include "engine/ui/slider.h"
#include "game/main_script.h"
#include "game/ui/message_box_script.h"
#include "support/board_checks.h"
#include "support/frame_delta.h"
#include "support/script_play.h"
#include "support/self_play.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

using game::mainScript;
using testing_support::kFrameDelta;

int failures = 0;

void report(const std::string& what, const std::string& detail) {
  engine::JsonWriter out;
  out.beginObject().field("failure", what).field("detail", detail).endObject();
  std::printf("%s\n", out.str().c_str());
  std::fflush(stdout);
  ++failures;
}

// The game as the program builds it, with an in-memory store.
class Session {
 public:
  explicit Session(std::uint64_t seed) {
    mainScript::resetProcessWideState();
    engine::EngineSettings settings;
    settings.headless = true;
    settings.seed = seed;
    engine_ = std::make_unique<engine::Engine>(settings);
    content_.build(*engine_);
  }
  ~Session() {
    engine_.reset();
    mainScript::resetProcessWideState();
  }
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  engine::Engine& engine() { return *engine_; }
  mainScript& game() { return *mainScript::instance; }

 private:
  content::GameContent content_;
  std::unique_ptr<engine::Engine> engine_;
};

bool finite(const engine::Vector3& v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// What must hold at every moment of a match: every piece is on the board or pocketed, none
// lost or duplicated; scores are never negative; there is exactly one striker. Empty when
// all hold.
std::string brokenInvariant(engine::Engine& e, mainScript& g) {
  if (g.cueBallObj == nullptr) return "no striker";
  int strikers = 0;
  for (const auto& object : e.scene().objects()) {
    if (object->name() == g.cueBallObj->name() && object->getComponent<engine::Rigidbody>()) {
      ++strikers;
    }
  }
  if (strikers != 1) return std::to_string(strikers) + " strikers";
  if (!finite(g.cueBallObj->position())) return "the striker's position is not finite";
  int pieces = 0;
  for (const auto& object : e.scene().objects()) {
    for (const engine::GameObject* piece : g.ballsArray) pieces += object.get() == piece;
  }
  if (pieces != 19) return std::to_string(pieces) + " of the 19 pieces are in the scene";
  for (const engine::GameObject* piece : g.ballsArray) {
    if (!finite(piece->position())) return "a piece's position is not finite";
  }
  if (mainScript::curScreen == "InGame" && mainScript::ballIsStanding &&
      !testing_support::everyActivePieceOnTheBoard(g)) {
    return "a piece in play is off the board at rest";
  }
  if (g.scoreValue < 0) return "score " + std::to_string(g.scoreValue);
  // A count of pockets, not of pieces: a coin put back after a foul may go down again.
  if (g.ballsPottedCount < 0) {
    return "ballsPottedCount " + std::to_string(g.ballsPottedCount);
  }
  return "";
}

std::string readFile(const char* path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

int lineCount(const std::string& text) {
  int lines = 0;
  for (std::size_t at = 0; at < text.size();) {
    ++lines;
    const std::size_t newline = text.find('\n', at);
    if (newline == std::string::npos) break;
    at = newline + 1;
  }
  return lines;
}

// A refusal names the line it refuses, and that line is in the file.
bool namesItsLine(const std::string& message, int line, int lines) {
  const std::string prefix = "line " + std::to_string(line) + ": ";
  return line >= 1 && line <= lines && message.rfind(prefix, 0) == 0 &&
         message.size() > prefix.size();
}

// Frames past this are not played: a script may name frame 2^31 - 1.
constexpr int kPlayedFrames = 240;

int play(int count, char** files) {
  std::unique_ptr<Session> session;
  int played = 0;
  for (int i = 0; i < count; ++i) {
    // A fresh game now and then, so one script's state does not hide every other's.
    if (!session || played % 40 == 0 || mainScript::instance == nullptr ||
        session->engine().application().quitRequested()) {
      session.reset();
      session = std::make_unique<Session>(std::uint64_t(i) + 1);
    }
    std::printf("{\"start\":\"%s\"}\n", files[i]);
    std::fflush(stdout);
    const std::string text = readFile(files[i]);
    engine::Engine& e = session->engine();
    engine::ScriptParseResult parsed = engine::InputScript::parse(text);
    std::optional<engine::ScriptError> error = parsed.error;
    if (!error) {
      error = parsed.script.validate(
          [&e](std::string_view path) { return e.scene().find(path) != nullptr; }, e.commands());
    }
    if (error) {
      if (!namesItsLine(error->message, error->line, lineCount(text))) {
        report("a refusal that does not name its line", std::string(files[i]) + ": " +
                                                            error->message);
      }
      continue;
    }
    ++played;
    const engine::InputScriptPlayer player(parsed.script);
    std::vector<engine::UiAction> actions;
    const int last = std::min(player.lastFrame(), kPlayedFrames);
    for (int frame = 0; frame <= last; ++frame) {
      e.beginFrame(kFrameDelta);
      actions.clear();
      for (const engine::ScriptEvent& event :
           player.playFrame(frame, e.input(), float(e.screenHeight()))) {
        actions.push_back(engine::uiActionOf(event));
      }
      (void)e.runFrame(actions);
      if (e.application().quitRequested()) break;
      if (const std::string broken = brokenInvariant(e, session->game()); !broken.empty()) {
        report("invariant", std::string(files[i]) + " frame " + std::to_string(frame) + ": " +
                                broken);
        session.reset();
        break;
      }
    }
  }
  std::printf("{\"done\":true,\"scripts\":%d,\"played\":%d,\"failures\":%d}\n", count, played,
              failures);
  return failures == 0 ? 0 : 1;
}

// --- The monkey ---------------------------------------------------------------------------

struct LiveElement {
  engine::GameObject* object;
  engine::ScreenRect rect;  // top-left origin
  bool slider;
};

// The elements a person could tap now: active, interactable, visible and on the screen.
std::vector<LiveElement> liveElements(engine::Engine& e) {
  std::vector<LiveElement> out;
  e.canvas()->updateLayout();
  const engine::ScreenRect screen{0.0f, 0.0f, float(e.screenWidth()), float(e.screenHeight())};
  for (const auto& object : e.scene().objects()) {
    const auto* selectable = object->getComponent<engine::Selectable>();
    if (selectable == nullptr || !selectable->isInteractableInHierarchy()) continue;
    const auto* rect = object->getComponent<engine::RectTransform>();
    if (rect == nullptr) continue;
    const engine::ScreenRect r = rect->screenRect();
    if (r.width < 1.0f || r.height < 1.0f || !engine::screenRectsOverlap(r, screen)) continue;
    // A canvas group at alpha 0 hides the element from the pointer as from the eye.
    bool visible = true;
    for (const engine::GameObject* at = object.get(); at != nullptr; at = at->parent()) {
      if (const auto* group = at->getComponent<engine::CanvasGroup>()) {
        visible = visible && group->alpha > 0.0f;
      }
    }
    if (!visible) continue;
    out.push_back({object.get(), r, selectable->kind() == engine::SelectableKind::Slider});
  }
  return out;
}

class Monkey {
 public:
  explicit Monkey(std::uint64_t seed) : random_(seed) {}

  void run(long events) {
    restart();
    for (long n = 0; n < events && failures < 20; ++n) {
      if (session_->engine().application().quitRequested()) restart();
      act();
      ++events_;
    }
  }

  long events() const { return events_; }
  long sessions() const { return sessions_; }

 private:
  engine::Engine& e() { return session_->engine(); }
  float uniform(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(random_); }
  int below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random_); }

  void restart() {
    session_.reset();
    session_ = std::make_unique<Session>(random_());
    ++sessions_;
    stillSince_ = 0.0f;
    frames(30);
  }

  // Runs frames, checking after each what must always hold.
  void frames(int count) {
    for (int i = 0; i < count && session_; ++i) frame([](engine::Input&) {});
  }
  template <typename Touch>
  void frame(Touch touch) {
    e().beginFrame(kFrameDelta);
    touch(e().input());
    (void)e().runFrame({});
    check();
  }

  void check() {
    if (e().application().quitRequested()) return;
    mainScript& g = session_->game();
    if (const std::string broken = brokenInvariant(e(), g); !broken.empty()) {
      fail("invariant", broken);
      return;
    }
    // Never stuck: something to tap, or something moving towards a state that has one.
    const bool moving = e().tweens().activeCount() > 0 || e().routines().runningCount() > 0 ||
                        e().scheduler().isInvoking() || !mainScript::ballIsStanding;
    const float now = e().clock().realTimeSinceStartup();
    if (moving || !liveElements(e()).empty()) {
      stillSince_ = now;
    } else if (now - stillSince_ > 20.0f) {
      fail("stuck", "nothing to tap and nothing moving on " + mainScript::curScreen);
    }
  }

  void fail(const std::string& what, const std::string& detail) {
    std::string recent;
    for (const std::string& step : trail_) recent += (recent.empty() ? "" : "; ") + step;
    report(what, detail + " (monkey event " + std::to_string(events_) + ", session " +
                     std::to_string(sessions_) + ", screen " + mainScript::curScreen +
                     "; the last steps: " + recent + ")");
    restart();
  }

  engine::Vector2 randomPoint() {
    // Mostly on the screen, sometimes past its edges.
    const float w = float(e().screenWidth());
    const float h = float(e().screenHeight());
    if (below(10) == 0) return {uniform(-2.0f * w, 3.0f * w), uniform(-2.0f * h, 3.0f * h)};
    return {uniform(0.0f, w), uniform(0.0f, h)};
  }

  void tap(engine::Vector2 at) {
    frame([&](engine::Input& in) { in.touchDown(0, at); });
    frame([&](engine::Input& in) { in.touchUp(0); });
  }

  void drag(engine::Vector2 from, engine::Vector2 to, int steps) {
    frame([&](engine::Input& in) { in.touchDown(0, from); });
    for (int i = 1; i <= steps && session_; ++i) {
      const engine::Vector2 p = from + (to - from) * (float(i) / float(steps));
      frame([&](engine::Input& in) { in.touchMove(0, p); });
    }
    if (session_) frame([&](engine::Input& in) { in.touchUp(0); });
  }

  // What the monkey did lately, for the report of a failure.
  void note(std::string step) {
    if (trail_.size() == 12) trail_.erase(trail_.begin());
    trail_.push_back(mainScript::curScreen + ": " + std::move(step));
  }

  void act() {
    const int choice = below(100);
    const float height = float(e().screenHeight());
    if (choice < 45) {
      // A live element from the scene, tapped (or, for a slider, dragged) where it is.
      const std::vector<LiveElement> live = liveElements(e());
      if (live.empty()) {
        frames(5);
        return;
      }
      const LiveElement& pick = live[std::size_t(below(int(live.size())))];
      const engine::Vector2 centre{pick.rect.x + pick.rect.width * uniform(0.2f, 0.8f),
                                   height - (pick.rect.y + pick.rect.height * uniform(0.2f, 0.8f))};
      note("tap " + pick.object->path());
      if (pick.slider) {
        drag(centre, centre + engine::Vector2{uniform(-200.0f, 200.0f), uniform(-200.0f, 200.0f)},
             1 + below(10));
      } else {
        tap(centre);
      }
    } else if (choice < 60) {
      note("tap anywhere");
      tap(randomPoint());
    } else if (choice < 75) {
      note("drag");
      drag(randomPoint(), randomPoint(), 1 + below(30));
    } else if (choice < 85) {
      note("back");
      backKey();
    } else if (choice < 90) {
      const std::string typed = below(2) == 0 ? "Asha" : std::string(std::size_t(1 + below(40)), 'x');
      frame([&](engine::Input& in) {
        in.text(typed);
        if (below(3) == 0) in.backspace();
        if (below(3) == 0) in.enter();
      });
    }
    if (session_) frames(1 + below(choice >= 90 ? 240 : 20));
  }

  // The back key always leads somewhere: a screen change, the pause, a question, or the
  // end of the program. Two cases are meant to do nothing: the control scheme must be
  // chosen on its screen, and while a field is being typed into the key belongs to it.
  void backKey() {
    const std::string screen = mainScript::curScreen;
    const bool paused = session_->game().bGamePaused;
    const bool typing = e().eventSystem() != nullptr && e().eventSystem()->focusedObject();
    frame([](engine::Input& in) { in.backKey(); });
    for (int i = 0; i < 120 && session_; ++i) {
      if (mainScript::curScreen != screen || session_->game().bGamePaused != paused ||
          e().application().quitRequested()) {
        return;
      }
      frame([](engine::Input&) {});
    }
    if (session_ && screen != "SelectControl" && !typing) {
      fail("back", "the back key led nowhere on " + screen + " (previous screen " +
                       session_->game().prevScreen + ", text " + game::messageBoxScript::msgText + ")");
    }
  }

  std::mt19937_64 random_;
  std::unique_ptr<Session> session_;
  std::vector<std::string> trail_;
  long events_ = 0;
  long sessions_ = 0;
  float stillSince_ = 0.0f;
};

int monkey(long events, std::uint64_t seed) {
  Monkey m(seed);
  m.run(events);
  std::printf("{\"done\":true,\"events\":%ld,\"sessions\":%ld,\"failures\":%d}\n", m.events(),
              m.sessions(), failures);
  return failures == 0 ? 0 : 1;
}

// --- Soak -----------------------------------------------------------------------------

// KIND: cpu0, cpu1, cpu2 (a match against the computer at that strength), two (two players
// from the menu), challenge (the levels in turn, from seed), timetrial, practice.
int soak(const std::string& kind, int matches, std::uint64_t seed) {
  int played = 0;
  for (int i = 0; i < matches; ++i) {
    const std::uint64_t matchSeed = seed + std::uint64_t(i);
    const int strength = kind.size() == 4 && kind.rfind("cpu", 0) == 0 ? kind[3] - '0' : 1;
    testing_support::SelfPlay play(strength, matchSeed);
    testing_support::SelfPlayMatch m;
    std::string what = kind;
    if (kind == "two") {
      m = play.playTwoPlayerMatchFromTheMenu();
    } else if (kind == "challenge") {
      const int level = int(matchSeed % mainScript::TOTAL_CHALLENGE_LEVELS);
      what += " " + std::to_string(level);
      m = play.playSoloMatch(mainScript::CHALLENGES, level, 600);
    } else if (kind == "timetrial") {
      m = play.playSoloMatch(mainScript::TIME_TRIAL, 0, 600);
    } else if (kind == "practice") {
      m = play.playSoloMatch(mainScript::PRACTICE, 0, 40);
    } else if (kind.rfind("cpu", 0) == 0 && strength >= 0 && strength <= 2) {
      m = play.playMatch();
    } else {
      std::fprintf(stderr, "carrom_stress: unknown soak kind '%s'\n", kind.c_str());
      return 2;
    }
    ++played;
    std::string broken = m.stuck;
    if (broken.empty() && !m.finished) broken = "the match did not finish";
    if (broken.empty()) broken = brokenInvariant(play.engine(), play.game());
    if (!broken.empty()) {
      report("soak", what + " seed " + std::to_string(matchSeed) + ": " + broken);
    }
  }
  std::printf("{\"done\":true,\"matches\":%d,\"failures\":%d}\n", played, failures);
  return failures == 0 ? 0 : 1;
}

int names() {
  Session session(1);
  for (const auto& [name, kind] : session.engine().commands().list()) {
    const char* kindName = kind == engine::ArgKind::None    ? "none"
                           : kind == engine::ArgKind::Int   ? "int"
                           : kind == engine::ArgKind::Float ? "float"
                                                            : "string";
    std::printf("op %s %s\n", name.c_str(), kindName);
  }
  for (const auto& object : session.engine().scene().objects()) {
    if (object->getComponent<engine::Selectable>() != nullptr) {
      std::printf("path %s\n", object->path().c_str());
    }
  }
  return 0;
}

int usage() {
  std::fprintf(stderr,
               "usage: carrom_stress names | play FILE... | monkey EVENTS SEED | "
               "soak KIND MATCHES SEED\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return usage();
  const std::string mode = argv[1];
  if (mode == "names") return names();
  if (mode == "play") return play(argc - 2, argv + 2);
  if (mode == "monkey" && argc == 4) return monkey(std::atol(argv[2]), std::strtoull(argv[3], nullptr, 10));
  if (mode == "soak" && argc == 5) {
    return soak(argv[2], std::atoi(argv[3]), std::strtoull(argv[4], nullptr, 10));
  }
  return usage();
}
