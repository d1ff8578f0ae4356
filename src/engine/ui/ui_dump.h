#pragma once
// The canvas as JSON, for checks made from outside the game (the --dump-ui output):
//
//   {"window": [w, h], "scale": s, "portrait": bool, "elements": [ ... ]}
//
// One object per UI element under the canvas, in hierarchy order, inactive ones included:
//   path         the scene path ("Canvas/MainMenu/PlayBtn")
//   active       active in the hierarchy
//   visible      active and not faded out by a canvas group (alpha above zero)
//   rect         [x, y, w, h]: the axis-aligned box around the element in window pixels
//                after scaling, x and y its top-left corner
//   clip         [x, y, w, h]: only under a masking viewport, the window part it shows
//   text, fontPx for texts: the shown string (colour tags removed) and the glyph height
//                in window pixels
//   button       true for buttons, with interactable (answers the pointer now)
//   control      "toggle", "slider" or "inputField" for the other pointer controls, with
//                interactable

#include "engine/core/json_writer.h"

namespace engine {

class Canvas;

void writeUiTree(const Canvas& canvas, JsonWriter& out);

}  // namespace engine
