#pragma once
// Tracer rounds that must be seen to travel are flown by pooled missiles:
// each frame the manager moves them along their ballistic path, traces the
// stretch each one covered through the weapon's shot, lands the ones that
// met something and lets their trail shrink away before they go back to
// the pool. The pool grows when every missile is in the air and never
// shrinks, so a burst of fire allocates nothing once it has flown once.

#include <string>
#include <vector>

#include "foundation/Math/MathTypes.h"
#include "games/RoriRUR/Game/Object/GameObject.h"
#include "games/RoriRUR/Game/Object/ModelObject.h"

class IWeaponController;
class IWeaponHolder;
class Weapon;
class WpnAttackFire;
class SoundFileSetRef;

class Missile : public ModelObject {
 public:
  static constexpr int kClassId = 0x22411;
  static constexpr int kSaveChunkId = 1037;
  static constexpr float kDefaultLifeTime = 5.0f;
  static constexpr float kNoiseInterval = 0.4f;
  static constexpr float kFlySoundDistance = 200000.0f;
  // A trail mesh without extents of its own is taken as this long.
  static constexpr float kFallbackTrailLength = 100.0f;
  enum EState { kFlying = 0, kLanded = 1, kFinished = 2 };

  // What the firing code sets and reads; kept and saved as one record.
  struct SSettings {
    float first = 1.0f;
    float second = 1.0f;
    int counter = 0;
    float fourth = 1.0f;
    float m_SlowMotionSpeed = 1.0f;
    float m_SlowMotionThreshold = 1.0f;
    int last = 1;
  };

  static CRTTIGameScript<Missile> s_RTTI;
  static void RegisterFields();
  Missile();
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  virtual void UpdatePlacement(float frameTime);
  virtual void Land();
  virtual void Activate();
  virtual void DeactivateAndNotify();
  virtual void Deactivate();
  virtual void PauseEffects();
  virtual void StopEffects();
  virtual void StartEffects();
  // Attaches one file of the set to the missile, heard far along its flight.
  virtual void AttachFlySound(SoundFileSetRef& set, bool loop);
  virtual bool IsLanded() const { return state == kLanded; }
  virtual bool IsFinished() const { return state == kFinished; }
  // Script method "MakeNoise": the whiz the AI hears along the flight.
  virtual void MakeFlightNoise();

  // Moves the missile on by dt seconds; answers the step it took (cut at
  // the end of its life).
  float FlightStep(float dt, float gravity);
  // Resets the shot's references and times for a new flight.
  void ResetForFlight(double now);
  // Counts down to the next flight noise.
  void TickNoise(float dt);

  void OnCreate() override;
  void Save(ISaveFile* file) override;
  void Load(ISaveFile* file) override;
  void DescribeState(std::string& out) override;

  bool IsActive() const { return active; }
  int GetState() const { return state; }
  // The length of the trail mesh along its z axis.
  float GetTrailLength() const;
  const std::string& GetHitName() const { return hitName; }
  const std::vector<int>& GetEffects() const { return effects; }
  int GetFlySound() const { return flySound; }
  void NoteHit(const std::string& name) {
    if (hitName.empty()) hitName = name;
  }

  bool active = false;
  IWeaponController* controller = nullptr;
  IWeaponHolder* holder = nullptr;
  GameObject* shooter = nullptr;
  Weapon* weapon = nullptr;
  WpnAttackFire* attack = nullptr;
  SSettings settings;
  double startTime = 0.0;
  float elapsed = 0.0f;
  float m_LifeTime = kDefaultLifeTime;
  vec3 spare;
  vec3 position;
  vec3 velocity;
  vec3 previousPosition;
  vec3 renderPosition;
  vec3 flightDirection;
  vec3 previousRenderPosition;
  vec3 scale = vec3(1.0f, 1.0f, 1.0f);
  float m_MaxStretch = 1.0f;
  vec3 tracerPosition;
  vec3 tracerVelocity;
  float m_TracerLead = 0.0f;
  float m_TracerLeadScale = 1.0f;
  vec3 startPosition;
  float farValue = 100000.0f;
  float zeroValue = 0.0f;
  bool firstFlag = false;
  bool secondFlag = false;
  int intA = 0;
  int intB = 2;
  int intC = 0;
  float m_GravityScale = 0.0f;
  int intD = 0;
  int intE = 0;
  int state = kFlying;
  vec3 landingVelocity;
  float noiseTimer = -1.0f;
  int noises = 0;
  std::string hitName;

 private:
  // The missile component's effects and fly sound, without the AI's noise.
  void StartLooks();
  // The attack's missile effects riding on the missile; the capacity is
  // kept between flights.
  std::vector<int> effects;
  int flySound = -1;
};

class MissilesManager : public GameObject {
 public:
  static constexpr int kClassId = 0x22410;
  static constexpr int kSaveChunkId = 1038;
  static constexpr int kStartPool = 16;
  static constexpr uint32_t kFrameHandlerMask = 0x200000;

  static CRTTIGameScript<MissilesManager> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  virtual void DeactivateAll();
  virtual void UpdateFlights();
  virtual void UpdateHits();
  virtual bool TestFlightHit(Missile* missile);
  virtual void UpdatePlacements();
  virtual Missile* CreateMissile();
  virtual Missile* AcquireMissile();
  virtual Missile* FindByWeapon(const Weapon* weapon) const;
  virtual void Release(Missile* missile, bool notify);
  virtual void ReleaseAt(size_t index, bool notify);

  void OnCreate() override;
  void OnFrame() override;
  void OnPostUpdate() override;
  void OnActivateOnModule() override;
  void Save(ISaveFile* file) override;
  void Load(ISaveFile* file) override;
  void DescribeState(std::string& out) override;

  size_t GetActiveCount() const { return activeList.size(); }
  size_t GetFreeCount() const { return freeList.size(); }
  const std::vector<Missile*>& GetActive() const { return activeList; }
  int GetCreatedCount() const { return created; }
  int GetSegmentForces() const { return segmentForces; }

  float m_TimeScale = 1.0f;
  float m_ForceStrength = 1.0f;
  float m_ForceRadius = 100.0f;
  float m_ForceTime = 0.1f;

 private:
  // Both lists keep their capacity: moving a missile between them never
  // allocates once the pool has reached its size.
  std::vector<Missile*> freeList;
  std::vector<Missile*> activeList;
  void StepOnce();
  int created = 0;
  int segmentForces = 0;
  bool stepped = false;
  double lastStepTime = 0.0;
};

// The level module's missile manager; null outside a level that has one.
MissilesManager* LevelMissilesManager(IGSObject* anyObjectOfTheLevel);
