/*
 * Keeps the volume, pitch and fade state of the sound groups and starts sounds through the engine
 * with that state worked in. SoundSystemInit must run first: it resets the groups and reads the
 * scripts that give sounds their records. A start function looks up the record by sound name,
 * works out a volume, calls the engine and tracks the handle under its group. Later group changes
 * walk the tracked handles and send new values to the engine. Fades advance in SoundSystemUpdate,
 * and a separate queue plays exclusive sounds one after another.
 */
#include "games/RoriRUR/Game/Sound/SoundSystem.h"

#include <strings.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <deque>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "foundation/Math/MathHelpers.h"
#include "foundation/Math/MathTypes.h"
#include "foundation/Random.h"
#include "foundation/ScriptCache.h"
#include "games/GameEngine/EngineServices.h"
#include "games/RoriRUR/Game/Sound/AudioEffects.h"
#include "games/RoriRUR/Game/Sound/AudioFXBeing.h"
#include "games/RoriRUR/Game/Levels/Level.h"
#include "games/RoriRUR/Game/Object/ModelObject.h"
#include "games/RoriRUR/Game/Settings/Settings.h"
#include "platform/engine/level/control_object.h"
#include "platform/engine/core/frame_loop.h"
#include "platform/engine/core/gs_object.h"
#include "platform/engine/core/object_manager.h"
#include "platform/engine/services/tools.h"

SoundSettings g_SoundSettings;

