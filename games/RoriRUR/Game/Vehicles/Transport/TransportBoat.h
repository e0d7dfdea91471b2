#pragma once
// The transport that sails: it follows its route on the water, rolls into
// turns, docks at a landing navipoint (it floats on the boat physics there
// and waits for the rider) and casts off again onto its route. A propeller
// spins on its engine model; the engine's and the waves' sounds and the
// splash, trail, rings and smoke follow its speed.

#include <functional>
#include <memory>

#include "games/RoriRUR/Game/Vehicles/Transport/SpinningObject.h"
#include "games/RoriRUR/Game/Vehicles/Transport/TransportVehicle.h"

class TransportBoat : public TransportVehicle {
 public:
  static constexpr int kClassId = 140034;
  static constexpr int kSaveChunkId = 1257;
  static constexpr int kPhysicsTypeBoat = 7;
  static constexpr const char* kPhysicsScript = "Data/Physics/Generic/ODEPhysicsBoat.scr";
  // The six effects, in the order of their prefixes.
  enum EEffect { kWaterSplash, kWaterRings, kEngineSmoke, kTurbineSplash, kTurbineTrail, kTurbineWaterRings, kEffects };
  static CRTTIGameScript<TransportBoat> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  TransportBoat();
  ~TransportBoat() override;

  // Whether a boat can lie at p: water 50 deep or more, with dry land within
  // 600 along one of the four axes. `ground` answers the bed or the land
  // under a point, `water` the surface over it (below -1e8: no water there).
  static bool IsDockingSpot(const vec3& p, const std::function<float(const vec3&)>& ground,
                            const std::function<float(const vec3&)>& water, float shoreDistance);
  // The engine sound's frequency at the speed, for the top speed.
  static float EngineFrequency(float speed, float maxSpeed);

  void ResetMotion() override;
  int GetTransportType() const override { return TransportSystem::kBoat; }
  void UpdateOrientation(float dt) override;
  void OnNavipointReached(Navipoint* navipoint) override;
  void PlaceSpotNavipoint(Navipoint* previousNavipoint, Navipoint* navipoint) override;
  bool IsValidSpot(const vec3& position) override;
  void PerformNavipointAction(float dt) override;
  bool DepartsWithoutDriver() const override { return false; }
  void PlaceDriver(PawnArmed* pawn) override;
  void PlaceDriverModel(ModelObject* model) override;
  void Depart() override;

  virtual void MakeNoises();
  virtual void CheckMakeTrail();
  virtual void MakeTrail() {}
  virtual void CheckMakeSplash();
  virtual void MakeSplash() {}
  virtual void LoadBoatEffects();
  virtual void ReleaseBoatEffects();
  virtual void DestroyBoatEmitters();

  void OnPostCreate() override;
  void OnPostUpdate() override;
  void OnDestroy() override;
  void Appear(IGSObject* reference) override;
  void Disappear(IGSObject* reference) override;
  void GetResourcesUsed(qrv::vector<qrv::string>& resources) const override;
  void Save(ISaveFile* file) override;
  void Load(ISaveFile* file) override;
  void PostLoad() override;
  void DescribeState(std::string& out) override;

  // The water's surface over the point, or the point's own height where there is none.
  float WaterSurfaceAt(const vec3& point) const;
  // The bed under water, else the terrain.
  float GroundAt(const vec3& point) const;
  bool IsFloating() const { return m_bFloating; }
  float GetRoll() const { return m_fRoll; }
  int GetEmitter(int effect) const { return m_Emitters[effect]; }
  float GetWavesVolume() const { return m_fWavesVolume; }
  float GetEngineFrequencyNow() const { return m_fEngineFrequency; }
  SpinningObject* GetPropeller() const { return m_Propeller.get(); }

  ModelObject* cEngine = nullptr;
  qrv::string sFXWaterSplashNamePrefix = "BoatWaterSplash";
  qrv::string sFXWaterRingNamePrefix = "BoatWaterRings";
  qrv::string sFXEngineSmokeNamePrefix = "BoatEngineSmoke";
  qrv::string sFXTurbineSplashNamePrefix = "BoatTurbineSplash";
  qrv::string sFXTurbineTrailNamePrefix = "BoatTurbineTrail";
  qrv::string sFXTurbineWaterRingNamePrefix = "BoatTurbineWaterRings";
  qrv::string sEngineSmokeElement = "engine";
  qrv::string sEngineTurbineElement = "propeller";
  qrv::string sEngineSound = "boat_engine_loop";
  qrv::string sWavesSound = "waterfallbig";

  qrv::string m_sWaterFxElement = "water_fx";
  float m_fMaxRoll = 10.0f;
  float m_fRollRate = 10.0f;
  float m_fRollAccel = 80.0f;
  float m_fRollTurnThreshold = 5.0f;
  float m_fRollSpeedRef = 1200.0f;
  float m_fRoll = 0.0f;
  float m_fRollRateState = 0.0f;
  float m_fPitch = 0.0f;
  float m_fPitchRateState = 0.0f;
  float m_fShoreDistance = 600.0f;
  float m_fWaterOffset = 0.0f;
  float m_fNoisePeriod = 2.0f;
  float m_fSplashCheckPeriod = 0.4f;
  float m_fTrailCheckPeriod = 0.4f;
  float m_fSplashStrength = 4.0f;
  float m_fTrailStrength = 4.0f;
  float m_fTurbineSplashSize = 4.0f;
  float m_fSmokeStrength = 2.0f;
  float m_fSmokeSize = 1.5f;
  float m_fPropellerSpeed = 800.0f;

 private:
  const qrv::string& Prefix(int effect) const;
  void AttachBoatSounds();
  void StartFloating();
  void UpdateEffects();
  int CreateEmitter(int effect, IGSObject* on, int element);
  vec3 LocalDirection(const vec3& world) const;

  std::unique_ptr<SpinningObject> m_Propeller;
  int m_EmitterDefs[kEffects] = {};
  int m_ParticleDefs[kEffects] = {};
  int m_Emitters[kEffects] = {};
  int m_EngineSoundHandle = 0;
  int m_WavesSoundHandle = 0;
  bool m_bFloating = false;
  float m_fWavesVolume = 0.05f;
  float m_fEngineFrequency = 0.2f;
  float m_fAppliedFrequency = -1.0f;
  float m_fAppliedVolume = -1.0f;
};
