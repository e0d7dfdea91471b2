#pragma once
// The brain of a human AI body: it gives the body hearing, pain and sight
// made from the body's sense fields, hears only what lies within the body's
// hearing range, builds the human scenario generators, and keeps what its
// firing, throwing, boxing and seats need between frames and in a save.

#include <string>
#include <vector>

#include "foundation/Random.h"
#include "games/RoriRUR/Game/AI/Controllers/AIController.h"
#include "scripting/LevelScript/Vehicles/VehicleFaces.h"

class IGSObject;
class ISGChunk;
class NewAIHuman;
class Weapon;
template <typename T>
class CRTTIFieldTyped;

// The record of the last throw arc the brain computed.
struct TrajectoryInfo {
  float arcHeight = 0.0f;
  vec3 point;
  bool blocked = false;
};

class AIControllerHuman : public AIController, public IAITorchController {
 public:
  static constexpr int kClassId = 0x221DF;
  static constexpr int kSaveChunkId = 1084;
  static constexpr int kBoxAnims = 12;
  // The human generators, in the order the brain asks them.
  static constexpr const char* kGeneratorClasses[] = {
      "CanThrowGrenade",  "CanLean",          "CanClimb",           "CanJumpDown",
      "CanThrowBack",     "CanShootDownExplosives", "EnemySpotted", "InVehicle",
      "PerformEditorActivity", "PerformOrder", "RunAwayCheck",      "SeekEnemyCheck",
      "ScenariosFilterHuman",  "WaitForEnemyActionCheck", "SuspectSpotted", "AlarmLevelChanged",
      "MeleeFightCheck",  "EngageFightCheck", "SomethingStrangeNoticed", "MissionFailed",
      // The player standing in the walk's way stops it, and only then.
      "MustStopAndWait"};
  static CRTTIGameScript<AIControllerHuman> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  AIControllerHuman();
  ~AIControllerHuman() override;

  void OnCreate() override;
  void OnDestroy() override;
  // The brain's own binding, then the body's hearing, pain and sight.
  void SetPawn(NewAI* pawn) override;
  void InitGenerators() override;
  bool IsActivityDone() const override;
  // Only noises from within the body's hearing range reach the reactions.
  void OnNoise(Actor* source, float loudness, int type, bool delayed) override;
  void ProcessSeenObjects(const std::vector<IGSObject*>& objects) override;
  void SetConfusionState(int state) override;
  void Unfreeze() override;
  void SetDead() override;
  void Save(ISaveFile* file) override;
  void Load(ISaveFile* file) override;
  void PostLoad() override;
  void DescribeState(std::string& out) override;
  void UpdateFightNode() override;

  virtual void ApplySightRange();
  virtual void ApplyMinRecognitionRange();
  virtual void ApplyMaxRecognitionRange();
  virtual void SetDeadBodySightRange(float distance);
  // Sight follows the alarm level: the view angle of the level.
  void OnAlarmLevelChanged() override;

  // The body's sense fields, read through its class's registered fields
  // (the human body registers them); a body without one reads its default.
  enum BodyRange { kHearingRange, kSightRange, kMinRecognitionRange, kMaxRecognitionRange, kDeadBodyRange, kRanges };
  float GetBodyRange(BodyRange which) const;
  // Whether a source at that distance is heard at all.
  bool IsWithinHearingRange(const IGSObject* source) const;
  float GetCosHalfFireAngle() const { return m_CosHalfFireAngle; }
  const float* GetBoxAnimFPS() const { return m_BoxAnimFPS; }
  bool IsInVehicle() const override { return m_InVehicle; }
  bool InsideVehicle() const override { return m_InVehicle; }
  void SetOnStationaryGun(bool onGun) override { m_OnStationaryGun = onGun; }
  bool IsOnStationaryGun() const override { return m_OnStationaryGun; }
  bool InsideCannon() const override { return m_OnStationaryGun; }
  // ---- seats and vehicles (AIControllerHumanSeats.cpp) ----
  // The seat is kept for the body until it sits in it; the vehicle is saved
  // and the seat found again on it after a load.
  void SetVehicleSeat(ISeatVehicle* vehicle, int kind, float delay) override;
  SeatInfo* GetSeat() const override { return m_SeatVehicle.Get() ? m_VehicleSeat : nullptr; }
  void OnGotIn() override;
  // Script method "GotOut".
  void GotOut() override;
  void SetDrivenVehicle(IDrivenVehicle* vehicle) override;
  IDrivenVehicle* GetDrivenVehicle() const override;
  IGSObject* GetVehicleWaypointTarget() override;
  void OnVehicleReachedWaypoint() override;
  void OnVehicleWaitDone() override;
  void OnThrownFromVehicle(const vec3& point, const vec3& direction) override;
  ISeatVehicle* GetSeatVehicle() const;

