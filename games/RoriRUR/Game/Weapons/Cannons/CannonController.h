/*
 * Drives a mounted gun from target choice to the fired round, with most state held here and the
 * turning parts owned by the StationaryCannon. In automatic mode two self-repeating timed searches
 * fill m_Targets and then pick m_Target from it, and the aim step leads that target, compares
 * wanted and current yaw and pitch, and schedules the start or stop of fire. Both that path and a
 * manual trigger go through StartFire, which checks ammunition and reloading before StartAltFire.
 * Shoot then draws a scattered direction and FireAt launches the round, adds heat and stamps the
 * time that GetFireState measures from. A cannon has to be set before targets can be found.
 */
#pragma once
// The weapon a mounted gun makes for itself and hangs on its mesh: a firearm
// with bullets that fires from the gun's barrel. It turns the gun's two
// rotation elements within their limits, scatters its rounds, fires tracer
// bursts with a pause between them, reloads its drum, heats and cools, and
// in automatic mode picks its own targets.

#include <string>
#include <vector>

#include "foundation/Random.h"
#include "games/RoriRUR/Game/Weapons/Cannons/CannonFaces.h"
#include "games/RoriRUR/Game/Weapons/Classes/WeaponBullet.h"

class ControlObject;
class StationaryCannon;

class CannonController : public WeaponBullet, public ICannonController {
 public:
  static constexpr int kClassId = 0x22571;
  static constexpr int kSaveChunkId = 1033;
  static constexpr int kCannonIdle = 0;
  static constexpr int kCannonTargeted = 2;
  static constexpr int kCannonAutomatic = 3;
  static constexpr int kGatlingAttackIndex = 11;
  // Caps how many candidates get the cone test in one search, not how many pass it. A forced
  // target is listed outside this count.
  static constexpr int kMaxTargets = 50;
  static CRTTIGameScript<CannonController> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  CannonController();

  // ICannonController.
  void SetCannon(StationaryCannon* cannon) override;
  void MountAI(Pawn* pawn) override;
  void StartAutomatic(int side) override;
  void DismountAI() override;
  void SetConeAngle(float degrees) override;
  float GetConeAngle() const override { return m_ConeAngle; }
  void SetMaxHAngle(float degrees) override;
  float GetMaxHAngle() const override { return m_fMaxHAngle; }
  void SetMinVAngle(float degrees) override { m_fMinVAngle = degrees; }
  float GetMinVAngle() const override { return m_fMinVAngle; }
  void SetMaxVAngle(float degrees) override { m_fMaxVAngle = degrees; }
  float GetMaxVAngle() const override { return m_fMaxVAngle; }
  void SetPlayerTurnSpeedH(float degreesPerSecond) override { m_FreeSpeedH = degreesPerSecond; }
  // An operator switches the gun to its own pair of speeds, so the player setters have no effect
  // on the result while m_Operator is set. With the defaults that is 30 degrees a second with an
  // operator and 60 without.
  float GetTurnSpeedH() const override { return m_Operator ? m_OperatorSpeedH : m_FreeSpeedH; }
  void SetPlayerTurnSpeedV(float degreesPerSecond) override { m_FreeSpeedV = degreesPerSecond; }
  float GetTurnSpeedV() const override { return m_Operator ? m_OperatorSpeedV : m_FreeSpeedV; }
  float GetPitch() const override { return m_Pitch; }
  void SetFireParams(int shots, float rate, float longDelay, float range, float damage) override;
  // The count is stored unchecked; zero or less reads as empty in GetFireState and makes the next
  // StartFire reload.
  void SetAmmoCount(int count) override { nAmmo = count; }
  void SetShootVisibleDelay(float seconds) override { m_ShootVisibleDelay = seconds; }
  StationaryCannon* GetCannon() const override { return m_Cannon; }
  Actor* GetTarget() const override { return m_Target; }
  bool IsAimedAndClear() const override { return m_AimedAndClear; }
  vec3 GetShotDirection() override;
  vec3 GetMuzzlePosition() const override;
  vec3 GetVerticalPivotPosition() const override;
  void AimAt(const vec3& point) override;
  float GetAimValue1() const override { return m_AimValueH; }
  float GetAimValue2() const override { return m_AimValueV; }
  void SetBlastEffect(const char* name) override;
  void SetSmokeEffects(const char* name) override;
  void SetEnabled(bool enabled) override { m_Enabled = enabled; }
  bool IsEnabled() const override { return m_Enabled; }
  void StartFire(int mode) override;
  void StopFire() override;
  // Goes straight to StartAltFire, past the ammunition and reload checks and the barrel spin that
  // StartFire puts before it.
  void StartFireIfAllowed(int mode) override { StartAltFire(mode); }
  // The first value is the scatter that DrawRandomOffsets reads for each round, so setting it
  // changes accuracy at once.
  void SetAimValues(float first, float second) override { m_AimValueH = first, m_AimValueV = second; }
  void Die() override;
  vec3 GetAimPoint() const override { return m_AimPoint; }
  void SetControllerFlag(bool flag) override { m_ControllerFlag = flag; }
  int GetAmmoCount() const override { return nAmmo; }
  // Looks at ammunition and the time since the last shot; a running reload is a separate matter,
  // told by IsReloading.
  bool IsReadyToFire() const override { return GetFireState() == kFireReady; }
  void StartReload() override;
  float GetElevation() const override { return m_Pitch; }

