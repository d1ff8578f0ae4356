/*
 * Positions UI rects for a portrait or landscape window. AspectAnchors::apply copies one of two
 * anchor sets into its own rect. StackLayout::arrange sizes the children, gathers them into lines
 * and the lines into columns, and totals the columns so that the whole block can be aligned before
 * its children are positioned. Attached children come last, because they need the final corner of
 * the item they follow. Rects are marked as placed only when a field really changes, so a repeated
 * run with the same input leaves their placement counts alone.
 */
#include "engine/ui/stack_layout.h"

#include <algorithm>
#include <vector>

#include "engine/scene/game_object.h"
#include "engine/ui/rect_transform.h"

namespace engine {
namespace {

// The size a child rect takes inside a parent of `parent` size.
Vector2 sizeIn(const RectTransform& rect, Vector2 parent) {
  // Anchors spanning half of a 400 wide parent with a sizeDelta of -20 give 180.
  return glm::max((rect.anchorMax - rect.anchorMin) * parent + rect.sizeDelta, Vector2(0.0f));
}

// Writes the anchored position that puts the rect's lower-left corner at `corner` (parent
// units from the parent's lower-left corner), whatever its anchors and pivot.
void placeCorner(RectTransform& rect, Vector2 parent, Vector2 corner) {
  const Vector2 size = sizeIn(rect, parent);
  // The point anchoredPosition is counted from. In a parent 400 wide, with anchors and pivot at
  // 0.5, a rect 100 wide and a corner at 20, it is 200 and the position becomes 20 + 50 - 200 =
  // -130.
  const Vector2 reference = parent * (rect.anchorMin + (rect.anchorMax - rect.anchorMin) * rect.pivot);
  const Vector2 position = corner + rect.pivot * size - reference;
  if (position != rect.anchoredPosition) {
    rect.anchoredPosition = position;
    rect.markPlaced();
  }
}

// The part of the free room that goes before the content. Room is negative when the content is too
// big, and Centre then lets it overhang both sides equally.
float along(StackAlign align, float room) {
  switch (align) {
    case StackAlign::Start:
      return 0.0f;
    case StackAlign::Centre:
      return room * 0.5f;
    case StackAlign::End:
      return room;
  }
  return 0.0f;
}

struct Item {
  RectTransform* rect;
  Vector2 size;
  float before;
  float after;
  Vector2 corner{0.0f, 0.0f};  // where it was placed: its top-left corner
};

// lead is an index into the items, not a pointer, because the vector may still grow and move its
// storage.
struct Attached {
  RectTransform* rect;
  std::size_t lead;
  Vector2 offset;
};

// A span of consecutive items. before, body and after are each the largest among its items, so the
// items share one set of margins.
struct Line {
  std::size_t first;
  std::size_t count;
  float width;
  float before;
  float body;
  float after;
  [[nodiscard]] float height() const { return before + body + after; }
};

struct Column {
  std::size_t firstLine;
  std::size_t lineCount;
  float width;
  float height;
};

}  // namespace

void AspectAnchors::apply(bool portraitWindow) {
  RectTransform* rect = gameObject().getComponent<RectTransform>();
  if (rect == nullptr) return;
  const ui::Anchors& a = portraitWindow ? portrait : landscape;
  const bool drive[2] = {driveX, driveY};
  Vector2 sizeDelta = a.sizeDelta;
  const Vector2 maxSize = portraitWindow ? portraitMax : landscapeMax;
  // A limit of zero or less means no limit on that axis.
  if (maxSize.x > 0.0f || maxSize.y > 0.0f) {
    const GameObject* parent = gameObject().parent();
    const RectTransform* parentRect =
        parent != nullptr ? parent->getComponent<RectTransform>() : nullptr;
    const Vector2 parentSize = parentRect != nullptr ? parentRect->rectSize() : Vector2(0.0f);
    for (int axis = 0; axis < 2; ++axis) {
      const float stretch = (a.max[axis] - a.min[axis]) * parentSize[axis];
      if (maxSize[axis] > 0.0f && stretch + sizeDelta[axis] > maxSize[axis]) {
        // Full stretch in a 1000 wide parent with a sizeDelta of -40 gives 960; a limit of 600
        // turns the delta into -400.
        sizeDelta[axis] = maxSize[axis] - stretch;
      }
    }
  }
  bool changed = false;
  const auto set = [&changed](float& field, float value) {
    if (field != value) {
      field = value;
      changed = true;
    }
  };
  for (int axis = 0; axis < 2; ++axis) {
    // An axis that is not driven keeps the values the rect already has.
    if (!drive[axis]) continue;
    set(rect->anchorMin[axis], a.min[axis]);
    set(rect->anchorMax[axis], a.max[axis]);
    set(rect->pivot[axis], a.pivot[axis]);
    set(rect->anchoredPosition[axis], a.position[axis]);
    set(rect->sizeDelta[axis], sizeDelta[axis]);
  }
  if (changed) rect->markPlaced();
}

void StackLayout::arrange(bool portraitWindow) {
  const RectTransform* own = gameObject().getComponent<RectTransform>();
  if (own == nullptr) return;
  const Vector2 room = own->rectSize();

  // Sized once for a screen's worth of children; this runs only when the window changes.
  std::vector<Item> items;
  std::vector<Line> lines;
  std::vector<std::size_t> breaks;  // lines that start a new column
  std::vector<Attached> attached;
  const Shape& shape = portraitWindow ? portrait : landscape;
  // At least one, since the room is divided by it. Two columns in a room 1000 wide, with side
  // padding 20 and a gap of 40, get 460 each.
  const int columnCount = std::max(1, shape.columns);
  // The width one column may take, past which a line wraps.
  const float lineRoom =
      (room.x - 2.0f * shape.paddingSide - columnGap * float(columnCount - 1)) / float(columnCount);
  for (GameObject* child : gameObject().children()) {
    RectTransform* rect = child->getComponent<RectTransform>();
    if (rect == nullptr) continue;
    const LayoutElement* how = child->getComponent<LayoutElement>();
    if (how != nullptr && how->ignore) continue;
    if (how != nullptr) {
      // Applied before the item is measured, because sizeIn() reads sizeDelta. A zero or negative
      // entry leaves that axis alone.
      const Vector2 size = portraitWindow ? how->portraitSize : how->landscapeSize;
      for (int axis = 0; axis < 2; ++axis) {
        if (size[axis] > 0.0f && rect->sizeDelta[axis] != size[axis]) {
          rect->sizeDelta[axis] = size[axis];
          rect->markPlaced();
        }
      }
    }
    // Takes no space in the lines. It follows the last item before it in child order; with none
    // before it, it stays where it is.
    if (how != nullptr && how->attached) {
      if (!items.empty()) attached.push_back({rect, items.size() - 1, how->offset});
      continue;
    }
    const Item item{rect, sizeIn(*rect, room), how != nullptr ? how->marginBefore : 0.0f,
                    how != nullptr ? how->marginAfter : 0.0f};
    // A child without a LayoutElement opens a new line. The extra 0.5 keeps a tiny overshoot from
    // wrapping.
    const bool joins = how != nullptr && !lines.empty() &&
                       (how->sameLine || (how->sameLineInLandscape && !portraitWindow)) &&
                       lines.back().width + itemSpacing + item.size.x <= lineRoom + 0.5f;
    if (!joins) {
      // Holds the index the line pushed next will get. newColumn has no effect on a child that
      // joins a line or opens the first one.
      if (how != nullptr && how->newColumn && !lines.empty()) breaks.push_back(lines.size());
      lines.push_back({items.size(), 0, 0.0f, 0.0f, 0.0f, 0.0f});
    }
    Line& line = lines.back();
    line.width += (line.count > 0 ? itemSpacing : 0.0f) + item.size.x;
    line.before = std::max(line.before, item.before);
    line.body = std::max(line.body, item.size.y);
    line.after = std::max(line.after, item.after);
    ++line.count;
    items.push_back(item);
  }

  std::vector<Column> columns;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const bool breakHere = std::find(breaks.begin(), breaks.end(), i) != breaks.end();
    // Once the column limit is reached, further breaks are ignored and the remaining lines go on
    // in the last column.
    if (columns.empty() || (breakHere && int(columns.size()) < columnCount)) {
      columns.push_back({i, 0, 0.0f, 0.0f});
    }
    Column& column = columns.back();
    column.width = std::max(column.width, lines[i].width);
    column.height += (column.lineCount > 0 ? lineSpacing : 0.0f) + lines[i].height();
    ++column.lineCount;
  }

