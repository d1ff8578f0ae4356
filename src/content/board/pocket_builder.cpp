/*
 * Creates the scene objects of the board's corner pockets. For each pocket a loop takes the centre
 * and the signs pointing to its corner, and from these places the trigger spheres, the boxes of
 * the well, the solid rims, the net and a centre marker. One net mesh and one net texture are
 * registered before the loop and serve every pocket. The caller gets pointers to objects created
 * in the scene.
 */
#include "content/board/pocket_builder.h"

#include <string>

#include "content/board/board_layout.h"
#include "content/board/board_meshes.h"
#include "engine/app/engine.h"
#include "engine/physics/collider.h"
#include "engine/render/mesh_renderer.h"
#include "game/match/pocket_components.h"

namespace content {

using engine::GameObject;
using engine::Vector3;

namespace {

// A static box from corner lo to corner hi (world coordinates, in any order per axis).
GameObject& addBox(engine::Scene& scene, GameObject& parent, const char* name, Vector3 lo,
                   Vector3 hi, int layer, bool trigger) {
  GameObject& o = scene.createObject(name, &parent);
  o.setPosition((lo + hi) * 0.5f);
  o.setLayer(layer);
  // Callers mirror their corners by sign, so hi can lie below lo: x from -5 to -8 gives a centre
  // of -6.5 and, only thanks to abs, a size of 3.
  auto& box = o.addComponent<engine::BoxCollider>(glm::abs(hi - lo));
  box.setTrigger(trigger);
  return o;
}

GameObject& addMouth(engine::Scene& scene, GameObject& pocket, const char* name, float radius,
                     bool forStriker) {
  // No position is set here, so the sphere stays centred on the pocket it is parented to.
  GameObject& o = scene.createObject(name, &pocket);
  o.setLayer(layers::kPockets);
  o.addComponent<engine::SphereCollider>(radius).setTrigger(true);
  o.addComponent<game::eachHolesForce>().forStriker = forStriker;
  return o;
}

}  // namespace

std::array<PocketObjects, 4> buildPockets(engine::Engine& engine, Resources& res) {
  engine::Scene& scene = engine.scene();
  GameObject& pockets = scene.createObject("pockets");
  GameObject& holePoses = scene.createObject("holePoses");
  const engine::Mesh& netMesh = res.add(pocketNetMesh());
  engine::Material netMaterial;
  netMaterial.texture = &res.add(makeNetTexture());
  netMaterial.specularStrength = 0.05f;
  netMaterial.shininess = 4.0f;
  netMaterial.doubleSided = true;

  const float h = layout::kHalfSize;
  const float railBottom = layout::kRailColliderBottomY;
  const float railTop = layout::kRailColliderTopY;
  std::array<PocketObjects, 4> out{};
  // The result array has four slots, so kPocketCount must not exceed four.
  for (int p = 0; p < layout::kPocketCount; ++p) {
    PocketObjects& po = out[std::size_t(p)];
    const Vector3 c = layout::pocketCentre(p);
    // Towards the corner on each axis.
    const float sx = c.x > 0.0f ? 1.0f : -1.0f;
    const float sz = c.z > 0.0f ? 1.0f : -1.0f;
    GameObject& pocket = scene.createObject("pocket" + std::to_string(p), &pockets);
    // Placed before its children exist: the boxes and the net are set in world coordinates, and
    // moving their parent afterwards would carry them along.
    pocket.setPosition(c);
    po.pocket = &pocket;

    po.mouth = &addMouth(scene, pocket, "mouth", layout::kPieceMouthRadius, false);
    po.strikerMouth = &addMouth(scene, pocket, "strikerMouth", layout::kStrikerMouthRadius, true);

    // The well, spanning from far under the board to beyond the rails' faces.
    const auto across = [&](float inwards, float outwards, float y0, float y1) {
      // With c.x = -10, sx = -1, inwards 2 and outwards 3, x runs from -8 to -13.
      return std::pair{Vector3(c.x - sx * inwards, y0, c.z - sz * inwards),
                       Vector3(c.x + sx * outwards, y1, c.z + sz * outwards)};
    };
    const float inwards = layout::kWellReachInwards;
    const float outwards = layout::kWellReachOutwards;
    {
      const auto [lo, hi] =
          across(inwards, outwards, layout::kDropTriggerTopY, layout::kSoundTriggerTopY);
      GameObject& o = addBox(scene, pocket, "holesSoundTrigger", lo, hi, layers::kPockets, true);
      o.addComponent<game::holesTrigger>().onlyForSound = true;
      po.soundTrigger = &o;
    }
    {
      // This box's top is the sound box's bottom, so a falling piece meets the sound trigger
      // first.
      const auto [lo, hi] =
          across(inwards, outwards, layout::kDropTriggerBottomY, layout::kDropTriggerTopY);
      GameObject& o = addBox(scene, pocket, "holesTrigger", lo, hi, layers::kPockets, true);
      o.addComponent<game::holesTrigger>().onlyForSound = false;
      po.dropTrigger = &o;
    }
    {
      // The floor reaches a striker's diameter further inwards than the triggers, and outwards
      // just to the board's edge.
      const auto [lo, hi] =
          across(inwards + 2.0f * layout::kStrikerRadius, h - layout::kPocketCentre,
                 layout::kNetFloorBottomY, layout::kNetFloorTopY);
      po.floor = &addBox(scene, pocket, "netFloor", lo, hi, layers::kPockets, false);
    }

    // The rims: the last stretch of each rail of the corner, flush with the rail's face.
    const float rimStart = layout::kRimStart;
    const float rimEnd = h + layout::kRimDepth;
    // With h = 10, rimStart = 8 and rimEnd = 11, this box covers x 8 to 11 and z 10 to 11; its
    // partner swaps the axes, and both fill the corner square from 10 to 11.
    po.rims[0] = &addBox(scene, pocket, "rimAlongX", {sx * rimStart, railBottom, sz * h},
                         {sx * rimEnd, railTop, sz * rimEnd}, layers::kPocketRims, false);
    po.rims[1] = &addBox(scene, pocket, "rimAlongZ", {sx * h, railBottom, sz * rimStart},
                         {sx * rimEnd, railTop, sz * rimEnd}, layers::kPocketRims, false);
    for (GameObject* rim : po.rims) rim->setTag("colHoleTag");

    GameObject& net = scene.createObject("net", &pocket);
    // Set at surface height rather than the pocket's own, because the net mesh hangs down from its
    // local y = 0 and is just deep enough to end at the floor's top.
    net.setPosition({c.x, layout::kSurfaceY, c.z});
    net.addComponent<engine::MeshRenderer>(&netMesh, netMaterial);
    po.net = &net;

    GameObject& marker = scene.createObject("holePos" + std::to_string(p), &holePoses);
    marker.setPosition(c);
    po.holePos = &marker;
  }
  return out;
}

}  // namespace content