namespace {

using namespace SoundGroups;

// The position is the group number, so the order must match the group constants. GroupByName
// matches script block names against these without regard to case.
constexpr const char* kSoundGroupNames[kCount] = {
    "Master",      "MenuMusic",   "InGameMusic", "MenuSfx", "EngineSfx", "VehicleSfx",
    "EnvironmentSfx", "SpecialSfx1", "SpecialSfx2", "SpecialSfx3", "Chat", "_Special"};

// Also indexed by group number, but _Special has no keyword, so its multiplier stays at the 0.5 it
// gets from SoundGroupState.
constexpr const char* kMultiplierKeywords[] = {
    "MasterMultiplier",      "MenuMusicMultiplier",   "InGameMusicMultiplier", "MenuSfxMultiplier",
    "EngineSfxMultiplier",   "VehicleSfxMultiplier",  "EnvironmentSfxMultiplier", "SpecialSfx1Multiplier",
    "SpecialSfx2Multiplier", "SpecialSfx3Multiplier", "ChatMultiplier"};

constexpr int kStartSettingsVolume = 39;
constexpr float kMaxEffectiveVolume = 2.0f;
constexpr float kMaxPitchFactor = 10.0f;

// Volume is what was last set or faded to, while settingsVolume keeps the player's level, so a
// mute or fade can find its way back. A negative fadeTarget means no fade is pending. The tracked
// map is keyed by engine handle.
struct SoundGroupState {
  float volume = 1.0f;
  float multiplier = 0.5f;
  float pitch = 1.0f;
  int settingsVolume = kStartSettingsVolume;
  float fadeTarget = -1.0f;
  float fadeRemaining = -1.0f;
  std::map<int, TrackedSound> tracked;
};

// The names map and the tracked sounds hold plain pointers into records, which owns them. Records
// sit behind unique_ptr so that their addresses hold when the vector grows; whoever clears records
// must clear names and the tracked maps as well.
struct SoundSystemState {
  std::array<SoundGroupState, kCount> groups;
  std::map<std::string, const SoundGroupRecord*> names;
  std::vector<std::unique_ptr<SoundGroupRecord>> records;
  bool fading = false;
  bool muted = false;
  float duck = 1.0f;
  float filterAmount = 0.0f;
  Level* owner = nullptr;
  bool exclusiveOn = false;
  int exclusiveHandle = 0;
  // Objects are queued by id: a queued speaker may be gone by its turn.
  std::deque<std::pair<std::string, int>> exclusiveQueue;
};

SoundSystemState& SoundState() {
  static SoundSystemState state;
  return state;
}

bool IsSoundGroup(int group) { return group >= 0 && group < kCount; }
bool IsGameplayGroup(int group) { return group >= kEngineSfx && group <= kSpecialSfx3; }
SoundGroupState& Group(int group) { return SoundState().groups[static_cast<size_t>(group)]; }

float SettingsScale(int group) { return static_cast<float>(Group(group).settingsVolume) * kSettingsVolumeFactor; }

void EngineSetVolume(int handle, float volume) {
  if (g_pTools) g_pTools->SetSoundVolume(handle, volume);
}
void EngineSetPitch(int handle, float pitch) {
  if (g_pTools) g_pTools->SetSoundPitch(handle, pitch);
}
// Without g_pTools no handle counts as known, so pruning then empties the maps.
bool EngineKnows(int handle) { return g_pTools && g_pTools->IsSoundValid(handle); }

// A null name becomes the empty string. ReadSoundGroupBlock refuses empty names, so FindRecord
// finds no record for null. The cast to unsigned char is needed because tolower is undefined for
// negative char values.
std::string LowerSoundName(const char* name) {
  std::string lower = name ? name : "";
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return lower;
}

const SoundGroupRecord* FindRecord(const char* name) {
  const auto& names = SoundState().names;
  auto it = names.find(LowerSoundName(name));
  return it == names.end() ? nullptr : it->second;
}

// The record's own volume and multiplier, then the group multipliers; the
// handle form also follows the environment setting for the _Special group.
float EffectiveVolume(const SoundGroupRecord* record, int group, float base, bool handleForm) {
  // With base 1.0, no record and a group multiplier of 0.5 the result is 0.5. A record with volume
  // 0.8, multiplier 1.5 and a known group whose multiplier is 0.5 gives 0.8 * 1.5 * 0.5 = 0.6,
  // whatever the base.
  const SoundSystemState& state = SoundState();
  float v = base;
  // A negative volume or volumeMultiplier in a record means that it sets none.
  if (record && record->volume >= 0.0f) v = record->volume;
  if (record && record->volumeMultiplier >= 0.0f) v *= record->volumeMultiplier;
  // The record's own group supplies the multiplier here, even when the sound is played in another
  // group.
  if (record && IsSoundGroup(record->group)) {
    v *= Group(record->group).multiplier;
  } else if (!record || record->volumeMultiplier < 0.0f) {
    // Reached without a record, or with one that has neither a known group nor a multiplier of its
    // own; the playing group's multiplier fills in.
    v *= Group(group).multiplier;
  } else if (state.muted && IsGameplayGroup(group)) {
    // This record has its own multiplier but no known group, so no group multiplier applies. While
    // gameplay is muted, duck is 0 and the sound comes out silent.
    v *= state.duck;
  }
  if (handleForm && group == kSpecial) v *= SettingsScale(kEnvironmentSfx);
  return std::clamp(v, 0.0f, kMaxEffectiveVolume);
}

// Second half of the volume sum, after EffectiveVolume. Master is left out for the master group
// itself, which would otherwise count twice. An effective 0.5 in a group at 0.8 under a master of
// 0.5 gives 0.2.
float GroupScaled(int group, float v) {
  v *= Group(group).volume;
  if (group > kMaster) v *= Group(kMaster).volume;
  return v;
}

// Past this many a group drops the sounds that ended before it takes a new
// one: a level left before the periodic prune (a refused save, a restart)
// left its sounds tracked for good, one level's worth after another.
constexpr size_t kTrackedPruneAt = 256;

void Track(int group, int handle, float base, float pitch, const SoundGroupRecord* record) {
  // Callers may pass on a failed start: zero and negative handles are not tracked.
  if (handle <= 0) return;
  auto& tracked = Group(group).tracked;
  if (tracked.size() >= kTrackedPruneAt) {
    std::erase_if(tracked, [](const auto& entry) { return !EngineKnows(entry.first); });
  }
  // Assignment replaces an old entry, so a handle number that the engine uses again gets fresh
  // values.
  tracked[handle] = TrackedSound{base, pitch, record};
}

void ResetGroups() {
  SoundSystemState& state = SoundState();
  // Resetting the groups drops their tracked sounds, and with them the pointers into the records
  // freed below.
  for (SoundGroupState& group : state.groups) group = SoundGroupState();
  // Unlike the other groups, _Special starts silent and stays so until its volume is set.
  Group(kSpecial).volume = 0.0f;
  state.names.clear();
  state.records.clear();
  state.owner = nullptr;
  state.fading = false;
  state.muted = false;
  state.duck = 1.0f;
  state.filterAmount = 0.0f;
  state.exclusiveHandle = 0;
  state.exclusiveQueue.clear();
}

void ReadSoundSettings() {
  ScriptRef script = LoadScript(kSoundSettingsPath);
  // The walk uses a second reference, because script itself must still be the head when it is
  // released. A keyword that is absent leaves the default in place.
  for (ScriptRef keyword = script; keyword; keyword = keyword.Next()) {
    if (keyword.IsKeyword("NoSoundDist")) g_SoundSettings.NoSoundDist = keyword.GetFloat(0);
    if (keyword.IsKeyword("FullSoundDist")) g_SoundSettings.FullSoundDist = keyword.GetFloat(0);
    if (keyword.IsKeyword("AIEngineVolume")) g_SoundSettings.AIEngineVolume = keyword.GetFloat(0);
    if (keyword.IsKeyword("PlayerEngineFreq")) g_SoundSettings.PlayerEngineFreq = keyword.GetFloat(0);
    if (keyword.IsKeyword("AIEngineFreq")) {
      g_SoundSettings.AIEngineFreq[0] = keyword.GetFloat(0);
      g_SoundSettings.AIEngineFreq[1] = keyword.GetFloat(1);
    }
  }
  script.Release();
}

int MultiplierGroup(const ScriptRef& keyword) {
  for (int group = 0; group < static_cast<int>(std::size(kMultiplierKeywords)); ++group) {
    if (keyword.IsKeyword(kMultiplierKeywords[group])) return group;
  }
  return kMaster;
}

void ReadVolumeMultipliers() {
  ScriptRef script = LoadScript(kVolumeMultipliersPath);
  for (ScriptRef keyword = script; keyword; keyword = keyword.Next()) {
    const int group = MultiplierGroup(keyword);
    const float value = keyword.GetFloat(0);
    // The file speaks of full scale; every group but the master plays at half of it.
    Group(group).multiplier = group == kMaster ? value : value * 0.5f;
  }
  script.Release();
}

// Answers -1 for null or an unknown name. A record with that group is still usable;
// EffectiveVolume has its own branches for it.
int GroupByName(const char* name) {
  for (int group = 0; group < kCount; ++group) {
    if (name && strcasecmp(name, kSoundGroupNames[group]) == 0) return group;
  }
  return -1;
}

void ReadGroupProperties(const ScriptRef& properties, SoundGroupRecord& record) {
  for (ScriptRef child = properties.Child(); child; child = child.Next()) {
    if (child.IsKeyword("Volume")) record.volume = child.GetFloat(0);
    if (child.IsKeyword("VolumeMultiplier")) record.volumeMultiplier = child.GetFloat(0);
  }
}

void ReadSoundGroupBlock(const ScriptRef& block) {
  SoundSystemState& state = SoundState();
  const std::string blockName = block.GetString(0).c_str();
  std::unique_ptr<SoundGroupRecord> record;
  int added = 0;
  for (ScriptRef child = block.Child(); child; child = child.Next()) {
    if (child.IsKeyword("Sound")) {
      const std::string name = LowerSoundName(child.GetString(0).c_str());
      // Skipped names don't count as added, so a block made up of repeats leaves no record behind.
      if (name.empty() || state.names.count(name)) continue;  // the first block keeps a sound
      if (!record) record = std::make_unique<SoundGroupRecord>();
      // The pointer is stored before the record is finished. That works because moving the
      // unique_ptr into records later keeps the address, and it lets GroupProperties stand before
      // or after the sounds.
      state.names[name] = record.get();
      ++added;
    } else if (child.IsKeyword("GroupProperties")) {
      if (!record) record = std::make_unique<SoundGroupRecord>();
      record->name = blockName;
      ReadGroupProperties(child, *record);
    }
  }
  // Nothing points at the record if no name was added, so it can go. This return also covers an
  // empty block, where record is still null and the next line would dereference it.
  if (added == 0) return;
  record->group = GroupByName(blockName.c_str());
  state.records.push_back(std::move(record));
}

void ReadSoundGroups() {
  ScriptRef script = LoadScript(kSoundGroupsPath);
  for (ScriptRef keyword = script; keyword; keyword = keyword.Next()) {
    if (keyword.IsKeyword("SoundGroup")) ReadSoundGroupBlock(keyword);
  }
  script.Release();
}

// Fades run on the owning level's clock: the frame step times its speed-up, or 0 without a level.
double OwnerTimeStep() {
  const Level* owner = SoundState().owner;
  if (!owner) return 0.0;
  return engine::FrameLoop().GetStep() * static_cast<double>(owner->GetTimerSpeedUp());
}

// One fade step of a group; answers whether the group was stepped.
bool StepFade(int group, float dt) {
  SoundGroupState& g = Group(group);
  const float target = g.fadeTarget;
  // Time has run out: land exactly on the target, then mark the group idle. A group with no
  // pending fade also comes here and is left alone.
  if (g.fadeRemaining <= 0.0f) {
    if (target >= 0.0f) {
      SoundSetGroupVolume(group, target, true);
      g.fadeTarget = -1.0f;
      g.fadeRemaining = -1.0f;
    }
    return false;
  }
  const float volume = g.volume;
  // The share dt / fadeRemaining grows as the time left shrinks, which gives equal steps. From 1.0
  // to 0 with 2 s left and dt 0.5 the volume goes to 0.75; then 0.5 / 1.5 of 0.75 is again 0.25,
  // giving 0.5.
  const float v = volume + dt / g.fadeRemaining * (target - volume);
  float next = 0.0f;
  // A dt longer than the time left would overshoot, so the result is held at the target. From 0 to
  // 0.5 with 0.05 s left and dt 0.1, v is 1.0 and next becomes 0.5.
  if (volume > target) {
    next = v < target ? target : std::min(v, 1.0f);
  } else {
    next = v < 0.0f ? 0.0f : (v <= target ? v : target);
  }
  SoundSetGroupVolume(group, next, true);
  g.fadeRemaining -= dt;
  return true;
}

void StepFades() {
  SoundSystemState& state = SoundState();
  // Without an owning level the fades wait: the flag stays set and they go on once a level is
  // there.
  if (!state.fading || !state.owner) return;
  const float dt = static_cast<float>(OwnerTimeStep());
  bool stepped = false;
  // StepFade must stand on the left of the ||. The other way round, the first stepped group would
  // short-circuit the call for those after it.
  for (int group = 0; group < kCount; ++group) stepped = StepFade(group, dt) || stepped;
  // The pass that lands the last fade reports no step, so the flag drops in that same pass.
  state.fading = stepped;
}

// With fromSettings the volume argument is ignored and each group returns to its own settings
// level.
void SetGameplayGroups(float volume, bool fromSettings) {
  for (int group = kEngineSfx; group <= kSpecialSfx3; ++group) {
    SoundSetGroupVolume(group, fromSettings ? SettingsScale(group) : volume, false);
  }
}

// Covers the in-game music and the gameplay groups; the master, menu and chat groups are not
// faded.
void FadeRaceGroups(float seconds, bool toSettings) {
  SoundFadeGroup(kInGameMusic, seconds, toSettings ? SettingsScale(kInGameMusic) : 0.0f);
  for (int group = kEngineSfx; group <= kSpecialSfx3; ++group) {
    SoundFadeGroup(group, seconds, toSettings ? SettingsScale(group) : 0.0f);
  }
}

void StartExclusive(const char* name, IGSObject* object) {
  SoundSystemState& state = SoundState();
  // A failed start leaves exclusiveHandle as the caller left it.
  const int handle = SoundPlaySound2D(object, name, false, 1.0f, kEnvironmentSfx, 0);
  if (handle > 0) state.exclusiveHandle = handle;
}

}  // namespace

