#pragma once
// The car with its sounds: the engine note (a cross-fader of its own), the
// per-car loops and one-shots (a car-sounds object the engine keeps), the
// wheel-spin and water-wave sounds, and how much of it to play by the
// distance to the camera.

#include "foundation/Math/MathTypes.h"
#include "foundation/qrv_string.h"
#include "games/RoriRUR/Game/Sound/SoundSystem.h"
#include "race/Vehicle/CarWithFX.h"

class CarSounds;
class EngineSoundsQX;

class CarWithSounds : public CarWithFX, public IVehicleSoundSetOwner {
 public:
  static constexpr int kClassId = 0x20085;
  static constexpr int kSaveChunkId = 154;
  static constexpr const char* kWaterWaveSound = "Data/Sounds/collision/Car/WaterWave_XX.wav";

  static CRTTIGameScript<CarWithSounds> s_RTTI;
  static void RegisterFields();

  CarWithSounds();
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  virtual int GetSoundHookInt() { return -1; }
  virtual void SoundHook() {}
  virtual float GetSoundHookRPM() { return 2000.0f; }
  virtual bool AreGearShiftSoundsEnabled() { return m_bGearShiftSoundsOn; }
  virtual void SetGearShiftSoundsEnabled(bool on) { m_bGearShiftSoundsOn = on; }
  virtual void SetEngineSoundSuppressed(bool suppressed) { m_bEngineSoundSuppressed = suppressed; }
  virtual bool AreCarSoundsBlocked() { return m_bSoundsBlocked; }
  virtual float GetSoundHookFloat() { return -1.0f; }
  virtual bool AreSoundsMuted() { return m_bSoundsMuted; }
  virtual void LoadEngineSounds(const char* name, bool rereadFakeRPM);
  virtual float UpdateSoundLoad();
  virtual float UpdateThrottleSoundLevel();
  virtual float Approach(float target, float current, float up, float down);
  virtual float GetMeanLateralSlip();
  virtual bool IsWheelSlipping(int wheel, float longLimit, float latLimit);
  virtual void PlayWheelSpinSound(int wheel, const char* file, float volume);
  virtual void SetNitroSoundOn(bool on);
  virtual void SetAirSoundOn(bool on);
  virtual bool IsWithinHearingRange();
  virtual int GetSoundDetail(bool recompute);
  virtual float GetCameraDistance() { return m_fCameraDistance; }
  virtual void SetEngineSounds2D(bool on);
  virtual float GetEngineSoundRange();
  virtual EngineSoundsQX* GetEngineSounds() { return m_pEngineSounds; }
  virtual float GetEngineSoundPitchFactor() { return m_fEngineSoundPitchFactor; }
  virtual void SetEngineSoundPitchFactor(float factor) { m_fEngineSoundPitchFactor = factor; }
  virtual bool SetSoundsEnabled(bool on) { return m_bSoundsMuted = !on; }
  virtual bool CanPlayIgnitionSound() { return true; }

  // The engine sounds ask whether the engine sound is suppressed through the
  // car's handling-flag query, which this layer answers with its own flag.
  bool IsHandlingFlagClear() override { return m_bEngineSoundSuppressed; }
  // The tracked-sound limit spares the player's set: the one playing flat.
  bool HasVehicleSoundSet() const override { return m_pEngineSounds != nullptr; }
  bool IsPlayerSoundSet() const override;
  bool IsEngineSoundSuppressed() { return IsHandlingFlagClear(); }
  bool AreGearShiftSoundsBlocked() { return AreCarSoundsBlocked(); }
  void UpdateWheelEffects() override;
  void PlayWaterWaveSound() override;
  void OnCreate() override;
  void OnDestroy() override;
  void OnFrame() override;
  void OnActivateOnModule() override;
  void OnODEPostUpdate() override;
  void Appear(IGSObject* reference) override;
  void Disappear(IGSObject* reference) override;
  // Chunk 154 around the effects layer's chunk 164.
  void Save(ISaveFile* file) override;
  void Load(ISaveFile* file) override;

  EngineSoundsQX* m_pEngineSounds = nullptr;
  vec3 m_vEngineSoundOffset{0.0f, 100.0f, 260.0f};
  bool m_bGearShiftSoundsOn = false;
  bool m_bEngineSoundSuppressed = false;
  bool m_bSuppressedBeforeHide = true;
  bool m_bSoundsBlocked = false;
  bool m_bSoundsMuted = true;
  CarSounds* m_pCarSounds = nullptr;
  float m_fLastFrameTime = -1.0f;
  float m_fSoundLoad = 0.0f;
  float m_fThrottleSoundLevel = 0.0f;
  float m_fThrottleSoundRise = 0.5f;
  float m_fThrottleSoundFall = 0.1f;
  float m_fWheelSpinSoundTime = -1.0f;
  float m_fWaterWaveSoundTime = -1.0f;
  qrv::string m_sEngineSoundSet{"bmx"};
  qrv::string m_sNitroSound{"Nitro2.wav"};
  qrv::string m_sAirSound{"air_02.wav"};
  qrv::string m_sExplosionSound{"quad_explosion2.wav"};
  qrv::string m_sLandingSound{"kelvo_landing.wav"};
  qrv::string m_sSuspensionSound{"kelvo_suspension.wav"};
  float m_fFadeCounter = 2.0f;
  int m_nSoundDetail = 0;
  int m_nPrevSoundDetail = 0;
  float m_fCameraDistance = 0.0f;
  float m_fEngineSoundPitchFactor = 1.0f;

 protected:
  // The physics clock the sounds count in.
  float PhysicsTime() const;

 private:
  template <typename IO>
  bool TransferSoundFields(IO& io);
  // Ids the two sound objects were created under, so a level that went
  // first cannot leave us a dangling pointer.
  int m_nEngineSoundsId = 0;
  int m_nCarSoundsId = 0;
};
