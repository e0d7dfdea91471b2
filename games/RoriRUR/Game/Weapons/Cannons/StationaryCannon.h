#pragma once
// A mounted gun placed in a level: a gatling on a stand, a small gatling whose
// barrel a player can take away, or one bolted to a wagon. The cannon keeps
// the seat and its operator, the barrel's spin, the barrel's unmounting,
// damage and death and the replicated occupant and ammunition; everything
// about aiming and firing is its controller's, which it makes for itself.

#include <string>

#include "games/RoriRUR/Game/Actors/BrimelActor.h"
#include "games/RoriRUR/Game/Actors/Pawn.h"
#include "scripting/LevelScript/Control/ControlFaces.h"
#include "scripting/LevelScript/Instants/AIInstants.h"
#include "scripting/LevelScript/Params/ParamFaces.h"
#include "scripting/LevelScript/Vehicles/VehicleFaces.h"

class CannonController;
class ICannonController;

class StationaryCannon : public BrimelActor,
                         public ISeatVehicle,
                         public IGetInOutVehicle,
                         public ipar_ForcedStationaryCannonTarget,
                         public IStationaryCannon {
 public:
  static constexpr int kClassId = 0x2256D;
  static constexpr int kSaveChunkId = 1034;
  static constexpr int kUseGetIn = 27;
  static constexpr int kUseGetOut = 28;
  static constexpr int kUseRemount = 42;
  static constexpr int kUseUnmount = 43;
  static constexpr int kNetShotMessage = 59;
  static constexpr int kNeutralSide = 2;
  static CRTTIGameScript<StationaryCannon> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  // One copy for every cannon: saved with each, taken from the last loaded.
  static float s_BarrelSpinAcceleration;
  static float s_MaxBarrelSpinSpeed;

  StationaryCannon();
  ~StationaryCannon() override;

  virtual ICannonController* GetController() const { return m_Controller; }
  virtual CannonController* GetCannonController() const;
  virtual void CreateController();
  virtual void SetControllerFlag(bool flag);
  virtual void MountPlayer(Pawn* pawn);
  virtual void DismountPlayer();
  virtual void SetReloadingOff(bool off) { m_ReloadingOff = off; }
  virtual void DetachFXes();
  // The level's scripts name the gun, never its controller (made after the
  // level's references are bound): its look-over is started through here.
  virtual void AdjustCannonPosition();
  virtual void StartOwnAutomatic();
  virtual void MountAI(Pawn* pawn);
  virtual void DismountAI();
  // A gunner's own task mans the gun without its seat: the gun takes him
  // only while nobody else operates it.
  virtual bool SetOperator(Pawn* pawn);
  virtual void StopOperating();
  // The operator's place at the gun: -1 when the gun's model has none.
  int FindOperatorElement() const;
  // The element of the operator's left or right grip: -1 when the gun's
  // model has none.
  int FindGripElement(bool left) const;
  // Which way the operator looks: along the barrel's turning element, or the
  // way the gun faces when its model has no such element. Horizontal, unit.
  vec3 GetOperatorFacing() const;
  // The element that turns with the barrel about the vertical.
  static constexpr const char* kTurnElement = "drothoriz";
  virtual bool HasFreeSeat() const { return m_HasSeat && !m_SeatOccupant && !m_Occupied; }
  virtual vec3 GetSeatOffset() const { return vec3(); }
  virtual bool IsSeatTaken() const { return m_SeatOccupant != nullptr; }
  virtual void DeleteSeat() { m_HasSeat = false; }
  // The occupant's own collisions (its control flag 1) while it sits.
  virtual void DisableOccupantCollisions();
  virtual void EnableOccupantCollisions();
  virtual Pawn* GetSeatOccupant() const { return m_SeatOccupant; }
  virtual void GetAimFrame(vec3& back, vec3& up, vec3& right) const;
  virtual vec3 GetPivotPosition() const;
  virtual void StartBarrelSpin(int value);
  virtual void StopBarrelSpin();
  virtual void UpdateBarrelSpin();
  virtual void StopSpinSound();
  virtual void OnSpinSpeed(float speed) { (void)speed; }
  virtual void ResolveBarrelElement();
  virtual void UnmountBarrel(IUsingActor* user);
  virtual void RemountBarrel(IUsingActor* user);
  // The seat's own get in and out (IGetInOutVehicle forwards here).
  virtual void GetInPawn(Pawn* pawn);
  virtual void GetOutPawn(Pawn* pawn);
  virtual void OnPawnSeated(Pawn* pawn);
  virtual void OnPawnLeftSeat(Pawn* pawn);
  virtual bool IsOccupant(const IGSObject* pawn) const { return pawn && pawn == static_cast<const IGSObject*>(m_Operator); }
  virtual bool IsEmpty() const { return !m_Operator && !m_BarrelUnmounted; }
  // The replicated count taken by a machine that does not own the gun.
  virtual void SyncAmmoFromReplication();
  // A shot of the controller in a network game; false when this machine
  // fires nothing.
  virtual bool FireNetShot(const vec3& origin, const vec3& direction);

  // IStationaryCannon.
  void SetFireParams(int shots, float rate, float longDelay, float range, float damage) override;
  void SetUnlimitedClip(bool unlimited) override { (void)unlimited; }
  // ISeatVehicle.
  bool IsSeated(IGSObject* being) const override;
  bool AreSeatsFree() const override { return !m_SeatOccupant; }
  // IGetInOutVehicle.
  void GetIn(Actor* actor) override;
  void GetOut(Actor* actor) override;
  Actor* GetOccupant() const override;
  // ipar_ForcedStationaryCannonTarget.
  void SetForcedTarget(Actor* target, bool forceShoot) override;
  Actor* GetForcedTarget() override { return m_ForcedTarget; }
  bool GetForceShoot() override { return m_ForceShoot; }

  int GetUseType(IUsingActor* player) override { return (void)player, kUseGetIn; }
  bool HandleUse(IUsingActor* player, int type, bool queryOnly) override;
  bool IsUsableBy(IUsingActor* player) override;
  void Die() override;
  void OnCreate() override;
  void OnDestroy() override;
  void OnFrame() override;
  void OnPostUpdate() override;
  void OnActivateOnModule() override;
  void OnGuardedObjectDestroy(IGSObject* object) override;
  void OnReplicatePrepare() override;
  void OnReplicateResolve() override;
  void Appear(IGSObject* reference) override;
  void Disappear(IGSObject* reference) override;
  void Enable() override;
  void Disable() override;
  bool IsEnabled() const override { return m_Enabled; }
  void Save(ISaveFile* file) override;
  void Load(ISaveFile* file) override;
  void PostLoad() override;
  void DescribeState(std::string& out) override;

  bool IsOccupied() const { return m_Occupied; }
  Pawn* GetOperator() const { return m_Operator; }
  bool IsBarrelUnmounted() const { return m_BarrelUnmounted; }
  float GetSpinSpeed() const { return m_SpinSpeed; }
  float GetSpinAngle() const { return m_SpinAngle; }
  float GetSpinAcceleration() const { return m_SpinAcceleration; }
  int GetBarrelElement() const { return m_BarrelElementId; }
  int GetSpinSoundHandle() const { return m_SpinSoundHandle; }

  int nRoundShots = 0;
  float fRateOfFire = 400.0f;
  float fLongDelay = 0.0f;
  float fFireRange = 12000.0f;
  float fFireDamage = 210.0f;
  float fMaxHAngle = 45.0f;
  float fMinVAngle = -30.0f;
  float fMaxVAngle = 30.0f;
  float m_fShootVisibleDelay = 0.0f;
  bool m_ReloadingOff = false;
  float fProlongedFireTime = 3.0f;
  bool m_bIsCameraCannon = true;
  bool m_CanUnmountBarrel = true;
  qrv::string m_UnmountWeaponClass = qrv::string("WeaponGatlingPlayer");
  IGSObject* repl_NetOccupant = nullptr;
  int repl_AmmoCount = -1;

 protected:
  // Kinds differ by these.
  CRTTI* m_ControllerClass = nullptr;
  std::string m_GunnerElement = "dgunnerpos";
  std::string m_SecondGunnerElement = "dgunnerpos1";
  std::string m_LeftHandElement = "lhanddummy";
  std::string m_RightHandElement = "rhanddummy";
  std::string m_BarrelElement = "drotbarrel";
  vec3 m_SpinAxis = vec3(0.0f, 0.0f, 1.0f);
  int m_ModelCount = 12;
  std::string m_MeshNameKept = "gatling.msh";
  std::string m_BlowEffect = "FXBlowWalker";
  // The elements an unmounted barrel takes with it.
  const char* const* m_BarrelParts = nullptr;
  int m_BarrelPartCount = 0;

 private:
  void BuildSeat();
  void Guard(IGSObject* object);
  void KillOperator(const vec3& point, const vec3& direction);

  ICannonController* m_Controller = nullptr;
  bool m_Occupied = false;
  Pawn* m_Operator = nullptr;
  Pawn* m_SeatOccupant = nullptr;
  bool m_HasSeat = false;
  int m_GunnerElementId = -1;
  vec3 m_SavedVectors[2];
  vec3 m_MountOffsets = vec3(30.0f, 80.0f, -40.0f);
  float m_MountValue60 = 60.0f;
  float m_MountValue82 = 82.0f;
  int m_BarrelElementId = -1;
  float m_SpinAngle = 0.0f;
  float m_SpinAcceleration = 0.0f;
  float m_SpinSpeed = 0.0f;
  float m_LastSpinTime = 0.0f;
  bool m_SpinningUp = false;
  int m_SpinParameter = 0;
  float m_SavedMovement[3] = {-1.0f, -1.0f, -1.0f};
  bool m_SavedAIPhysics = false;
  Actor* m_ForcedTarget = nullptr;
  bool m_ForceShoot = false;
  bool m_Enabled = true;
  float m_ExitClimb = -300.0f;
  std::string m_SpinSound = "Data/Sounds/Weapon/JeepCannonSpin";
  int m_SpinSoundHandle = 0;
  float m_GunFactors[2] = {0.7f, 1.6f};
  bool m_BarrelUnmounted = false;
  bool m_FirstAmmoSync = true;
  bool m_Loading = false;
};

class GatlingBig : public StationaryCannon {
 public:
  static constexpr int kClassId = 0x2256E;
  static CRTTIGameScript<GatlingBig> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  GatlingBig();
};

class GatlingSmall : public StationaryCannon {
 public:
  static constexpr int kClassId = 0x2256F;
  static CRTTIGameScript<GatlingSmall> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  GatlingSmall();
  bool HandleUse(IUsingActor* player, int type, bool queryOnly) override;
  void UnmountBarrel(IUsingActor* user) override;
  void RemountBarrel(IUsingActor* user) override;
};

class GatlingBigOnWagon : public StationaryCannon {
 public:
  static constexpr int kClassId = 0x22570;
  static CRTTIGameScript<GatlingBigOnWagon> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  GatlingBigOnWagon();

  IGSObject* m_Wagon = nullptr;
};
