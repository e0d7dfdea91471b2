/*
 * Mixes mute, low-pass, echo and reverb for the running level and sends the engine what has
 * changed. Two AudioFXBeing instances, one for the level and one for the menu, hold the wanted
 * values, and the current pointer picks the one AudioFXUpdate applies. The setters compare against
 * the values and chains last sent, kept in one shared state, so that state must be cleared
 * whenever the engine's channels are. Low-pass filters go through the owning level, while volumes
 * and effect chains go through the engine tools. An owning level has to be set before most of this
 * has any effect.
 */
#include "games/RoriRUR/Game/Sound/AudioEffects.h"

#include <algorithm>

#include "foundation/Math/MathHelpers.h"
#include "games/GameEngine/EngineServices.h"
#include "games/RoriRUR/Game/Sound/AudioFXBeing.h"
#include "games/RoriRUR/Game/Levels/Level.h"
#include "games/RoriRUR/Game/Sound/SoundSystem.h"
#include "platform/engine/core/frame_loop.h"
#include "platform/engine/services/tools.h"

namespace {

using engine::sound::EffectRecord;
using namespace AudioChannels;

constexpr double kAudioFXPruneSeconds = 1.0;
constexpr int kAllSoundChannels = 12;

struct AudioEffectsState {
  // Built in for the whole process; never deleted.
  AudioFXBeing* level = new AudioFXBeing;
  AudioFXBeing* menu = new AudioFXBeing;
  AudioFXBeing* current = level;
  AudioEffectChains chains;
  float lastMute = 0.0f;
  float lastLopass = 0.0f;
  double pruneClock = 0.0;
};

AudioEffectsState& FxState() {
  static AudioEffectsState state;
  return state;
}

// The level instance records what the setters apply, unless disabled.
AudioFXBeing* RecordingInstance() {
  AudioFXBeing* level = FxState().level;
  return level->IsEnabled() ? level : nullptr;
}

// Null both without an owning level and for a level that does not implement the interface, so one
// test covers both cases.
IAudioLevelServices* LevelServices() { return dynamic_cast<IAudioLevelServices*>(SoundGetOwningLevel()); }

// Runs downward: amount 0 gives 48000 Hz, 0.5 gives 24500 and 1 gives 1000.
float CutoffFor(float amount) { return MapRangeClamped(kFilterOffHz, kFilterClosedHz, amount, 0.0f, 1.0f); }

EffectRecord EchoRecord(float feedback, float delay, float power) {
  EffectRecord record;
  record.kind = kEchoKind;
  record.power = power;
  record.feedback = feedback;
  record.delay = delay;
  return record;
}

EffectRecord ReverbRecord(int32_t preset, float power) {
  EffectRecord record;
  record.kind = kReverbKind;
  record.power = power;
  record.preset = preset;
  return record;
}

bool ChainsEqual(const std::vector<EffectRecord>& a, const std::vector<EffectRecord>& b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), AudioEffectRecordsEqual);
}

void AddAcousticRoom(AudioEffectChains& chains) {
  IAudioLevelServices* services = LevelServices();
  if (!services) return;
  services->AppendAcousticRoomEffects(SoundGetOwningLevel()->GetViewPosition(), chains);
}

// Compares record by record in order, so the same effects in another order are sent again. An
// empty chain goes out as null with count 0, which takes the channel's effects off.
void SendChangedChains(const AudioEffectChains& chains) {
  AudioEffectsState& state = FxState();
  for (int channel = 0; channel < kEffectChannels; ++channel) {
    const auto& chain = chains[static_cast<size_t>(channel)];
    auto& stored = state.chains[static_cast<size_t>(channel)];
    if (ChainsEqual(chain, stored)) continue;
    if (g_pTools) g_pTools->SetChannelEffects(channel, chain.empty() ? nullptr : chain.data(), static_cast<int>(chain.size()));
    stored = chain;
  }
}

void AddEchoToAll(AudioEffectChains& chains, float feedback, float delay, float power) {
  for (auto& chain : chains) chain.push_back(EchoRecord(feedback, delay, power));
}

void SetFilter(IAudioLevelServices* services, int channel, bool on, float cutoff) {
  services->SetChannelLowPassFilter(channel, on, cutoff, 1.0f, 0.0f);
}

}  // namespace

