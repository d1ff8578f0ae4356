#include "content/board/room_builder.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "content/assets/room_textures.h"
#include "content/board/board_layout.h"
#include "content/board/mesh_building.h"
#include "engine/app/engine.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"

namespace content {

using engine::Color;
using engine::GameObject;
using engine::Material;
using engine::MeshRenderer;
using engine::Vector3;

namespace {

// Paints textures the first time its object becomes active: a behaviour starts then, before
// the frame in which the object is first drawn.
class DeferredTextures final : public engine::Behaviour {
 public:
  // An empty texture in res now, painted by make when the object is first shown.
  const engine::Texture& add(Resources& res, std::function<engine::Texture()> make) {
    engine::Texture& texture = res.addBlank();
    pending_.push_back({&texture, std::move(make)});
    return texture;
  }
  void start() override {
    for (Pending& p : pending_) *p.texture = p.make();
    pending_.clear();
  }

 private:
  struct Pending {
    engine::Texture* texture;
    std::function<engine::Texture()> make;
  };
  std::vector<Pending> pending_;
};


constexpr Vector3 kUp{0.0f, 1.0f, 0.0f};

// The soft shadow the board casts on what it lies on: black, opaque inside a square of
// `inner` (a fraction of the half-size), fading to nothing at the texture's edge.
engine::Texture makeSoftSquareShadow(int size, float inner) {
  engine::Texture texture(size, size);
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      const float u = std::abs((float(x) + 0.5f) / float(size) * 2.0f - 1.0f);
      const float v = std::abs((float(y) + 0.5f) / float(size) * 2.0f - 1.0f);
      const float du = std::max(u - inner, 0.0f);
      const float dv = std::max(v - inner, 0.0f);
      const float t = std::min(std::hypot(du, dv) / (1.0f - inner), 1.0f);
      const float fade = 1.0f - t * t * (3.0f - 2.0f * t);
      texture.setPixel(x, y, 0, 0, 0, std::uint8_t(std::lround(255.0f * fade * fade)));
    }
  }
  return texture;
}

// A square floor of the given size facing +y, mapped once like meshes::plane, whose vertex
// colours darken it to black at its edges: laid over nothing, it fades into the dark.
engine::Mesh fadingFloorMesh(float size) {
  constexpr int kCells = 24;
  engine::Mesh mesh;
  const float half = size * 0.5f;
  for (int j = 0; j <= kCells; ++j) {
    for (int i = 0; i <= kCells; ++i) {
      const float u = float(i) / kCells;
      const float v = float(j) / kCells;
      const float x = (u - 0.5f) * size;
      const float z = (0.5f - v) * size;
      mesh.positions.emplace_back(x, 0.0f, z);
      mesh.normals.emplace_back(0.0f, 1.0f, 0.0f);
      mesh.uvs.emplace_back(u, v);
      const float edge = std::max(std::abs(x), std::abs(z)) / half;
      const float t = std::clamp((edge - 0.55f) / 0.45f, 0.0f, 1.0f);
      const float shade = 1.0f - t * t * (3.0f - 2.0f * t);
      mesh.colors.emplace_back(shade, shade, shade, 1.0f);
    }
  }
  const auto at = [](int i, int j) { return std::uint32_t(j * (kCells + 1) + i); };
  for (int j = 0; j < kCells; ++j) {
    for (int i = 0; i < kCells; ++i) {
      meshing::addTriangle(mesh, at(i, j), at(i + 1, j), at(i + 1, j + 1), kUp);
      meshing::addTriangle(mesh, at(i, j), at(i + 1, j + 1), at(i, j + 1), kUp);
    }
  }
  return mesh;
}

Material matte(const engine::Texture& texture, float specular, float shininess) {
  Material m;
  m.texture = &texture;
  m.specularStrength = specular;
  m.shininess = shininess;
  return m;
}

GameObject& addPart(engine::Scene& scene, GameObject& parent, const char* name,
                    const Vector3& position, const engine::Mesh& mesh, const Material& material) {
  GameObject& o = scene.createObject(name, &parent);
  o.setPosition(position);
  o.addComponent<MeshRenderer>(&mesh, material);
  return o;
}

// A dark blur under the board, on the surface at height y.
void addBoardShadow(engine::Scene& scene, GameObject& room, float y, const engine::Mesh& quad,
                    const Material& material) {
  addPart(scene, room, "boardShadow", {0.0f, y + 0.01f, 0.0f}, quad, material);
}

}  // namespace

