#pragma once
// The smallest state machine: a current state, the one before it and a
// target, and a walk from the current state toward the target one hop at a
// time. The states answer where the next hop goes and whether it may be
// taken now; the machine only follows.

class PlayerState;
class PlayerStateMashine;
class StateMashine;

class BaseState {
 public:
  virtual ~BaseState() = default;
  virtual void OnEnter(StateMashine* /*machine*/, BaseState* /*previous*/) {}
  virtual void OnExit(StateMashine* /*machine*/, BaseState* /*next*/) {}
  virtual BaseState* GetNextState(StateMashine* /*machine*/, BaseState* /*target*/) { return nullptr; }
  virtual bool CanLeave(StateMashine* /*machine*/) { return true; }
  virtual bool CanLeaveTo(StateMashine* machine, BaseState* /*next*/) { return CanLeave(machine); }
  virtual bool IsDirect() const { return false; }
  // The previous animation is left at its end...
  virtual float GetExitPoint(StateMashine* /*machine*/, BaseState* /*next*/) { return 1.0f; }
  // ...and the next one starts at its beginning.
  virtual float GetEntryOffset(StateMashine* /*machine*/, BaseState* /*next*/) { return 0.0f; }

  // The player state this is, without a cast that costs per hop.
  virtual PlayerState* AsPlayerState() { return nullptr; }
};

class StateMashine {
 public:
  StateMashine() = default;
  StateMashine(const StateMashine&) = delete;
  StateMashine& operator=(const StateMashine&) = delete;
  virtual ~StateMashine() = default;

  virtual void Start(BaseState* initial, BaseState* target);
  virtual void Stop();
  virtual void SetTarget(BaseState* state) { m_Target = state; }
  virtual BaseState* GetTarget() const { return m_Target; }
  virtual void SetPrevious(BaseState* state) { m_Previous = state; }
  virtual BaseState* GetPrevious() const { return m_Previous; }
  // Leaves the current state for the new one, whatever the states say.
  virtual void SetState(BaseState* state);
  virtual BaseState* GetState() const { return m_Current; }
  // Walks toward the target as far as the states let it in one call; true
  // when at least one state was left.
  virtual bool Update();
  virtual bool IsIdle() const { return m_Current == nullptr; }

  // The player machine this is, for states that read its timing.
  virtual PlayerStateMashine* AsPlayerMashine() { return nullptr; }

 protected:
  // The most hops one update may take. A graph whose target has no resting
  // state on the way would otherwise cycle inside one call for ever.
  virtual int GetHopLimit() const;

  BaseState* m_Previous = nullptr;
  BaseState* m_Current = nullptr;
  BaseState* m_Target = nullptr;
};
