#pragma once
// Several AI characters a level designer treats as one: scripts make them
// appear, freeze, take a waypoint or a damage threshold together, count them
// and their dead, and aim at the group as one target that falls when every
// member has. Members without a waypoint of their own take the group's first
// one; the group can start them hidden and runs its lists as members die.

#include <string>

#include "foundation/qrv_vector.h"
#include "games/RoriRUR/Game/Actors/Actor.h"
#include "games/RoriRUR/Game/Actors/BrimelActor.h"
#include "games/RoriRUR/Game/Object/ControlObject.h"
#include "games/RoriRUR/Game/Object/LevelScript.h"
#include "scripting/LevelScript/Control/ControlFaces.h"
#include "scripting/LevelScript/Params/ParamFaces.h"
#include "scripting/LevelScript/Vehicles/AIScriptFaces.h"

class IControlObject;
class IWaypoint;
class NewAI;

// Objects that stand for a list of others.
class IGroup {
 public:
  static CRTTIInterface s_RTTI;
  virtual ~IGroup() = default;
  // Empties the list and fills it with the members (empty entries kept);
  // false without a list.
  virtual bool GetMembers(qrv::vector<IControlObject*>* list) = 0;
};

class AIGroup : public EditorRenderableObject,
                public IGroup,
                public IFreezable,
                public IObjCount,
                public iact_EnableDisable,
                public IDestroyTarget,
                public iact_ChangeWaypoint,
                public ipar_DamageThreshold,
                public ipar_DisableTeleport,
                public IAIGroup {
 public:
  static constexpr int kClassId = 0x22192;
  static constexpr int kSaveChunkId = 1153;
  static constexpr uint32_t kCreatedFlag = 0x1;
  static CRTTIGameScript<AIGroup> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  AIGroup();

  // ---- own operations ----
  virtual void Disappear() { Disappear(nullptr); }
  virtual void OnMemberDied(NewAI* member);
  virtual void CenterOnMembers();
  // A copy spawned from a member joins the group.
  void OnSpawnedCopy(NewAI* copy);
  // A member that leaves the level leaves the group's list.
  void RemoveMember(const NewAI* member);
  bool IsAllDead() const { return m_AllDead; }

  // ---- engine ----
  void OnCreate() override;
  void OnPostCreate() override;
  void OnDestroy() override;
  void Save(ISaveFile* file) override;
  void Load(ISaveFile* file) override;
  void DescribeState(std::string& out) override;

  // ---- iact_Appear ----
  void Appear(IGSObject* reference) override;
  void Disappear(IGSObject* reference) override;

  // ---- IGroup ----
  bool GetMembers(qrv::vector<IControlObject*>* list) override;

  // ---- IFreezable ----
  void Freeze() override;
  void Unfreeze() override;
  void FreezePhysicsOnly() override;
  void UnfreezePhysicsOnly() override;
  bool IsFrozen() const;
  void Kill();
  bool IsDead() const override { return IsDestroyed(); }

  // ---- IObjCount ----
  int GetCount() const override { return static_cast<int>(aMembers.size()); }
  int GetDeadCount() const override;

  // ---- iact_EnableDisable ----
  void Enable() override;
  void Disable() override;
  bool IsEnabled() const override;

  // ---- IDestroyTarget ----
  bool IsDestroyed() const override;
  bool GetTargets(qrv::vector<IDestroyTarget*>* list) override;

  // ---- iact_ChangeWaypoint ----
  void SetWaypoint(IWaypoint* waypoint, bool stopActivity, bool instant) override;
  void OverwriteWaypoint(IWaypoint* waypoint) override;
  bool IsActivated() const override;

  // ---- parameters ----
  void SetDamageThreshold(float value) override;
  void SetTeleportDisabled(bool value) override;

  // ---- IAIGroup (the scripting's face) ----
  int GetMemberCount() const override { return GetCount(); }
  IGSObject* GetMember(int index) const override;

  qrv::vector<NewAI*> aMembers;
  IWaypoint* cWaypoint = nullptr;
  bool bDisappearOnStart = true;
  ActionList aOnDie;
  ActionList aOnSingleMemberDie;

 private:
  template <typename F>
  void ForEachMember(F&& call) const {
    for (NewAI* member : aMembers)
      if (member) call(*member);
  }

  bool m_AllDead = false;
};
