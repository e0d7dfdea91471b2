#pragma once
// The car with its visual effects: tyre tracks under slipping wheels, exhaust
// smoke, sparks, the fire of a burning car, per-surface wheel effects and the
// water effects, plus the wheel-speed statistics the rest of the vehicle code
// reads. Effect definitions are loaded once and shared by every car.

#include "foundation/Math/MathTypes.h"
#include "foundation/qrv_string.h"
#include "foundation/qrv_vector.h"
#include "race/Vehicle/Car.h"

class IFXManager;
class CRTTIVoidMethod;

class CarWithFX : public Car {
 public:
  static constexpr int kClassId = 0x20089;
  static constexpr int kSaveChunkId = 164;
  static constexpr int kSurfaceCount = 13;
  static constexpr int kWaterSurface = 6;
  static constexpr int kSnowSurface = 4;
  // The contact material whose terrain surface decides the ground.
  static constexpr int kGroundMaterial = 6;
  static constexpr const char* kExhaustElement1 = "Dexpirat1";
  static constexpr const char* kExhaustElement2 = "Dexpirat2";
  static constexpr const char* kSnowTrackTexture = "t_trace_DeepSnow.dds";

  static CRTTIGameScript<CarWithFX> s_RTTI;
  static void RegisterFields();

  CarWithFX();
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  // The slip a wheel needs on a surface before it leaves a track or spins.
  static float SurfaceSlipThreshold(int surface);

  virtual float GetFrontWheelSpeed() { return m_fFrontWheelSpeed; }
  virtual bool SetEffectsEnabled(bool on);
  virtual void InitFXDefs();
  virtual void ReleaseEffects();
  virtual void ReleaseExhaustSmoke();
  virtual void ResetEffects();
  virtual void RefreshWheelEffects() { UpdateWheelEffects(); }
  virtual void UpdateWheelEffectsForVelocity(const vec3& v);
  virtual void PlayWaterWaveSound() {}
  virtual void UpdateWheelEffects();
  virtual bool IsWheelSpinning(int wheel);
  virtual int GetRearSpeedEffect(int wheel, int surface);
  virtual int GetSideSlipEffect(int wheel, int surface);
  virtual int GetWheelSpinEffect(int wheel, int surface);
  virtual int GetSurfaceEffect(int wheel, int surface, int* instances, const int* emitters, const int* particles);
  virtual void SetRearSpeedEffect(int wheel, int effect);
  virtual void SetSideSlipEffect(int wheel, int effect);
  virtual void SetWheelSpinEffect(int wheel, int effect);
  virtual bool AreEffectsVisible();
  virtual void SetWheelEffect(int wheel, int effect, int* current, bool place);
  virtual void ShowSparks(const vec3& point, const vec3& direction);
  virtual void DisableSparks();
  virtual void StartFire();
  virtual void StopFire();
  virtual void ScaleWaterEffects();
  virtual void PlaceBowWaves(bool on, int effectA, int effectB);
  virtual void UpdateBowWaves(bool on);
  virtual bool IsBowInWater(int side);
  virtual void UpdateWheelSplashes(int emitter, int particle, int* table, bool on);
  virtual void UpdateSplashes();
  virtual void UpdateWaterEffects();
  virtual void PlaceWaterRings(const vec3& point);
  virtual void CreateExhaustSmoke();
  virtual void UpdateExhaustSmoke();
  virtual void SetSmoke(int effect, float t, float strength, bool large);
  virtual void OnEffectsHook1() {}
  virtual void OnEffectsHook2() {}
  virtual void OnEffectsHook3() {}
  virtual void CycleForcedSurface(bool backwards);
  virtual void UpdateTyreTracks();
  virtual void UpdateSnowTracks();
  virtual void EndTyreTracks();

  // Car.
  void UpdateWheelSpeeds() override;
  void RequestEffectsReset() override { m_bResetOnPlace = true; }
  // A reset asked for before is done once the car stands on the ground.
  void PlaceOnGround(const vec3& position, const vec3& forward) override;
  void CreatePhysics() override;
  // Game object.
  void OnCreate() override;
  void OnDestroy() override;
  void OnPostUpdate() override;
  void OnActivateOnModule() override;
  void OnODEPostUpdate() override;
  void Appear(IGSObject* reference) override;
  void Disappear(IGSObject* reference) override;
  // Chunk 164 around the car's chunk 155.
  void Save(ISaveFile* file) override;
  void Load(ISaveFile* file) override;
  void PostLoad() override;

