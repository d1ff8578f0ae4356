// The in-game camera's framing: the whole board, frame and pockets included, inside the
// part of the window the head-up display leaves free, for any window shape.

#include <algorithm>
#include <cmath>

#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
#include "game/main_script.h"

namespace game {

namespace {

// The view a turn starts with: the in-game rig at its starting pitch, the camera at its
// starting zoom. The player's tilt and zoom move away from it.
constexpr float kFramedPitch = 50.0f;
constexpr float kFramedZoom = 15.0f;
// The middle of the playing surface.
const Vector3 kBoardMiddle{0.0f, 3.2f, 0.0f};

}  // namespace

void mainScript::boardViewBox(const Vector3& rig, float yaw, Vector2& low, Vector2& high) const {
  // The camera's frame in that view: the rig's orientation, the camera held 3.5 up and
  // pitch / 3.4 + zoom behind it, as the camera stage holds it.
  const engine::Quaternion turn =
      engine::eulerToQuat({kFramedPitch, yaw, 0.0f});
  const Vector3 right = turn * Vector3(1.0f, 0.0f, 0.0f);
  const Vector3 up = turn * Vector3(0.0f, 1.0f, 0.0f);
  const Vector3 forward = turn * Vector3(0.0f, 0.0f, 1.0f);
  const Vector3 eye = rig + turn * Vector3(0.0f, 3.5f, -(kFramedPitch / 3.4f + kFramedZoom));
  // Tangent space (x / depth, y / depth), where a perspective projection is a plain scale
  // and shift.
  low = Vector2(engine::kInfinity);
  high = Vector2(-engine::kInfinity);
  for (const float x : {-boardViewHalfSize, boardViewHalfSize}) {
    for (const float z : {-boardViewHalfSize, boardViewHalfSize}) {
      for (const float y : {boardViewLowY, boardViewHighY}) {
        const Vector3 d = Vector3(x, y, z) - eye;
        const float depth = std::max(engine::dot(d, forward), 1e-3f);
        const Vector2 t(engine::dot(d, right) / depth, engine::dot(d, up) / depth);
        low = glm::min(low, t);
        high = glm::max(high, t);
      }
    }
  }
}

void mainScript::frameMenuBoardUpright(float aspect) {
  // Upright, the menu's column of buttons covers the top of the window: the drifting view
  // keeps the board's middle in the free part below it, so the board is seen, not hidden.
  constexpr float kFreeMiddleY = -0.38f;
  const Vector3 eye = cameraObjTransform->position();
  const Vector3 d = kBoardMiddle - eye;
  const float depth = std::max(engine::dot(d, cameraObjTransform->forward()), 1e-3f);
  const Vector2 t(engine::dot(d, cameraObjTransform->right()) / depth,
                  engine::dot(d, cameraObjTransform->up()) / depth);
  mainCamera->lensShift = {-t.x / (aspect * framedHalfTan),
                           kFreeMiddleY - t.y / framedHalfTan};
}

void mainScript::frameBoard() {
  if (mainCamera == nullptr) return;
  const int width = mainCamera->viewportWidth();
  const int height = mainCamera->viewportHeight();
  const float aspect = mainCamera->aspect();
  Vector2 low, high;
  if (width != framedWidth || height != framedHeight) {
    framedWidth = width;
    framedHeight = height;
    // The free part of the window in normalised device units.
    const engine::Canvas* canvas = eng().canvas();
    const Vector2 size =
        canvas != nullptr ? canvas->canvasSize() : Vector2(float(width), float(height));
    const engine::EdgeInsets& keep = height > width ? boardViewPortrait : boardViewLandscape;
    framedLow = {-1.0f + 2.0f * std::clamp(keep.left / size.x, 0.0f, 0.45f),
                 -1.0f + 2.0f * std::clamp(keep.bottom / size.y, 0.0f, 0.45f)};
    framedHigh = {1.0f - 2.0f * std::clamp(keep.right / size.x, 0.0f, 0.45f),
                  1.0f - 2.0f * std::clamp(keep.top / size.y, 0.0f, 0.45f)};
    // The narrowest lens that fits the board on both axes from the middle of the
    // baseline, with a little room for the way the box changes as the striker moves.
    constexpr float kRoom = 1.04f;
    boardViewBox(CUEBALL_START_POS, 0.0f, low, high);
    const Vector2 free = framedHigh - framedLow;
    const float halfTan =
        kRoom * std::max((high.x - low.x) / (aspect * free.x), (high.y - low.y) / free.y);
    if (!(halfTan > 0.0f) || !std::isfinite(halfTan)) return;
    framedHalfTan = halfTan;
    mainCamera->fieldOfView = engine::radToDeg(2.0f * std::atan(halfTan));
  }
  if (!(framedHalfTan > 0.0f)) return;

  // The board's box from where the in-game rig stands and the way it faces (from the middle
  // of the baseline on the menus), centred on the free part.
  GameObject* rig = cameraObjTransform != nullptr ? cameraObjTransform->parent() : nullptr;
  const bool inGame = rig != nullptr && rig == camParentObjInGameTransform;
  if (rig != nullptr && rig == camParentObjMainMenuTransform && height > width) {
    frameMenuBoardUpright(aspect);
    return;
  }
  boardViewBox(inGame ? rig->position() : CUEBALL_START_POS,
               inGame ? rig->eulerAngles().y : 0.0f, low, high);
  const Vector2 centre = (framedLow + framedHigh) * 0.5f;
  mainCamera->lensShift = {centre.x - (low.x + high.x) * 0.5f / (aspect * framedHalfTan),
                           centre.y - (low.y + high.y) * 0.5f / framedHalfTan};
}

}  // namespace game
