// The EXPERT strength's turn: the search starts as the turn is released, the placement
// takes its plan, the aim turns to the plan's yaw, and the cue strikes with its power.
// The visible steps and their timing are those of the other strengths.

#include <algorithm>
#include <cmath>

#include "engine/physics/rigidbody.h"
#include "engine/scene/game_object.h"
#include "game/main_script.h"
#include "game/match/pocket_components.h"
#include "game/opponent/expert_search.h"

namespace game {

namespace {

constexpr float kPlanPollDelay = 0.02f;
constexpr float kAimStartDelay = 0.1f;
constexpr float kAimStepRate = 0.01f;
// The aim turns at least this much per step and reaches its yaw within kAimSteps steps.
constexpr float kMinAimStep = 1.5f;
constexpr int kAimSteps = 20;
constexpr float kPowderPowerFactor = 30.0f;
constexpr float kMinShotPower = 0.25f;
constexpr float kMaxShotPower = 10.0f;
constexpr float kCoinRadius = 0.5f;
constexpr float kBaselineHalfLength = 8.4f;

}  // namespace

std::unique_ptr<BoardSimulator> mainScript::makeBoardSimulator() {
  const engine::Scene& scene = gameObject().scene();
  // The board: pieces, striker, sides and rims, and the layers of the pockets' triggers.
  std::uint32_t board = ballLineLayerMask | tableSideLayerMask;
  if (cueBallObj != nullptr) board |= 1u << std::uint32_t(cueBallObj->layer());
  for (const auto& o : scene.objects()) {
    if (o->getComponent<holesTrigger>() != nullptr || o->getComponent<eachHolesForce>() != nullptr) {
      board |= 1u << std::uint32_t(o->layer());
    }
  }
  BoardSimulator::Layers layers;
  layers.board = board;
  layers.ballLine = ballLineLayerMask;
  layers.strikerRadius = sCastRadiusStriker;
  layers.restSpeed = BALL_STANDING_VEL;
  layers.fixedStep = eng().clock().fixedDeltaTime();
  return std::make_unique<BoardSimulator>(scene, eng().physics(), layers);
}

ExpertRequest mainScript::expertRequest() const {
  ExpertRequest r;
  r.board = BoardSimulator::capture(ballsArray, *cueBallObj);
  const int shooter = int(currentTurn);
  r.context.shooter = shooter;
  r.context.potted = {ballsPottedArray[0], ballsPottedArray[1]};
  r.context.queenState = int(curQueenState);
  r.context.gameMode = int(gameMode);
  r.context.ruleSet = gameMode == CLASSIC ? int(ruleSet) : int(CLASSIC_RULES);
  r.context.match = static_cast<const MatchState&>(*this);
  for (int h = 0; h < TOTAL_HOLES_COUNT; ++h) r.context.pockets[std::size_t(h)] = holesTriggerPos[std::size_t(h)];
  r.rules.powder = powderAmountVal;
  r.rules.openingBreak = gameMode != CHALLENGES && strikeCount == 0;
  r.ballsMask = ballsLayerMask;
  r.ballLineMask = ballLineLayerMask;
  r.sideMask = tableSideLayerMask;
  r.baselineZ = shooter == PLAYER_1 ? CUEBALL_START_POS.z : -CUEBALL_START_POS.z;
  r.baselineHalfLength = kBaselineHalfLength;
  r.strikerY = cueBallObj->position().y;
  r.strikerRadius = sCastRadiusStriker;
  r.coinRadius = kCoinRadius;
  r.powderPowerFactor = kPowderPowerFactor;
  r.minShotPower = kMinShotPower;
  r.maxShotPower = kMaxShotPower;
  return r;
}

void mainScript::aiExpertBegin() {
  if (cueBallObj == nullptr) return;
  if (!expertPlanner) expertPlanner = std::make_unique<ExpertPlanner>(makeBoardSimulator());
  expertPlanPlaced = false;
  expertAimDone = false;
  expertChoiceDue = false;
  ExpertSettings settings;
  settings.aimNoiseDegrees = expertAimNoise;
  settings.powerNoise = expertPowerNoise;
  expertPlanner->begin(expertRequest(), settings);
}

void mainScript::aiExpertPlace() {
  if (!expertPlanner || !expertPlanner->pending()) return;
  // A window keeps drawing while the search finishes; without one, waiting keeps a run a
  // function of its seed.
  if (!expertPlanner->ready() && !eng().headless()) {
    eng().scheduler().invoke("aiPlaceBall", kPlanPollDelay);
    return;
  }
  const ExpertPlan plan = expertPlanner->take();
  Vector3 spot = cueBallObj->position();
  spot.x = plan.strikerX;
  // The model glides to the new spot, as it does for the other strengths.
  if (cueBallMeshTrans != nullptr) cueBallMeshTrans->setParent(nullptr, true);
  cueBallObj->setPosition(spot);
  if (cueBallMeshTrans != nullptr) cueBallMeshTrans->setParent(cueBallObj, true);
  if (cueBallRigidbody != nullptr) cueBallRigidbody->setVelocity(Vector3(0.0f));
  if (cueParentObjTransform != nullptr) cueParentObjTransform->setPosition(spot);

  float yaw = plan.yaw;
  float force = plan.force;
  if (expertAimNoise > 0.0f) yaw += eng().random().range(-expertAimNoise, expertAimNoise);
  if (expertPowerNoise > 0.0f) force *= 1.0f + eng().random().range(-expertPowerNoise, expertPowerNoise);
  expertPlanYaw = yaw;
  expertPlanForce = force;
  aiBallNum = plan.target >= 0 ? plan.target : aiBallNum;
  expertPlanPlaced = true;
  // The aim starts straight up the board and turns to the plan while the striker settles,
  // so the cue starts when the other strengths' shot choice does.
  cueRotValueX = spot.z > 0.0f ? 180.0f : 0.0f;
  aiApplyAimYaw();
  expertAimStep =
      std::max(kMinAimStep, std::fabs(engine::deltaAngle(cueRotValueX, expertPlanYaw)) / float(kAimSteps));
  engine::Scheduler& scheduler = eng().scheduler();
  scheduler.cancelInvoke("aiExpertTurnAimInvoke");
  scheduler.invokeRepeating("aiExpertTurnAimInvoke", kAimStartDelay, kAimStepRate);
}

void mainScript::aiExpertTurnAimInvoke() {
  const float remaining = engine::deltaAngle(cueRotValueX, expertPlanYaw);
  if (std::fabs(remaining) > expertAimStep) {
    cueRotValueX += std::copysign(expertAimStep, remaining);
    aiApplyAimYaw();
    return;
  }
  eng().scheduler().cancelInvoke("aiExpertTurnAimInvoke");
  // Exactly the planned yaw: the shot played out was played along it.
  cueRotValueX = expertPlanYaw;
  aiApplyAimYaw();
  aiHitForce = expertPlanForce;
  expertAimDone = true;
  if (expertChoiceDue) aiCueAnimStart();
}

}  // namespace game

namespace game {

void mainScript::aiExpertAim() {
  // The cue starts now, or as soon as the aim has turned to the plan.
  expertChoiceDue = true;
  if (expertAimDone) aiCueAnimStart();
}

}  // namespace game