const char* SoundGroupName(int group) { return IsSoundGroup(group) ? kSoundGroupNames[group] : nullptr; }

RandomStream& SoundRandom() {
  static RandomStream stream;
  return stream;
}

void SoundSystemInit() {
  SoundRandom() = RandomStream();
  // The order matters from here: the reset clears the multipliers, names and records that the
  // readers below fill in, and the defaults must be in g_SoundSettings before the script overrides
  // some of them.
  ResetGroups();
  g_SoundSettings = SoundSettings();
  ReadSoundSettings();
  ReadVolumeMultipliers();
  ReadSoundGroups();
  AudioFXResetState();
  // From here on a volume change in the settings arrives at SoundSetSettingsVolume.
  g_SettingsAudioHooks.setGroupVolume = &SoundSetSettingsVolume;
}

void SoundSystemUpdate() {
  StepFades();
  AudioFXUpdate();
}

void SoundClearAll() {
  SoundSystemState& state = SoundState();
  // Tracked entries go first because they point into the records. Group volumes, multipliers and
  // fades stay, but sounds have no records again until SoundSystemInit reads the scripts.
  for (SoundGroupState& group : state.groups) group.tracked.clear();
  state.names.clear();
  state.records.clear();
}

// The level is not owned. Fades and HeardFrom read through this pointer, so it must be replaced or
// set to null before the level is destroyed.
void SoundSetOwningLevel(Level* level) { SoundState().owner = level; }
Level* SoundGetOwningLevel() { return SoundState().owner; }