  // Own operations.
  virtual void LoadSounds();
  virtual vec3 GetBarrelBasePosition() const;
  virtual vec3 LeadTarget(Actor* target) const;
  // Draws new random offsets on each call, so two calls in a row give two different directions.
  virtual vec3 GetSpreadDirection();
  virtual void SetRateOfFire(float shotsPerMinute);
  virtual void EnterIdleMode();
  virtual void UpdateRotation(float dt);
  virtual void HoldPosition();
  // A look up or down while the gun is busy; the plain gun has none.
  virtual void OnIdlePitch(float /*degrees*/) {}
  virtual void SetTargetYaw(float degrees, bool immediate);
  virtual void UpdateYaw(float dt);
  virtual void SetTargetPitch(float degrees, bool immediate);
  virtual void UpdatePitch(float dt);
  virtual void StartAdjustOrientation();
  virtual void IdleAdjust();
  virtual void AimAndFireCheck();
  virtual void ScheduleFire();
  virtual void StartFireModeAuto();
  virtual void StopDelayedFire();
  virtual void EnterAutomaticMode();
  virtual void AutomaticAimStep();
  virtual void ReturnToRest();
  virtual void AutomaticIdleStep();
  virtual void GetAllTargets();
  virtual void RecalculateTargets();
  // Takes the cosine of the angle, not the angle: a larger value means a narrower cone.
  virtual bool IsInCone(const IControlObject* object, float cosine) const;
  // Lower is better, from 0 for the best target to 1 for the worst.
  virtual float ScoreTarget(const Actor* target, const vec3& forward, const vec3& barrel, const vec3& from) const;
  virtual void CollectTargets();
  virtual bool IsPlayerCandidate(const Actor* player) const;
  virtual void ResumeAutomatic();
  virtual void Reloaded();
  virtual void DrawRandomOffsets();
  virtual void ResolveElements();
  virtual void ResumePlayer();
  virtual void LoadEffects();
  virtual void StartOverheatEffects();
  virtual void StopOverheatEffects();
  virtual void UpdateOverheat();
  virtual void StartAltFire(int mode);
  virtual float GetProlongedFireTime() const;
  virtual void SetProlongedFireTime(float seconds);
  virtual void SetMode(int mode);
  virtual void ApplyMode();
  virtual void AdjustOrientation();
  virtual void AdjustCannonPosition();
  virtual vec3 GetBarrelAxis() const;

