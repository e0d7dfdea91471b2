#pragma once
// Sound-effect zones: a group of boxes, one of them the coordinator, that
// switch the global echo, mute, low-pass and reverb on while the local
// player is inside any of them and off when the player has left them all.

#include "race/Track/Sensors/TrackSensor.h"

class sensor_AudioFX : public sensor_Track {
 public:
  static constexpr int kClassId = 0x28176;
  static constexpr int kSaveChunkId = 1346;
  static CRTTIGameScript<sensor_AudioFX> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  sensor_AudioFX();

  void Check() override;
  bool IsPointInside(const vec3& point) override;
  // Only the flags and the effects: these zones run no action lists.
  void FireEnterNoObject() override;
  void FireLeaveNoObject() override;
  void StopWhenSpent() override {}
  // Switches off what this zone uses and is on now.
  virtual void ResetEffects();
  void OnDestroy() override;

  // sensor_Track's chunks, then chunk 1346: the two inside flags. Saving
  // leaves the effects off.
  void Save(ISaveFile* file) override;
  void Load(ISaveFile* file) override;

  float fMaxObjectVelocity = 4000.0f;
  bool m_IsCoordinator = false;
  bool m_EchoEnable = false;
  float m_EchoFeedback = 0.0f;
  float m_EchoDelay = 0.0f;
  float m_EchoPower = 0.0f;
  float m_Mute = 0.0f;
  float m_Lopass = 0.0f;
  bool m_ReverbEnable = false;
  float m_ReverbPower = 0.0f;
  int m_ReverbPreset = 0;
  qrv::vector<sensor_AudioFX*> m_SensorGroup;

 private:
  vec3 m_BoxCentre{0.0f, 0.0f, 0.0f};
  vec3 m_BoxHalfExtents{50.0f, 50.0f, 50.0f};
  bool m_PreviousInside = false;
  bool m_Inside = false;
};
