#pragma once
// What the town's switches feed: street lamps, the bank's pulsing warning
// lights and its bell, the saloon's fan and radio, and a roller blind. Each
// has an on flag and an optional source; what being on means is its own.

#include <string>

#include "foundation/qrv_vector.h"
#include "games/RoriRUR/Game/Props/Devices/Switches.h"

class LightObject;

class ElectricLamp : public ModelObject, public ISwitchable {
 public:
  static constexpr int kClassId = 0x280C9;
  static CRTTIGameScript<ElectricLamp> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  virtual void CreateLight();

  void OnCreate() override;
  void OnDestroy() override;
  void TurnOn() override;
  void TurnOff() override;
  bool IsTurnedOn() override { return m_TurnedOn; }
  bool IsPowered() override { return devices::IsSourcePowered(m_PowerSource); }
  void DescribeState(std::string& out) override;

  LightObject* GetLight() const;
  vec3 GetLightPoint() const { return m_LightPoint; }

  bool m_TurnedOn = false;
  ISwitchable* m_PowerSource = nullptr;
  vec3 m_Scale{200.0f, 200.0f, 200.0f};
  vec3 m_Color{1.0f, 1.0f, 1.0f};

 protected:
  // True when this call made the light.
  bool LightUp();
  void FindLightPoint();

 private:
  // Kept by id: a light deleted by a level script reads as none.
  int m_LightId = 0;
  vec3 m_LightPoint;
  int m_LightElement = -1;
};

class WarningLight : public ElectricLamp {
 public:
  static constexpr int kClassId = 0x280E0;
  static constexpr float kMinPulse = 0.4f;
  static constexpr float kMaxPulse = 2.0f;
  static constexpr float kUpdateSeconds = 0.1f;
  static CRTTIGameScript<WarningLight> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  // Script method "Update": one beat of the pulse.
  virtual void Update();
  // 0.4 + |sin(1.5 t)| x 1.6 at game time t.
  static float PulseFactor(double now);

  void OnCreate() override;
  void TurnOn() override;
  void TurnOff() override;
  void DescribeState(std::string& out) override;

 private:
  double m_PulseStart = 0.0;
  vec3 m_BaseScale;
};

class DoorBell : public ModelObject, public ISwitchable {
 public:
  static constexpr int kClassId = 0x280D4;
  static CRTTIGameScript<DoorBell> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  // Script method "PlayWave": rings once, and again after the wave while looping.
  virtual void PlayWave();

  void TurnOn() override;
  void TurnOff() override;
  bool IsTurnedOn() override { return true; }
  bool IsPowered() override { return true; }
  void DescribeState(std::string& out) override;
  int GetRings() const { return m_Rings; }

  qrv::string m_SoundName{"Data/Sounds/DoorBells/DOORBELL.wav"};
  bool m_Looped = false;
  float m_LoopTime = -1.0f;

 private:
  int m_Sound = -1;
  double m_TurnedOnAt = 0.0;
  int m_Rings = 0;
};

class Fan : public TriggerObject, public ISwitchable {
 public:
  static constexpr int kClassId = 0x280D6;
  enum EPhase { kStopped = 0, kSpinningUp = 1, kRunning = 2, kSpinningDown = 3 };
  static CRTTIGameScript<Fan> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  Fan();
  void OnCreate() override;
  bool PerformUse(IUsingActor* player, int type) override;
  void OnAnimEnd(const char* animation) override;
  void TurnOn() override;
  void TurnOff() override { m_TurnedOn = false; }
  bool IsTurnedOn() override { return m_TurnedOn; }
  bool IsPowered() override { return devices::IsSourcePowered(m_PowerSource); }
  void DescribeState(std::string& out) override;
  int GetPhase() const { return m_Phase; }
  int GetRequested() const { return m_Requested; }

  bool m_TurnedOn = false;
  ISwitchable* m_PowerSource = nullptr;

 private:
  void PlayRotor(const char* clip, int phase);
  int m_Phase = kStopped;
  int m_Requested = kStopped;
};

class Radio : public TriggerObject, public ISwitchable {
 public:
  static constexpr int kClassId = 0x280D3;
  static constexpr const char* kSwitchOnSound = "radio.wav";
  static CRTTIGameScript<Radio> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  Radio();
  // Script method "PlayRandomSound": a voice, then the next after it ends.
  virtual void PlayRandomSound();

  void OnCreate() override;
  bool PerformUse(IUsingActor* player, int type) override;
  void TurnOn() override;
  void TurnOff() override { m_TurnedOn = false; }
  bool IsTurnedOn() override { return m_TurnedOn; }
  bool IsPowered() override { return devices::IsSourcePowered(m_PowerSource); }
  void DescribeState(std::string& out) override;
  const qrv::vector<qrv::string>& GetVoices() const { return m_Voices; }
  int GetSound() const { return m_Sound; }

  bool m_TurnedOn = false;
  ISwitchable* m_PowerSource = nullptr;
  qrv::string m_ScriptName{"radio_voices.scr"};

 private:
  void LoadVoices();
  int Play(const char* wave);
  qrv::vector<qrv::string> m_Voices;
  int m_Sound = -1;
};

class RollerBlind : public ModelObject, public ISwitchable {
 public:
  static constexpr int kClassId = 0x280D7;
  static CRTTIGameScript<RollerBlind> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  void OnCreate() override;
  void TurnOn() override;
  void TurnOff() override;
  bool IsTurnedOn() override { return m_TurnedOn; }
  // A blind without a source rolls on any push.
  bool IsPowered() override { return !m_PowerSource || devices::IsSourcePowered(m_PowerSource); }
  void DescribeState(std::string& out) override;

  ISwitchable* m_PowerSource = nullptr;
  bool m_TurnedOn = false;
};

extern const CRTTIVoidMethod g_WarningLightUpdateMethod;
extern const CRTTIVoidMethod g_DoorBellPlayWaveMethod;
extern const CRTTIVoidMethod g_RadioPlayRandomSoundMethod;
