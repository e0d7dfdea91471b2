#pragma once
// Stand-ins for the AI characters, groups, team game modes and fires this
// game does not carry yet: each offers the interface the conditions ask,
// with state a test sets.

#include <cstdint>
#include <vector>

#include "games/RoriRUR/Game/Actors/BrimelActor.h"
#include "games/RoriRUR/Game/Object/GameObject.h"
#include "scripting/LevelScript/Control/ControlFaces.h"

namespace control_test {

// A save record of one object as the save controller writes it, and its load
// into another object followed by the engine's post-load call.
std::vector<uint8_t> SaveRecord(GameObject& object);
void LoadRecord(GameObject& object, const std::vector<uint8_t>& record);

class AIDouble : public GameObject,
                 public INewAI,
                 public IAIController,
                 public IFreezable,
                 public IObjCount,
                 public IDestroyTarget {
 public:
  static CRTTIGameScript<AIDouble> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  IAIController* GetAIController() const override { return hasController ? const_cast<AIDouble*>(this) : nullptr; }
  int GetAlarmLevel() const override { return hasController ? alarm : 0; }
  bool CanSee(IGSObject* target, float range) override {
    lastRange = range;
    return sees && target != nullptr;
  }
  IGSObject* GetEnemy() const override { return enemy; }
  float GetLastSeenTime(IGSObject*) const override { return enemySeen; }
  IGSObject* GetCurrentStep() const override { return step; }
  bool IsDead() const override { return dead; }
  void Freeze() override {}
  void Unfreeze() override {}
  void FreezePhysicsOnly() override {}
  void UnfreezePhysicsOnly() override {}
  int GetCount() const override { return 1; }
  int GetDeadCount() const override { return dead ? 1 : 0; }
  bool IsDestroyed() const override { return dead; }
  bool GetTargets(qrv::vector<IDestroyTarget*>*) override { return false; }

  bool hasController = true;
  bool sees = false;
  bool dead = false;
  int alarm = 0;
  float lastRange = 0.0f;
  IGSObject* enemy = nullptr;
  float enemySeen = -1.0f;
  IGSObject* step = nullptr;
};

class AIGroupDouble : public GameObject, public IAIGroup {
 public:
  static CRTTIGameScript<AIGroupDouble> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  int GetMemberCount() const override { return static_cast<int>(members.size()); }
  IGSObject* GetMember(int index) const override { return members[static_cast<size_t>(index)]; }
  std::vector<IGSObject*> members;
};

}  // namespace control_test