void SoundMuteGameplayGroups() {
  SoundSystemState& state = SoundState();
  // A second mute does nothing. The settings levels are not touched, which is what lets
  // SoundRestoreGameplayGroups bring the volumes back.
  if (state.muted) return;
  state.duck = 0.0f;
  SetGameplayGroups(0.0f, false);
  state.muted = true;
}

void SoundRestoreGameplayGroups(bool force) {
  SoundSystemState& state = SoundState();
  // With force the settings levels are applied again even when nothing was muted. The groups
  // return to those levels, not to the volumes they had just before the mute.
  if (!state.muted && !force) return;
  state.duck = 1.0f;
  SetGameplayGroups(0.0f, true);
  state.muted = false;
}

void SoundFadeGroup(int group, float seconds, float target) {
  if (!IsSoundGroup(group)) return;
  SoundGroupState& g = Group(group);
  // A negative target means the present volume, since StepFade takes a negative fadeTarget as no
  // fade. Zero seconds sets the target at the next fade step.
  g.fadeTarget = target < 0.0f ? g.volume : target;
  g.fadeRemaining = seconds;
  SoundState().fading = true;
}

void SoundFadeOutRaceGroups() { FadeRaceGroups(2.0f, false); }
void SoundFadeInRaceGroups() { FadeRaceGroups(0.05f, true); }

