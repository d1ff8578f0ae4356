/*
 * Plays a shot on a private copy of the board and reports how it ended. The constructor clones the
 * live physics objects and hangs small contact handlers on the copied striker and pockets. Each
 * shot then starts by putting the copy into a given state, predicts the striker's first contact by
 * a cast, launches it and steps the world until everything rests or the step limit is reached.
 * During a step the handlers write pocketings and touches into the same shot record and outcome
 * that the stepping code reads, so both sides must agree on which pieces are parked.
 */
#include "game/opponent/board_simulator.h"

#include "engine/physics/collider.h"
#include "engine/physics/physics_clone.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/contact_events.h"
#include "engine/scene/game_object.h"
#include "game/match/pocket_components.h"
#include "game/piece_number.h"
#include "game/shot/shot_physics.h"

#include <cassert>
#include <cmath>

namespace game {

using engine::Vector3;

namespace {

// Turns a shot's power into launch speed: power 0.5 leaves at 45.
constexpr float kLaunchSpeedFactor = 90.0f;
constexpr float kContactLead = 0.3f;
constexpr float kGlancingAngle = 15.0f;
constexpr float kHeadOnStrikerShare = 0.24f;
constexpr float kBreakShare = 0.25f;
constexpr int kQueen = kSimPieces - 1;
// Indexes from zero, so these are the pieces numbered 10, 13, 15 and 16.
constexpr std::array<int, 4> kBreakPieces{9, 12, 14, 15};
// Above the surface: a striker already dropping into a pocket bounces off nothing.
constexpr float kAboveSurfaceY = 3.1499999f;
// Pocketed pieces wait far below the board, still, instead of leaving the world: taking
// a body out of the world and back in would allocate on every shot.
constexpr float kParkingDepth = -200.0f;
// Gives each piece its own place below the board, so parked pieces do not pile up: piece 2 waits
// at x = 8, piece 18 at x = 72.
constexpr float kParkingSpacing = 4.0f;

}  // namespace

// What the handlers and the stepping code share about the shot in play. The handlers keep a
// reference to it from construction on, so it is refilled in place and must not be reallocated
// between shots.
struct BoardSimulator::Shot {
  BoardSimulator* sim = nullptr;
  Vector3 posOnHit{0.0f};
  Vector3 ringPosOnHit{0.0f};
  Vector3 reboundVector{0.0f};
  Vector3 targetVector{0.0f};
  engine::Rigidbody* targetBody = nullptr;
  float velocityOnHit = 0.0f;
  float angleOnHit = 0.0f;
  float distanceToRing = 0.0f;
  float powder = 0.0f;
  bool contactPending = false;
  bool firstBallTouched = false;
  bool collidedWithSide = false;
  bool openingBreak = false;
  bool strikerHeld = false;
  std::array<bool, kSimPieces> parked{};
};

namespace {

// The striker's contacts on the copy: its pocket foul, its scripted side rebound, and the
// first piece it meets.
class SimStriker final : public engine::Behaviour {
 public:
  explicit SimStriker(BoardSimulator::Shot& shot, ShotOutcome& outcome, float radius, float step)
      : shot_(shot), outcome_(outcome), radius_(radius), step_(step) {}

  // A pocketed striker is stopped but not parked, and the shot goes on until the pieces have come
  // to rest too.
  void onTriggerEnter(const engine::TriggerEvent& event) override {
    if (event.other->name() != "holesTrigger") return;
    outcome_.strikerPocketed = true;
    if (auto* body = gameObject().getComponent<engine::Rigidbody>()) body->setVelocity(Vector3(0.0f));
  }

  void onCollisionEnter(const engine::CollisionEvent& event) override {
    auto* body = gameObject().getComponent<engine::Rigidbody>();
    const engine::GameObject& other = *event.other;
    if (other.compareTag("colSideTag") && gameObject().position().y > kAboveSurfaceY &&
        !shot_.collidedWithSide) {
      const float speed = engine::length(body->velocity());
      // The event arrives after the step, so the striker may be one step past the contact. With
      // radius 0.69, speed 30 and step 0.02 the predicted spot is accepted up to 1.29 away;
      // farther off, the physics bounce stands.
      const float reach = radius_ + speed * step_;
      if (engine::distance(gameObject().position(), shot_.ringPosOnHit) <= reach) {
        gameObject().setPosition(shot_.ringPosOnHit);
        body->setVelocity(shot_.reboundVector * speed);
      }
      // Set even when the prediction was not used: only the first side contact may be scripted.
      shot_.collidedWithSide = true;
    }
    // Keeps an earlier entry, including the one the scripted contact makes before the physics
    // reports a touch.
    if (other.compareTag("ballTag") && outcome_.firstTouched < 0) {
      outcome_.firstTouched = pieceNumber(&other) - 1;
    }
  }

