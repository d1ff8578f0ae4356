#include "game/opponent/expert_search.h"

#include "engine/physics/raycast_hit.h"
#include "game/match/match_rules.h"
#include "game/shot/shot_physics.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <vector>

namespace game {

using engine::Vector3;

namespace {

constexpr int kQueen = rules::kQueen;
constexpr float kDegrees = 57.2957795f;
// Cuts thinner than this rarely drop and foul often: not worth playing out.
constexpr float kDirectCutLimit = 72.0f;
constexpr float kBankCutLimit = 55.0f;
// Baseline spots tried for every target, besides the spot that makes each pot straight.
constexpr int kSpots = 9;
// Aims played out per decision, each at two powers, and the nudges that fill the rest.
constexpr int kAimsPlayed = 40;
constexpr std::array<float, 2> kPowerScales{1.0f, 1.6f};
// The striker's launch is 90 units/s per unit of power; a coin pushed at v slides about
// v / 2.2 units on this board's damping, which the pot powers below are made from.
constexpr float kPotDivisor = 50.0f;
constexpr float kBankDivisor = 40.0f;
constexpr float kMinPower = 0.25f;
constexpr float kMaxPower = 2.5f;
// Directions and power of the fan, played with what the budget leaves after the aims.
constexpr int kFanAims = 24;
constexpr float kFanPower = 1.0f;
// A shot that leaves every piece where it lay hands the turn over on the same board, which
// the search will meet again and settle the same way: against an opponent who leaves the
// board alone that never ends. It is worth less than any shot that moves something.
constexpr float kStandstill = 0.5f;
constexpr float kMovedFarEnough = 0.05f;

struct Candidate {
  float x = 0.0f;
  float yaw = 0.0f;
  float power = 0.0f;
  float priority = 0.0f;
  int target = -1;
};

[[nodiscard]] Vector3 flat(const Vector3& v) { return {v.x, 0.0f, v.z}; }
[[nodiscard]] float yawOf(const Vector3& d) { return std::atan2(d.x, d.z) * kDegrees; }

// Whether the shot pocketed or moved any piece.
[[nodiscard]] bool movedAnything(const BoardState& before, const ShotOutcome& o) {
  for (std::size_t k = 0; k < before.pieces.size(); ++k) {
    const BoardState::Piece& was = before.pieces[k];
    if (!was.active) continue;
    const BoardState::Piece& now = o.rest.pieces[k];
    if (!now.active) return true;
    if (engine::length(flat(now.position - was.position)) > kMovedFarEnough) return true;
  }
  return false;
}

class Search {
 public:
  Search(BoardSimulator& sim, const ExpertRequest& r) : sim_(sim), r_(r) {}

  void collect(std::vector<Candidate>& out) {
    sim_.restore(r_.board);
    findSides();
    std::vector<float> spots;
    for (int i = 0; i < kSpots; ++i) {
      spots.push_back(-r_.baselineHalfLength + 2.0f * r_.baselineHalfLength * float(i) / float(kSpots - 1));
    }
    // The spot on the baseline that lines the striker up behind each pot.
    forEachTarget([&](int k) {
      const Vector3 t = r_.board.pieces[std::size_t(k)].position;
      for (const Vector3& h : r_.context.pockets) {
        const float dz = t.z - h.z;
        if (std::fabs(dz) < 1e-3f) continue;
        const float x = t.x + (t.x - h.x) * (r_.baselineZ - t.z) / dz;
        if (std::fabs(x) <= r_.baselineHalfLength) spots.push_back(x);
      }
    });
    for (const float x : spots) {
      const Vector3 p{x, r_.strikerY, r_.baselineZ};
      if (overlapsPiece(p)) continue;
      forEachTarget([&](int k) {
        for (const Vector3& h : r_.context.pockets) {
          direct(p, k, h, out);
          bank(p, k, h, out);
        }
      });
    }
  }

  // Plain hits at each target's centre from the middle and the ends of the baseline: what
  // is left when nothing can be potted.
  void nudges(std::vector<Candidate>& out) {
    for (const float x : {0.0f, -0.5f * r_.baselineHalfLength, 0.5f * r_.baselineHalfLength}) {
      const Vector3 p{x, r_.strikerY, r_.baselineZ};
      if (overlapsPiece(p)) continue;
      forEachTarget([&](int k) {
        const Vector3 t = r_.board.pieces[std::size_t(k)].position;
        const Vector3 a = flat(t - p);
        const shotPhysics::ContactPrediction c = predict(p, engine::normalise(a));
        if (!c.coinHit || c.object != sim_.piece(k)) return;
        out.push_back({x, yawOf(a), std::clamp(engine::length(a) / kPotDivisor, kMinPower, kMaxPower), 0.0f, k});
      });
    }
  }

