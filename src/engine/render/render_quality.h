#pragma once
// How much each frame's pixels may cost: multisampling, the resolution the 3D scene is
// drawn at and the shading path. AUTO steps down a ladder of levels while frames overrun
// their budget and back up while there is room; LOW and HIGH pin the ends of the ladder.

#include <iterator>
#include <optional>
#include <string_view>

namespace engine {

enum class QualitySetting { Auto, Low, High };

// "auto", "low" or "high" (any case); nothing for anything else.
[[nodiscard]] std::optional<QualitySetting> parseQualitySetting(std::string_view text);
[[nodiscard]] std::string_view qualitySettingName(QualitySetting setting);

// Whether a GL_RENDERER name (or a description holding it) is a rasteriser that runs on the
// processor: llvmpipe, softpipe, SwiftShader.
[[nodiscard]] bool isSoftwareRasteriser(std::string_view glRenderer);

struct QualityLevel {
  int msaaSamples = 4;
  float resolutionScale = 1.0f;  // of the 3D scene; the UI is always drawn at full size
  bool cheapShading = false;
  friend bool operator==(const QualityLevel&, const QualityLevel&) = default;
};

class QualityGovernor {
 public:
  // Level 0 is HIGH, the picture as designed; the last is LOW.
  static constexpr QualityLevel kLevels[] = {
      {4, 1.0f, false}, {2, 1.0f, false}, {0, 1.0f, false}, {0, 0.75f, true}, {0, 0.5f, true}};
  static constexpr int kHighest = 0;
  static constexpr int kLowest = int(std::size(kLevels)) - 1;
  // Where AUTO stops stepping up on a software rasteriser: the best of the cheaply shaded
  // levels. Above it, the full shading's programs and a frame-sized scene cost a software
  // rasteriser more memory than such a machine's budget has room for (25 MB more at the
  // peak, 150 MB in all) for frames it cannot keep up with.
  static constexpr int kSoftwareHighest = 3;
  static_assert(kLevels[kSoftwareHighest].cheapShading &&
                    !kLevels[kSoftwareHighest - 1].cheapShading,
                "the software ceiling is the first cheaply shaded level");
  // Drawn frames whose average cost decides a step down, and frames with room to spare
  // before a first step up (doubled each time a step up had to be taken back).
  static constexpr int kOverrunFrames = 6;
  static constexpr int kRoomFrames = 90;
  static constexpr int kMaxRoomFrames = 90 * 16;
  // A step up is tried only while frames cost less than this share of the budget: each
  // level up costs up to about twice the one below it.
  static constexpr double kRoomShare = 0.45;

  // A software rasteriser starts AUTO at the lowest level and climbs no higher than
  // kSoftwareHighest; a GPU starts at the highest.
  QualityGovernor(QualitySetting setting, bool softwareRenderer);

  // A frame was drawn, costing `seconds` of the loop's time against a budget of `budget`
  // seconds (one frame at the target rate). Returns true when the level changed.
  bool frameDrawn(double seconds, double budget);

  [[nodiscard]] int level() const { return level_; }
  [[nodiscard]] const QualityLevel& quality() const { return kLevels[level_]; }
  [[nodiscard]] QualitySetting setting() const { return setting_; }
  // The best level AUTO may step up to.
  [[nodiscard]] int ceiling() const { return ceiling_; }

 private:
  void moveTo(int level);

  QualitySetting setting_;
  int ceiling_ = kHighest;
  int level_;
  int frames_ = 0;  // drawn at this level since it was taken (or since the last decision)
  double overrunSum_ = 0.0;
  int roomFrames_ = 0;  // in a row with room to spare
  int roomNeeded_ = kRoomFrames;
  int cameFrom_ = -1;  // the level stepped up from last, if the step was not yet proven
};

}  // namespace engine