  // The torch (AIControllerHumanTorch.cpp): lit, the body carries it and
  // its motion takes the torch forms; put out, it lets it go.
  virtual void LightTorch();
  virtual void PutOutTorch();
  virtual bool IsTorchLit() const { return m_RequestedTorch; }
  virtual void UseTorch(float value);
  virtual void StopUsingTorch();
  void EnableTorch(float lightSize) override { UseTorch(lightSize); }
  void DisableTorch() override { StopUsingTorch(); }

  // ---- firing (AIControllerHumanShoot.cpp) ----
  // On: the shot decision runs now and every 0.2 s; off: it stops and both
  // hands' timers start again.
  void EnableFiring(bool enable) override;
  void UpdateShootDecision();
  void UpdateShootDecisionOnce();
  bool ShootOnce(int hand);
  // One shot attempt: the aim inside the hand's cone and, when asked, the
  // line from the muzzle free up to the aim point.
  bool TryShoot(int hand, bool force, bool checkFireLine);
  // Room around the body for a weapon that needs it: no terrain and no
  // object but the body and carried things in the box 250 to each side and
  // 15 to 200 above its feet; the answer is kept for half a second.
  bool IsSurroundingClear();
  bool IsInFireCone(int hand, const vec3& point) const;
  void ResetShootTimer(int hand);
  void UpdateWeaponParams() override;
  void ReloadHand(int hand) override;
  void OnWeaponNotify(int ignored, uint8_t flags);
  float GetShotDeviation(const IGSObject* target) const override;
  float GetTargetDeviationFactor(const IGSObject* target) const override;
  float GetDeviationDifficultyFactor(const IGSObject* target) const;
  // The fire tasks' shot: the miss decision, then one shot of the hand
  // with the fire line checked; the periodic decision waits for the next
  // timer reset.
  bool FireWeapon(int hand, bool directAim) override;
  void EndShot(int hand) override { ResetShootTimer(hand); }
  float GetPoseExitValue() const override { return 0.75f; }
  // ---- the aimed single shot (AIControllerLean.cpp) ----
  bool ShouldMissShot(IGSObject* target, int stance, bool weaponFlag) override;
  void SetTarget(IGSObject* target, int mode) override;
  bool CanHitPoint(int hand, const vec3& point) override;
  bool FireWeapon(int hand, bool firstFlag, bool secondFlag) override;
  // ---- end of the aimed single shot ----
  // Whether the shot at the target must miss, with the right hand's weapon.
  bool DecideMiss(IGSObject* target);
  // The offset of a shot that must miss, on the brain's own stream.
  vec3 DrawAimScatter();
  int GetShootHand() const { return m_ShootHand; }
  float GetNextShootTime() const { return m_NextShootTime; }
  int GetShotsFired() const { return m_ShotsFired; }
  bool IsShootingBusy() const { return m_ShootingBusy; }
  float GetShotDelay() const { return m_ShotDelay; }
  float GetShotDelayRandom() const { return m_ShotDelayRandom; }
  float GetFiringDeviation() const { return m_FiringDeviation; }

  // ---- throwing (AIControllerHumanThrow.cpp) ----
  // Dynamite at a still enemy 10 to 25 m off, when an arc over the way lands
  // near him; the full arc test runs once a check period.
  bool ShouldThrowGrenade() override;
  // The grenade gate asks this brain's own decision, timing and arc both.
  bool CanThrowGrenadeNow() override { return ShouldThrowGrenade(); }
  // Sampled at most once a second: whether the enemy moved since the last sample.
  bool HasEnemyMoved(IGSObject* enemy, float now);
  // The arc from `from` through a peak `arcHeight` above it half way to
  // `to`: lowered under a ceiling it meets, blocked by a wall or the floor.
  const TrajectoryInfo& ComputeThrowArc(const vec3& from, const vec3& to, float arcHeight);
  float GetThrowArcHeight() const { return m_ThrowArcHeight; }
  bool IsThrowPossible() const { return m_ThrowPossible; }
  // Sends the object from `start` on the arc to `target`, spinning.
  void LaunchThrownObject(IGSObject* object, const vec3& start, const vec3& target, float arcHeight);
  void ThrowObject(IGSObject* object, const vec3& from, const vec3& to, float height) override {
    LaunchThrownObject(object, from, to, height);
  }
  // A trace `distance` long from `from` towards `to` (moved to the trace's
  // end); false without a direction.
  bool TraceTowards(SCollision& result, const vec3& from, vec3& to, float distance, IControlObject* ignore);

  // ---- the close fight (AIControllerCloseFight.cpp) ----
  void MeleeAttack(bool attacking) override { SetMeleeAttackFlag(attacking); }
  // Gives the value to the body's melee-attack flag.
  void SetMeleeAttackFlag(bool value);
  // ---- end of the close fight ----

