/*
 * Decides whether a new frame would differ enough from the last drawn one to be worth rendering. A
 * capture folds the state that must match exactly into one hash, and keeps surface positions apart
 * as pixel coordinates, which may drift a little. needsDraw() captures the present state and
 * compares it with the drawn one; markDrawn() then makes that capture the new reference, so it
 * belongs after a needsDraw() whose frame was really drawn.
 */
#include "engine/render/redraw_check.h"

#include <algorithm>
#include <cstring>

#include "engine/render/visible_items.h"

namespace engine {

namespace {

// FNV-1a over the bytes of each value, in order.
class Hasher {
 public:
  // Hashes the raw bytes, so T must have no padding; structs are therefore fed in field by field.
  template <typename T>
  void add(const T& value) {
    unsigned char bytes[sizeof(T)];
    std::memcpy(bytes, &value, sizeof(T));
    for (unsigned char b : bytes) hash_ = (hash_ ^ b) * 0x100000001b3ull;
  }
  // The length goes first to keep neighbouring strings apart: "ab", "c" and "a", "bc" hash
  // differently.
  void add(std::string_view text) {
    add(text.size());
    for (char c : text) hash_ = (hash_ ^ static_cast<unsigned char>(c)) * 0x100000001b3ull;
  }
  void add(const Color& c) {
    add(c.r);
    add(c.g);
    add(c.b);
    add(c.a);
  }
  // The version reveals new pixels behind an unchanged pointer.
  void add(const Texture* texture) {
    add(static_cast<const void*>(texture));
    if (texture != nullptr) add(texture->version());
  }
  [[nodiscard]] std::uint64_t value() const { return hash_; }