void SoundPruneStopped() {
  for (SoundGroupState& group : SoundState().groups) {
    std::erase_if(group.tracked, [](const auto& entry) { return !EngineKnows(entry.first); });
  }
}

// Rescales the group's tracked sounds and stores the new volume. With keepBase a sound keeps the
// base volume it is tracked with; without it, a volume from its record takes over. Fades pass
// true.
void SoundSetGroupVolume(int group, float volume, bool keepBase) {
  if (!IsSoundGroup(group)) return;
  if (group == kChat) {
    Group(kChat).volume = 20.0f * volume;
    if (g_pTools) g_pTools->SetVoiceChatVolume(20.0f * volume);
    return;
  }
  if (group == kMaster) {
    // The stored master volume already includes the master multiplier, so users of it must not
    // apply that again. Other groups' sounds are scaled by master, so those groups are set again
    // with the volume they have.
    Group(kMaster).volume = Group(kMaster).multiplier * volume;
    for (int other = 1; other < kCount; ++other) SoundSetGroupVolume(other, Group(other).volume, false);
    return;
  }
  // The engine's music volume takes the plain value, without the group multiplier or master.
  if (group == kInGameMusic && g_pTools) g_pTools->SetMusicVolume(volume);
  SoundGroupState& g = Group(group);
  const float master = Group(kMaster).volume;
  const float scale = volume * g.multiplier * master;
  for (const auto& [handle, entry] : g.tracked) {
    float value = entry.baseVolume;
    const SoundGroupRecord* record = entry.record;
    if (record && record->volume >= 0.0f && !keepBase) value = record->volume;
    // A record's own multiplier stands in for the group's. At volume 0.5, group multiplier 0.5 and
    // master 0.8, a sound with base 1.0 gets 0.2; with a record multiplier of 1.5 it gets 1.5 *
    // 0.8 * 0.5 = 0.6.
    if (record && record->volumeMultiplier >= 0.0f) {
      value *= record->volumeMultiplier * master * volume;
    } else {
      value *= scale;
    }
    if (group == kSpecial) value *= SettingsScale(kEnvironmentSfx);
    EngineSetVolume(handle, value);
  }
  g.volume = volume;
}

void SoundSetGroupPitch(int group, float factor) {
  if (!IsSoundGroup(group)) return;
  SoundGroupState& g = Group(group);
  factor = std::clamp(factor, 0.0f, kMaxPitchFactor);
  // A sound's own factor is kept in its entry and multiplied in, so a factor of 2 takes a sound
  // tracked at 1.5 to 3. The clamp limits the group factor, not this product.
  for (const auto& [handle, entry] : g.tracked) EngineSetPitch(handle, factor * entry.pitchFactor);
  g.pitch = factor;
}

