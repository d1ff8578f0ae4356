#pragma once
// The computer's copy of the board: the pieces, the striker, the sides and the pockets in
// a physics world of its own, stepped with the game's own damping, scripted first
// contact, opening break, side rebound and pocket mouths, and nothing else (no scene
// graph of the game, no UI, no sounds, no events to the game). A shot played here from a
// captured state comes to the rest the same shot comes to on the real board.
//
// A simulator belongs to one thread at a time. Once built it allocates nothing per shot.

#include "engine/core/math.h"
#include "engine/physics/physics_world.h"
#include "engine/scene/scene.h"

#include <array>
#include <cstdint>
#include <memory>

namespace engine {
class GameObject;
class Rigidbody;
}  // namespace engine

namespace game {

inline constexpr int kSimPieces = 19;

// Where every piece and the striker stand, as captured from a board at rest.
struct BoardState {
  struct Piece {
    engine::Vector3 position{0.0f};
    bool active = false;
  };
  std::array<Piece, kSimPieces> pieces{};
  engine::Vector3 striker{0.0f};
};

// What the board's rules of motion depend on.
struct SimRules {
  float powder = 0.0f;        // the powder setting's damping offset
  bool openingBreak = false;  // the first strike of a rack outside the challenges
};

// One shot: from where, along which yaw (degrees) and with which power.
struct SimShot {
  engine::Vector3 striker{0.0f};
  float yaw = 0.0f;
  float power = 0.0f;
};

// How a shot ended.
struct ShotOutcome {
  std::array<bool, kSimPieces> pocketed{};  // pieces that dropped during the shot
  int pocketedCount = 0;
  bool strikerPocketed = false;
  int scriptedTarget = -1;  // the piece the launch predicted to meet (-1: none)
  int firstTouched = -1;    // the first piece the striker met (-1: none)
  bool settled = false;     // everything came to rest within the time limit
  int steps = 0;            // physics steps played
  BoardState rest;          // where everything lies at rest (pocketed pieces inactive)
};

class BoardSimulator {
 public:
  // Which layers of the live scene make the board, and the masks the strike casts with.
  struct Layers {
    std::uint32_t board = 0;     // every layer to copy (pieces, striker, sides, pockets)
    std::uint32_t ballLine = 0;  // pieces and sides: the strike's cast
    float strikerRadius = 0.69f;
    float restSpeed = 0.1f;
    float fixedStep = 0.02f;
    float timeLimit = 15.0f;     // seconds of play after which a shot counts as unsettled
  };

  // Copies the live board. Pieces are found as objects named 1 .. 19 with the tag
  // "ballTag", the striker as "gola", pocket drops as "holesTrigger", and the mouths by
  // the game's mouth component. Call on the thread that owns the live scene.
  BoardSimulator(const engine::Scene& live, engine::PhysicsWorld& liveWorld, const Layers& layers);
  ~BoardSimulator();
  BoardSimulator(const BoardSimulator&) = delete;
  BoardSimulator& operator=(const BoardSimulator&) = delete;

  // The state of a live board: pieces 0 .. 18 and the striker.
  [[nodiscard]] static BoardState capture(const std::array<engine::GameObject*, kSimPieces>& pieces,
                                          const engine::GameObject& striker);

  // Puts the copy into `state`, every body still.
  void restore(const BoardState& state);
  // Plays one shot from `state` to rest (or to the time limit). The reference is valid
  // until the next call.
  const ShotOutcome& play(const BoardState& state, const SimShot& shot, const SimRules& rules);

  // Where the striker would first meet something along the aim: for the search's filters.
  [[nodiscard]] engine::PhysicsWorld& world() { return *world_; }
  // The copy of piece k (0 .. 18), for queries against the copy.
  [[nodiscard]] engine::GameObject* piece(int k) const { return pieces_[std::size_t(k)]; }

  // The per-step rules and the pocketing of piece k, for the copy's own contact handlers.
  struct Shot;
  void park(int k);

 private:
  void stepOnce();
  void scriptedFirstContact();
  [[nodiscard]] bool atRest() const;

  Layers layers_;
  engine::Scene scene_;
  std::unique_ptr<engine::PhysicsWorld> world_;
  std::array<engine::GameObject*, kSimPieces> pieces_{};
  std::array<engine::Rigidbody*, kSimPieces> bodies_{};
  std::array<std::uint32_t, kSimPieces> constraints_{};
  engine::GameObject* striker_ = nullptr;
  engine::Rigidbody* strikerBody_ = nullptr;
  std::uint32_t strikerConstraints_ = 0;
  std::unique_ptr<Shot> shot_;
  ShotOutcome outcome_;
};

}  // namespace game