  // Shared definitions: the first car loads them, the last one releases them.
  static void CreateSharedFXDefs();
  static void ReleaseSharedFXDefs();
  static int GetEmitterFXDef(const char* name);
  static int GetParticleFXDef(const char* name);
  // name + suffix, or its low-detail "_L" form when that is asked for and exists.
  static qrv::string GetFXFileName(const char* name, const char* suffix, int mode);
  static void BuildTrackTextures();
  static int GetSharedFXDefUsers();
  static void SetSparkFXDefs(int emitter, int particle);
  // Forgets the shared definitions and the once-per-process texture check.
  static void ResetSharedFXDefsForTests();
  static void ResetTrackTexturesCheckForTests();
  // The effect files every car of the class may load.
  virtual void GetResourcesUsed(qrv::vector<qrv::string>& resources) const;
  void UpdateWheelTrack(int wheel, const char* texture, int* tracks, bool on, float intensity);

  float m_fFrontWheelSpeed = 0.0f;
  float m_fFrontWheelSideSpeed = 0.0f;
  int m_nEffectFrame = 0;
  bool m_bRearSpeedEffectsOn = true;
  bool m_bSideSlipEffectsOn = true;
  bool m_bWheelSpinEffectsOn = true;
  bool m_bEffectsHidden = false;
  bool m_bSavedFlag = false;
  bool m_bAltWaterSet = false;
  vec3 m_avSavedPointsA[4];
  vec3 m_avSavedPointsB[4];
  int m_nSavedInt = 0;
  bool m_bWheelEffectsOff = false;
  int m_nForcedSurface = -1;
  float m_fRearEffectMinSpeed = 1200.0f;
  bool m_bSavedFlag2 = true;
  float m_fSpinRateMinSlip = 200.0f;
  float m_fSpinRateMaxSlip = 500.0f;
  float m_fSpinRateMin = 0.1f;
  float m_fSpinRateMax = 1.0f;
  int m_aRearSpeedInstances[kSurfaceCount * 4] = {};
  int m_aSideSlipInstances[kSurfaceCount * 4] = {};
  int m_aWheelSpinInstances[kSurfaceCount * 4] = {};
  int m_aRearSpeedCurrent[4] = {};
  int m_aSideSlipCurrent[4] = {};
  int m_aWheelSpinCurrent[4] = {};
  int m_hExhaust1 = 0;
  int m_hExhaust2 = 0;
  float m_fSparkHoldTime = 0.2f;
  int m_hSparks = 0;
  int m_hBlowFire = 0;
  int m_hFire = 0;
  int m_hBlowSmoke = 0;
  int m_hWaterRings = 0;
  int m_ahBowWaves[4] = {};
  float m_fBowCosLimit = 0.5f;
  float m_fSideCosLimit = 0.8660254f;
  float m_afBowWaveSettings[4] = {0.7f, 0.8f, 1.0f, 1.0f};
  float m_afBowWaveSizes[4] = {200.0f, 100.0f, 100.0f, 400.0f};
  float m_fBowWaveMinRate = 0.1f;
  float m_fBowWaveMinSpeed = 5.0f;
  float m_fBowWaveMaxSpeed = 50.0f;
  int m_ahSplashes[2][4] = {};
  float m_afWaterValues[4] = {0.3f, 5.0f, 30.0f, 277.77777f};
  float m_fWaterHeightOffset = -18.0f;
  bool m_bResetOnPlace = false;
  int m_nExhaustElement1 = -1;
  int m_nExhaustElement2 = -1;
  int m_hTrack[4] = {-1, -1, -1, -1};
  int m_nTrackSurface[4] = {};
  bool m_bTracksOff = true;
  int m_hSnowTrack[4] = {-1, -1, -1, -1};
  bool m_bSnowTracksOff = true;
  bool m_bFireOn = false;

 protected:
  // The effect manager of the car's level (the engine's one effect manager).
  static IFXManager& Effects();
  // A world point or direction in the car's own frame.
  vec3 ToLocalPoint(const vec3& world) const;
  vec3 ToLocalDirection(const vec3& world) const;
  void ActivateEffect(int effect, bool on);
  void DestroyEffect(int& effect);

 private:
  template <typename IO>
  bool TransferFXFields(IO& io);
};

extern const CRTTIVoidMethod g_CarWithFXDisableSparksMethod;
