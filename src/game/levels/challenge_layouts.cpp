// Laying out a challenge level: its target coins and, from the second level on, its
// obstacles, at the level's spots.

#include "engine/physics/rigidbody.h"
#include "game/levels/challenge_arrays.h"
#include "game/main_script.h"

namespace game {

void mainScript::layChallengeLevel() {
  // A level index from saved data is already in range; a bad one still must not index out.
  const int level = engine::clamp(curChallengeLevel, 0, TOTAL_CHALLENGE_LEVELS - 1);
  const auto place = [this](int k, const engine::Vector2& spot) {
    GameObject* piece = ballsArray[std::size_t(k)];
    if (piece == nullptr) return;
    piece->setActive(true);
    piece->setPosition({spot.x, BALLS_DEFAULT_Y_POS, spot.y});
    if (engine::Rigidbody* body = ballsRigidbodyArray[std::size_t(k)]) {
      body->setVelocity(Vector3(0.0f));
      body->setFreezePositionY(true);
    }
  };
  const auto& targets = challengeArrays::normalPos[std::size_t(level)];
  challengeTargetCount = challengeArrays::targetCount(level);
  for (std::size_t i = 0; i < targets.size(); ++i) place(rules::kFirstBlack + int(i), targets[i]);
  const auto obstacles = challengeArrays::placedObstacles(level);
  for (std::size_t i = 0; i < obstacles.size(); ++i) place(int(i), obstacles[i]);
}

}  // namespace game