RoomObjects buildRooms(engine::Engine& engine, Resources& res) {
  engine::Scene& scene = engine.scene();
  RoomObjects out;

  // A warm key light from high above, a little behind player 1 and to the left.
  GameObject& light = scene.createObject("Directional Light");
  light.setEulerAngles({58.0f, 14.0f, 0.0f});
  light.addComponent<engine::Light>(Color(1.0f, 0.92f, 0.8f), 0.9f);
  out.light = &light;
  engine.renderSettings().ambient = Color(0.34f, 0.31f, 0.28f);
  // Where room 0's floor has faded out.
  engine.renderSettings().clearColor = Color(0.0f, 0.0f, 0.0f);

  const float bodyBottom = layout::kBodyBottomY;
  const float shadowSize = 2.0f * (layout::kFrameOuter + 3.0f);
  const engine::Mesh& shadowQuad = res.add(engine::meshes::plane(shadowSize, shadowSize));
  Material shadow;
  shadow.texture = &res.add(makeSoftSquareShadow(64, 0.72f));
  shadow.baseColor = Color(0.0f, 0.0f, 0.0f, 0.8f);
  shadow.unlit = true;
  shadow.transparent = true;
  shadow.renderOrder = -1;

  // Room 0: the board lies on a dark floor that fades to black all round.
  GameObject& room0 = scene.createObject("room0");
  out.room0 = &room0;
  addPart(scene, room0, "floor", {0.0f, bodyBottom - 0.01f, 0.0f}, res.add(fadingFloorMesh(170.0f)),
          matte(res.add(makeFloorTexture(0)), 0.04f, 8.0f));
  addBoardShadow(scene, room0, bodyBottom - 0.01f, shadowQuad, shadow);

  // Room 1: the board on a wooden table standing on a plank floor, walls far off.
  GameObject& room1 = scene.createObject("room1");
  out.room1 = &room1;
  // A table about 75 cm high.
  constexpr float kTableHeight = 29.0f;
  constexpr float kTopThickness = 1.4f;
  constexpr float kTopHalf = layout::kFrameOuter + 4.5f;
  const float floorY = bodyBottom - kTableHeight;
  // Room 1 is off at every start; its textures are painted the first time it is shown.
  auto& deferred = room1.addComponent<DeferredTextures>();
  Material planks = matte(deferred.add(res, [] { return makeFloorTexture(1); }), 0.12f, 16.0f);
  // One floor tile holds eight planks of about 15 cm.
  constexpr float kFloorSize = 260.0f;
  planks.uvScale = {kFloorSize / 46.0f, kFloorSize / 46.0f};
  addPart(scene, room1, "floor", {0.0f, floorY, 0.0f},
          res.add(engine::meshes::plane(kFloorSize, kFloorSize)), planks);

  const engine::Texture& rosewood = deferred.add(res, [] { return makeRosewoodTexture(); });
  Material tableWood = matte(rosewood, 0.22f, 30.0f);
  // A browner, duller wood than the frame, so the board stands out on it; the grain is
  // tiled at about the frame's scale.
  tableWood.baseColor = Color(0.82f, 0.66f, 0.52f);
  tableWood.uvScale = {2.0f * kTopHalf / 8.0f, 2.0f * kTopHalf / 2.0f};
  addPart(scene, room1, "tableTop", {0.0f, bodyBottom - kTopThickness * 0.5f, 0.0f},
          res.add(engine::meshes::box({2.0f * kTopHalf, kTopThickness, 2.0f * kTopHalf})),
          tableWood);
  constexpr float kLegSize = 1.8f;
  const float legHeight = kTableHeight - kTopThickness;
  const engine::Mesh& leg = res.add(engine::meshes::box({kLegSize, legHeight, kLegSize}));
  const float legAt = kTopHalf - 2.0f;
  for (const float sx : {-1.0f, 1.0f}) {
    for (const float sz : {-1.0f, 1.0f}) {
      addPart(scene, room1, "tableLeg", {sx * legAt, floorY + legHeight * 0.5f, sz * legAt}, leg,
              tableWood);
    }
  }
  addBoardShadow(scene, room1, bodyBottom, shadowQuad, shadow);

  constexpr float kWallDistance = 95.0f;
  constexpr float kWallHeight = 115.0f;
  constexpr float kWallWidth = 2.0f * kWallDistance;
  Material plaster = matte(deferred.add(res, [] { return makeWallTexture(); }), 0.03f, 6.0f);
  plaster.uvScale = {kWallWidth / 48.0f, 1.0f};
  const engine::Mesh& wall = res.add(engine::meshes::quad(kWallWidth, kWallHeight));
  // A quad faces -z; each wall is turned to face the board.
  const struct {
    Vector3 at;
    float yaw;
  } walls[] = {{{0.0f, 0.0f, kWallDistance}, 0.0f},
               {{kWallDistance, 0.0f, 0.0f}, 90.0f},
               {{0.0f, 0.0f, -kWallDistance}, 180.0f},
               {{-kWallDistance, 0.0f, 0.0f}, 270.0f}};
  for (const auto& w : walls) {
    GameObject& o =
        addPart(scene, room1, "wall", {w.at.x, floorY + kWallHeight * 0.5f, w.at.z}, wall, plaster);
    o.setEulerAngles({0.0f, w.yaw, 0.0f});
  }
  room1.setActive(false);
  return out;
}

}  // namespace content