  // Every direction from the middle and the ends of the baseline, for a board where little
  // or nothing worth potting can be aimed at (a last coin tucked behind the baseline, a
  // queen shielded by other coins): the scorer picks the one that leaves the best board,
  // and the pieces move, so the next turn does not meet the same board again.
  void fan(std::vector<Candidate>& out) const {
    for (const float x : {0.0f, -0.5f * r_.baselineHalfLength, 0.5f * r_.baselineHalfLength}) {
      const Vector3 p{x, r_.strikerY, r_.baselineZ};
      if (overlapsPiece(p)) continue;
      for (int i = 0; i < kFanAims; ++i) {
        out.push_back({x, -180.0f + 360.0f * float(i) / float(kFanAims), kFanPower, 0.0f, -1});
      }
    }
  }

 private:
  // The pieces worth potting under the rule set: own coins (any coin under freestyle),
  // and the queen where there is one and she may be taken now.
  template <typename F>
  void forEachTarget(F f) const {
    const int ruleSet = r_.context.ruleSet;
    const bool anyCoin = ruleSet == MatchState::FREESTYLE_RULES;
    const int first = anyCoin ? 0 : 9 * r_.context.shooter;
    const int last = anyCoin ? 18 : first + 9;
    for (int k = first; k < last; ++k) {
      if (r_.board.pieces[std::size_t(k)].active) f(k);
    }
    // The official queen goes back unless an own coin is already down.
    const bool queenOpen =
        ruleSet != MatchState::NO_QUEEN_RULES &&
        (ruleSet != MatchState::OFFICIAL_RULES || r_.context.potted[std::size_t(r_.context.shooter)] >= 1);
    if (queenOpen && r_.board.pieces[kQueen].active) f(kQueen);
  }

  [[nodiscard]] bool overlapsPiece(const Vector3& p) const {
    const float clear = r_.strikerRadius + r_.coinRadius + 0.05f;
    for (const BoardState::Piece& piece : r_.board.pieces) {
      if (piece.active && engine::length(flat(piece.position - p)) < clear) return true;
    }
    return false;
  }

  [[nodiscard]] shotPhysics::ContactPrediction predict(const Vector3& from, const Vector3& dir) {
    return shotPhysics::predictContact(sim_.world(), from, dir, r_.strikerRadius,
                                       r_.ballLineMask);
  }

  // The target's way to the pocket is free of other pieces.
  [[nodiscard]] bool pocketPathFree(int k, const Vector3& h) {
    const Vector3 t = r_.board.pieces[std::size_t(k)].position;
    const Vector3 d = flat(h - t);
    engine::RaycastHit hit;
    return !sim_.world().sphereCast(t, r_.coinRadius * 0.96f, engine::normalise(d),
                                    engine::length(d), r_.ballsMask, hit);
  }

  void direct(const Vector3& p, int k, const Vector3& h, std::vector<Candidate>& out) {
    const Vector3 t = r_.board.pieces[std::size_t(k)].position;
    const Vector3 toPocket = flat(h - t);
    const float pocketDistance = engine::length(toPocket);
    if (pocketDistance < 1e-3f) return;
    const Vector3 u = toPocket / pocketDistance;
    const Vector3 ghost = t - u * (r_.strikerRadius + r_.coinRadius);
    const Vector3 a = flat(ghost - p);
    const float travel = engine::length(a);
    if (travel < 0.1f) return;
    const float cut = engine::angleBetween(a, u);
    if (cut > kDirectCutLimit) return;
    const shotPhysics::ContactPrediction c = predict(p, a / travel);
    if (!c.coinHit || c.object != sim_.piece(k)) return;
    if (!pocketPathFree(k, h)) return;
    const float share = std::max(0.3f, 1.0f - cut / 90.0f);
    const float power = (0.3f * travel + pocketDistance) / (kPotDivisor * share) + 0.1f;
    const float priority = std::cos(cut / kDegrees) / (1.0f + 0.04f * (travel + pocketDistance));
    out.push_back({p.x, yawOf(a), std::clamp(power, kMinPower, kMaxPower), priority, k});
  }

  void bank(const Vector3& p, int k, const Vector3& h, std::vector<Candidate>& out) {
    const Vector3 t = r_.board.pieces[std::size_t(k)].position;
    const Vector3 toPocket = flat(h - t);
    const float pocketDistance = engine::length(toPocket);
    if (pocketDistance < 1e-3f) return;
    const Vector3 u = toPocket / pocketDistance;
    const Vector3 ghost = t - u * (r_.strikerRadius + r_.coinRadius);
    for (int side = 0; side < 4; ++side) {
      // The ghost mirrored in the line the striker's centre meets this side at.
      Vector3 image = ghost;
      const float s = sides_[std::size_t(side)];
      if (side < 2) {
        image.x = 2.0f * s - ghost.x;
      } else {
        image.z = 2.0f * s - ghost.z;
      }
      const Vector3 a = flat(image - p);
      const float travel = engine::length(a);
      if (travel < 0.1f) continue;
      const shotPhysics::ContactPrediction first = predict(p, a / travel);
      if (!first.hit || first.coinHit) continue;
      const shotPhysics::ContactPrediction second = predict(first.ringPos, first.reflectDir);
      if (!second.coinHit || second.object != sim_.piece(k)) continue;
      const float cut = engine::angleBetween(first.reflectDir, u);
      if (cut > kBankCutLimit) continue;
      if (!pocketPathFree(k, h)) continue;
      const float share = std::max(0.3f, 1.0f - cut / 90.0f);
      const float power = (0.5f * travel + pocketDistance) / (kBankDivisor * share) + 0.15f;
      const float priority =
          0.6f * std::cos(cut / kDegrees) / (1.0f + 0.04f * (travel + pocketDistance));
      out.push_back({p.x, yawOf(a), std::clamp(power, kMinPower, kMaxPower), priority, k});
    }
  }