void SoundSetFilterAmount(float amount) {
  // The cut-off falls from the top of the audible output to 1000 Hz.
  constexpr float kOpenCutoff = 48000.0f, kClosedCutoff = 1000.0f;
  amount = std::clamp(amount, 0.0f, 1.0f);
  // Stored before the engine check, so the getter answers correctly even without g_pTools.
  SoundState().filterAmount = amount;
  if (!g_pTools) return;
  // Half way, 48000 - 47000 * 0.5 gives 24500 Hz. An amount of 0 sends 0 instead of the open
  // cut-off.
  g_pTools->SetSoundOutputHighCut(amount > 0.0f ? kOpenCutoff + (kClosedCutoff - kOpenCutoff) * amount : 0.0f);
}

float SoundGetFilterAmount() { return SoundState().filterAmount; }

void SoundSetVolumeScaled(int group, int handle, float baseVolume, float factor) {
  // A handle that is valid in the engine but not tracked is still set, just without a record.
  if (!IsSoundGroup(group) || !EngineKnows(handle)) return;
  auto& tracked = Group(group).tracked;
  auto it = tracked.find(handle);
  const SoundGroupRecord* record = nullptr;
  if (it != tracked.end()) {
    it->second.baseVolume = baseVolume;
    record = it->second.record;
  }
  // The factor goes to the engine but is not stored, so the next group volume change works from
  // the base volume without it.
  EngineSetVolume(handle, GroupScaled(group, EffectiveVolume(record, group, baseVolume, true)) * factor);
}

void SoundSetVolume(int group, int handle, float baseVolume) { SoundSetVolumeScaled(group, handle, baseVolume, 1.0f); }

void SoundSetFrequencyFactor(int group, int handle, float value) {
  if (!IsSoundGroup(group)) return;
  auto& tracked = Group(group).tracked;
  auto it = tracked.find(handle);
  // Untracked handles are ignored here, unlike in SoundSetVolumeScaled.
  if (it == tracked.end()) return;
  it->second.pitchFactor = value;
  EngineSetPitch(handle, value * Group(group).pitch);
}

void SoundSetPitch(int group, int handle, float factor) { SoundSetFrequencyFactor(group, handle, factor); }

void SoundSetSettingsVolume(int group, int level) {
  if (!IsSoundGroup(group)) return;
  // The level is kept apart from the group volume, so a restore or fade-in can return to it.
  Group(group).settingsVolume = level;
  SoundSetGroupVolume(group, static_cast<float>(level) * kSettingsVolumeFactor, false);
}

// baseVolume goes in as the caller's base and comes out as the effective volume, before group and
// master volume. Callers pass a copy, because Track needs the untouched base: storing the result
// would apply the multipliers twice at the next group change.
const SoundGroupRecord* SoundGetProperties(const char* name, int group, float& baseVolume) {
  if (!IsSoundGroup(group)) return nullptr;
  const SoundGroupRecord* record = FindRecord(name);
  baseVolume = EffectiveVolume(record, group, baseVolume, false);
  return record;
}

float SoundGetGroupVolume(int group) { return IsSoundGroup(group) ? Group(group).volume : 0.0f; }
float SoundGetGroupMultiplier(int group) { return IsSoundGroup(group) ? Group(group).multiplier : 0.0f; }
float SoundGetGroupPitch(int group) { return IsSoundGroup(group) ? Group(group).pitch : 0.0f; }
int SoundGetSettingsVolume(int group) { return IsSoundGroup(group) ? Group(group).settingsVolume : 0; }
bool SoundIsFading() { return SoundState().fading; }
bool SoundIsGameplayMuted() { return SoundState().muted; }

int SoundCountTracked() {
  size_t count = 0;
  // Sounds that have ended still count until they are pruned.
  for (const SoundGroupState& group : SoundState().groups) count += group.tracked.size();
  return static_cast<int>(count);
}

// The pointer holds while other entries come and go, but not once this entry is pruned or cleared.
const TrackedSound* SoundFindTracked(int group, int handle) {
  if (!IsSoundGroup(group)) return nullptr;
  const auto& tracked = Group(group).tracked;
  auto it = tracked.find(handle);
  return it == tracked.end() ? nullptr : &it->second;
}

int SoundDescribeHandle(int handle, std::string& text) {
  text.clear();
  // The search starts after the master group. A record with both values gives the text " (custom
  // vol mul)", and the record's known group is answered in place of the tracking group.
  for (int group = 1; group < kCount; ++group) {
    const TrackedSound* entry = SoundFindTracked(group, handle);
    if (!entry) continue;
    const SoundGroupRecord* record = entry->record;
    if (record && record->volume >= 0.0f) text += " vol";
    if (record && record->volumeMultiplier >= 0.0f) text += " mul";
    if (!text.empty()) text = " (custom" + text + ")";
    return record && IsSoundGroup(record->group) ? record->group : group;
  }
  return -1;
}

