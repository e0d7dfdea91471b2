#pragma once
// The race's own level-script conditions (the local player's lap, the speed
// of the racer that entered a sensor, the track raced, the game kind) and
// the two actions that turn a racer's speed into sound, camera shake and
// rumble when a trigger or sensor fires.

#include "foundation/qrv_string.h"
#include "scripting/LevelScript/Action.h"
#include "scripting/LevelScript/Condition.h"

class ModelObject;

class cnd_IsLap : public Condition {
 public:
  static constexpr int kClassId = 0x280e4;
  static CRTTIGameScript<cnd_IsLap> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  bool Test() override;

  int m_Lap = 0;
};

class cnd_Speed : public Condition {
 public:
  static constexpr int kClassId = 0x280e7;
  static CRTTIGameScript<cnd_Speed> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  bool Test() override;

  float m_MinSpeed = -1.0f;
  float m_MaxSpeed = -1.0f;
};

class cnd_TrackNum : public Condition {
 public:
  static constexpr int kClassId = 0x280e5;
  static constexpr int kTracks = 10;
  static CRTTIGameScript<cnd_TrackNum> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  bool Test() override;

  // The track number of the race being played; -1 when nothing tells.
  static int CurrentTrackNumber();

  bool m_Track0 = true, m_Track1 = true, m_Track2 = true, m_Track3 = true, m_Track4 = true;
  bool m_Track5 = true, m_Track6 = true, m_Track7 = true, m_Track8 = true, m_Track9 = true;
  static constexpr bool cnd_TrackNum::*kTrackFlags[kTracks] = {
      &cnd_TrackNum::m_Track0, &cnd_TrackNum::m_Track1, &cnd_TrackNum::m_Track2, &cnd_TrackNum::m_Track3,
      &cnd_TrackNum::m_Track4, &cnd_TrackNum::m_Track5, &cnd_TrackNum::m_Track6, &cnd_TrackNum::m_Track7,
      &cnd_TrackNum::m_Track8, &cnd_TrackNum::m_Track9};
};

class cnd_IsNetGame : public Condition {
 public:
  static constexpr int kClassId = 0x280e8;
  static CRTTIGameScript<cnd_IsNetGame> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  bool Test() override;
};

class cnd_IsSightEnabled : public Condition {
 public:
  static constexpr int kClassId = 0x280e9;
  static CRTTIGameScript<cnd_IsSightEnabled> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  bool Test() override;
};

// The race game has no skippable cut-scenes of this kind.
class cnd_IsSkippingKelvoCutscene : public Condition {
 public:
  static constexpr int kClassId = 0x280e6;
  static CRTTIGameScript<cnd_IsSkippingKelvoCutscene> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  bool Test() override { return false; }
};

// Always true in the race game; its fields are the editor's.
class cnd_IsSpaceSafe : public Condition {
 public:
  static constexpr int kClassId = 0x280e3;
  static CRTTIGameScript<cnd_IsSpaceSafe> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  bool Test() override { return true; }

  ModelObject* target = nullptr;
  float radius = 1000.0f;
  int maxEnemies = 0;
};

// Where a speed lies between two bounds, 0..1; equal bounds step at the bound.
float SpeedFraction(float speed, float low, float high);

// Plays a wind sound and shakes the chase camera by the local racer's speed.
// Runs at once when invoked and ends its chain.
class ActionShakeCameraAndPlaySound : public Action {
 public:
  static constexpr int kClassId = 0x280f7;
  static constexpr int kSoundGroup = 6;
  static CRTTIGameScript<ActionShakeCameraAndPlaySound> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  void Invoke() override;

  qrv::string mSoundName = qrv::string("offraod_wind.ogg");
  float mMinSpeedForSound = 60.0f;
  float mMaxSpeedForSound = 120.0f;
  float mMaxSoundVolume = 1.0f;
  float mMinSpeedForShake = 80.0f;
  float mMaxSpeedForShake = 140.0f;
  float mMaxShakeAmpMod = 2.0f;
  float mShakeLifeTime = 1.0f;
  float mShakeStartDelay = 0.25f;
};

// Splashes the chase camera's screen. Runs at once when invoked and ends its chain.
class ActionWaterSplat : public Action {
 public:
  static constexpr int kClassId = 0x280f8;
  static CRTTIGameScript<ActionWaterSplat> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  void Invoke() override;

  float mLifeTime = 2.0f;
  bool mOnLeave = false;

 private:
  float m_Strength = 1.0f;
  float m_SecondRate = 0.5f;
  float m_Length = 1.0f;
};
