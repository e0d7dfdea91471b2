#pragma once
// An invisible box a level designer drops over a cave, a hall or a saloon:
// while the listener stands in it, everything heard carries the room's
// reverb and echo. The box is the model's mesh in the room's own axes, so a
// room turned with its walls still fits them. The module picks the room the
// listener is in; the room only answers "inside?" and adds its records.

#include <cstdint>
#include <string>

#include "games/RoriRUR/Game/Modules/ModuleGameModeSetup.h"
#include "games/RoriRUR/Game/Object/ModelObject.h"
#include "games/RoriRUR/Game/Sound/AudioFXBeing.h"
#include "games/RoriRUR/Game/Sound/AudioEffects.h"

class AcusticRoom : public ModelObject, public IModuleAcousticRoom {
 public:
  static constexpr int kClassId = 0x200AA;
  static CRTTIGameScript<AcusticRoom> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  // The lists by sound kind, in the order the channels carry them.
  enum SoundKind : int { kNonPlayerSounds = 0, kMusic = 1, kNonPlayerSpeech = 2, kPlayerSpeech = 3, kPlayerSounds = 4 };

  // Appends the room's records to the five per-kind lists.
  void ApplyTo(AudioEffectChains& chains) const;
  // Inside the box in the room's own axes; a point on a face counts.
  bool IsPointInside(const vec3& point) const;

  void OnCreate() override;
  void OnCreateEditor() override;
  // The room's preset and mix, and whether the listener stands inside.
  void DescribeState(std::string& out) override;

  // IModuleAcousticRoom, for the module's room lookup.
  void GetWorldExtents(vec3& min, vec3& max) const override { GetMeshExtentsInWorld(min, max); }
  bool ContainsPoint(const vec3& point) const override { return IsPointInside(point); }

  bool m_ReverbSoundOn = true;
  float m_WetDryReverbMixSound = 0.2f;
  EReverbPreset m_ReverbPresetSound = EReverbPreset::Plain;
  bool m_ReverbSoundPlayerOn = true;
  bool m_ReverbMusicOn = true;
  bool m_EchoSoundOn = false;
  float m_WetDryEchoMixSound = 0.0f;
  float m_EchoFeedbackSound = 0.2f;
  float m_EchoDelaySound = 0.1f;
  bool m_EchoSoundPlayerOn = false;
  float m_WetDryEchoMixSoundPlayer = 0.0f;
  float m_EchoFeedbackSoundPlayer = 0.2f;
  float m_EchoDelaySoundPlayer = 0.1f;
  bool m_EchoSpeechPlayerOn = false;
  float m_WetDryEchoMixSpeechPlayer = 0.0f;
  float m_EchoFeedbackSpeechPlayer = 0.2f;
  float m_EchoDelaySpeechPlayer = 0.1f;
  bool m_EchoSpeechNonPlayerOn = false;
  float m_WetDryEchoMixSpeechNonPlayer = 0.0f;
  float m_EchoFeedbackSpeechNonPlayer = 0.2f;
  float m_EchoDelaySpeechNonPlayer = 0.1f;
};