// Compares just the fields the kind uses, so a leftover preset in an echo record does not cause a
// resend.
bool AudioEffectRecordsEqual(const EffectRecord& a, const EffectRecord& b) {
  if (a.kind != b.kind || a.power != b.power) return false;
  if (a.kind == kEchoKind) return a.feedback == b.feedback && a.delay == b.delay;
  if (a.kind == kReverbKind) return a.preset == b.preset;
  return true;
}

AudioFXBeing* GetLevelAudioFX() { return FxState().level; }
AudioFXBeing* GetMenuAudioFX() { return FxState().menu; }
AudioFXBeing* GetCurrentAudioFX() { return FxState().current; }

void AudioFXOnMainMenuActivated() {
  AudioEffectsState& state = FxState();
  if (!state.current) {
    ResetSoundSystemState();
    return;
  }
  state.current = state.menu;
  state.menu->SetApplied(false);
}

void AudioFXOnMainMenuDeactivated() {
  AudioEffectsState& state = FxState();
  state.current = state.level;
  state.level->SetApplied(false);
}

// The owner is set first because the setters behind ResetAudioEffects skip their engine calls
// without one.
void SoundOnLevelActivated(Level* level) {
  SoundSetOwningLevel(level);
  ResetSoundSystemState();
  ResetAudioEffects();
}

void SoundOnLevelDeactivated() {
  ResetSoundSystemState();
  SoundSetOwningLevel(nullptr);
}

// The level instance records the value even when no level owns the sound and nothing is sent. A
// mute of 0.25 sets channels 0 and 4 to volume 0.75.
void AudioFXSetMute(float mute) {
  if (AudioFXBeing* record = RecordingInstance()) record->SetMute(mute);
  AudioEffectsState& state = FxState();
  if (!SoundGetOwningLevel() || mute == state.lastMute) return;
  state.lastMute = mute;
  if (!g_pTools) return;
  g_pTools->SetChannelVolume(0, 1.0f - mute);
  g_pTools->SetChannelVolume(4, 1.0f - mute);
}

// Records the amount as given, in the current instance, and clamps it only for the filters.
// Without an owning level it returns before lastLopass changes, so the same amount is still sent
// once a level is there.
void AudioFXSetLopass(float amount) {
  AudioEffectsState& state = FxState();
  if (state.current && state.current->IsEnabled()) state.current->SetLopass(amount);
  amount = std::clamp(amount, 0.0f, 1.0f);
  if (amount == state.lastLopass) return;
  IAudioLevelServices* services = LevelServices();
  if (!SoundGetOwningLevel()) return;
  if (services) {
    const bool on = amount != 0.0f;
    const float cutoff = on ? CutoffFor(amount) : kFilterOffHz;
    for (int channel : {0, 4, 1}) SetFilter(services, channel, on, cutoff);
    // At amount 0.5 the cutoff of 24500 Hz applies here too; at 0.8 the others drop to 10400 while
    // these channels stop at 20000.
    if (on) {
      // Music keeps its top end a while longer than the rest.
      for (int channel : {2, 3}) SetFilter(services, channel, true, std::max(cutoff, kMusicFilterFloorHz));
    }
  }
  state.lastLopass = amount;
}

void AudioFXSetChannel1Lopass(float amount) {
  if (!SoundGetOwningLevel()) return;
  if (AudioFXBeing* record = RecordingInstance()) record->SetSecondLopass(amount);
  amount = std::clamp(amount, 0.0f, 1.0f);
  IAudioLevelServices* services = LevelServices();
  if (!services) return;
  if (amount == 0.0f) {
    SetFilter(services, 1, false, kFilterOffHz);
  } else {
    SetFilter(services, 1, true, CutoffFor(amount));
  }
}

// Builds the chains from nothing, so reverb and room records sent earlier are dropped by this
// call.
void AudioFXSetEcho(bool on, float feedback, float delay, float power) {
  if (AudioFXBeing* record = RecordingInstance()) record->SetEcho(on, feedback, delay, power);
  AudioEffectChains chains;
  if (on) AddEchoToAll(chains, feedback, delay, power);
  SendChangedChains(chains);
}

