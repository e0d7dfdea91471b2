#pragma once
// The global audio effects: mute, low-pass filters, echo and reverb, sent to
// the engine's channels 0 to 4 from the current AudioFXBeing each frame. The
// setters remember what they last sent, so re-applying the same values every
// frame costs no engine calls (except the channel-1 filter).

#include <array>
#include <cstdint>
#include <vector>

#include "foundation/Math/MathTypes.h"
#include "platform/engine/media/sound_layer.h"

class AudioFXBeing;

namespace AudioChannels {
inline constexpr int kEffectChannels = 5;  // channels 0..4 carry effect chains
inline constexpr float kFilterOffHz = 48000.0f;
inline constexpr float kFilterClosedHz = 1000.0f;
inline constexpr float kMusicFilterFloorHz = 20000.0f;
inline constexpr int32_t kReverbKind = 1;
inline constexpr int32_t kEchoKind = 2;
}  // namespace AudioChannels

using AudioEffectChains = std::array<std::vector<engine::sound::EffectRecord>, AudioChannels::kEffectChannels>;

// What an owning level module offers the effects: its channel low-pass
// filters and the acoustic room at a position. A level without it gets no
// filters and no room records.
class IAudioLevelServices {
 public:
  virtual ~IAudioLevelServices() = default;
  virtual void SetChannelLowPassFilter(int channel, bool on, float cutoffHz, float resonance, float gain) = 0;
  // Appends the room's own records to the chains; false when no room is there.
  virtual bool AppendAcousticRoomEffects(const vec3& position, AudioEffectChains& chains) = 0;
};

bool AudioEffectRecordsEqual(const engine::sound::EffectRecord& a, const engine::sound::EffectRecord& b);

// The built-in instances; the level one is current at start.
AudioFXBeing* GetLevelAudioFX();
AudioFXBeing* GetMenuAudioFX();
AudioFXBeing* GetCurrentAudioFX();
void AudioFXOnMainMenuActivated();
void AudioFXOnMainMenuDeactivated();
// Level module activation hands the sound state to the level and back.
void SoundOnLevelActivated(class Level* level);
void SoundOnLevelDeactivated();

void AudioFXSetMute(float mute);
void AudioFXSetLopass(float amount);
void AudioFXSetChannel1Lopass(float amount);
void AudioFXSetEcho(bool on, float feedback, float delay, float power);
void AudioFXSetReverb(bool on, int32_t preset, float power);
void AudioFXSetEchoAndReverb(bool echoOn, bool reverbOn, float feedback, float delay, float power, int32_t preset,
                             float reverbPower);
void ResetAudioEffects();
void ResetSoundSystemState();
void ApplyCurrentAudioFX();

// Called by the sound layer: the chains, last values and the current
// instance back to the start, and the per-frame effects step.
void AudioFXResetState();
void AudioFXUpdate();
// The chain last sent to a channel (empty outside 0..4).
const std::vector<engine::sound::EffectRecord>& AudioFXGetStoredChain(int channel);
