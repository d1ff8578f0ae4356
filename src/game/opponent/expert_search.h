#pragma once
// The EXPERT computer's shot search: candidate placements along the baseline, aims at
// every coin and the queen into every pocket (direct, cut and one-cushion bank shots) at a
// few powers, each played out on the board simulator and scored by the rule set in force.
// The search runs on a worker thread, so the frames go on while the computer thinks.

#include "game/opponent/board_simulator.h"
#include "game/opponent/shot_scoring.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <thread>

namespace game {

// How the search plays and how its shot is executed.
struct ExpertSettings {
  // Shots played out per decision at most.
  int maxSimulations = 96;
  // The execution's error, for a weaker, more human touch: the aim turns by up to this
  // many degrees either way, the power changes by up to this share. Off for EXPERT.
  float aimNoiseDegrees = 0.0f;
  float powerNoise = 0.0f;
};

// Everything the search needs, captured from the board at rest on the main thread.
struct ExpertRequest {
  BoardState board;
  ShotContext context;
  SimRules rules;
  std::uint32_t ballsMask = 0;  // the pieces
  std::uint32_t ballLineMask = 0;  // the pieces and the sides, as the strike casts
  std::uint32_t sideMask = 0;   // the sides (and pocket rims)
  float baselineZ = 9.5f;       // the shooter's baseline
  float baselineHalfLength = 8.4f;
  float strikerY = 3.6f;
  float strikerRadius = 0.69f;
  float coinRadius = 0.5f;
  // The cue strikes with clamp(force - powderPowerFactor * powder, min, max).
  float powderPowerFactor = 30.0f;
  float minShotPower = 0.25f;
  float maxShotPower = 10.0f;
};

// The chosen shot: where the striker goes, the aim's yaw, and the force the cue strikes
// with (the launch's power before the powder correction).
struct ExpertPlan {
  bool valid = false;
  float strikerX = 0.0f;
  float yaw = 0.0f;
  float force = 0.0f;
  float power = 0.0f;  // the launch's power
  int target = -1;
  float score = 0.0f;
  int simulations = 0;
  double seconds = 0.0;  // how long the search took on its thread
};

// The search itself, on the calling thread; stops early (returning what it has) once
// cancel is set.
[[nodiscard]] ExpertPlan searchShot(BoardSimulator& simulator, const ExpertRequest& request,
                                    const ExpertSettings& settings,
                                    const std::atomic<bool>* cancel = nullptr);

// Runs one search at a time on a worker thread with its own simulator.
class ExpertPlanner {
 public:
  explicit ExpertPlanner(std::unique_ptr<BoardSimulator> simulator);
  ~ExpertPlanner();  // drops a running search and waits for its thread
  ExpertPlanner(const ExpertPlanner&) = delete;
  ExpertPlanner& operator=(const ExpertPlanner&) = delete;

  // Starts a search; a running one is dropped first.
  void begin(const ExpertRequest& request, const ExpertSettings& settings);
  // A search was begun and its plan not yet taken.
  [[nodiscard]] bool pending() const { return pending_; }
  // The plan is ready: take() will not wait.
  [[nodiscard]] bool ready() const { return pending_ && done_.load(); }
  // The plan of the search begun last, waiting for it when it still runs.
  [[nodiscard]] ExpertPlan take();
  // Drops a running search, waiting for its thread.
  void cancel();

 private:
  std::unique_ptr<BoardSimulator> simulator_;
  std::thread worker_;
  std::atomic<bool> cancel_{false};
  std::atomic<bool> done_{false};
  bool pending_ = false;
  ExpertRequest request_;
  ExpertSettings settings_;
  ExpertPlan plan_;
};

}  // namespace game
