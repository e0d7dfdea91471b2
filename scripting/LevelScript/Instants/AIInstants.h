#pragma once
// Level scripts bringing hidden AI characters into play at spawners or
// where they were placed, retuning a stationary cannon and calling a
// transport to the player. Cannons and transports belong to later parts of
// the game: they are reached through the faces below and left alone when an
// object lacks them.

#include "foundation/Math/MathTypes.h"
#include "foundation/qrv_vector.h"
#include "games/RoriRUR/Game/Object/ControlObject.h"
#include "games/RoriRUR/Game/Object/Spawner.h"
#include "race/RaceCar/ResourceUser.h"
#include "scripting/LevelScript/Action.h"
#include "scripting/LevelScript/InstantAction.h"
#include "scripting/LevelScript/SharedFaces.h"

class INewAI;
class CRTTIInterface;

// An AI character's brain, as scripts steer it.
class IAIScriptedController {
 public:
  virtual ~IAIScriptedController() = default;
  // Whether the brain keeps a record of the enemy (it would fight it).
  virtual bool HasEnemyInfo(IGSObject* enemy) const = 0;
  virtual void SetActiveEnemy(IGSObject* enemy) = 0;
  virtual void Reconsider(int reason, bool now) = 0;
  virtual void SetDynamiteTimer(float seconds) = 0;
};

// What scripts set on an AI character itself.
class IAIScripted {
 public:
  virtual ~IAIScripted() = default;
  virtual IAIScriptedController* GetScriptedController() const = 0;
  // The character's object-count state, which its brain needs to take orders.
  virtual bool IsCounted() const = 0;
  // Conflict sides: whether the two would fight each other.
  virtual bool IsConflictEnemy(IGSObject* other) const = 0;
  // The brain picks its own first enemy until a script names one.
  virtual void SetPicksOwnEnemy(bool own) = 0;
  virtual void SetLookAtTarget(IGSObject* target, int kind, bool canTurn, bool scripted, float blendIn,
                               float blendOut) = 0;
  virtual void ClearLookAtTarget(bool scripted) = 0;
  virtual void SetHighPriorityTarget(bool high) = 0;
  virtual void SetAlarmLevelChangeLocked(bool locked) = 0;
  // -1: no dynamite at all.
  virtual void SetTimeBetweenDynamiteThrows(float seconds) = 0;
};

// A place AI characters fight from.
class IFightNode {
 public:
  static CRTTIInterface s_RTTI;
  virtual ~IFightNode() = default;
  virtual void SetDisabled(bool disabled) = 0;
  // The character holding the node, or null.
  virtual IAIScripted* GetOccupant() const = 0;
};

// A mounted gun; a -1 argument keeps the gun's own value.
class IStationaryCannon {
 public:
  static CRTTIInterface s_RTTI;
  virtual ~IStationaryCannon() = default;
  virtual void SetFireParams(int shots, float rateOfFire, float longDelay, float range, float damage) = 0;
  virtual void SetUnlimitedClip(bool unlimited) = 0;
  // On: the drum refills at once instead of playing its reload.
  virtual void SetReloadingOff(bool off) = 0;
};

// A transport that can be sent for the player; false when it finds no route.
class ITransportVehicle {
 public:
  virtual ~ITransportVehicle() = default;
  virtual bool CallTo(const vec3& destination) = 0;
};

// The transport registry's vehicle of a kind (1 helicopter, 2 boat), or null.
class ITransportRegistry {
 public:
  virtual ~ITransportRegistry() = default;
  virtual ITransportVehicle* GetTransport(int kind) const = 0;
};

class InstantSpawnAI : public InstantAction {
 public:
  static constexpr int kClassId = 0x22221;
  static CRTTIGameScript<InstantSpawnAI> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  void Execute() override;
  // The first spawner, in a freshly shuffled order, that takes a spawn now.
  virtual Spawner* PickSpawner();

  qrv::vector<INewAI*> aAIs;
  qrv::vector<Spawner*> aSpawners;
  ActionList aOnFailure;
  int nAIToSpawn = 1;
  float fMinSpawnDistance = 1500.0f;
  float fMaxSpawnDistance = 3000.0f;

 private:
  bool FindSpawnPosition(INewAI* ai, Spawner*& spawner, vec3& position);
};

class InstantSetActiveEnemy : public InstantAction {
 public:
  static constexpr int kClassId = 0x2220C;
  static CRTTIGameScript<InstantSetActiveEnemy> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  void Execute() override;

  INewAI* cAI = nullptr;
  GameObject* cEnemy = nullptr;
};

class InstantLookAt : public InstantAction {
 public:
  static constexpr int kClassId = 0x22414;
  static CRTTIGameScript<InstantLookAt> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  void Execute() override;

  INewAI* cAI = nullptr;
  ControlObject* cTargetToLookAt = nullptr;
  bool bLookCanTurn = false;
  bool bHighPriorityTarget = false;
};

class InstantDisableFightNode : public InstantAction {
 public:
  static constexpr int kClassId = 0x2221B;
  static CRTTIGameScript<InstantDisableFightNode> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  void Execute() override;

  qrv::vector<IFightNode*> m_acNodes;
  bool m_bDisable = true;
};

class InstantActionEnableAlarmLevelChange : public InstantAction {
 public:
  static constexpr int kClassId = 0x221B3;
  static CRTTIGameScript<InstantActionEnableAlarmLevelChange> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  void Execute() override;

  INewAI* cTarget = nullptr;
  qrv::vector<INewAI*> aTargets;
  bool bEnable = true;
};

class InstantSetTimeBTWDynamiteThrow : public InstantAction, public IResourceUser {
 public:
  static constexpr int kClassId = 0x223CE;
  static CRTTIGameScript<InstantSetTimeBTWDynamiteThrow> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  void Execute() override;
  void GetResourcesUsed(qrv::vector<qrv::string>& resources) const override;

  qrv::vector<INewAI*> aAIs;
  float fTimeBTWDynamiteThrows = -1.0f;
};

class InstantChangeCannonParams : public InstantAction {
 public:
  static constexpr int kClassId = 0x22215;
  static CRTTIGameScript<InstantChangeCannonParams> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  void Execute() override;

  IStationaryCannon* cCannonMesh = nullptr;
  int nShots = -1;
  float fRateOfFire = -1.0f;
  float fLongDelay = -1.0f;
  float fRange = -1.0f;
  float fDamage = -1.0f;
  EEnableDisableLeave eMagicAmmoMode = EEnableDisableLeave::_LEAVE;
};

class InstantCallTransport : public InstantAction {
 public:
  static constexpr int kClassId = 0x221B8;
  static constexpr const char* kRegistryClass = "TransportSystem";
  enum ETransport { _HELICOPTER = 1, _BOAT = 2 };
  static CRTTIGameScript<InstantCallTransport> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  void Execute() override;

  int eTransport = _HELICOPTER;
  ControlObject* cDestination = nullptr;
  ActionList aOnFailure;
};
