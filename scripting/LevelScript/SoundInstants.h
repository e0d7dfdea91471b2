#pragma once
// What a level script does to what the player hears: a forced reverb
// environment, the script volumes of the effect, speech and music channels,
// and filters on those channels and on the level's ambient sounds.

#include <string>

#include "foundation/qrv_string.h"
#include "games/RoriRUR/Game/Modules/ModuleSoundLinks.h"
#include "platform/engine/media/sound_layer.h"
#include "scripting/LevelScript/InstantAction.h"

// The level's ambient sound manager ("AmbientSoundManager") as the filter
// instant reaches it: one ambient sound's filter by its id, or the default
// filter of them all.
class IAmbientSoundFilters {
 public:
  static constexpr const char* kClassName = "AmbientSoundManager";
  virtual ~IAmbientSoundFilters() = default;
  virtual void SetNamedFilter(const std::string& name, int type, float cutoff, float resonance) = 0;
  virtual void SetDefaultFilter(int type, float cutoff, float resonance) = 0;
};

namespace sound_env {
inline constexpr int kCount = 114;
// The environment's name, without the "ESoundEnv::" prefix; null outside 0..113.
const char* Name(int env);
}  // namespace sound_env

class InstantForceEAXEnv : public InstantAction {
 public:
  static constexpr int kClassId = 0x2241E;
  static constexpr float kAmount = 1.0f;
  static CRTTIGameScript<InstantForceEAXEnv> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  void Execute() override;

  int cEnv = 0;
};

class InstantVolumeControl : public InstantAction {
 public:
  static constexpr int kClassId = 0x22223;
  static constexpr float kLeave = -1.0f;
  static CRTTIGameScript<InstantVolumeControl> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  void Execute() override;

  float m_SoundsVolume = kLeave;
  float m_SpeechVolume = kLeave;
  float m_MusicVolume = kLeave;
};

class InstantEnableSoundFilter : public InstantAction {
 public:
  static constexpr int kClassId = 0x22224;
  // The engine's own kinds, so a choice reaches the sound layer as it stands.
  enum Filter : int32_t {
    kLeave = -1,
    kNone = engine::sound::EAudioFilter::None,
    kLowPass = engine::sound::EAudioFilter::LowPass,
    kBandPass = engine::sound::EAudioFilter::BandPass,
    kHighPass = engine::sound::EAudioFilter::HighPass
  };
  enum AmbientChoice { kAmbientNone = 0, kAmbientSpecific = 1, kAmbientAll = 3 };
  static constexpr int kSoundsChannel = 0;
  static constexpr int kSpeechChannel = 2;
  static constexpr int kMusicChannel = 1;

  static CRTTIGameScript<InstantEnableSoundFilter> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  void Execute() override;

  int m_SoundsFilter = kLeave;
  int m_SpeechFilter = kLeave;
  int m_MusicFilter = kLeave;
  int m_EnableFilterForAmbientSounds = kAmbientNone;
  int m_AmbientFilter = kLowPass;
  qrv::string m_AmbientSoundId;
  float m_FilterCutOffFrequency = 1000.0f;
  float m_FilterResonance = 1.0f;
};
