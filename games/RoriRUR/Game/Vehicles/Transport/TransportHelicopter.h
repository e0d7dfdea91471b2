/*
 * Declares a route-following transport that plugs into TransportVehicle: the base keeps boarding,
 * departure and the rider's view, and calls the hooks overridden here for motion, spots,
 * navipoints and showing or hiding. Rotors, sounds, dust and noise are separate virtual steps, so
 * a subclass can replace one of them alone. Tuning values are public members with defaults, and
 * running state such as m_fPitch and m_fBankAngle stands among them. The turret interface is met
 * mostly with fixed answers and empty handlers.
 */
#pragma once
// The transport that flies: it banks into turns, wobbles and drifts while it
// hovers, pitches its nose while braking or speeding up (all about the main
// rotor's hub), lands at a landing navipoint and lifts off once its rotors
// are up to speed. Its rotors drive the pitch of two engine sounds, it
// raises dust or spray under itself the lower it flies, and the AI hears it.

#include <vector>

#include "games/RoriRUR/Game/Vehicles/Transport/SpinningObject.h"
#include "games/RoriRUR/Game/Vehicles/Transport/TransportVehicle.h"

// A turret's controller as the weapons see it.
class ITurretController {
 public:
  static CRTTIInterface s_RTTI;
  virtual ~ITurretController() = default;
  virtual int GetTurretKind() const = 0;
  virtual void OnTurretAim(const vec3& target) = 0;
  virtual void OnTurretFire() = 0;
  virtual bool CanTurretFire() const = 0;
  virtual void OnTurretIdle() = 0;
  virtual vec3 GetTurretCarrierVelocity() const = 0;
};

class TransportHelicopter : public TransportVehicle, public ITurretController {
 public:
  static constexpr int kClassId = 140033;
  static constexpr int kSaveChunkId = 1256;
  static CRTTIGameScript<TransportHelicopter> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  TransportHelicopter();
  ~TransportHelicopter() override;

  // The bank in flight for the speed and heading error (degrees).
  static float FlightBank(float speed, float headingError, float speedRef = 1500.0f, float headingRef = 5.0f,
                          float knee = 8.0f, float kneeValue = 2.0f, float exponent = 4.0f, float maxBank = 40.0f);
  // The dust's strength at the height over the ground; negative above the dust's reach.
  static float DustStrength(float height);

  void ResetMotion() override;
  // This is the ride's own position along the route, a member kept apart from the world transform;
  // code that moves the vehicle by hand sets both, as SkipToRouteEnd does.
  vec3 GetPosition() const override { return m_vPosition; }
  int GetTransportType() const override { return TransportSystem::kHelicopter; }
  void UpdateOrientation(float dt) override;
  void OnNavipointReached(Navipoint* navipoint) override;
  void OnBrake(float dt) override;
  void OnAccelerate(float dt) override;
  // Depart inserts the points of outList at the front of the path one by one, so the last point
  // added is flown first.
  void AddRouteNavipoints(Navipoint* lastNavipoint, const vec3& spot, std::vector<Navipoint*>& outList) override;
  void PlaceSpotNavipoint(Navipoint* previousNavipoint, Navipoint* navipoint) override;
  bool IsValidSpot(const vec3& position) override;
  void PerformNavipointAction(float dt) override;
  // Lets Depart go on with no driver, so after the rider gets out the helicopter still leaves; the
  // fade-out is then not scheduled, as that part of Depart needs a driver.
  bool DepartsWithoutDriver() const override { return true; }
  // GetIn calls this after attaching the pawn but before it sets m_Driver, so work on the
  // argument: GetDriver() does not return this pawn yet.
  void PlaceDriver(PawnArmed* pawn) override;

  // The higher surface wins and a tie counts as ground: water at 120 over ground at 80 gives true,
  // both at 80 gives false.
  virtual bool IsOverWater() const { return m_vWaterPoint.y > m_vGroundPoint.y; }
  virtual void StartPlayingHeliSounds() { SetHeliSoundsPlaying(true); }
  virtual void SetHeliSoundsPlaying(bool on);
  virtual void DetachHeliSounds();
  virtual void UpdateHeliSoundPitch();
  virtual void MakeNoises();
  virtual void CreateForceGenerators() {}
  virtual void CheckRaiseDust();
  virtual void LoadDustEffects();
  virtual void ReleaseDustEffects();
  virtual void DestroyDustEmitters();
  virtual void CreateRotors();
  virtual void SetRotorsTargetSpeed(float speed);
  virtual void SetRotorsSpeed(float speed);
  virtual void UpdateRotors(float dt);

  // ITurretController.
  int GetTurretKind() const override { return 15; }
  void OnTurretAim(const vec3& target) override { (void)target; }
  void OnTurretFire() override {}
  bool CanTurretFire() const override { return true; }
  void OnTurretIdle() override {}
  // Speed is a scalar along the nose, so sideways drift is not part of the result.
  vec3 GetTurretCarrierVelocity() const override { return GetForwardVector() * m_fSpeed; }

