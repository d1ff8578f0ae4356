#include "content/ui/canvas_builder.h"

#include <string>
#include <utility>

#include "content/ui/screens.h"
#include "engine/app/engine.h"
#include "engine/ui/ui_builders.h"

namespace content {

namespace ui {

namespace point = engine::ui::point;

void BuildContext::animate(GameObject& element, AnimatedElement how) {
  how.element = &element;
  if (how.animAlpha && element.getComponent<engine::CanvasGroup>() == nullptr) {
    element.addComponent<engine::CanvasGroup>();
  }
  layout.animated.push_back(how);
}

engine::AspectAnchors& respond(GameObject& element, const Anchors& landscape,
                               const Anchors& portrait, Vector2 landscapeMax,
                               Vector2 portraitMax) {
  engine::AspectAnchors* anchors = element.getComponent<engine::AspectAnchors>();
  if (anchors == nullptr) anchors = &element.addComponent<engine::AspectAnchors>();
  anchors->landscape = landscape;
  anchors->portrait = portrait;
  anchors->landscapeMax = landscapeMax;
  anchors->portraitMax = portraitMax;
  return *anchors;
}

engine::StackLayout& makeStack(GameObject& container, const engine::StackLayout::Shape& landscape,
                               const engine::StackLayout::Shape& portrait) {
  engine::StackLayout& stack = container.addComponent<engine::StackLayout>();
  stack.landscape = landscape;
  stack.portrait = portrait;
  return stack;
}

engine::LayoutElement& layoutOf(GameObject& element) {
  if (auto* existing = element.getComponent<engine::LayoutElement>()) return *existing;
  return element.addComponent<engine::LayoutElement>();
}

void attach(GameObject& part, Vector2 offset) {
  engine::LayoutElement& how = layoutOf(part);
  how.attached = true;
  how.offset = offset;
}

GameObject& makeScreen(GameObject& canvas, std::string name) {
  return engine::ui::makeRect(canvas, std::move(name), Anchors::fill()).gameObject();
}

engine::Image& makeBackdrop(GameObject& screen, std::string name) {
  return makeSlate(screen, std::move(name), Anchors::fill(), palette::backdrop, 0.0f);
}

engine::Button& makeBackButton(BuildContext& context, GameObject& parent, const Anchors& anchors) {
  engine::Button& back =
      makeIconButton(parent, "BackBtn", anchors, context.art.icon(IconKind::Back));
  bindWithClick(back, context.engine, {{"backButtonFunctions", {}}});
  return back;
}

Frame makeFrame(BuildContext& context, GameObject& screen, std::string panelName,
                std::string_view title, Vector2 size, bool withBack, float portraitHeight) {
  Frame frame;
  engine::Image& panel = makeSlate(screen, std::move(panelName), centred(size));
  frame.panel = &panel.gameObject();
  // Stretched to the window less its margins, up to the panel's own size: centred, and
  // never wider or taller than the window.
  const Anchors inside =
      Anchors::fill(kScreenMargin, kScreenMargin, kScreenMargin, kScreenMargin);
  respond(*frame.panel, inside, inside, size, {kPortraitPanelWidth, portraitHeight});
  context.fade(*frame.panel);
  // The title leaves room for the back button on the left and a balancing gap on the right.
  Anchors header;
  header.min = engine::ui::point::topLeft;
  header.max = engine::ui::point::topRight;
  header.pivot = engine::ui::point::top;
  header.position = {0.0f, -10.0f};
  header.sizeDelta = {-200.0f, 60.0f};
  frame.title = &makeLabel(*frame.panel, "Title", header, title, kTextFrameTitle, true);
  // Upright the panel is narrow: the title takes the header's whole height and wraps onto a
  // second line when it must (a long player name).
  Anchors narrow = header;
  narrow.position = {0.0f, -3.0f};
  narrow.sizeDelta = {-152.0f, 70.0f};
  respond(frame.title->gameObject(), header, narrow);
  makeDivider(*frame.panel, "HeaderLine", kHeaderHeight);
  if (withBack) {
    frame.back = &makeBackButton(context, *frame.panel,
                                 Anchors::pinned(point::topLeft, {56.0f, 56.0f}, {12.0f, -12.0f}));
  }
  return frame;
}

GameObject& makeFrameBody(GameObject& panel, std::string name,
                          const engine::StackLayout::Shape& landscape,
                          const engine::StackLayout::Shape& portrait) {
  GameObject& body =
      engine::ui::makeRect(panel, std::move(name), Anchors::fill(0.0f, 0.0f, 0.0f, kHeaderHeight))
          .gameObject();
  makeStack(body, landscape, portrait);
  return body;
}

}  // namespace ui

CanvasLayout buildCanvas(engine::Engine& engine, Resources& resources) {
  CanvasLayout layout;
  engine::Canvas& canvas = engine::ui::makeCanvas(engine.scene(), {1280.0f, 720.0f}, 0.5f);
  // Every element keeps its size against the window's shorter side, so it reads the same
  // on a phone held either way and on any desktop window.
  canvas.setScaleRule(engine::CanvasScaleRule::ShorterSide);
  layout.canvas = &canvas;
  engine::GameObject& root = canvas.gameObject();
  const ui::CanvasArt art = ui::makeCanvasArt(engine, resources);
  ui::BuildContext context{engine, resources, art, layout};

  // Only one screen is shown at a time, so their order matters only for what is shared:
  // the title draws over the menus, the message box over the title, the fade over all.
  ui::buildMainMenu(context, root);
  ui::buildModeTypeSelect(context, root);
  ui::buildEnterName(context, root);
  ui::buildEnterNameSolo(context, root);
  ui::buildSelectChallenge(context, root);
  ui::buildSelectAvatar(context, root);
  ui::buildSelectStriker(context, root);
  ui::buildSelectCue(context, root);
  ui::buildAbout(context, root);
  ui::buildSettings(context, root);
  ui::buildSelectControl(context, root);
  ui::buildStats(context, root);
  ui::buildInGame(context, root);
  ui::buildPause(context, root);
  ui::buildGameOver(context, root);
  ui::buildGameOverSolo(context, root);
  ui::buildHelp(context, root);
  ui::buildRules(context, root);
  ui::buildGameName(context, root);
  ui::buildMessageBox(context, root);

  engine::Image& fade =
      engine::ui::makePanel(root, "Fade", engine::ui::Anchors::fill(), engine::Color::black());
  // The game fades it out over the first frames; it must never swallow a touch meanwhile.
  fade.raycastTarget = false;
  layout.fade = &fade.gameObject();

  // As the game will show it: the main menu, the other screens put away.
  for (engine::GameObject* child : root.children()) {
    if (child->name() != "MainMenu" && child->name() != "GameName" && child != layout.fade) {
      child->setActive(false);
    }
  }

  engine.setCanvas(canvas);
  return layout;
}

}  // namespace content