void AudioFXSetReverb(bool on, int32_t preset, float power) {
  if (AudioFXBeing* record = RecordingInstance()) record->SetReverb(on, preset, power);
  AudioEffectChains chains;
  if (on) {
    for (int channel : {0, 4, 1}) chains[static_cast<size_t>(channel)].push_back(ReverbRecord(preset, power));
  }
  AddAcousticRoom(chains);
  SendChangedChains(chains);
}

void AudioFXSetEchoAndReverb(bool echoOn, bool reverbOn, float feedback, float delay, float power, int32_t preset,
                             float reverbPower) {
  if (AudioFXBeing* record = RecordingInstance()) {
    record->SetEcho(echoOn, feedback, delay, power);
    record->SetReverb(reverbOn, preset, reverbPower);
  }
  AudioEffectChains chains;
  if (echoOn) AddEchoToAll(chains, feedback, delay, power);
  AddAcousticRoom(chains);
  SendChangedChains(chains);
}

void ResetAudioEffects() {
  if (AudioFXBeing* record = RecordingInstance()) record->Clear();
  AudioFXSetLopass(0.0f);
  AudioFXSetMute(0.0f);
  AudioFXSetChannel1Lopass(0.0f);
  AudioFXSetEchoAndReverb(false, false, 0.0f, 0.0f, 0.0f, 0, 0.0f);
  AudioFXSetReverb(false, 0, 0.0f);
}

// Clears channels 0 to 11 in the engine, more than the five that have stored chains. The stored
// chains must be emptied with them, or SendChangedChains would take an unchanged chain as still
// active and not send it.
void ResetSoundSystemState() {
  AudioEffectsState& state = FxState();
  if (state.level->IsEnabled()) state.level->Clear();
  SoundSystemUpdate();
  for (int channel = 0; channel < kAllSoundChannels; ++channel) {
    if (g_pTools) g_pTools->SetChannelEffects(channel, nullptr, 0);
  }
  for (auto& chain : state.chains) chain.clear();
}

void ApplyCurrentAudioFX() {
  AudioEffectsState& state = FxState();
  const Level* owner = SoundGetOwningLevel();
  if (!owner || !state.current) return;
  // Time is scaled by the level's speed, so at double speed the pruning comes twice as often. A
  // step of zero or less skips the whole update and the last sent effects stay.
  const double dt = engine::FrameLoop().GetStep() * static_cast<double>(owner->GetTimerSpeedUp());
  if (dt <= 0.0) return;
  state.pruneClock += dt;
  if (state.pruneClock > kAudioFXPruneSeconds) {
    SoundPruneStopped();
    state.pruneClock = 0.0;
  }
  const AudioFXBeing& fx = *state.current;
  AudioFXSetMute(fx.GetMute());
  AudioFXSetLopass(fx.GetLopass());
  // Must follow the general low-pass, which also sets channel 1, so that the second amount decides
  // that channel.
  AudioFXSetChannel1Lopass(fx.GetSecondLopass());
  AudioFXSetEchoAndReverb(fx.IsEchoEnabled(), fx.IsReverbEnabled(), fx.GetEchoFeedback(), fx.GetEchoDelay(),
                          fx.GetEchoPower(), fx.GetReverbPreset(), fx.GetReverbPower());
  state.current->SetApplied(true);
}

// Resets only what is remembered here; it sends nothing to the engine and leaves the values in
// both instances alone.
void AudioFXResetState() {
  AudioEffectsState& state = FxState();
  for (auto& chain : state.chains) chain.clear();
  state.current = state.level;
  state.lastMute = 0.0f;
  state.lastLopass = 0.0f;
  state.pruneClock = 0.0;
}

void AudioFXUpdate() {
  const AudioFXBeing* current = FxState().current;
  if (current && current->IsEnabled()) ApplyCurrentAudioFX();
}

// The reference points at the live state and changes with the next send, so copy the chain to keep
// it.
const std::vector<EffectRecord>& AudioFXGetStoredChain(int channel) {
  static const std::vector<EffectRecord> kNone;
  if (channel < 0 || channel >= kEffectChannels) return kNone;
  return FxState().chains[static_cast<size_t>(channel)];
}