  // The weapon chain.
  CRTTI* GetDefaultAttackClass(int kind, int index) const override;
  int GetFireState() const override;
  void FireModeAuto() override;
  void Shoot() override;
  void FireAt(const vec3& direction) override;
  void OnShot(const vec3& origin, const vec3& direction) override { (void)origin, (void)direction; }
  void ResetFire() override;
  float GetDamageAtDistance(const WpnAttackFire* attack, float distance) const override;
  float GetAttackRange(const WpnAttackFire* attack) const override;
  // The comma expression discards the argument and yields false, so no actor can pick this weapon
  // up or use it directly.
  bool IsUsableBy(IUsingActor* player) override { return (void)player, false; }
  void OnCreate() override;
  void OnDestroy() override;
  void OnPostUpdate() override;
  void OnActivateOnModule() override;
  void OnGuardedObjectDestroy(IGSObject* object) override;
  void Save(ISaveFile* file) override;
  void Load(ISaveFile* file) override;
  void PostLoad() override;
  void DescribeState(std::string& out) override;

  int GetMode() const { return m_Mode; }
  int GetAimState() const { return m_AimState; }
  float GetYaw() const { return m_Yaw; }
  float GetTargetYawValue() const { return m_TargetYaw; }
  float GetTargetPitchValue() const { return m_TargetPitch; }
  float GetHeat() const { return m_Heat; }
  bool IsReloading() const { return m_Reloading; }
  int GetRoundShots() const { return m_iShotsPerBurst; }
  float GetLongDelay() const { return m_LongDelay; }
  float GetFireRangeValue() const { return m_fRange; }
  float GetFireDamageValue() const { return m_fDamage; }
  float GetFirePeriodValue() const { return m_FirePeriod; }
  int GetShotsLeftTheBarrel() const { return m_ShotsTotal; }
  Pawn* GetOperatorPawn() const { return m_Operator; }
  int GetConflictSideValue() const { return m_ConflictSide; }
  float GetSpreadDeflection() const { return m_SpreadDeflection; }
  const std::vector<Actor*>& GetTargetList() const { return m_Targets; }
  ControlObject* GetMuzzleObject() const { return m_MuzzleObject; }
  int GetOverheatEffect() const { return m_EffectIds[4]; }

  float m_fMaxHAngle = 100.0f;
  float m_fMinVAngle = -45.0f;
  float m_fMaxVAngle = 45.0f;

 private:
  // These values index both m_ElementNames and m_Elements, so a new entry needs its name and its
  // starting index at the same position, ahead of kElements.
  enum EElement { kHoriz = 0, kVert, kHorizFallback, kHorizAlt, kBarrel, kDrum, kMuzzle, kRotBarrel, kHandGrip, kElements };
  void PoseElements();
  vec3 ElementWorldPos(int element) const;
  float DampedStep(float current, float target, float base, float speed, float dt, bool wraps) const;
  void AddHeat();
  void Guard(IGSObject* object);
  void ScheduleStopFire();
  // True from the moment a delayed stop is scheduled until it runs or is cancelled. It has to be
  // cleared together with that timer, or no later stop could be scheduled.
  bool m_StopPending = false;