  Vector2 total{0.0f, 0.0f};
  for (const Column& column : columns) {
    total.x += (total.x > 0.0f ? columnGap : 0.0f) + column.width;
    total.y = std::max(total.y, column.height);
  }
  content_ = total + Vector2(2.0f * shape.paddingSide, shape.paddingTop);

  const float width = room.x - 2.0f * shape.paddingSide;
  const float height = room.y - shape.paddingTop;
  float x = shape.paddingSide + along(shape.horizontal, width - total.x);
  // y points up, so the block starts near room.y and the lines count down from there.
  float top = room.y - shape.paddingTop - along(shape.vertical, height - total.y);
  // With End the padding goes below the block: paddingTop 20 and a total height of 300 put the top
  // at 320 and the bottom at 20.
  if (shape.vertical == StackAlign::End) top = shape.paddingTop + total.y;
  for (const Column& column : columns) {
    float lineTop = top;
    for (std::size_t l = column.firstLine; l < column.firstLine + column.lineCount; ++l) {
      const Line& line = lines[l];
      float left = x + along(shape.lineAlign, column.width - line.width);
      const float bodyTop = lineTop - line.before;
      for (std::size_t i = line.first; i < line.first + line.count; ++i) {
        Item& item = items[i];
        // Centres the item in the line's body: a body of 60 and an item of 40 leave 10 above and
        // 10 below.
        const float bottom = bodyTop - (line.body + item.size.y) * 0.5f;
        placeCorner(*item.rect, room, {left, bottom});
        item.corner = {left, bottom + item.size.y};
        left += item.size.x + itemSpacing;
      }
      lineTop -= line.height() + lineSpacing;
    }
    x += column.width + columnGap;
  }
  for (const Attached& part : attached) {
    // offset.y counts downwards from the lead item's top edge, hence the minus sign.
    const Vector2 corner = items[part.lead].corner + Vector2(part.offset.x, -part.offset.y);
    // The corner is the top-left one while placeCorner() takes the lower-left, so the rect's
    // height is subtracted.
    placeCorner(*part.rect, room, corner - Vector2(0.0f, sizeIn(*part.rect, room).y));
  }
}

}  // namespace engine
