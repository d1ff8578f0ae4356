#pragma once
// The bookkeeping both back ends share: which play owns each voice channel, and which
// channel a new sound takes. Keeping it in one place is what makes the silent back end
// drop and cut off sounds exactly as the device does.

#include <array>
#include <cstdint>

#include "engine/audio/audio_backend.h"

namespace engine {

class VoiceTable {
 public:
  struct Slot {
    VoiceId voice = kNoVoice;
    std::uint64_t clipId = 0;
    bool loop = false;
    float volume = 0.0f;
  };

  // The channel a new sound should take: the first one whose sound has ended, else the
  // one holding the oldest sound that does not loop; -1 when every channel loops.
  // stillSounding(channel) says whether the play recorded on a channel is still heard.
  template <typename StillSounding>
  [[nodiscard]] int pick(const StillSounding& stillSounding) const {
    int oldest = -1;
    for (int ch = 0; ch < AudioBackend::kVoiceChannels; ++ch) {
      const Slot& s = slots_[std::size_t(ch)];
      if (s.voice == kNoVoice || !stillSounding(ch)) return ch;
      if (!s.loop && (oldest < 0 || s.voice < slots_[std::size_t(oldest)].voice)) oldest = ch;
    }
    return oldest;
  }

  // Records a new play on channel and returns its id.
  VoiceId start(int channel, std::uint64_t clipId, bool loop, float volume);
  // The channel voice plays on, or -1 when it never did or its channel went to another.
  [[nodiscard]] int channelOf(VoiceId voice) const;
  [[nodiscard]] Slot& slot(int channel) { return slots_[std::size_t(channel)]; }
  [[nodiscard]] const Slot& slot(int channel) const { return slots_[std::size_t(channel)]; }
  void clear(int channel) { slots_[std::size_t(channel)] = Slot{}; }

 private:
  std::array<Slot, AudioBackend::kVoiceChannels> slots_{};
  std::uint64_t serial_ = 0;
};

}  // namespace engine
