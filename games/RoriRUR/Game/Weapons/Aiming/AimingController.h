#pragma once
// The gunner of a mounted gun: a level object that turns the two rotation
// elements of the gun's mount toward a target point, within its angle and
// speed limits, and fires the gun by walking a gun hand's state machine, the
// way a pawn's hand fires a hand-held weapon. It is the weapon's controller,
// so the gun's rounds leave from its barrel along its aim.
//
// The stand-in's mesh elements hang flat on their model, so the mount's
// turning is composed here: the gun holder element is posed by the pitch
// (about the vertical element's pivot) and the yaw (about the horizontal
// element's pivot), and the seated weapon is carried along with it.

#include <memory>
#include <string>

#include "foundation/Random.h"
#include "foundation/qrv_string.h"
#include "games/RoriRUR/Game/Being/BeingStates/IPlayerStateOwner.h"
#include "games/RoriRUR/Game/Object/GameObject.h"
#include "games/RoriRUR/Game/Weapons/WeaponController.h"

class ModelObject;
class Pawn;
class PlayerStateMashine;
class WeaponStationary;

class AimingController : public GameObject, public IPlayerStateOwner, public IWeaponController {
 public:
  static constexpr int kClassId = 0x22318;
  static constexpr int kSaveChunkId = 1033;
  static constexpr int kGunStateIdle = 1;
  static constexpr int kAlternativeBit = 0x400;
  static constexpr uint32_t kFrameHandlers = 0x2200000;
  static CRTTIGameScript<AimingController> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  AimingController();
  ~AimingController() override;

  // Binds the controller to its gun and mount and gives it a fresh gun hand.
  virtual void Init(WeaponStationary* weapon, IWeaponHolder* holder, bool compute);
  virtual void RequestGunState(int state);
  virtual vec3 GetTargetPoint() const { return m_TargetPoint; }
  virtual GameObject* GetCannon() const { return m_Cannon; }
  virtual void SetGunHolderElementName(const char* name) { m_GunHolderElementName = name ? name : ""; }
  virtual void SetHorizontalElementName(const char* name) { m_HorizontalElementName = name ? name : ""; }
  virtual void SetVerticalElementName(const char* name) { m_VerticalElementName = name ? name : ""; }
  virtual void SetTargetPoint(const vec3& point);
  // Where on its aim point the gun aims off; none for a plain gunner.
  virtual vec3 GetAimOffsetVector() const { return vec3(); }
  virtual void UpdateAim();
  virtual void SetMaxHAngle(float degrees) { m_fMaxHAngle = degrees; }
  virtual void SetMinVAngle(float degrees) { m_fMinVAngle = degrees; }
  virtual void SetMaxVAngle(float degrees) { m_fMaxVAngle = degrees; }
  float GetMaxHAngle() const { return m_fMaxHAngle; }
  float GetMinVAngle() const { return m_fMinVAngle; }
  float GetMaxVAngle() const { return m_fMaxVAngle; }
  virtual void SetYawSpeed(float degreesPerSecond) { m_YawSpeed = degreesPerSecond; }
  virtual void SetPitchSpeed(float degreesPerSecond) { m_PitchSpeed = degreesPerSecond; }
  virtual void UpdateRotation(float dt);
  virtual void ResetAim();
  virtual void SetTargetYaw(float degrees, bool immediate);
  virtual void UpdateYaw(float dt);
  virtual void SetTargetPitch(float degrees, bool immediate);
  virtual void UpdatePitch(float dt);
  virtual void RecomputeGeometry();
  virtual void SetFireMode(int mode);
  virtual void HoldFire() { SetFireMode(0); }
  virtual void SetActive(int value) { m_Active = value; }
  virtual void Deactivate() { SetActive(0); }
  virtual void Hide(bool hide);

  // IPlayerStateOwner: the stand-in's guns carry no clips, so only the
  // attack loop takes time, the weapon's time between attacks.
  int32_t GetAnimationId(PlayerStateMashine* machine) override;
  float GetDurationScale(PlayerStateMashine*) override { return 1.0f; }
  float GetLengthOverride(PlayerStateMashine* machine) override;
  float GetBlendScale(PlayerStateMashine*) override { return 0.0f; }
  float GetAnimationLength(int32_t) override { return 0.0f; }
  float GetAnimationTime(int32_t) override { return 0.0f; }
  float GetTime() override;
  void OnStateEntered(PlayerStateMashine* machine, PlayerState* state, bool fromStart) override;
  void OnStateLeft(PlayerStateMashine* machine, PlayerState* state, bool atEnd) override;

  // IWeaponController, kind 3.
  int GetWeaponControllerKind() const override { return 3; }
  bool IsNetOwner() const override;
  vec3 GetWeaponBonePosition(InvObject*) override { return GetBarrelOrigin(); }
  vec3 GetAimDirection() override { return AttackDirection(true); }
  vec3 GetAimDirection2() override { return BarrelDirection(); }
  vec3 GetMuzzlePosition(InvObject*) override { return GetBarrelOrigin(); }
  vec3 GetMuzzleDirection() override { return BarrelDirection(); }
  vec3 GetMuzzleDirection2() override { return BarrelDirection(); }
  vec3 GetWeaponReferencePosition() override { return GetBarrelOrigin(); }
  vec3 GetAimTarget(InvObject*, const vec3& wanted) override { return wanted; }
  void PlayWeaponSound(InvObject* item, const char* name, float a, float b, bool flat) override;
  void PlayWeaponSound3D(const vec3& position, const char* name, float a, float b, float c) override;
  void PlayWeaponSound2D(InvObject* item, const char* name, float volume, bool loop) override;
  vec3 GetCarrierVelocity() const override { return vec3(); }
  Pawn* GetHolderPawn() override { return nullptr; }

