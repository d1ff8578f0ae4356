#include "engine/audio/voice_table.h"

namespace engine {

namespace {
// The low byte of an id is its channel, the rest a serial, so ids grow with time (pick
// compares them to find the oldest) and finding a voice's channel needs no search.
constexpr int kChannelBits = 8;
static_assert(AudioBackend::kVoiceChannels <= (1 << kChannelBits));
}  // namespace

VoiceId VoiceTable::start(int channel, std::uint64_t clipId, bool loop, float volume) {
  const VoiceId voice = (++serial_ << kChannelBits) | VoiceId(channel);
  slots_[std::size_t(channel)] = Slot{voice, clipId, loop, volume};
  return voice;
}

int VoiceTable::channelOf(VoiceId voice) const {
  if (voice == kNoVoice) return -1;
  const int channel = int(voice & ((VoiceId(1) << kChannelBits) - 1));
  if (channel >= AudioBackend::kVoiceChannels) return -1;
  return slots_[std::size_t(channel)].voice == voice ? channel : -1;
}

}  // namespace engine