  // Names may repeat: three horizontal entries share one, and so do the barrel and the muzzle.
  std::string m_ElementNames[kElements] = {"DRotHoriz", "DRotVert", "DRotHoriz", "DRotHoriz", "DBarrel",
                                           "drotdrumm", "DBarrel",   "DRotBarrel", "bone_handgrip"};
  // A negative index means the mesh part has not been found, and the reload then skips the drum's
  // turn.
  int m_Elements[kElements] = {-1, -1, -1, -1, -1, -1, -1, -1, 0};
  StationaryCannon* m_Cannon = nullptr;
  Pawn* m_Operator = nullptr;
  int m_ConflictSide = 0;
  float m_SpreadDeflection = 0.0f;
  float m_SpreadRoll = 0.0f;
  float m_ConeAngle = 55.0f;
  // Limits which targets may be listed and chosen, while m_LimitCosine decides whether the chosen
  // one is still followed. At the initial 0 a cone takes in everything less than 90 degrees off
  // the rest direction.
  float m_ConeCosine = 0.0f;
  float m_LimitCosine = 0.0f;
  Actor* m_Target = nullptr;
  bool m_AimedAndClear = false;
  float m_LongDelay = 0.0f;
  // In degrees, compared with the yaw and pitch errors combined, not with each on its own.
  float m_AimFireTolerance = 15.0f;
  float m_FreeSpeedH = 60.0f;
  float m_FreeSpeedV = 500.0f;
  float m_OperatorSpeedH = 30.0f;
  float m_OperatorSpeedV = 250.0f;
  float m_DampingH = 0.5f;
  float m_DampingV = 0.5f;
  // The three weights are divided by their sum, so just their proportions matter: with 5, 5 and 20
  // the angle from the rest direction makes up two thirds of a target's score.
  float m_WeightBarrel = 5.0f;
  float m_WeightDistance = 5.0f;
  float m_WeightForward = 20.0f;
  // In the cannon's local space; it is turned to world space at each use, so the cones follow a
  // gun whose carrier moves.
  vec3 m_RestDirection = vec3(-1.0f, 0.0f, 0.0f);
  vec3 m_VertPivot;
  vec3 m_HorizPivot;
  float m_BarrelOffsetH = 0.0f;
  float m_BarrelOffsetV = 0.0f;
  float m_ShootVisibleDelay = 0.0f;
  bool m_Enabled = true;
  bool m_ControllerFlag = false;
  vec3 m_AimPoint;
  ControlObject* m_MuzzleObject = nullptr;
  float m_AimOffsetYaw = 0.0f;
  float m_AimOffsetPitch = 0.0f;
  float m_Yaw = 0.0f;
  float m_TargetYaw = 0.0f;
  float m_Pitch = 0.0f;
  float m_TargetPitch = 0.0f;
  // 0 until the first aim check, then 1 for aimed with a clear line, 2 for aimed but blocked, and
  // 3 for still turning towards the target.
  int m_AimState = 0;
  std::vector<Actor*> m_Targets;
  vec3 m_SearchCentre;
  // The zero vector stands for no earlier position, and the first search then treats the gun as
  // standing still.
  vec3 m_LastPosition;
  float m_ReloadDrumTime = 0.1f;
  float m_ReloadTime = 0.5f;
  bool m_FireInput = false;
  bool m_FireInputBefore = false;
  bool m_Reloading = false;
  // Runs from 0 to 1. At 0.05 a round, twenty rounds without cooling between them fill it from
  // cold.
  float m_Heat = 0.0f;
  float m_HeatStart = 0.05f;
  float m_HeatCooling = 0.15f;
  // Slot 4 marks the overheat effect: nonzero from the first round until the heat is back to zero.
  int m_EffectIds[8] = {0, 0, 0, 0, 0, 0, 0, 0};
  int m_Mode = -1;
  int m_SavedMode = -1;
  // Scatter as a percentage of distance: 2 lets a round stray up to about 2 units sideways for
  // every 100 flown.
  float m_AimValueH = 0.0f;
  float m_AimValueV = 2.4f;
  int m_ShotsTotal = 0;
  std::string m_SoundSets[2];
  // The gun's own draws: a gatling's scatter must not move the race's stream.
  RandomStream m_Random;
};

// Behaves exactly like its base; the separate class id and RTTI object let the class system tell
// the two apart.
class CannonControllerOnWagon : public CannonController {
 public:
  static constexpr int kClassId = 0x22572;
  static CRTTIGameScript<CannonControllerOnWagon> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
};