 private:
  BoardSimulator::Shot& shot_;
  ShotOutcome& outcome_;
  float radius_;
  float step_;
};

// A pocket's mouth on the copy: lets the entering body off the surface and pulls it in.
class SimMouth final : public engine::Behaviour {
 public:
  SimMouth(BoardSimulator::Shot& shot, bool forStriker) : shot_(shot), forStriker_(forStriker) {}
  void onTriggerEnter(const engine::TriggerEvent& event) override {
    engine::GameObject& other = *event.other;
    const bool accepted = forStriker_ ? other.name() == "gola" : other.compareTag("ballTag");
    if (!accepted) return;
    const int k = pieceNumber(&other) - 1;
    // Freeing the height of a parked piece would undo part of the freeze that holds it below the
    // board.
    if (k >= 0 && k < kSimPieces && shot_.parked[std::size_t(k)]) return;
    auto* body = other.getComponent<engine::Rigidbody>();
    if (body == nullptr) return;
    body->setFreezePositionY(false);
    body->setVelocity(
        shotPhysics::mouthPull(gameObject().position(), other.position(), body->velocity()));
  }

 private:
  BoardSimulator::Shot& shot_;
  bool forStriker_;
};

// A pocket's drop on the copy: the piece is pocketed.
class SimDrop final : public engine::Behaviour {
 public:
  SimDrop(BoardSimulator::Shot& shot, ShotOutcome& outcome) : shot_(shot), outcome_(outcome) {}
  void onTriggerEnter(const engine::TriggerEvent& event) override {
    if (!event.other->compareTag("ballTag")) return;
    const int k = pieceNumber(event.other) - 1;
    // The parked flag makes a piece count once per shot, even if another pocket trigger reports it
    // again.
    if (k < 0 || k >= kSimPieces || shot_.parked[std::size_t(k)]) return;
    outcome_.pocketed[std::size_t(k)] = true;
    ++outcome_.pocketedCount;
    shot_.sim->park(k);
  }