int SoundPlaySound2D(IGSObject* object, const char* name, bool loop, float baseVolume, int group, int flags) {
  if (!object || !IsSoundGroup(group)) return 0;
  float volume = baseVolume;
  const SoundGroupRecord* record = SoundGetProperties(name, group, volume);
  const int handle = object->PlaySound2D(name, loop, GroupScaled(group, volume), 0.0f, 0.0f, flags);
  if (handle <= 0) return handle;
  const float pitch = Group(group).pitch;
  Track(group, handle, baseVolume, pitch, record);
  EngineSetPitch(handle, pitch);
  return handle;
}

int SoundPlayWave2D(const char* wave, bool loop, float startOffset, float volume, float pitch, int flags, int group) {
  IGSObject* fx = GetCurrentAudioFX();
  if (!fx || !IsSoundGroup(group)) return 0;
  const SoundGroupRecord* record = FindRecord(wave);
  // The wave starts with the caller's volume and pitch; once it has a handle, both are replaced by
  // the group's values, worked out from a base of 1.0.
  const int handle = fx->PlayWave2D(wave, loop, startOffset, volume, pitch, flags);
  if (handle <= 0) return handle;
  Track(group, handle, 1.0f, 1.0f, record);
  EngineSetVolume(handle, GroupScaled(group, EffectiveVolume(record, group, 1.0f, false)));
  EngineSetPitch(handle, Group(group).pitch);
  return handle;
}

int SoundPlayEnvironment2D(const char* wave) {
  IGSObject* fx = GetCurrentAudioFX();
  if (!fx) return 0;
  // With no record and a group multiplier of 0.5, this base comes to 1.0 before group and master
  // volume.
  constexpr float kEnvironmentBase = 2.0f;
  float volume = kEnvironmentBase;
  const SoundGroupRecord* record = SoundGetProperties(wave, kEnvironmentSfx, volume);
  const int handle = fx->PlayWave2D(wave, false, 0.0f, GroupScaled(kEnvironmentSfx, volume), 1.0f, 0);
  if (handle <= 0) return handle;
  Track(kEnvironmentSfx, handle, kEnvironmentBase, 1.0f, record);
  return handle;
}

namespace {
float HeardFrom(const vec3& position, float baseVolume) {
  const Level* owner = SoundState().owner;
  const vec3 view = owner ? owner->GetViewPosition() : vec3();
  // A view at the exact origin, which is also what a missing level gives, counts as no listener,
  // and the base volume is returned unchanged.
  if (view.x == 0.0f && view.y == 0.0f && view.z == 0.0f) return baseVolume;
  return baseVolume * (1.0f - LinearStep(200.0f, g_SoundSettings.NoSoundDist, (position - view).Length()));
}
}  // namespace

int SoundPlay2DAtPosition(IGSObject* object, const char* name, const vec3& position, bool loop, float baseVolume) {
  // The distance goes into the base volume once, at the start; it isn't worked out again as the
  // listener moves.
  return SoundPlaySound2D(object, name, loop, HeardFrom(position, baseVolume), kVehicleSfx, 0);
}

int SoundPlayVehicle2DAt(IGSObject* object, const char* name, bool loop, float baseVolume, float x, float y, float z,
                         int flags) {
  return SoundPlaySound2D(object, name, loop, HeardFrom(vec3(x, y, z), baseVolume), kVehicleSfx, flags);
}

namespace {

// Gives null both for a null object and for one that is no control object, so callers need one
// check.
IControlObject* SoundControlPart(IGSObject* object) { return dynamic_cast<IControlObject*>(object); }

bool SoundRefusedByLimit(IGSObject* object, int group) {
  const auto* vehicle = dynamic_cast<const IVehicleSoundSetOwner*>(object);
  // The limit holds back vehicles other than the player's; objects without a vehicle sound set
  // pass freely.
  if (!vehicle || !vehicle->HasVehicleSoundSet() || vehicle->IsPlayerSoundSet()) return false;
  // Engine sounds are exempt, and a count equal to the limit still passes.
  return group != kEngineSfx && SoundCountTracked() > kTrackedSoundLimit;
}

}  // namespace