  void OnPostCreate() override;
  void OnPostUpdate() override;
  void OnDestroy() override;
  void Appear(IGSObject* reference) override;
  // The base's OnPostCreate ends by calling this, so whatever this class's OnPostCreate sets up
  // after calling the base does not exist yet that first time.
  void Disappear(IGSObject* reference) override;
  void GetResourcesUsed(qrv::vector<qrv::string>& resources) const override;
  void Save(ISaveFile* file) override;
  void Load(ISaveFile* file) override;
  void PostLoad() override;
  void DescribeState(std::string& out) override;

  const std::vector<Rotor*>& GetRotors() const { return m_Rotors; }
  float GetBankAngle() const { return m_fBankAngle; }
  float GetPitch() const { return m_fPitch; }
  int GetGroundEmitter() const { return m_GroundEmitter; }
  int GetWaterEmitter() const { return m_WaterEmitter; }
  float GetDustStrengthNow() const { return m_fDustStrengthNow; }
  float GetHoverRadius() const { return m_fHoverRadius; }
  Navipoint* GetApproachNavipoint() const { return m_ApproachNavipoint; }

  qrv::string sRotorsSound = "engine_03_high";
  qrv::string sTurbineSound = "turbina_03_loop";
  qrv::vector<ModelObject*> aLowSpeedRotorsMeshes;
  qrv::vector<ModelObject*> aHighSpeedRotorsMeshes;
  qrv::string sFXGroundDustNamePrefix = "HelicopterGround";
  qrv::string sFXWaterDustNamePrefix = "HelicopterWater";

  float m_fMaxPitch = 15.0f;
  float m_fMinPitch = -5.0f;
  float m_fPitchRate = 8.0f;
  float m_fPitchAccel = 20.0f;
  float m_fPitch = 0.0f;
  float m_fPitchRateState = 0.0f;
  // FlightBank is static and cannot read members. Its default arguments repeat the six numbers
  // from here to m_fBankExponent (40, 1500, 5, 8, 2, 4), so a call that relies on the defaults
  // does not follow a change made here.
  float m_fMaxBankAngle = 40.0f;
  float m_fBankSpeedRef = 1500.0f;
  float m_fBankHeadingRef = 5.0f;
  float m_fBankKnee = 8.0f;
  float m_fBankKneeValue = 2.0f;
  float m_fBankExponent = 4.0f;
  float m_fBankDamping = 0.93f;
  float m_fBankAngle = 0.0f;
  float m_fBankAngleRate = 0.0f;
  float m_fWobbleMin = 1.0f;
  float m_fWobbleMax = 2.0f;
  float m_fWobbleRate = 2.0f;
  float m_fWobbleAccel = 10.0f;
  float m_fWobbleSign = 1.0f;
  float m_fWobbleAmplitude = 0.0f;
  float m_fRotorSpeed = 1500.0f;
  // DustStrength is static and takes just a height, so changing these four dust members on an
  // instance does not change its result.
  float m_fDustFullHeight = 500.0f;
  float m_fDustMaxHeight = 1500.0f;
  float m_fDustMinStrength = 0.5f;
  float m_fDustMaxStrength = 2.0f;
  vec3 m_vGroundPoint;
  vec3 m_vWaterPoint;
  float m_fNoisePeriod = 2.0f;
  float m_fDustCheckPeriod = 0.25f;
  float m_fForceGeneratorPeriod = 0.5f;
  float m_fTakeoffClimbLimit = 500.0f;
  float m_fHoverHeight = 200.0f;
  float m_fHoverRadius = 0.0f;
  qrv::string m_sRotorHookElement = "hook_rotor_main";
  float m_fRotorHookHeight = 0.0f;

 private:
  float RotorDeficit() const;
  void StartTimers();
  void StopTimers();
  bool BlocksSpot(float distance, float top, const vec3& p) const;

  TransportRandom m_Random;
  // Raw pointers: destroying or clearing the vector does not delete the rotors.
  std::vector<Rotor*> m_Rotors;
  // Sound handles start at -1, while the effect definitions and emitters below start at 0, so the
  // two groups need different tests for an unset value.
  int m_RotorsSoundHandle = -1;
  int m_TurbineSoundHandle = -1;
  int m_GroundEmitterDef = 0, m_GroundParticleDef = 0, m_WaterEmitterDef = 0, m_WaterParticleDef = 0;
  int m_GroundEmitter = 0, m_WaterEmitter = 0;
  float m_fDustStrengthNow = 0.0f;
  float m_fAppliedPitch = -1.0f;
  Navipoint* m_ApproachNavipoint = nullptr;
};
