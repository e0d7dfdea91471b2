#pragma once
// Actions: the steps of a level script. An action waits its delay, checks its
// condition, does its own work and hands over to the next action of the list
// that ran it. Lists are linked into chains when they are run; the chain then
// advances by itself through the engine's timers.

#include "games/RoriRUR/Game/Object/GameObject.h"
#include "games/RoriRUR/Game/Object/LevelScript.h"
#include "games/RoriRUR/Game/Object/LiveObjectRef.h"

class Condition;

class Action : public GameObject {
 public:
  static constexpr int kClassId = 0x20010;
  static constexpr int kSaveChunkId = 130;
  // Set by the level-script bases on their class records.
  static constexpr uint32_t kBaseClassFlag = 2;

  static CRTTIGameScript<Action> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  virtual bool IsConditionMet();
  // This action, then the rest of its chain.
  virtual void Invoke();
  virtual void InvokeIfConditionMet();
  // The action's own work; a plain action has none.
  virtual void InvokeAction() {}
  virtual void InvokeActionWithDelay();
  virtual void InvokeNext();
  virtual void SetInstigator(GameObject* instigator) { m_Instigator.Set(instigator); }

  void OnCreate() override;
  void OnDestroy() override;
  // The editor's mark for one field, or for the whole object when `fieldName`
  // is null: 0 good, 1 warning, 2 error.
  virtual int GetStatusEditor(const char* fieldName);

  void Save(ISaveFile* file) override;
  void Load(ISaveFile* file) override;

  Action* GetNext() const { return m_Next; }
  // Null once the object that set the chain off was deleted.
  GameObject* GetInstigator() const { return m_Instigator.Get(); }
  // The chain was set off by an object that has been deleted since.
  bool HasLostInstigator() const { return m_Instigator.IsLost(); }

  float fDelay = 0.0f;
  bool bDelayWaits = false;
  Condition* cCondition = nullptr;

 protected:
  friend Action* LinkActionChain(const ActionList& actions);
  Action* m_Next = nullptr;
  ILevel* m_Level = nullptr;

 private:
  friend class NestedActionRun;
  // Kept by id: a delay or a wait may outlast the racer that set the chain off.
  LiveObjectRef<GameObject> m_Instigator;
  bool m_NestedRunActive = false;
  bool m_NestedRunRefusalLogged = false;
};

// Guards the work of an action that starts other actions (a random pick, a
// chain): level data can make that work start itself again, which would
// recurse until the stack runs out. A run of the same action inside its own
// run is refused, and so is any run past kMaxDepth nested runs; each action
// says so once in the crash log and the level goes on.
class NestedActionRun {
 public:
  static constexpr int kMaxDepth = 64;
  // An action guarding its own work; a list run passes its head with
  // `countOnly`, since the same head may start two lists one inside the other.
  NestedActionRun(Action* action, const char* what, bool countOnly = false);
  ~NestedActionRun();
  NestedActionRun(const NestedActionRun&) = delete;
  NestedActionRun& operator=(const NestedActionRun&) = delete;
  bool Refused() const { return !m_Entered; }

 private:
  // The guarded work may delete its own action.
  LiveObjectRef<Action> m_Action;
  bool m_Marked = false;
  bool m_Entered = false;
};

// Runs a list: links each action to the next non-null one and invokes the
// first. Returns once the first action was invoked (false when the list held
// none); the rest follows on its own.
bool RunActionChain(const ActionList& actions);
// The same, every action of the list first handed the object that set it off.
bool RunActionChainWithParam(const ActionList& actions, GameObject* instigator);

// A named list that scripts run as a whole when its condition holds.
class ActionChain : public GameObject {
 public:
  static constexpr int kClassId = 0x20015;
  static CRTTIGameScript<ActionChain> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  virtual void Run();
  void OnDestroy() override;

  Condition* cCondition = nullptr;
  ActionList aChain;
};

// An action that may hold its chain until its work is over: with bWait the
// next action starts only when ActionFinished runs.
class ActionWait : public Action {
 public:
  static constexpr int kClassId = 0x20016;
  static CRTTIAbstract<ActionWait> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  void Invoke() override;
  void InvokeIfConditionMet() override;
  // Hands over after `seconds`; a negative time hands over at once.
  virtual void FinishIn(float seconds);
  virtual void ActionFinished();

  bool bWait = false;
};

// Holds back the rest of its list by its delay plus a random extra.
class act_Wait : public Action {
 public:
  static constexpr int kClassId = 0x2001C;
  static CRTTIGameScript<act_Wait> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  void Invoke() override { InvokeIfConditionMet(); }
  void InvokeIfConditionMet() override;
  void InvokeAction() override;

  float fRandomDelayAdd = 0.0f;
};
