#pragma once
// Triggers: invisible placed objects that watch a condition on a timer and
// run an action list when it holds (Trigger), or run a list over and over at
// random intervals until an end condition or a cycle count ends them
// (TriggerCyclic).

#include "games/RoriRUR/Game/Object/GameObject.h"
#include "games/RoriRUR/Game/Object/LevelScript.h"

class Condition;

class Trigger : public GameObject, public iact_EnableDisable {
 public:
  static constexpr int kClassId = 0x2001A;
  static constexpr int kSaveChunkId = 132;
  static CRTTIGameScript<Trigger> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  virtual void Check();

  void Enable() override;
  void Disable() override;
  bool IsEnabled() const override { return bEnabled; }

  void OnCreate() override;
  void OnDestroy() override;
  void Save(ISaveFile* file) override;
  void Load(ISaveFile* file) override;
  void PostLoad() override;

  Condition* cCondition = nullptr;
  ActionList aActions;
  float fCheckInterval = 0.1f;
  // Runs still allowed: 0 spent, negative unlimited.
  int nTimes = 1;
  bool bEnabled = true;

 private:
  bool HasAuthority() const { return GetRole() == kRoleAuthority; }
};

class TriggerCyclic : public GameObject, public iact_EnableDisable {
 public:
  static constexpr int kClassId = 0x2001B;
  static constexpr int kSaveChunkId = 143;
  static CRTTIGameScript<TriggerCyclic> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  virtual void Check();
  virtual void Cycle();
  virtual void ScheduleNextCycle();

  void Enable() override;
  void Disable() override;
  bool IsEnabled() const override { return bEnabled; }

  void OnCreate() override;
  void OnDestroy() override;
  void Save(ISaveFile* file) override;
  void Load(ISaveFile* file) override;
  void PostLoad() override;

  int GetCyclesLeft() const { return m_CyclesLeft; }

  bool bEnabled = true;
  float fCheckInterval = 0.1f;
  ActionList aCyclicActions;
  int nCyclicTimes = -1;
  Condition* cEndCondition = nullptr;
  ActionList aEndActions;
  float fMinCycleTime = 0.0f;
  float fMaxCycleTime = 0.0f;

 private:
  void End();

  // Copied from nCyclicTimes at each enabling; negative: unlimited.
  int m_CyclesLeft = -1;
};