  // Where the striker's centre meets each side: -x, +x, -z, +z.
  void findSides() {
    const Vector3 centre{0.0f, r_.strikerY, 0.0f};
    const std::array<Vector3, 4> dirs{Vector3(-1, 0, 0), Vector3(1, 0, 0), Vector3(0, 0, -1),
                                      Vector3(0, 0, 1)};
    for (int i = 0; i < 4; ++i) {
      engine::RaycastHit hit;
      const bool met = sim_.world().sphereCast(centre, r_.strikerRadius, dirs[std::size_t(i)],
                                               100.0f, r_.sideMask, hit);
      const float d = met ? hit.distance : 12.0f;
      sides_[std::size_t(i)] = (i % 2 == 0) ? -d : d;
    }
  }

  BoardSimulator& sim_;
  const ExpertRequest& r_;
  std::array<float, 4> sides_{};
};

}  // namespace

ExpertPlan searchShot(BoardSimulator& sim, const ExpertRequest& request,
                      const ExpertSettings& settings, const std::atomic<bool>* cancel) {
  const auto started = std::chrono::steady_clock::now();
  const ShotScorer& scorer = shotScorerFor(request.context.ruleSet, request.context.gameMode);
  Search search(sim, request);
  std::vector<Candidate> aims;
  aims.reserve(1024);
  search.collect(aims);
  // The most promising aims first; equal ones keep their order, so the search is the same
  // on every run.
  std::stable_sort(aims.begin(), aims.end(),
                   [](const Candidate& a, const Candidate& b) { return a.priority > b.priority; });
  if (aims.size() > std::size_t(kAimsPlayed)) aims.resize(std::size_t(kAimsPlayed));
  std::vector<Candidate> shots;
  shots.reserve(aims.size() * kPowerScales.size() + 64);
  for (const Candidate& c : aims) {
    for (const float scale : kPowerScales) {
      Candidate s = c;
      s.power = std::clamp(c.power * scale, kMinPower, kMaxPower);
      shots.push_back(s);
    }
  }
  search.nudges(shots);
  // The fan fills what the budget leaves: on a sparse board, or one whose useful pieces
  // cannot be aimed at (a needed queen shielded by other coins, a last coin behind the
  // baseline), the aimed shots alone may all leave the board as it was, turn after turn.
  search.fan(shots);

  ExpertPlan best;
  const int budget = std::max(1, settings.maxSimulations);
  for (const Candidate& c : shots) {
    if (best.simulations >= budget) break;
    if (cancel != nullptr && cancel->load()) break;
    // The power the strike will really get from the cue's force, to the last bit.
    const float powder = request.rules.powder;
    const float force = c.power + request.powderPowerFactor * powder;
    const float power = std::clamp(force - request.powderPowerFactor * powder,
                                   request.minShotPower, request.maxShotPower);
    const SimShot shot{{c.x, request.strikerY, request.baselineZ}, c.yaw, power};
    const ShotOutcome& outcome = sim.play(request.board, shot, request.rules);
    ++best.simulations;
    float value = scorer.score(outcome, request.context);
    if (!movedAnything(request.board, outcome)) value -= kStandstill;
    if (!best.valid || value > best.score) {
      best.valid = true;
      best.score = value;
      best.strikerX = c.x;
      best.yaw = c.yaw;
      best.force = force;
      best.power = power;
      best.target = c.target;
    }
  }
  if (!best.valid) {
    // Nothing could be aimed at: straight up the board from the middle, gently.
    best.valid = true;
    best.strikerX = 0.0f;
    best.yaw = request.baselineZ > 0.0f ? 180.0f : 0.0f;
    best.power = 0.5f;
    best.force = 0.5f + request.powderPowerFactor * request.rules.powder;
  }
  best.seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  return best;
}

ExpertPlanner::ExpertPlanner(std::unique_ptr<BoardSimulator> simulator)
    : simulator_(std::move(simulator)) {}

ExpertPlanner::~ExpertPlanner() { cancel(); }

void ExpertPlanner::begin(const ExpertRequest& request, const ExpertSettings& settings) {
  cancel();
  request_ = request;
  settings_ = settings;
  cancel_ = false;
  done_ = false;
  pending_ = true;
  worker_ = std::thread([this] {
    plan_ = searchShot(*simulator_, request_, settings_, &cancel_);
    done_ = true;
  });
}

ExpertPlan ExpertPlanner::take() {
  if (!pending_) return {};
  if (worker_.joinable()) worker_.join();
  pending_ = false;
  return plan_;
}

void ExpertPlanner::cancel() {
  cancel_ = true;
  if (worker_.joinable()) worker_.join();
  pending_ = false;
}

}  // namespace game