  // World position of the barrel (the gun holder element without one); zero
  // without weapon or mount.
  vec3 GetBarrelOrigin() const;
  // The barrel's -X axis; for a gun without a barrel element, the gun
  // holder's, turned toward the wanted yaw by at most the barrel turn limit.
  vec3 BarrelDirection() const;
  // Where the barrel points with the mount at rest (yaw and pitch 0); zero
  // without weapon or mount.
  vec3 GetRestDirection() const;
  vec3 AttackDirection(bool spread);

  void OnCreate() override;
  void OnActivateOnModule() override;
  void OnFrame() override;
  void OnPostUpdate() override;
  void OnDestroy() override;
  void Save(ISaveFile* file) override;
  void Load(ISaveFile* file) override;
  void DescribeState(std::string& out) override;

  WeaponStationary* GetWeapon() const { return m_Weapon; }
  IWeaponHolder* GetHolder() const { return m_Holder; }
  PlayerStateMashine* GetGunStateMashine() const { return m_GunStates.get(); }
  int GetFireMode() const { return m_FireMode; }
  int GetActive() const { return m_Active; }
  float GetYaw() const { return m_Yaw; }
  float GetPitch() const { return m_Pitch; }
  float GetTargetYaw() const { return m_TargetYaw; }
  float GetTargetPitch() const { return m_TargetPitch; }
  void SetDampings(float yaw, float pitch) { m_YawDamping = yaw, m_PitchDamping = pitch; }
  int GetShotsStarted() const { return m_ShotsStarted; }
  int GetReloads() const { return m_Reloads; }

  float m_fMaxHAngle = 100.0f;
  float m_fMinVAngle = -45.0f;
  float m_fMaxVAngle = 45.0f;

 protected:
  ModelObject* HolderModel() const;
  // The weapon's attack loop state for its current fire kind and index; 1
  // when it names none.
  int NextAttackState() const;
  bool IsBusy() const;
  // One reload step's rounds: every slot with room filled (or one round into
  // the first, for a gun that loads a round at a time); false when no slot
  // had room.
  bool RefillOnce();
  // Whether the gun hand is on its way into (another pass of) the reload.
  bool IsHeadedForReload(PlayerStateMashine* machine) const;
  // Poses the gun holder element by the current angles and carries the
  // seated weapon along.
  void ApplyPose();
  void LookUpElements();
  void StartGunStates(int state);
  virtual void OnAttackStartLeft() {}
  virtual void OnAttackLoopLeft();
  virtual void WriteChunk(ISaveFile* file);
  virtual bool ReadChunk(ISaveFile* file);
  void AppendAngles(std::string& out) const;

  WeaponStationary* m_Weapon = nullptr;
  IWeaponHolder* m_Holder = nullptr;
  std::unique_ptr<PlayerStateMashine> m_GunStates;
  vec3 m_YawPivot, m_PitchPivot, m_BarrelPoint, m_BarrelDir;
  qrv::string m_HorizontalElementName = qrv::string("DRotHoriz");
  qrv::string m_VerticalElementName = qrv::string("DRotVert");
  qrv::string m_GunHolderElementName = qrv::string("GunHolder");
  qrv::string m_BarrelElementName = qrv::string("BarrelL");
  qrv::string m_WeaponHolderElementName = qrv::string("Holder");
  int m_HorizontalElement = -1, m_VerticalElement = -1, m_GunHolderElement = -1, m_BarrelElement = -1,
      m_WeaponHolderElement = -1;
  vec3 m_WeaponForward, m_PitchAxis, m_YawAxis, m_PitchAxisNoBarrel;
  GameObject* m_Cannon = nullptr;
  Pawn* m_User = nullptr;
  bool m_YawEnabled = true, m_PitchEnabled = true;
  int m_FireMode = 0;
  int m_Active = 0;
  vec3 m_TargetPoint;
  vec3 m_LastLocalTarget;
  float m_RetargetThreshold = 0.05f;
  bool m_Flag = false;
  float m_AimTolerance = 5.0f;
  float m_YawSpeed = 60.0f, m_YawDamping = 0.5f, m_PitchSpeed = 500.0f, m_PitchDamping = 0.5f;
  float m_VerticalAimOffset = 0.0f, m_HorizontalAimOffset = 0.0f;
  float m_Yaw = 0.0f, m_TargetYaw = 0.0f;
  bool m_YawMoving = false;
  float m_YawReference = 0.0f;
  float m_BarrelTurnLimit = 1.4f;
  float m_Pitch = 0.0f, m_TargetPitch = 0.0f;
  bool m_PitchMoving = false;
  // The gun holder element's rest pose in the mount's frame, and the
  // weapon's seat relative to it; taken when the controller is bound.
  mtx43 m_GunHolderRest;
  mtx43 m_WeaponSeat;
  int m_ShotsStarted = 0;
  int m_Reloads = 0;
  RandomStream m_Random;
};
