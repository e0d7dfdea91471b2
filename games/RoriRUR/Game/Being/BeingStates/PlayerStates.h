#pragma once
// The nodes of the player state graphs. Each class answers the machine's
// questions its own way: the next hop toward a target, whether the state may
// be left now, where its animation is left and how far into the next one the
// next state starts. States hold no per-machine data: a graph is built once
// per machine class and shared by all its machines.

#include <cstdint>

#include "foundation/qrv_map.h"
#include "games/RoriRUR/Game/Being/BeingStates/StateMashine.h"

class PlayerStateMashine;

class PlayerState : public BaseState {
 public:
  explicit PlayerState(int32_t id) : m_Id(id) {}

  void OnEnter(StateMashine* machine, BaseState* previous) override;
  void OnExit(StateMashine* machine, BaseState* next) override;
  // Only once the animation has played to its end (a looped one always has).
  bool CanLeave(StateMashine* machine) override;
  bool IsDirect() const override { return m_Direct; }
  PlayerState* AsPlayerState() override { return this; }

  virtual bool IsSubState() const { return false; }
  virtual bool IsMoveNode() const { return false; }
  virtual bool IsLooped(StateMashine* /*machine*/) { return false; }
  virtual bool UsesShortBlend(StateMashine* machine);
  virtual bool IsContinuous(StateMashine* machine, BaseState* previous);

  // The cross-fade into this state, in seconds, before the owner's scale.
  float GetBlendTime(BaseState* previous, StateMashine* machine);
  int32_t GetId() const { return m_Id; }

  int32_t m_Id;
  bool m_Direct = false;  // may be jumped to from a sub state that allows shortcuts
  int32_t m_BlendMode = 0;
  PlayerState* m_Branch = nullptr;

 protected:
  // The owner asks for the branch now.
  bool BranchTaken(StateMashine* machine);
};

// The fraction a route's exit or entry mode stands for on the machine.
float FractionMode(int32_t mode, PlayerStateMashine* machine);

// A hub: sends each target its own way, stays while it is the target.
class PlayerNodeState : public PlayerState {
 public:
  explicit PlayerNodeState(int32_t id) : PlayerState(id) {}
  BaseState* GetNextState(StateMashine* machine, BaseState* target) override;
  bool CanLeaveTo(StateMashine* machine, BaseState* next) override;
  bool IsLooped(StateMashine* /*machine*/) override { return m_Looped; }

  qrv::map<const BaseState*, PlayerState*> m_Routes;  // target -> next hop
  PlayerState* m_DefaultNext = nullptr;
  bool m_Looped = true;
};

// One gait or direction of a movement hub; moves of the same hub reach each
// other directly.
class PlayerMoveNodeState : public PlayerState {
 public:
  // Below this long in a move, a change of direction would flicker.
  static constexpr float kMinTimeInMove = 0.075f;

  explicit PlayerMoveNodeState(int32_t id) : PlayerState(id) {}
  BaseState* GetNextState(StateMashine* machine, BaseState* target) override;
  bool CanLeaveTo(StateMashine* machine, BaseState* next) override;
  bool IsMoveNode() const override { return true; }
  bool IsLooped(StateMashine* /*machine*/) override { return true; }
  bool IsContinuous(StateMashine* /*machine*/, BaseState* /*previous*/) override { return true; }

  PlayerState* m_Hub = nullptr;
};

struct PlayerStateRoute {
  PlayerState* next = nullptr;
  bool interruptible = false;  // may be taken before the animation ends
  int32_t exitMode = 1;
  int32_t entryMode = 0;
};

// A state whose routes also shape how its animation hands over to the next.
class PlayerFullState : public PlayerState {
 public:
  explicit PlayerFullState(int32_t id) : PlayerState(id) {}
  BaseState* GetNextState(StateMashine* machine, BaseState* target) override;
  bool CanLeaveTo(StateMashine* machine, BaseState* next) override;
  float GetExitPoint(StateMashine* machine, BaseState* next) override;
  float GetEntryOffset(StateMashine* machine, BaseState* next) override;
  bool IsLooped(StateMashine* /*machine*/) override { return m_Looped; }

  qrv::map<const BaseState*, PlayerStateRoute> m_Routes;  // target -> route
  PlayerStateRoute m_DefaultRoute;
  bool m_Looped = true;

 private:
  // The route for the machine's target, or the default one.
  const PlayerStateRoute& RouteFor(StateMashine* machine) const;
};

// A step of a sequence: on to the next, or straight to a direct target.
class PlayerSubState : public PlayerState {
 public:
  explicit PlayerSubState(int32_t id) : PlayerState(id) {}
  BaseState* GetNextState(StateMashine* machine, BaseState* target) override;
  bool CanLeaveTo(StateMashine* machine, BaseState* next) override;
  float GetExitPoint(StateMashine* machine, BaseState* next) override;
  bool IsSubState() const override { return true; }

  PlayerState* m_Next = nullptr;
  bool m_Shortcut = false;

 protected:
  // Left at once, where its animation was: for a direct target or the branch.
  bool LeavesEarlyFor(StateMashine* machine, BaseState* next);
};

class PlayerLoopedSubState : public PlayerSubState {
 public:
  explicit PlayerLoopedSubState(int32_t id) : PlayerSubState(id) {}
  BaseState* GetNextState(StateMashine* machine, BaseState* target) override;
  bool IsLooped(StateMashine* /*machine*/) override { return true; }
};

// A begin animation with a matching end: when the way to the target runs
// through the partner, it reverses into the partner from the same point.
class PlayerSubPairState : public PlayerSubState {
 public:
  explicit PlayerSubPairState(int32_t id) : PlayerSubState(id) {}
  BaseState* GetNextState(StateMashine* machine, BaseState* target) override;
  bool CanLeaveTo(StateMashine* machine, BaseState* next) override;
  float GetExitPoint(StateMashine* machine, BaseState* next) override;
  float GetEntryOffset(StateMashine* machine, BaseState* next) override;

  PlayerState* m_Partner = nullptr;

 protected:
  bool LeadsToPartner(StateMashine* machine, BaseState* target);
};

// A pair whose partner is the alternate variant: a target of the other
// variant goes to the partner.
class PlayerAltPairState : public PlayerSubPairState {
 public:
  explicit PlayerAltPairState(int32_t id) : PlayerSubPairState(id) {}
  BaseState* GetNextState(StateMashine* machine, BaseState* target) override;
};

// Builders' links. The first route for a target wins.
void AddNodeRoute(PlayerNodeState* node, PlayerState* next, PlayerState* target);
void AddRoute(PlayerFullState* full, PlayerState* next, bool interruptible, PlayerState* target);
void SetDefaultRoute(PlayerFullState* full, bool interruptible, PlayerState* next);
