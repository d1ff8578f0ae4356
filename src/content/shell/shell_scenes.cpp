/*
 * Builds the two loading screens in code and registers all three scenes with the engine. A shell
 * scene is one build step: it makes a camera and a square canvas, draws the logo and bar, adds its
 * own labels and a hidden failure panel, then puts a loader component on the canvas root. That
 * component is handed pointers to the bar, the text, the panel and the name of the scene to go to,
 * so the widgets must exist before it is wired. The game scene's steps come from elsewhere, and
 * here they only get a first step that sets up their resources and state.
 */
#include "content/shell/shell_scenes.h"

#include <memory>
#include <string>

#include "content/game_content.h"
#include "content/shell/house_ads.h"
#include "content/ui/ui_style.h"
#include "engine/app/engine.h"
#include "engine/render/camera.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/main_script.h"
#include "game/shell/loading1.h"
#include "game/shell/splash_manager.h"

namespace content {

namespace {

namespace point = engine::ui::point;
using engine::Color;
using engine::GameObject;
using ui::Anchors;

// Wood of the board, as the splash shows it.
constexpr Color kRosewood{0.23f, 0.10f, 0.07f, 1.0f};
constexpr Color kMaple{0.86f, 0.70f, 0.47f, 1.0f};
constexpr Color kRed{0.72f, 0.12f, 0.10f, 1.0f};
constexpr Color kNet{0.05f, 0.04f, 0.03f, 1.0f};

// The shell's screens are laid out on a square of this side and scaled by the window's
// shorter side, centred, so they fit any shape of window.
constexpr float kSquare = 720.0f;

// Runs on every update, so a window resized or turned while loading is rescaled. A match value of
// 1 scales by height and 0 by width: 1280 x 720 gives 1, 720 x 1280 gives 0, and a square window
// gives 1, where both agree.
class ShorterSideCanvas final : public engine::Behaviour {
 public:
  void update() override {
    auto* canvas = gameObject().getComponent<engine::Canvas>();
    if (canvas == nullptr) return;
    const engine::Vector2 screen = canvas->screenSize();
    canvas->setMatchWidthOrHeight(screen.x >= screen.y ? 1.0f : 0.0f);
  }
};

// The root of a shell scene: a camera to see it through and a square canvas.
GameObject& makeShellCanvas(engine::Engine& engine, Color clear) {
  engine::Scene& scene = engine.scene();
  GameObject& cameraObject = scene.createObject("Main Camera");
  auto& camera = cameraObject.addComponent<engine::Camera>();
  camera.setViewportSize(engine.screenWidth(), engine.screenHeight());
  engine.setMainCamera(&camera);
  engine.renderSettings().clearColor = clear;
  engine::Canvas& canvas = engine::ui::makeCanvas(scene, {kSquare, kSquare}, 1.0f);
  // Applied once by hand as well, since the 1.0 given to makeCanvas suits only a window at least
  // as wide as it is tall. An upright window would otherwise keep the wrong scale until the first
  // update.
  canvas.gameObject().addComponent<ShorterSideCanvas>().update();
  engine.setCanvas(canvas);
  return canvas.gameObject();
}

// A square panel whose corner radius is half its side draws as a disc. The centre is measured from
// the middle of the parent, not from a corner.
engine::Image& circle(GameObject& parent, std::string name, engine::Vector2 centre, float radius,
                      Color colour) {
  engine::Image& dot = engine::ui::makePanel(
      parent, std::move(name), Anchors::pinned(point::centre, {radius * 2.0f, radius * 2.0f}, centre),
      colour, radius);
  dot.raycastTarget = false;
  return dot;
}

// The board as a logo: a rosewood frame round maple, four pockets, the centre circle.
void buildLogo(GameObject& parent, float side) {
  engine::Image& frame = engine::ui::makePanel(
      parent, "Logo", Anchors::pinned(point::centre, {side, side}, {0.0f, 70.0f}), kRosewood, 26.0f);
  frame.raycastTarget = false;
  GameObject& logo = frame.gameObject();
  const float inner = side * 0.84f;
  engine::ui::makePanel(logo, "Surface", Anchors::pinned(point::centre, {inner, inner}), kMaple, 8.0f)
      .raycastTarget = false;
  // Sets the pocket centres in from the edge of the maple by a little more than their radius. With
  // side 360, inner is 302.4 and pocket is 151.2 - 21.6 = 129.6; a radius of 18 then ends at
  // 147.6, inside the maple's edge at 151.2.
  const float pocket = inner * 0.5f - side * 0.06f;
  for (int k = 0; k < 4; ++k) {
    // The low bit of k picks left or right and k < 2 picks the lower pair, so 0 to 3 give the four
    // corners once each.
    const engine::Vector2 at{(k % 2 == 0 ? -1.0f : 1.0f) * pocket, (k < 2 ? -1.0f : 1.0f) * pocket};
    circle(logo, "Pocket" + std::to_string(k), at, side * 0.05f, kNet);
  }
  // The ring is a red disc with a smaller maple disc over it, leaving a band 0.015 of the side
  // wide. Later siblings draw on top, so this order must stay: ring, inner disc, queen.
  circle(logo, "Ring", {0.0f, 0.0f}, side * 0.16f, kRed.withAlpha(0.8f));
  circle(logo, "RingInner", {0.0f, 0.0f}, side * 0.145f, kMaple);
  circle(logo, "Queen", {0.0f, 0.0f}, side * 0.04f, kRed);
  ui::makeLabel(logo, "Name", Anchors::pinned(point::centre, {inner, 80.0f}, {0.0f, -side * 0.3f}),
                "CARROM", 40.0f, true, kRosewood);
}

// The failure panel every loading screen shares: the reason and a quit button.
GameObject& buildFailurePanel(engine::Engine& engine, GameObject& root, engine::Text*& text) {
  // The caller's text pointer is set here along with the returned box; both go to the loader
  // component.
  engine::Image& panel = ui::makeSlate(root, "LoadFailed", ui::centred({640.0f, 320.0f}));
  GameObject& box = panel.gameObject();
  ui::makeLabel(box, "Title", ui::fromTop({600.0f, 50.0f}, 24.0f), "THE GAME COULD NOT START",
                ui::kTextHeading, true);
  // The insets keep the reason clear of its neighbours: the title ends 74 below the top and the
  // text starts at 84, while the button reaches 86 above the bottom and the text stops at 110.
  text = &ui::makeLabel(box, "Text", Anchors::fill(30.0f, 110.0f, 30.0f, 84.0f), "", ui::kTextBody,
                        false, ui::palette::muted);
  engine::Button& quit = ui::makeMenuButton(
      box, "QuitBtn", Anchors::pinned(point::bottom, {260.0f, 60.0f}, {0.0f, 26.0f}), "QUIT",
      ui::ButtonLook::Primary);
  quit.onClick = [&engine] { engine.application().quit(); };
  box.setActive(false);
  return box;
}

// A progress bar: a dark track with an amber fill growing from the left.
engine::Image& buildBar(GameObject& parent, engine::Vector2 offset) {
  engine::Image& track =
      ui::makeSlate(parent, "Bar", Anchors::pinned(point::centre, {440.0f, 18.0f}, offset),
                    ui::palette::track, 9.0f);
  track.raycastTarget = false;
  // Inset by 3 on each side, the fill is 12 tall inside the 18 tall track, so radii of 6 and 9
  // round the ends of both fully.
  engine::Image& fill = engine::ui::makePanel(track.gameObject(), "Fill", Anchors::fill(3.0f, 3.0f, 3.0f, 3.0f),
                                              ui::palette::amber, 6.0f);
  fill.fillMethod = engine::FillMethod::Horizontal;
  fill.fillAmount = 0.0f;
  fill.raycastTarget = false;
  return fill;
}

// What every shell screen shows: the wood, the board as a logo, a progress bar under it.
struct ShellScreen {
  GameObject* root = nullptr;
  engine::Image* bar = nullptr;
};

// barY must clear the logo, which is centred at y = 70: a side of 360 reaches down to -110, with
// the bar at -180.
ShellScreen makeShellScreen(engine::Engine& engine, float logoSide, float barY) {
  GameObject& root = makeShellCanvas(engine, kRosewood);
  engine::ui::makePanel(root, "Wood", Anchors::fill(), kRosewood).raycastTarget = false;
  buildLogo(root, logoSide);
  return {&root, &buildBar(root, {0.0f, barY})};
}

std::string buildSplash(engine::Engine& engine) {
  const ShellScreen screen = makeShellScreen(engine, 360.0f, -180.0f);
  GameObject& root = *screen.root;
  engine::Image& fill = *screen.bar;
  engine::Text& caption =
      ui::makeLabel(root, "LoadingTxt", Anchors::pinned(point::centre, {500.0f, 40.0f}, {0.0f, -222.0f}),
                    "LOADING", ui::kTextBody, true, kMaple);
  engine::Text* failureText = nullptr;
  GameObject& failure = buildFailurePanel(engine, root, failureText);
  // Built last so that it covers the whole screen, the failure panel included.
  engine::Image& fade = engine::ui::makePanel(root, "Fade", Anchors::fill(), Color::black());
  // Lets clicks through to the QUIT button, which lies under this full-screen image.
  fade.raycastTarget = false;

  auto& splash = root.addComponent<game::SplashManager>();
  splash.Fade = &fade;
  splash.Fill = &fill;
  splash.LoadingTxt = &caption;
  splash.sceneName = kGameScene;
  splash.failurePanel = &failure;
  splash.failureText = failureText;
  return {};
}

std::string buildLoading(engine::Engine& engine) {
  const ShellScreen screen = makeShellScreen(engine, 300.0f, -150.0f);
  GameObject& root = *screen.root;
  engine::Image& fill = *screen.bar;
  engine::Text& percent =
      ui::makeLabel(root, "Percent", Anchors::pinned(point::centre, {200.0f, 40.0f}, {0.0f, -190.0f}),
                    "0%", ui::kTextButton, true, kMaple);
  engine::Button& rate = ui::makeMenuButton(
      root, "RateBtn", Anchors::pinned(point::centre, {300.0f, 56.0f}, {0.0f, -270.0f}),
      "RATE THE GAME", ui::ButtonLook::Secondary);
  engine::Text* failureText = nullptr;
  // Built after the percentage and the rate button, so the panel draws over them when shown.
  GameObject& failure = buildFailurePanel(engine, root, failureText);

  auto& loading = root.addComponent<game::Loading1>();
  loading.image = &fill;
  loading.fillPercent = &percent;
  loading.sceneName = kGameScene;
  loading.failurePanel = &failure;
  loading.failureText = failureText;
  // Bound only now because the component did not exist when the button was made. The reference
  // holds because the component sits on the root that the button hangs under.
  rate.onClick = [&loading] { loading.RateClick(); };
  return {};
}

}  // namespace

void addShellScenes(engine::Engine& engine) {
  engine.addScene(kSplashScene, [] { return std::vector<engine::SceneStep>{buildSplash}; });
  engine.addScene(kLoadingScene, [] { return std::vector<engine::SceneStep>{buildLoading}; });
  engine.addScene(kGameScene, [] {
    // Each call makes its own Resources, shared so that it outlives this function: the steps are
    // built from a reference to it.
    auto resources = std::make_shared<Resources>();
    std::vector<engine::SceneStep> steps = gameSceneSteps(*resources, true);
    // Goes in front of the other steps, so the resources are tied to the scene and the shared
    // state is reset before any of them builds on either. The captured pointer keeps the resources
    // alive until then.
    steps.insert(steps.begin(), [resources](engine::Engine& e) {
      e.keepWithScene(resources);
      // A game scene played afresh starts from the defaults, as a new process would.
      game::mainScript::resetProcessWideState();
      return std::string();
    });
    return steps;
  });
}

}  // namespace content
