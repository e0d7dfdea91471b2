#pragma once
// A farm cow. It stands playing idles (mooing, grazing, lying) until a level
// script or its first waypoint sends it along a chain of AI waypoints; then
// it walks or runs leg by leg at the pace its animations' root motion gives,
// brakes so it reaches its last waypoint at a walk, runs each reached
// waypoint's actions and settles back to its idles. A moving cow flings and
// kills light actors it runs into; dust or splashes follow its hooves. Killed,
// it moos, falls as a ragdoll and is hidden once nobody can see it.

#include <string>

#include "foundation/Random.h"
#include "games/RoriRUR/Game/Actors/Pawn.h"
#include "games/RoriRUR/Game/Weapons/SoundFileSet.h"
#include "scripting/LevelScript/Params/ParamFaces.h"
#include "scripting/LevelScript/Vehicles/AIScriptFaces.h"
#include "scripting/LevelScript/Vehicles/VehicleFaces.h"

class Waypoint;

class Cow : public Pawn, public iact_ChangeWaypoint, public ICowTarget {
 public:
  static constexpr int kClassId = 0x225B1;
  static constexpr int kSaveChunkId = 1044;
  enum WalkType { CowWalking = 0, CowRunning = 1 };
  enum State { kIdle = 0, kMoving = 1, kStarting = 2, kStopping = 3 };
  enum MoveAnim { kIdleToWalk = 0, kWalkToIdle = 1, kRun = 2, kWalk = 3 };
  static constexpr float kMinArrivalDistance = 50.0f;
  static constexpr float kSeenDistance2 = 4000000.0f;
  static CRTTIGameScript<Cow> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  Cow();
  ~Cow() override;

  virtual void PlayNewIdleAnim();
  virtual void CheckDisappear();
  virtual void SetWaypoint(IWaypoint* waypoint);
  // The distance the animation's "OffsetHelper" covers in a second of it.
  float RootMotionSpeed(int move) const;

  void OnCreate() override;
  void OnPostCreate() override;
  void OnActivateOnModule() override;
  void OnDestroy() override;
  void OnFrame() override;
  void OnODEPreStep(float step) override;
  void OnPostUpdate() override;
  void OnODECollision(const vec3& position, const vec3& normal, float speed, IControlObject* other, int first,
                      int second, int material, int third) override;
  void OnAnimEnd(const char* animation) override;
  void OnAnimEvent(const char* animation, const char* event) override;
  void Die() override;
  void Appear(IGSObject* reference) override;
  void GetResourcesUsed(qrv::vector<qrv::string>& resources) const;
  void Save(ISaveFile* file) override;
  void Load(ISaveFile* file) override;
  void PostLoad() override;
  void DescribeState(std::string& out) override;

  // iact_ChangeWaypoint: the cow ignores how an AI would stop or teleport.
  void SetWaypoint(IWaypoint* waypoint, bool stopActivity, bool instant) override;
  void OverwriteWaypoint(IWaypoint* waypoint) override { SetWaypoint(waypoint, false, false); }
  bool IsActivated() const override { return true; }

  // ICowTarget, as the level script's cow parameter writes it.
  void SetWalkType(int walkType) override;
  void SetCanEatGrass(bool canEat) override { m_CanEatGrass = canEat; }
  float GetRunSpeed() const override { return m_RunSpeed; }
  float GetWalkSpeed() const override { return m_WalkSpeed; }
  void SetMoveSpeed(float speed) override { m_TargetSpeed = speed; }

  int GetCowState() const { return m_CowState; }
  float GetSpeed() const { return m_Speed; }
  float GetTargetSpeed() const { return m_TargetSpeed; }
  float GetTurnRate() const { return m_TurnRate; }
  float GetArrivalDistance() const { return m_ArrivalDistance; }
  IWaypoint* GetCurrentWaypoint() const { return IsLive(m_Current) ? m_Current.waypoint : nullptr; }
  const char* GetIdleName() const { return m_IdleName.c_str(); }
  bool AreDustEmittersOn() const { return m_DustOn; }
  bool AreWaterEmittersOn() const { return m_WaterOn; }

  // Placed: where the cow goes first.
  Waypoint* m_CurrentWayPoint = nullptr;
  bool m_DisappearOnStart = true;
  bool m_CanEatGrass = true;
  float m_RunSpeed = 600.0f;
  float m_WalkSpeed = 150.0f;
  bool m_IdleLayingCow = false;
  bool m_PlaySoundOnRunStart = true;
  WalkType m_WalkType = CowRunning;

 private:
  void SetCowPhysics(bool active);
  // One step of the walk: speed, animation, leg and place.
  void StepCow(float step);
  void RunWaypointActions(IWaypoint* waypoint);
  void SelectMoveAnim();
  void AdvanceTransition(float dt);
  void PlayMove(int move, bool loop);
  void WalkTowards(const vec3& direction, float dt);
  struct HeldWaypoint {
    IWaypoint* waypoint = nullptr;
    IGSObject* object = nullptr;
    int id = -1;
  };
  static HeldWaypoint Hold(IWaypoint* waypoint);
  // Whether the held waypoint still stands in the level.
  static bool IsLive(const HeldWaypoint& held);
  void SetCurrent(IWaypoint* waypoint);
  void LoadHoofFx();
  void StartHoofFx();
  void UpdateHoofFx();
  void StopHoofFx();
  void ReleaseHoofFx();

  int m_CowState = kIdle;
  float m_Speed = 0.0f;
  float m_TargetSpeed = 0.0f;
  int m_MoveAnim = kIdleToWalk;
  float m_ArrivalDistance = kMinArrivalDistance;
  vec3 m_LegStart;
  vec3 m_LegEnd;
  bool m_IsLastWaypoint = false;
  float m_TurnRate = 100.0f;
  HeldWaypoint m_Current;
  // The current waypoint's next, as it was when the cow set off for it.
  HeldWaypoint m_Next;
  // The cow's own chances: its idles never move the race's stream.
  RandomStream m_Rng;
  // Seconds until the next idle starts after a stop (negative: none due).
  float m_IdleDelay = -1.0f;
  // Seconds until the dead cow next asks whether it may vanish (negative: no asking).
  float m_DisappearCheck = -1.0f;
  bool m_PhysicsActive = false;
  // Where the transition (starting or stopping) has reached, in its frames.
  float m_TransitionFrame = 0.0f;
  // The place and heading the physics steps walked the cow to, set on it
  // after the frame's steps.
  vec3 m_WalkPosition;
  vec3 m_WalkForward;
  bool m_WalkPending = false;
  // Set once the cow has taken its place in the running level.
  bool m_Standing = false;
  std::string m_IdleName;
  SoundFileSetRef m_Sounds;
  int m_DustSequence = 0;
  int m_WaterSequence = 0;
  int m_DustEmitters[2] = {};
  int m_WaterEmitters[2] = {};
  vec3 m_EmitterOffsets[2];
  bool m_DustOn = false;
  bool m_WaterOn = false;
};
