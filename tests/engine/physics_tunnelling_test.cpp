// Nothing passes through anything: a sphere at the fastest striker speed meets every sphere
// and rail in its way, whatever the angle and wherever within a step the impact falls,
// and a closed frame of rails holds a crowd of fast pieces.

#include "physics_fixture.h"

#include <cmath>
#include <cstdint>

namespace engine::testing {
namespace {

using PhysicsTunnelling = PhysicsFixture;

constexpr float kPieceOnPiece =
    SphereCollider::kDefaultRestitution * SphereCollider::kDefaultRestitution;
// Overlap allowed at the end of a step: the planner hands impacts over at 5e-4, and the
// solver's position pass removes it within a few substeps.
constexpr float kOverlapTolerance = 2e-3f;

Vector3 onBoard(float x, float z) { return {x, kBoardY, z}; }

TEST_F(PhysicsTunnelling, FastSphereAlwaysStrikesTheSphereInItsPath) {
  struct Projectile {
    float radius;
    float mass;
  };
  const Projectile projectiles[] = {{kPieceRadius, 1.0f}, {kStrikerRadius, 1.5f}};
  const float offsets[] = {-0.9f, -0.6f, -0.3f, 0.0f, 0.3f, 0.6f, 0.9f};
  // Start distances chosen so the impact falls early, late and mid-way through a step.
  const float starts[] = {2.3f, 7.35f, 11.9f};
  for (const Projectile& p : projectiles) {
    for (int degrees = 0; degrees < 360; degrees += 30) {
      for (const float offset : offsets) {
        for (const float start : starts) {
          SCOPED_TRACE(::testing::Message()
                       << "radius " << p.radius << ", " << degrees << " degrees, offset " << offset
                       << ", start " << start);
          Scene local;
          PhysicsWorld w(local);
          const float reach = p.radius + kPieceRadius;
          const float a = degToRad(float(degrees));
          const Vector3 dir(std::cos(a), 0.0f, std::sin(a));
          const Vector3 side(-dir.z, 0.0f, dir.x);
          GameObject& target = local.createObject("target");
          target.setPosition(onBoard(0.0f, 0.0f));
          target.addComponent<SphereCollider>(kPieceRadius);
          auto& tb = target.addComponent<Rigidbody>();
          tb.setFreezePositionY(true);
          GameObject& shot = local.createObject("shot");
          shot.setPosition(onBoard(0.0f, 0.0f) - dir * (start + reach) + side * (offset * reach));
          shot.addComponent<SphereCollider>(p.radius);
          auto& sb = shot.addComponent<Rigidbody>();
          sb.setMass(p.mass);
          sb.setFreezePositionY(true);
          sb.setVelocity(dir * kFastest);

          for (int i = 0; i < 6; ++i) {
            w.step(kFixedStep);
            ASSERT_GE(distance(shot.position(), target.position()), reach - kOverlapTolerance);
          }
          // Struck along the line of centres, with the share of the closing speed that
          // momentum and restitution give it.
          const float normalSpeed = kFastest * std::sqrt(1.0f - offset * offset);
          const float expected = normalSpeed * (1.0f + kPieceOnPiece) * p.mass / (p.mass + 1.0f);
          EXPECT_NEAR(length(tb.velocity()), expected, 2e-3f * kFastest);
          const Vector3 line = normalise(dir * std::sqrt(1.0f - offset * offset) - side * offset);
          EXPECT_LT(angleBetween(tb.velocity(), line), 0.3f);
        }
      }
    }
  }
}

TEST_F(PhysicsTunnelling, FastSphereAlwaysBouncesOffRail) {
  const float thicknesses[] = {1.5f, 0.1f};
  const float starts[] = {0.2f, 3.33f, 7.9f, 12.01f};
  for (const float thickness : thicknesses) {
    for (int degrees = -80; degrees <= 80; degrees += 10) {
      for (const float start : starts) {
        SCOPED_TRACE(::testing::Message() << "thickness " << thickness << ", " << degrees
                                          << " degrees, start " << start);
        Scene local;
        PhysicsWorld w(local);
        GameObject& rail = local.createObject("rail");
        rail.setPosition(onBoard(0.5f * thickness, 0.0f));  // inner face at x = 0
        rail.addComponent<BoxCollider>(Vector3(thickness, 2.0f, 400.0f));
        GameObject& piece = local.createObject("piece");
        piece.setPosition(onBoard(-kPieceRadius - start, 0.0f));
        piece.addComponent<SphereCollider>(kPieceRadius);
        auto& b = piece.addComponent<Rigidbody>();
        b.setFreezePositionY(true);
        const float a = degToRad(float(degrees));
        b.setVelocity({kFastest * std::cos(a), 0.0f, kFastest * std::sin(a)});
        const int steps = 3 + int(start / (kFastest * std::cos(a) * kFixedStep));
        for (int i = 0; i < steps; ++i) {
          w.step(kFixedStep);
          ASSERT_LT(piece.position().x, -kPieceRadius + kOverlapTolerance);
        }
        EXPECT_LT(b.velocity().x, 0.0f);
      }
    }
  }
}

// A small generator of our own, so the crowd is the same on every standard library.
class Lcg {
 public:
  explicit Lcg(std::uint32_t seed) : state_(seed) {}
  float uniform(float lo, float hi) {
    state_ = state_ * 1664525u + 1013904223u;
    return lo + (hi - lo) * float(state_ >> 8) / float(1u << 24);
  }