 private:
  std::uint64_t hash_ = 0xcbf29ce484222325ull;
};

void addMaterial(Hasher& h, const Material& m) {
  h.add(m.baseColor);
  h.add(m.texture);
  h.add(m.uvScale.x);
  h.add(m.uvScale.y);
  h.add(m.uvOffset.x);
  h.add(m.uvOffset.y);
  h.add(m.specularStrength);
  h.add(m.shininess);
  h.add(m.unlit);
  h.add(m.transparent);
  h.add(m.renderOrder);
  h.add(m.doubleSided);
}

void addCommand(Hasher& h, const UiDrawCommand& c) {
  h.add(int(c.kind));
  for (const ScreenRect* r : {&c.rect, &c.clip}) {
    h.add(r->x);
    h.add(r->y);
    h.add(r->width);
    h.add(r->height);
  }
  h.add(c.color);
  h.add(static_cast<const void*>(c.sprite));
  if (c.sprite != nullptr) {
    h.add(c.sprite->texture);
    h.add(c.sprite->x);
    h.add(c.sprite->y);
    h.add(c.sprite->width);
    h.add(c.sprite->height);
  }
  h.add(c.cornerRadius);
  h.add(int(c.fill));
  h.add(c.fillAmount);
  h.add(c.fillFromEnd);
  h.add(c.rotation);
  h.add(c.runCount);
  h.add(c.fontSize);
  h.add(c.bold);
  h.add(c.wrap);
  h.add(int(c.align));
  h.add(int(c.valign));
  h.add(c.alpha);
}

}  // namespace

RedrawCheck::RedrawCheck() {
  // Four points per surface, so 256 surfaces fit before either buffer grows; both need the room
  // because markDrawn() swaps them.
  current_.points.reserve(1024);
  drawn_.points.reserve(1024);
}

// Measured from the mesh's own origin, not its middle: a farthest vertex at (3, 4, 0) gives 5. The
// vertices are walked again only when the mesh's version changes.
float RedrawCheck::boundingRadius(const Mesh& mesh) {
  auto [it, inserted] = radii_.try_emplace(mesh.id(), Bound{0, 0.0f});
  if (inserted || it->second.version != mesh.version()) {
    float radius = 0.0f;
    for (const Vector3& p : mesh.positions) radius = std::max(radius, length(p));
    it->second = {mesh.version(), radius};
  }
  return it->second.radius;
}

void RedrawCheck::capture(const Scene& scene, const Camera& camera, const UiDrawList& ui,
                          const RenderSettings& settings, int width, int height) {
  Hasher h;
  h.add(width);
  h.add(height);
  h.add(settings.ambient);
  h.add(settings.clearColor);
  current_.points.clear();
  const float aspect = height > 0 ? float(width) / float(height) : 1.0f;
  const Matrix4 viewProjection = camera.projectionMatrix(aspect) * camera.viewMatrix();
  const auto toPixels = [&](const Vector4& clip) {
    // Behind the eye a point has no place on screen; it counts as one far-away spot.
    if (clip.w <= 1e-6f) return Vector2(1e9f);
    // With a width of 800, x / w = 0.5 lands at pixel 600. y is left unflipped, since only
    // differences between captures count.
    return Vector2((clip.x / clip.w * 0.5f + 0.5f) * float(width),
                   (clip.y / clip.w * 0.5f + 0.5f) * float(height));
  };
  const Light* light = forEachVisible(scene, [&](const VisibleItem& item) {
    const Mesh& mesh = *item.renderer->mesh;
    h.add(static_cast<const void*>(item.renderer));
    h.add(mesh.id());
    h.add(mesh.version());
    h.add(item.mirrored);
    addMaterial(h, item.renderer->material);
    // The centre and one point along each axis at the mesh's reach: a surface that moves,
    // turns or grows moves at least one of them as far as its farthest vertex goes.
    const float r = boundingRadius(mesh);
    const Matrix4 m = viewProjection * item.model;
    current_.points.push_back(toPixels(m * Vector4(0.0f, 0.0f, 0.0f, 1.0f)));
    current_.points.push_back(toPixels(m * Vector4(r, 0.0f, 0.0f, 1.0f)));
    current_.points.push_back(toPixels(m * Vector4(0.0f, r, 0.0f, 1.0f)));
    current_.points.push_back(toPixels(m * Vector4(0.0f, 0.0f, r, 1.0f)));
  });
  h.add(static_cast<const void*>(light));
  if (light != nullptr) {
    // Hashed exactly, so even the slightest turn of the light forces a redraw.
    const Vector3 direction = light->direction();
    h.add(direction.x);
    h.add(direction.y);
    h.add(direction.z);
    h.add(light->color);
    h.add(light->intensity);
  }
  h.add(ui.commands.size());
  for (const UiDrawCommand& command : ui.commands) addCommand(h, command);
  for (const TextRun& run : ui.runs) {
    h.add(run.text);
    h.add(run.color);
  }
  current_.hash = h.value();
}

bool RedrawCheck::needsDraw(const Scene& scene, const Camera& camera, const UiDrawList& ui,
                            const RenderSettings& settings, int width, int height, double now) {
  capture(scene, camera, ui, settings, width, height);
  capturedAt_ = now;
  // Equal hashes mean the same surfaces in the same order, so points[i] below belongs to the same
  // surface in both captures.
  if (!valid_ || current_.hash != drawn_.hash || current_.points.size() != drawn_.points.size()) {
    return true;
  }
  float moved = 0.0f;
  for (std::size_t i = 0; i < current_.points.size(); ++i) {
    const Vector2 d = glm::abs(current_.points[i] - drawn_.points[i]);
    moved = std::max({moved, d.x, d.y});
  }
  if (moved >= kSlowPixels) return true;
  // Movement is measured from the last drawn frame, not the last check, so slow drift adds up: 0.1
  // pixel per check is 0.5 after five.
  return moved >= kPixelTolerance && now - drawnAt_ >= kSlowInterval;
}

// Swapping hands the old buffer to the next capture, which clears and refills it without
// allocating.
void RedrawCheck::markDrawn() {
  std::swap(current_, drawn_);
  drawnAt_ = capturedAt_;
  valid_ = true;
}

}  // namespace engine
