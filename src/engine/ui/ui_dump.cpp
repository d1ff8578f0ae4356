/*
 * Walks the canvas's object tree depth first and writes one flat JSON array, each parent before
 * its children. Group alpha and mask clip travel down in an Inherited passed by value, so what one
 * branch adds never reaches its siblings. Layout is read as it stands, not recomputed here.
 */
#include "engine/ui/ui_dump.h"

#include <cmath>
#include <string>
#include <vector>

#include "engine/scene/game_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_mask.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"

namespace engine {
namespace {

void writeRect(JsonWriter& out, const ScreenRect& r) {
  out.beginArray().value(r.x).value(r.y).value(r.width).value(r.height).endArray();
}

const char* controlName(SelectableKind kind) {
  switch (kind) {
    case SelectableKind::Button:
      return "button";
    case SelectableKind::Toggle:
      return "toggle";
    case SelectableKind::Slider:
      return "slider";
    case SelectableKind::InputField:
      return "inputField";
  }
  return "control";
}

// What an element takes from its ancestors; clip has a meaning only while clipped is true.
struct Inherited {
  float alpha = 1.0f;
  bool clipped = false;
  ScreenRect clip;
};

void writeElement(const Canvas& canvas, const GameObject& object, Inherited inherited,
                  JsonWriter& out) {
  const RectTransform* rect = object.getComponent<RectTransform>();
  // An object without a RectTransform ends its branch: its children are not visited either.
  if (rect == nullptr) return;
  if (const CanvasGroup* group = object.getComponent<CanvasGroup>();
      group != nullptr && group->enabled()) {
    // A NaN or negative alpha counts as 0. Nested groups multiply, so 0.5 inside 0.5 gives 0.25.
    inherited.alpha *= std::isnan(group->alpha) ? 0.0f : std::fmax(0.0f, group->alpha);
  }
  const ScreenRect box = canvas.screenBounds(rect->layout());
  const bool active = object.activeInHierarchy();

  out.beginObject();
  out.field("path", object.path());
  out.field("active", active);
  out.field("visible", active && inherited.alpha > 0.0f);
  out.key("rect");
  writeRect(out, box);
  if (inherited.clipped) {
    out.key("clip");
    writeRect(out, inherited.clip);
  }
  if (const Text* text = object.getComponent<Text>(); text != nullptr && text->enabled()) {
    std::string shown;
    // Runs index into the source string and leave the tags out, so joining them gives the text as
    // shown.
    for (const RichRun& run : text->runs()) shown.append(text->text(), run.begin, run.length);
    // The length of the transformed y axis is the vertical scale, and a rotation does not change
    // it.
    const float scaleY = glm::length(rect->layout().toCanvas.column1);
    out.field("text", shown);
    out.field("fontPx", canvas.textPixelSize(*text, {box.width, box.height}, scaleY));
  }
  if (const Selectable* control = object.getComponent<Selectable>(); control != nullptr) {
    if (control->kind() == SelectableKind::Button) {
      out.field("button", true);
    } else {
      out.field("control", controlName(control->kind()));
    }
    out.field("interactable", control->isInteractableInHierarchy());
  }
  out.endObject();

  // Done after the element is written, so a mask clips its children but not its own entry. Nested
  // masks intersect: x from 0 to 100 and from 60 to 160 leaves 60 to 100.
  if (const RectMask* mask = object.getComponent<RectMask>(); mask != nullptr && mask->enabled()) {
    inherited.clip = inherited.clipped ? screenRectIntersection(inherited.clip, box) : box;
    inherited.clipped = true;
  }
  for (const GameObject* child : object.children()) writeElement(canvas, *child, inherited, out);
}

}  // namespace

void writeUiTree(const Canvas& canvas, JsonWriter& out) {
  out.beginObject();
  out.key("window")
      .beginArray()
      .value(int(std::lround(canvas.screenSize().x)))
      .value(int(std::lround(canvas.screenSize().y)))
      .endArray();
  out.field("scale", canvas.scaleFactor());
  out.field("portrait", canvas.portrait());
  out.key("elements").beginArray();
  writeElement(canvas, canvas.gameObject(), Inherited{}, out);
  out.endArray();
  out.endObject();
}

}  // namespace engine