 private:
  std::uint32_t state_;
};

TEST_F(PhysicsTunnelling, ClosedFrameHoldsACrowdOfFastPieces) {
  struct Case {
    std::uint32_t seed;
    float maxSpeed;
  };
  const Case cases[] = {{1u, 20.0f}, {2u, 100.0f}, {3u, kFastest}, {4u, kFastest}};
  constexpr float kInside = 28.0f;
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "seed " << c.seed << ", up to " << c.maxSpeed);
    Scene local;
    PhysicsWorld w(local);
    const float offset = 0.5f * (kInside + 1.5f);
    const float outer = kInside + 3.0f;
    const struct {
      Vector3 at, size;
    } rails[] = {{{0.0f, kBoardY, offset}, {outer, 2.0f, 1.5f}},
                 {{0.0f, kBoardY, -offset}, {outer, 2.0f, 1.5f}},
                 {{offset, kBoardY, 0.0f}, {1.5f, 2.0f, outer}},
                 {{-offset, kBoardY, 0.0f}, {1.5f, 2.0f, outer}}};
    for (const auto& r : rails) {
      GameObject& rail = local.createObject("rail");
      rail.setPosition(r.at);
      rail.addComponent<BoxCollider>(r.size);
    }
    Lcg random(c.seed);
    struct Piece {
      GameObject* object;
      float radius;
    };
    std::vector<Piece> pieces;
    // Nineteen pieces on a jittered grid and a striker, all in motion.
    for (int i = 0; i < 20; ++i) {
      const float radius = i == 19 ? kStrikerRadius : kPieceRadius;
      GameObject& o = local.createObject("piece");
      o.setPosition(onBoard(-10.0f + 5.0f * float(i % 5) + random.uniform(-1.0f, 1.0f),
                            -9.0f + 6.0f * float(i / 5) + random.uniform(-1.0f, 1.0f)));
      o.addComponent<SphereCollider>(radius);
      auto& b = o.addComponent<Rigidbody>();
      b.setFreezePositionY(true);
      const float a = random.uniform(0.0f, 6.2831853f);
      const float speed = random.uniform(0.5f * c.maxSpeed, c.maxSpeed);
      b.setVelocity({speed * std::cos(a), 0.0f, speed * std::sin(a)});
      pieces.push_back({&o, radius});
    }
    for (int step = 0; step < 150; ++step) {
      w.step(kFixedStep);
      for (std::size_t i = 0; i < pieces.size(); ++i) {
        const Vector3 p = pieces[i].object->position();
        const float limit = 0.5f * kInside - pieces[i].radius + kOverlapTolerance;
        ASSERT_LT(std::fabs(p.x), limit) << "piece " << i << " at step " << step;
        ASSERT_LT(std::fabs(p.z), limit) << "piece " << i << " at step " << step;
        ASSERT_FLOAT_EQ(p.y, kBoardY);
        for (std::size_t j = i + 1; j < pieces.size(); ++j) {
          ASSERT_GE(distance(p, pieces[j].object->position()),
                    pieces[i].radius + pieces[j].radius - kOverlapTolerance)
              << "pieces " << i << " and " << j << " at step " << step;
        }
      }
    }
  }
}

}  // namespace
}  // namespace engine::testing