int SoundAttachToObjectLimited(int group, IGSObject* object, const char* name, bool loop, float baseVolume,
                               float range, const vec3& offset) {
  IControlObject* control = SoundControlPart(object);
  if (!control || !IsSoundGroup(group) || SoundRefusedByLimit(object, group)) return 0;
  float volume = baseVolume;
  const SoundGroupRecord* record = SoundGetProperties(name, group, volume);
  const int handle =
      control->AttachSoundLooping(name, loop, GroupScaled(group, volume), range, offset, Group(group).pitch, 0);
  // The group pitch was already given to the engine at the start, so the sound's own factor is
  // tracked as 1.0. A failed handle is ignored by Track.
  Track(group, handle, baseVolume, 1.0f, record);
  return handle;
}

int SoundAttachToObject(IGSObject* object, const char* name, bool loop, float baseVolume, float range, int flags,
                        int group) {
  IControlObject* control = SoundControlPart(object);
  if (!control || !IsSoundGroup(group)) return 0;
  float volume = baseVolume;
  const SoundGroupRecord* record = SoundGetProperties(name, group, volume);
  const int handle =
      control->AttachSoundLooping(name, loop, GroupScaled(group, volume), range, vec3(), Group(group).pitch, flags);
  Track(group, handle, baseVolume, 1.0f, record);
  return handle;
}

int SoundAttachToModelObject(const char* name, ModelObject* model, bool loop, float range) {
  // The sound is attached to element 0, so the model must have at least one.
  if (!model || model->GetElementsNumber() <= 0) return 0;
  float volume = 1.0f;
  const SoundGroupRecord* record = SoundGetProperties(name, kEnvironmentSfx, volume);
  const int handle = model->AttachSoundToElement(0, name, loop, GroupScaled(kEnvironmentSfx, volume), range, vec3(),
                                                 Group(kEnvironmentSfx).pitch, 0);
  Track(kEnvironmentSfx, handle, 1.0f, 1.0f, record);
  return handle;
}

int SoundPlay3D(IGSObject* object, const char* name, bool loop, float baseVolume, float range, int group) {
  IControlObject* control = SoundControlPart(object);
  if (!control || !IsSoundGroup(group)) return 0;
  float volume = baseVolume;
  const SoundGroupRecord* record = SoundGetProperties(name, group, volume);
  const int handle = control->PlaySound3DAt(name, loop, GroupScaled(group, volume), range, vec3(), 1.0f);
  Track(group, handle, baseVolume, 1.0f, record);
  return handle;
}

void SoundPlayExclusive(const char* name, IGSObject* object, bool queue) {
  SoundSystemState& state = SoundState();
  if (!state.exclusiveOn) return;
  if (queue) {
    // Id 0 stands for no object; such an entry is dropped when its turn comes.
    state.exclusiveQueue.emplace_back(name ? name : "", object ? object->GetID() : 0);
    return;
  }
  // The sound before is silenced, not stopped, and its handle is forgotten once the new one
  // starts.
  EngineSetVolume(state.exclusiveHandle, 0.0f);
  StartExclusive(name, object);
}

void SoundUpdateExclusiveQueue() {
  SoundSystemState& state = SoundState();
  // Queued sounds wait here while the current one plays. After that, one call takes at most one
  // entry.
  if (state.exclusiveOn && g_pTools && g_pTools->IsSoundPlaying(state.exclusiveHandle)) return;
  if (state.exclusiveOn && !state.exclusiveQueue.empty()) {
    // This must be a copy: pop_front destroys the entry that a reference would point to.
    const auto [name, objectId] = state.exclusiveQueue.front();
    state.exclusiveQueue.pop_front();
    IGSObject* object = objectId && g_pObjectManager ? g_pObjectManager->FindObjectByID(objectId) : nullptr;
    // Cleared first, so a missing object or failed start doesn't leave the finished sound's handle
    // behind.
    state.exclusiveHandle = 0;
    if (object) StartExclusive(name.c_str(), object);
    return;
  }
  if (!state.exclusiveOn) state.exclusiveQueue.clear();
  state.exclusiveHandle = 0;
}

void SoundSetExclusiveEnabled(bool on) {
  SoundSystemState& state = SoundState();
  state.exclusiveOn = on;
  // Switching off forgets the current sound without silencing it, and drops the waiting ones.
  if (on) return;
  state.exclusiveQueue.clear();
  state.exclusiveHandle = 0;
}

bool SoundIsExclusiveEnabled() { return SoundState().exclusiveOn; }
int SoundGetExclusiveHandle() { return SoundState().exclusiveHandle; }
int SoundGetExclusiveQueueLength() { return static_cast<int>(SoundState().exclusiveQueue.size()); }
