#pragma once
// The last shot as it was played, for the instant replay: where every piece and the
// striker were drawn at the strike, after each physics step and at rest. The replay plays
// these poses back on the pieces' models only, so the board, its bodies and the match are
// never touched, and the replay shows exactly what happened, however often it is played.

#include <array>
#include <cstddef>
#include <vector>

#include "engine/core/math.h"

namespace engine {
class GameObject;
class MeshRenderer;
}

namespace game {

// One drawn body: where its model stood and whether it was on the board.
struct ReplayPose {
  engine::Vector3 position{0.0f};
  engine::Quaternion rotation{1.0f, 0.0f, 0.0f, 0.0f};
  bool shown = false;
};

class ShotRecording {
 public:
  // The nineteen pieces, then the striker.
  static constexpr int kBodies = 20;
  static constexpr int kStriker = kBodies - 1;
  // Samples are one physics step apart.
  static constexpr float kStep = 0.02f;
  // Thirty seconds of steps: far beyond any shot the damping lets run. A longer one keeps
  // its first steps and its rest.
  static constexpr std::size_t kMaxSamples = 1500;

  using Sample = std::array<ReplayPose, kBodies>;

  ShotRecording() { samples_.reserve(kMaxSamples); }

  // Starts the recording of shot number `shot` (the match's strike count) from the poses
  // at the strike. The recording before it is gone.
  void begin(int shot, const Sample& atStrike);
  // The poses after one more step; nothing once the shot has ended.
  void add(const Sample& step);
  // The poses at rest end the shot: the recording is complete and can be played.
  void finish(const Sample& atRest);
  // Forgets the shot (a new rack, a new match).
  void clear();

  [[nodiscard]] bool recording() const { return recording_; }
  [[nodiscard]] bool complete() const { return complete_; }
  [[nodiscard]] int shot() const { return shot_; }
  [[nodiscard]] std::size_t size() const { return samples_.size(); }
  [[nodiscard]] const Sample& sample(std::size_t i) const { return samples_[i]; }
  // Seconds from the strike to the rest.
  [[nodiscard]] float duration() const;
  // Body b's pose `seconds` after the strike, between the two samples around it; past
  // the end, the pose at rest. Only for a complete recording.
  [[nodiscard]] ReplayPose poseAt(int body, float seconds) const;

 private:
  std::vector<Sample> samples_;
  int shot_ = 0;
  bool recording_ = false;
  bool complete_ = false;
};

// The replay being shown: how far it has played, how fast, and what it moved aside to
// draw (restored exactly when it ends).
struct ReplayView {
  // Asked for during this frame; it starts once the frame's match stages have run, so
  // the frame plays exactly as it would have without it.
  bool requested = false;
  bool playing = false;
  bool halfSpeed = false;
  // Seconds of the shot played so far.
  float time = 0.0f;
  // Real seconds the rest is held before the view returns to the match.
  float holdLeft = 0.0f;
  struct Held {
    engine::GameObject* object = nullptr;
    engine::GameObject* parent = nullptr;
    engine::Vector3 localPosition{0.0f};
    engine::Quaternion localRotation{1.0f, 0.0f, 0.0f, 0.0f};
    engine::Vector3 localScale{1.0f};
    bool active = false;
  };
  // The models of the nineteen pieces and the striker, then the camera.
  std::array<Held, ShotRecording::kBodies + 1> held{};
  // The cue sticks and the aiming guide stand where the match left them, not where the
  // replay is: their renderers are off while it plays, and back as they were after.
  struct Hidden {
    engine::MeshRenderer* renderer = nullptr;
    bool enabled = false;
  };
  static constexpr std::size_t kMaxHidden = 32;
  std::array<Hidden, kMaxHidden> hidden{};
  std::size_t hiddenCount = 0;
  float timeScale = 1.0f;
  // The chase camera's way: the direction the striker was launched in.
  engine::Vector3 chaseAlong{0.0f, 0.0f, 1.0f};
  // How much further than usual the camera stands (more in an upright window).
  float chasePull = 1.0f;
  engine::Vector3 cameraPosition{0.0f};
  engine::Vector3 cameraLook{0.0f};
};

}  // namespace game