  // ---- boxing speeds (AIControllerCloseFight.cpp) ----
  // The boxer's clips are scaled with his walk, which falls with his health.
  void SetBoxingMode(bool on) override;
  void StoreBoxAnimsFPS();
  void RestoreBoxAnimsFPS();
  // The index of the abstract animation in the boxing table, -1 for another.
  static int GetBoxAnimIndex(int animation);
  void ApplyBoxingAnimSpeeds();
  float GetBoxingMoveSpeedFactor() const;
  float GetBoxingHitSpeedFactor() const;
  // ---- end of boxing speeds ----
  void SetReadyWeaponRequest(int request);
  int GetReadyWeaponRequest() const { return m_ReadyWeaponRequest; }
  float GetReadyWeaponRequestTime() const { return m_ReadyWeaponRequestTime; }

 private:
  // ---- taking and walking fight nodes (AIControllerHumanFight.cpp) ----
  void TakeFightNode();
  void MoveOnToFightNode(FightNode* node);
  void HoldFightNode(FightNode* node);
  // Leaning out of cover, or about to: the lean scenario runs the body.
  bool IsLeaningOut() const;
  void LeaveFightNodes();
  bool IsWalkingToFightNode() const;
  // " route <node> <node> ...": the nodes the brain has reserved on its way.
  void DescribeFightRoute(std::string& out) const;

  void CreateSenses();
  void FindBodyFields();
  NewAIHuman* HumanBody() const;
  Weapon* HandWeapon(int hand) const;
  bool IsShotLineClear(Weapon* weapon, const vec3& aim, bool hasAim);
  // Whether the gun took the pull as a shot.
  static bool StartFiring(Weapon* weapon);
  static void StopFiring(Weapon* weapon);
  // " shots <n> hand r|l next <t>[ dry]".
  void DescribeShooting(std::string& out) const;
  // What the firing keeps beyond the human chunk's own values.
  void SaveShooting(ISGChunk& out) const;
  void LoadShooting(ISGChunk& in);
  int m_ShotsFired = 0;
  float m_LastShotStamp = -100.0f;
  bool m_LastQuickShot = false;
  RandomStream m_ShotRandom;

  // Looked up once per body, not per noise.
  const CRTTIFieldTyped<float>* m_BodyFields[kRanges] = {};

  int m_ReservedInt = 0;
  bool m_ReservedBool = false;
  float m_HalfFireAngle = 20.0f;
  float m_MinVerticalTolerance = 0.4f;
  float m_ToleranceDistance = 300.0f;
  float m_CosHalfFireAngle = 0.0f;
  bool m_ShootingBusy = false;
  float m_NextShootTime = 0.0f;
  int m_ShootHand = 0;
  float m_ShotDelay = 0.0f;
  float m_ShotDelayRandom = 0.0f;
  float m_FiringDeviation = 0.0f;
  LiveObjectRef<IGSObject> m_DrivenVehicle;
  bool m_InVehicle = false;
  bool m_OnStationaryGun = false;
  SeatInfo* m_VehicleSeat = nullptr;
  // The vehicle the seat belongs to: a vehicle gone takes its seats along.
  LiveObjectRef<IGSObject> m_SeatVehicle;
  float m_ThrowCheckPeriod = 1.0f;
  float m_MaxThrowArcHeight = 500.0f;
  float m_ThrowArcHeightPerDistance = 0.5f;
  float m_ThrowLandingTolerance = 200.0f;
  float m_LastThrowCheckTime = -100.0f;
  float m_ReservedFloat = -100.0f;
  float m_ThrowArcHeight = 500.0f;
  bool m_ThrowPossible = false;
  NewAI* m_Body = nullptr;
  float m_LastClearCheckTime = -100.0f;
  bool m_SurroundingClear = false;
  bool m_ReservedShotFlag = false;
  TrajectoryInfo* m_Trajectory = nullptr;
  vec3 m_ArcApex;
  vec3 m_ArcEnd;
  vec3 m_EnemyPos;
  float m_EnemyPosTime = -1.0f;
  bool m_EnemyMoved = false;
  std::vector<IGSObject*> m_TempObjects;
  float m_BoxAnimFPS[kBoxAnims];
  int m_ReadyWeaponRequest = -1;
  float m_ReadyWeaponRequestTime = -1.0f;
  bool m_ReservedFlags[3] = {true, true, false};
  LiveObjectRef<IGSObject> m_HintPoint;
  LiveObjectRef<IGSObject> m_ReservedRef;
  bool m_RequestedTorch = false;
  // What the throw's traces look through, filled anew by each.
  std::vector<IControlObject*> m_TraceIgnoreList;
  // The spin of a thrown object, from the brain's own stream.
  RandomStream m_ThrowRandom{0x7A11Dull};
  // The height of the arc the last launch flew (raised to a target above
  // it); -1 until the brain has thrown.
  float m_LaunchedArcHeight = -1.0f;
  // " seat <vehicle>/<role>" while he holds one, " driven <vehicle>" while
  // he drives one.
  void DescribeSeat(std::string& out) const;
  // Both hand weapons shown or hidden while he sits.
  void ShowHandWeapons(bool show);
  // " throw=yes|no arc=<height>" once the brain has weighed a throw, and
  // " thrown-arc=<height>" once it has thrown.
  void DescribeThrowing(std::string& out) const;
};
