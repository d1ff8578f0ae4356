#pragma once
// Whether a frame would look different from the last one drawn. A menu where nothing
// moves need not be drawn again: the app asks this before drawing and skips frames that
// would show the same picture. Nothing here touches the GPU.

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/camera.h"
#include "engine/render/mesh.h"
#include "engine/render/render_settings.h"
#include "engine/scene/scene.h"
#include "engine/ui/ui_draw_list.h"

namespace engine {

class RedrawCheck {
 public:
  // Motion on screen below this (in window pixels, since the last frame drawn) is not worth
  // a frame at all.
  static constexpr float kPixelTolerance = 0.5f;
  // Motion slower than this since the last frame drawn (nothing else having changed) is
  // drawn only every kSlowInterval seconds: the slow drift of a menu camera is drawn a few
  // times a second, not sixty, while anything quicker is drawn at once.
  static constexpr float kSlowPixels = 4.0f;
  static constexpr double kSlowInterval = 0.5;

  RedrawCheck();

  // True when the frame the scene, camera and canvas would make at `now` (seconds on any
  // steady clock) should be drawn: a surface, material, texture, light or colour changed,
  // the UI draw list is not the same, the size changed, something moved on screen by
  // kSlowPixels or more, or by kPixelTolerance when kSlowInterval has passed since the
  // last frame drawn. Always true before the first markDrawn() and after invalidate().
  [[nodiscard]] bool needsDraw(const Scene& scene, const Camera& camera, const UiDrawList& ui,
                               const RenderSettings& settings, int width, int height, double now);
  // The frame last passed to needsDraw() was drawn: later frames are compared with it.
  void markDrawn();
  // The picture on screen is lost (the window was uncovered or resized): draw the next one.
  void invalidate() { valid_ = false; }

 private:
  struct Snapshot {
    std::uint64_t hash = 0;
    std::vector<Vector2> points;  // window pixels of each visible surface's reference points
  };
  void capture(const Scene& scene, const Camera& camera, const UiDrawList& ui,
               const RenderSettings& settings, int width, int height);
  float boundingRadius(const Mesh& mesh);

  Snapshot current_;
  Snapshot drawn_;
  bool valid_ = false;
  double capturedAt_ = 0.0;
  double drawnAt_ = 0.0;
  struct Bound {
    std::uint32_t version;
    float radius;
  };
  std::unordered_map<std::uint64_t, Bound> radii_;  // by Mesh::id()
};

}  // namespace engine
