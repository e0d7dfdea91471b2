#pragma once
// Every sound the game starts goes through here rather than the engine: the
// twelve sound groups, their volumes, multipliers and pitch factors, the
// sounds started in each group (so a later group change re-scales them), the
// group fades, the gameplay mute and the one exclusive 2D sound at a time.
// Process-wide state of the main thread.

#include <string>

#include "foundation/Math/MathTypes.h"

class IGSObject;
class Level;
class ModelObject;

// A vehicle with a sound set answers whether that set is the player's; the
// tracked-sound limit spares the player's vehicle.
class IVehicleSoundSetOwner {
 public:
  virtual ~IVehicleSoundSetOwner() = default;
  // False when the vehicle has no sound set.
  virtual bool HasVehicleSoundSet() const = 0;
  virtual bool IsPlayerSoundSet() const = 0;
};

namespace SoundGroups {
inline constexpr int kMaster = 0;
inline constexpr int kMenuMusic = 1;
inline constexpr int kInGameMusic = 2;
inline constexpr int kMenuSfx = 3;
inline constexpr int kEngineSfx = 4;
inline constexpr int kVehicleSfx = 5;
inline constexpr int kEnvironmentSfx = 6;
inline constexpr int kSpecialSfx1 = 7;
inline constexpr int kSpecialSfx2 = 8;
inline constexpr int kSpecialSfx3 = 9;
inline constexpr int kChat = 10;
inline constexpr int kSpecial = 11;
inline constexpr int kCount = 12;
// The settings keep volumes on a scale where 40 means 1.0.
inline constexpr float kSettingsVolumeFactor = 0.025f;
}  // namespace SoundGroups

inline constexpr const char* kSoundSettingsPath = "Data/Sounds/Sounds.scr";
inline constexpr const char* kVolumeMultipliersPath = "Data/Logic/VolumeMultipliers.scr";
inline constexpr const char* kSoundGroupsPath = "Data/Logic/snd_groups.scr";

// The group's name as the data files spell it; null outside 0..11.
const char* SoundGroupName(int group);

// One "SoundGroup" block of the sound-groups file; −1 marks a value not given.
struct SoundGroupRecord {
  std::string name;
  float volume = -1.0f;
  float volumeMultiplier = -1.0f;
  int group = -1;
};

struct TrackedSound {
  float baseVolume = 1.0f;   // what the caller asked for, before any scaling
  float pitchFactor = 1.0f;  // the sound's own, times the group's for the engine
  const SoundGroupRecord* record = nullptr;
};

// Distances and engine-sound settings the vehicle sound code reads.
struct SoundSettings {
  float NoSoundDist = 10000.0f;
  float FullSoundDist = -1.0f;
  float AIEngineVolume = 1.0f;
  float AIEngineFreq[2] = {0.8f, 1.1f};
  float PlayerEngineFreq = 1.0f;
};
extern SoundSettings g_SoundSettings;

// What only the speakers use draws from here, never from the game's stream:
// whether a car is heard must not change the race. Init starts it anew.
class RandomStream;
RandomStream& SoundRandom();

// Life cycle. Init also points the settings' group-volume hook here.
void SoundSystemInit();
void SoundSystemUpdate();
void SoundClearAll();
void SoundSetOwningLevel(Level* level);
Level* SoundGetOwningLevel();
void SoundMuteGameplayGroups();
void SoundRestoreGameplayGroups(bool force);
void SoundFadeGroup(int group, float seconds, float target);
void SoundFadeOutRaceGroups();
void SoundFadeInRaceGroups();
// Drops the tracked sounds the engine no longer knows.
void SoundPruneStopped();

// Group and sound volumes and pitches.
void SoundSetGroupVolume(int group, float volume, bool keepBase);
void SoundSetGroupPitch(int group, float factor);
void SoundSetVolume(int group, int handle, float baseVolume);
void SoundSetVolumeScaled(int group, int handle, float baseVolume, float factor);
// For a sound tracked in the group: keeps the value and plays the sound at
// the value times the group's pitch factor. An untracked handle is left alone.
void SoundSetFrequencyFactor(int group, int handle, float value);
void SoundSetPitch(int group, int handle, float factor);
// The high-cut filter of the whole output, 0 (off) .. 1 (cut-off at 1000 Hz);
// the amount is remembered and can be read back.
void SoundSetFilterAmount(float amount);
float SoundGetFilterAmount();
// The settings' side: keeps the level (0..40) and sets the group to level × 0.025.
void SoundSetSettingsVolume(int group, int level);
const SoundGroupRecord* SoundGetProperties(const char* name, int group, float& baseVolume);

// Read by the sound debug listing, the vehicle code and tests.
float SoundGetGroupVolume(int group);
float SoundGetGroupMultiplier(int group);
float SoundGetGroupPitch(int group);
int SoundGetSettingsVolume(int group);
bool SoundIsFading();
bool SoundIsGameplayMuted();
int SoundCountTracked();
const TrackedSound* SoundFindTracked(int group, int handle);
int SoundDescribeHandle(int handle, std::string& text);

// Starting sounds; each answers the engine's handle (0: nothing started).
int SoundPlaySound2D(IGSObject* object, const char* name, bool loop, float baseVolume, int group, int flags);
// Waves start on the current AudioFXBeing; the group's scaled volume and
// pitch replace the caller's once the wave runs.
int SoundPlayWave2D(const char* wave, bool loop, float startOffset, float volume, float pitch, int flags, int group);
int SoundPlayEnvironment2D(const char* wave);
// A flat vehicle sound heard from a point: quieter with the listener's
// distance from it (200 to the sound range); a listener at the origin hears
// it unscaled.
int SoundPlay2DAtPosition(IGSObject* object, const char* name, const vec3& position, bool loop, float baseVolume);
int SoundPlayVehicle2DAt(IGSObject* object, const char* name, bool loop, float baseVolume, float x, float y, float z,
                         int flags);

// More tracked sounds than this and a computer vehicle's attached sounds
// (engine sounds aside) are refused.
inline constexpr int kTrackedSoundLimit = 127;
// Sounds that follow an object. The limited form refuses a start past the
// tracked-sound limit for vehicles that are not the player's.
int SoundAttachToObjectLimited(int group, IGSObject* object, const char* name, bool loop, float baseVolume,
                               float range, const vec3& offset);
int SoundAttachToObject(IGSObject* object, const char* name, bool loop, float baseVolume, float range, int flags,
                        int group);
// On element 0 of the model, in the environment group; 0 for a model without elements.
int SoundAttachToModelObject(const char* name, ModelObject* model, bool loop, float range);
// A sound left where the object is now.
int SoundPlay3D(IGSObject* object, const char* name, bool loop, float baseVolume, float range, int group);

// The exclusive 2D sound and the queue behind it.
void SoundPlayExclusive(const char* name, IGSObject* object, bool queue);
void SoundUpdateExclusiveQueue();
void SoundSetExclusiveEnabled(bool on);
bool SoundIsExclusiveEnabled();
int SoundGetExclusiveHandle();
int SoundGetExclusiveQueueLength();
