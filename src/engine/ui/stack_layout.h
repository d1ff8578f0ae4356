#pragma once
// Layout that follows the window's shape, run by the canvas whenever the window changes
// size (and once when the canvas is set up), never per frame:
//
//  - AspectAnchors: an element's anchors for landscape windows and for portrait ones.
//  - StackLayout: a container that stacks its direct children in lines from its top, in
//    one column or several side by side, and places each by its own size.
//
// A re-placed element's RectTransform counts the placement (placementCount()), so a
// component that captured a designed position (a sliding animation) knows to capture it
// again. Containers never reparent anything: the scene paths the game looks up stay.

#include "engine/core/math.h"
#include "engine/scene/component.h"
#include "engine/ui/ui_builders.h"

namespace engine {

class RectTransform;

// The anchors of an element in each orientation. With driveX (or driveY) off, that axis
// of the anchors, pivot, position and size is left to the game.
class AspectAnchors : public Component {
 public:
  AspectAnchors() = default;
  AspectAnchors(const ui::Anchors& landscape, const ui::Anchors& portrait)
      : landscape(landscape), portrait(portrait) {}

  ui::Anchors landscape;
  ui::Anchors portrait;
  bool driveX = true;
  bool driveY = true;
  // A stretched side grows with its parent up to this many canvas units (0: no limit).
  Vector2 landscapeMax{0.0f, 0.0f};
  Vector2 portraitMax{0.0f, 0.0f};

  void apply(bool portraitWindow);
};

// How a child of a StackLayout takes part. Without one, a child is an item of its own line.
class LayoutElement : public Component {
 public:
  // Room kept free before and after the item along the stacking direction, for parts
  // that hang outside its rect (a caption above a slider).
  float marginBefore = 0.0f;
  float marginAfter = 0.0f;
  // Placed to the right of the previous item, on its line, in every window or only in
  // landscape ones. An item that would not fit the line's width starts a new line.
  bool sameLine = false;
  bool sameLineInLandscape = false;
  // The item's size in each orientation, written into its rect before it is placed
  // (a zero side keeps the rect's own).
  Vector2 landscapeSize{0.0f, 0.0f};
  Vector2 portraitSize{0.0f, 0.0f};
  // Starts the next column when the stack has one left.
  bool newColumn = false;
  // Not placed by the stack at all.
  bool ignore = false;
  // Part of the item before it (a caption beside a field that must stay a sibling): takes
  // no room and keeps its top-left corner `offset` (x right, y down) from that item's.
  bool attached = false;
  Vector2 offset{0.0f, 0.0f};
};

enum class StackAlign { Start, Centre, End };

class StackLayout : public Component {
 public:
  // How the stack fills its container in one orientation.
  struct Shape {
    int columns = 1;
    // Where the whole block sits in the container, and each line in its column.
    StackAlign horizontal = StackAlign::Centre;
    StackAlign vertical = StackAlign::Start;
    StackAlign lineAlign = StackAlign::Centre;
    // Room kept free at the container's top (or bottom, with End) and at its sides.
    float paddingTop = 0.0f;
    float paddingSide = 0.0f;
  };
  Shape landscape;
  Shape portrait;
  // Between lines, between items on a line, and between columns.
  float lineSpacing = 12.0f;
  float itemSpacing = 12.0f;
  float columnGap = 40.0f;

  // Both orientations alike.
  void setShape(const Shape& both) { landscape = portrait = both; }

  // Places the children for the container's current size. Children need a fixed size
  // (their anchors equal on each axis) or a stretched one; their anchors and pivots are
  // kept, only the anchored position is written, so an element sliding from a screen
  // edge still does.
  void arrange(bool portraitWindow);
  // The size the last arrange() needed, padding included, in canvas units.
  [[nodiscard]] Vector2 contentSize() const { return content_; }

 private:
  Vector2 content_{0.0f, 0.0f};
};

}  // namespace engine
