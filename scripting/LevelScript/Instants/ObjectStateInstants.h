#pragma once
// What a level script switches on placed objects: loose physics on or off,
// cloth simulation, a walker's locks and alternate collisions, parent-child
// attachment, fire, the module's clutchable
// objects, a kicked door and objects mounted on a moving platform.

#include "foundation/qrv_string.h"
#include "foundation/qrv_vector.h"
#include "games/RoriRUR/Game/Actors/Actor.h"
#include "games/RoriRUR/Game/Actors/ActorSinglePhysics.h"
#include "games/RoriRUR/Game/Inventory/PlatformMount.h"
#include "games/RoriRUR/Game/Object/ModelObject.h"
#include "scripting/LevelScript/InstantAction.h"

// The door that a kick swings open ("DoorRequiredUse").
class IKickableDoor {
 public:
  virtual ~IKickableDoor() = default;
  virtual void KickOpen(int direction, bool first, bool second) = 0;
};

class InstantEnableASP : public InstantAction {
 public:
  static constexpr int kClassId = 0x2221C;
  static CRTTIGameScript<InstantEnableASP> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  void Execute() override;

  qrv::vector<ActorSinglePhysics*> m_acObjects;
  bool m_bEnable = false;
  bool m_bPermanent = false;
  bool bOnlyOnce = false;
};

class InstantEnableCloth : public InstantAction {
 public:
  static constexpr int kClassId = 0x2221D;
  static CRTTIGameScript<InstantEnableCloth> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  void Execute() override;

  qrv::vector<Actor*> m_Objects;
  bool m_Enable = false;
  bool m_Permanent = false;
};

// A walking body (physics type 3) locked in place and switched into, or out
// of, the alternate collision shapes its description file gives.
class InstantPhysicsWalkAltCollisions : public InstantAction {
 public:
  static constexpr int kClassId = 0x223D3;
  static CRTTIGameScript<InstantPhysicsWalkAltCollisions> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  void Execute() override;

  bool bOn = true;
  bool bLockPosition = true;
  bool bLockRotation = true;
  ControlObject* cObjectWithPhysicsWalk = nullptr;
  qrv::string sAlternateCollisionsScript;
};

class InstantAttachTo : public InstantAction {
 public:
  static constexpr int kClassId = 0x2220E;
  static CRTTIGameScript<InstantAttachTo> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  void Execute() override;

  ModelObject* cParentObject = nullptr;
  ModelObject* cChildObject = nullptr;
  qrv::string sParentsElement;
  qrv::string sChildsElement;
  bool bKeepWorldPos = false;
};

class InstantDetach : public InstantAction {
 public:
  static constexpr int kClassId = 0x2221A;
  static CRTTIGameScript<InstantDetach> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  void Execute() override;

  ModelObject* cChildToDetach = nullptr;
  // Level data only: a detached child always keeps its place in the world.
  bool bKeepWorldPos = true;
};

class InstantIgnite : public InstantAction {
 public:
  static constexpr int kClassId = 0x22415;
  static CRTTIGameScript<InstantIgnite> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  void Execute() override;

  qrv::vector<Actor*> aTargets;
};

class InstantExtinguish : public InstantAction {
 public:
  static constexpr int kClassId = 0x22420;
  static CRTTIGameScript<InstantExtinguish> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  void Execute() override;

  qrv::vector<Actor*> aTargets;
  bool bCanStartBurningAgain = true;
};

class InstantChangeClutchable : public InstantAction {
 public:
  static constexpr int kClassId = 0x22216;
  static CRTTIGameScript<InstantChangeClutchable> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  void Execute() override;

  qrv::vector<ControlObject*> m_ClutchableObjects;
};

class InstantKickDoorOut : public InstantAction {
 public:
  static constexpr int kClassId = 0x22416;
  static CRTTIGameScript<InstantKickDoorOut> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  void Execute() override;

  // No door class stands in this game yet: any game object may be named.
  GameObject* m_cDoorToKick = nullptr;
  int eOpenDirection = 1;
};

class InstantPlatformMount : public InstantAction {
 public:
  static constexpr int kClassId = 0x223D4;
  static CRTTIGameScript<InstantPlatformMount> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  void Execute() override;

  GameObject* cPlatform = nullptr;
  qrv::string sPlatformElement;
  qrv::vector<GameObject*> aMounted;
  bool bUpdateFromPlatform = true;
  bool m_SetPosAndDir = false;
};