 private:
  BoardSimulator::Shot& shot_;
  ShotOutcome& outcome_;
};

}  // namespace

BoardSimulator::BoardSimulator(const engine::Scene& live, engine::PhysicsWorld& liveWorld,
                               const Layers& layers)
    : layers_(layers),
      world_(std::make_unique<engine::PhysicsWorld>(scene_)),
      shot_(std::make_unique<Shot>()) {
  // Lets a pocket's drop handler call back to park the piece.
  shot_->sim = this;
  const std::vector<engine::ClonedObject> copies =
      engine::clonePhysics(live, liveWorld, scene_, *world_, layers.board);
  for (const engine::ClonedObject& c : copies) {
    engine::GameObject& o = *c.clone;
    if (o.compareTag("ballTag")) {
      const int k = pieceNumber(&o) - 1;
      if (k >= 0 && k < kSimPieces) {
        pieces_[std::size_t(k)] = &o;
        bodies_[std::size_t(k)] = o.getComponent<engine::Rigidbody>();
      }
    }
    if (o.name() == "gola" && o.getComponent<engine::Rigidbody>() != nullptr) {
      striker_ = &o;
      strikerBody_ = o.getComponent<engine::Rigidbody>();
      // On the real board the striker is solid from the launch to the rest.
      if (auto* collider = o.getComponent<engine::SphereCollider>()) collider->setTrigger(false);
      o.addComponent<SimStriker>(*shot_, outcome_, layers.strikerRadius, layers.fixedStep);
    }
    // The pocket's role is read from the live object's component, and the copy gets the
    // simulator's own handler instead.
    if (const auto* mouth = c.source->getComponent<eachHolesForce>()) {
      o.addComponent<SimMouth>(*shot_, mouth->forStriker);
    }
    // Drops that only serve the sound get no handler, so they cannot pocket a piece here.
    if (const auto* drop = c.source->getComponent<holesTrigger>(); drop != nullptr && !drop->onlyForSound) {
      o.addComponent<SimDrop>(*shot_, outcome_);
    }
  }
  assert(striker_ != nullptr && "the board has no striker named gola");
  // Later code uses all 19 bodies without null checks. Their constraints are saved now, before
  // anything is parked, because parking overwrites them and restoring needs the originals.
  for (int k = 0; k < kSimPieces; ++k) {
    assert(bodies_[std::size_t(k)] != nullptr && "the board lacks a piece");
    constraints_[std::size_t(k)] = std::uint32_t(bodies_[std::size_t(k)]->constraints());
    // Every piece takes part; a pocketed one waits below the board.
    pieces_[std::size_t(k)]->setActive(true);
  }
  strikerConstraints_ = std::uint32_t(strikerBody_->constraints());
}

// Defined here because the shot record is only declared in the header, and its owning pointer
// needs the full type to delete it.
BoardSimulator::~BoardSimulator() = default;

// A null entry keeps the default, inactive at the origin, so restoring the state parks that piece.
BoardState BoardSimulator::capture(const std::array<engine::GameObject*, kSimPieces>& pieces,
                                   const engine::GameObject& striker) {
  BoardState s;
  for (int k = 0; k < kSimPieces; ++k) {
    const engine::GameObject* p = pieces[std::size_t(k)];
    if (p == nullptr) continue;
    s.pieces[std::size_t(k)] = {p->position(), p->activeSelf()};
  }
  s.striker = striker.position();
  return s;
}

// Once the flag is set, damping, the rest test and the pocket handlers pass the piece over until a
// restore brings it back.
void BoardSimulator::park(int k) {
  shot_->parked[std::size_t(k)] = true;
  engine::Rigidbody& body = *bodies_[std::size_t(k)];
  body.setConstraints(engine::RigidbodyConstraints::FreezeAll);
  body.setVelocity(Vector3(0.0f));
  pieces_[std::size_t(k)]->setPosition({kParkingSpacing * float(k), kParkingDepth, 0.0f});
}

void BoardSimulator::restore(const BoardState& state) {
  for (int k = 0; k < kSimPieces; ++k) {
    const BoardState::Piece& p = state.pieces[std::size_t(k)];
    engine::Rigidbody& body = *bodies_[std::size_t(k)];
    body.setAngularVelocity(Vector3(0.0f));
    if (!p.active) {
      park(k);
      continue;
    }
    shot_->parked[std::size_t(k)] = false;
    // Undoes what the last shot left behind: a mouth may have freed the piece's height, and
    // parking freezes it entirely.
    body.setConstraints(engine::RigidbodyConstraints(constraints_[std::size_t(k)]));
    body.setVelocity(Vector3(0.0f));
    pieces_[std::size_t(k)]->setPosition(p.position);
  }
  // The striker may likewise have had its height freed by a mouth.
  strikerBody_->setConstraints(engine::RigidbodyConstraints(strikerConstraints_));
  strikerBody_->setVelocity(Vector3(0.0f));
  strikerBody_->setAngularVelocity(Vector3(0.0f));
  striker_->setPosition(state.striker);
}

const ShotOutcome& BoardSimulator::play(const BoardState& state, const SimShot& shot,
                                        const SimRules& rules) {
  restore(state);
  // The shot's own starting point replaces the captured striker position; the pieces stay as
  // captured.
  striker_->setPosition(shot.striker);
  outcome_ = ShotOutcome{};
  Shot& s = *shot_;
  s.powder = rules.powder;
  s.openingBreak = rules.openingBreak;
  s.strikerHeld = false;
  s.firstBallTouched = false;
  s.collidedWithSide = false;

  // The launch, as the computer's strike makes it: along the aim, no bank factor.
  const Vector3 aim = shotPhysics::aimAlongYaw(shot.yaw);
  // Cast while the pieces still stand as restored, since the scripted contact and the side rebound
  // both rely on this one prediction.
  const shotPhysics::ContactPrediction p = shotPhysics::predictContact(
      *world_, shot.striker, aim, layers_.strikerRadius, layers_.ballLine);
  const Vector3 launch = aim * (kLaunchSpeedFactor * shot.power);
  strikerBody_->setVelocity(launch);
  s.posOnHit = shot.striker;
  s.ringPosOnHit = p.ringPos;
  s.reboundVector = p.strikerDir;
  s.targetVector = p.targetDir;
  // Only a predicted coin arms the scripted contact. If a side comes first, the same ring position
  // and rebound direction serve the striker's side handler instead.
  s.contactPending = p.hit && p.coinHit;
  s.targetBody = nullptr;
  if (s.contactPending) {
    s.velocityOnHit = engine::length(launch);
    // Zero is a head-on hit and 90 degrees a mere graze; the speeds after contact are shared out
    // by this angle.
    s.angleOnHit = engine::angleBetween(aim, -p.normal);
    s.distanceToRing = engine::distance(shot.striker, p.ringPos);
    s.targetBody = p.object->getComponent<engine::Rigidbody>();
    outcome_.scriptedTarget = pieceNumber(p.object) - 1;
  }

  // With the default 15 seconds and a step of 0.02 this allows 750 steps.
  const int limit = int(std::ceil(layers_.timeLimit / layers_.fixedStep));
  while (outcome_.steps < limit) {
    stepOnce();
    ++outcome_.steps;
    // Tested after the step, so even a shot with no power plays one step. If the limit ends the
    // loop, the outcome stays unsettled and its rest state holds wherever things were then.
    if (atRest()) {
      outcome_.settled = true;
      break;
    }
  }
  for (int k = 0; k < kSimPieces; ++k) {
    outcome_.rest.pieces[std::size_t(k)] = {pieces_[std::size_t(k)]->position(),
                                            !s.parked[std::size_t(k)]};
  }
  outcome_.rest.striker = striker_->position();
  return outcome_;
}

void BoardSimulator::stepOnce() {
  Shot& s = *shot_;
  // The order of the game's own physics step: the striker first, then each piece.
  Vector3 v = strikerBody_->velocity();
  if (engine::length(v) > 0.0f) strikerBody_->setVelocity(shotPhysics::dampStriker(v, s.powder, s.velocityOnHit));
  // Runs before the pieces are damped, so the speeds it hands out are already damped in this same
  // step, and before the world moves.
  scriptedFirstContact();
  for (int k = 0; k < kSimPieces; ++k) {
    engine::Rigidbody& body = *bodies_[std::size_t(k)];
    if (s.parked[std::size_t(k)] || body.isKinematic()) continue;
    Vector3 pv = body.velocity();
    if (shotPhysics::dampPiece(pv, body.freezePositionY())) body.setVelocity(pv);
  }
  world_->step(layers_.fixedStep);
  // Checked after the world step, so the striker stands frozen through the step of the break
  // itself. Launched at 45, it then leaves at 9.
  if (s.strikerHeld) {
    // The game lets the striker go at the first frame after the break.
    strikerBody_->setConstraints(engine::RigidbodyConstraints(strikerConstraints_));
    strikerBody_->setVelocity(s.reboundVector * (s.velocityOnHit / 5.0f));
    s.strikerHeld = false;
  }
}

void BoardSimulator::scriptedFirstContact() {
  Shot& s = *shot_;
  if (!s.contactPending || s.firstBallTouched) return;
  // Measures the straight distance from the launch point. With the ring 10 away it fires once the
  // striker is more than 9.7 out; with the ring closer than 0.3 it fires on the first step.
  if (!(engine::distance(striker_->position(), s.posOnHit) > s.distanceToRing - kContactLead)) return;
  s.firstBallTouched = true;
  s.contactPending = false;
  if (outcome_.firstTouched < 0) outcome_.firstTouched = outcome_.scriptedTarget;
  if (s.targetBody != nullptr) {
    // The straighter the hit, the more speed the coin takes: at launch speed 45 and 30 degrees it
    // gets 30, head-on the full 45.
    s.targetBody->setVelocity(s.targetVector * (s.velocityOnHit * std::abs(1.0f - s.angleOnHit / 90.0f)));
  }
  if (s.openingBreak) {
    for (const int k : kBreakPieces) {
      // The coin actually hit keeps the speed it was just given, and the others get a quarter of
      // the launch speed, 11.25 for a launch at 45.
      if (k == outcome_.scriptedTarget || s.parked[std::size_t(k)]) continue;
      bodies_[std::size_t(k)]->setVelocity(s.targetVector * (s.velocityOnHit * kBreakShare));
    }
    // Comes last, so if the queen was the coin hit, this replaces its speed.
    bodies_[kQueen]->setVelocity(Vector3(-1.0f, 0.0f, 0.0f) * (s.velocityOnHit * kBreakShare));
    strikerBody_->setVelocity(Vector3(0.0f));
    strikerBody_->setConstraints(engine::RigidbodyConstraints::FreezeAll);
    s.strikerHeld = true;
  } else {
    // At 45 degrees the striker keeps half its launch speed; at 15 degrees or less it keeps a
    // fixed 0.24, because the angle alone would leave it almost nothing on a head-on hit.
    const float share = s.angleOnHit > kGlancingAngle ? s.angleOnHit / 90.0f : kHeadOnStrikerShare;
    strikerBody_->setVelocity(s.reboundVector * (share * s.velocityOnHit));
  }
  // The stored ring position now belongs to a coin, so a later side contact must not move the
  // striker there; it bounces by physics alone.
  s.collidedWithSide = true;
}

bool BoardSimulator::atRest() const {
  // Written as a negated comparison so that an invalid speed (NaN) counts as still moving.
  if (!(engine::length(strikerBody_->velocity()) < layers_.restSpeed)) return false;
  for (int k = 0; k < kSimPieces; ++k) {
    if (shot_->parked[std::size_t(k)]) continue;
    if (engine::length(bodies_[std::size_t(k)]->velocity()) > layers_.restSpeed) return false;
  }
  return true;
}

}  // namespace game
