/*
 * Turns quality names into settings, spots software rasterisers by name, and picks a quality level
 * from measured frame costs. Higher level numbers mean cheaper pictures. frameDrawn() is fed each
 * drawn frame and keeps two tallies: an average that can push the level down and a run of cheap
 * frames that can pull it up. moveTo() restarts both, so costs from one level don't count against
 * the next.
 */
#include "engine/render/render_quality.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace engine {

std::optional<QualitySetting> parseQualitySetting(std::string_view text) {
  std::string lower;
  for (char c : text) lower += char(std::tolower(static_cast<unsigned char>(c)));
  if (lower == "auto") return QualitySetting::Auto;
  if (lower == "low") return QualitySetting::Low;
  if (lower == "high") return QualitySetting::High;
  return std::nullopt;
}

std::string_view qualitySettingName(QualitySetting setting) {
  switch (setting) {
    case QualitySetting::Low:
      return "low";
    case QualitySetting::High:
      return "high";
    case QualitySetting::Auto:
      break;
  }
  return "auto";
}

bool isSoftwareRasteriser(std::string_view glRenderer) {
  for (const char* software : {"llvmpipe", "softpipe", "SwiftShader", "Software Rasterizer"}) {
    if (glRenderer.find(software) != std::string_view::npos) return true;
  }
  return false;
}

QualityGovernor::QualityGovernor(QualitySetting setting, bool softwareRenderer)
    : setting_(setting), level_(kHighest) {
  if (setting == QualitySetting::Low || (setting == QualitySetting::Auto && softwareRenderer)) {
    level_ = kLowest;
  }
  if (setting == QualitySetting::Auto && softwareRenderer) ceiling_ = kSoftwareHighest;
}

void QualityGovernor::moveTo(int level) {
  // ceiling_ is the lower bound because the best picture has the smallest number.
  level_ = std::clamp(level, ceiling_, kLowest);
  frames_ = 0;
  overrunSum_ = 0.0;
  roomFrames_ = 0;
}

bool QualityGovernor::frameDrawn(double seconds, double budget) {
  // Written as a negation so that a NaN budget is refused along with zero and negative ones.
  if (setting_ != QualitySetting::Auto || !(budget > 0.0)) return false;
  ++frames_;
  overrunSum_ += seconds;
  roomFrames_ = seconds < kRoomShare * budget ? roomFrames_ + 1 : 0;

  if (frames_ >= kOverrunFrames) {
    const bool overrun = overrunSum_ / frames_ > budget;
    frames_ = 0;
    overrunSum_ = 0.0;
    if (overrun && level_ < kLowest) {
      // A level just stepped up to that does not hold is tried again only after longer.
      if (cameFrom_ == level_ + 1) roomNeeded_ = std::min(roomNeeded_ * 2, kMaxRoomFrames);
      cameFrom_ = -1;
      moveTo(level_ + 1);
      return true;
    }
    if (!overrun && cameFrom_ >= 0) {
      cameFrom_ = -1;  // the step up held
      roomNeeded_ = kRoomFrames;
    }
  }
  if (roomFrames_ >= roomNeeded_ && level_ > ceiling_) {
    cameFrom_ = level_;
    moveTo(level_ - 1);
    return true;
  }
  return false;
}

}  // namespace engine
