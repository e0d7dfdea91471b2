#pragma once
// The player state machines: a being's body, hands or horse animated by a
// walk over a fixed graph of states. Every machine class owns one graph,
// built by the first machine of the class and freed with the last, so a
// machine costs only its few timing fields. The owner drives it each frame:
// AdvanceTime(frame time), Update(), then it plays the animation that
// animationId, GetStateStartTime(), blendLeft, looped and continuous describe.

#include <cstdint>

#include "foundation/qrv_map.h"
#include "foundation/qrv_vector.h"
#include "games/RoriRUR/Game/Being/BeingStates/StateMashine.h"

class IPlayerStateOwner;
class ISaveFile;

// The states of one machine class, ordered by id. The table owns them.
class StateTable {
 public:
  PlayerState* Find(int32_t id) const;
  // False when the id is already taken; the state is then kept aside (a
  // builder may already have linked others to it) and freed with the rest.
  bool Insert(PlayerState* state);
  void Clear();
  uint32_t Size() const { return m_States.size(); }

 private:
  qrv::map<int32_t, PlayerState*> m_States;
  qrv::vector<PlayerState*> m_Refused;
};

class PlayerStateMashine : public StateMashine {
 public:
  BaseState* GetTarget() const override;
  bool IsIdle() const override;
  PlayerStateMashine* AsPlayerMashine() override { return this; }

  virtual int32_t GetKind() const = 0;
  virtual void SetOwner(IPlayerStateOwner* owner) { m_Owner = owner; }
  virtual void AdvanceTime(float dt);
  // Walks to the state in this one update and places its animation so that
  // `remaining` of it is still to play (1 the whole, 0 or below none).
  virtual bool JumpTo(int32_t id, float remaining);
  virtual float GetProgressAt(float time) const;
  virtual float GetLastProgress() const { return GetProgressAt(m_Clock - m_LastStep); }
  virtual float GetProgress() const { return GetProgressAt(m_Clock); }
  virtual float GetTimeInState() const { return m_Clock - m_StateStart; }
  virtual void StartAnimation(float exitPoint, float entryOffset, bool looped, float blendTime, bool continuous);
  virtual void RestartAnimation(bool instant);
  virtual void RescaleAnimation();
  virtual IPlayerStateOwner* GetOwner() const { return m_Owner; }
  virtual float GetStateLength(int32_t id);
  virtual float GetStateStartTime() const;
  virtual void StartById(int32_t initialId, int32_t targetId);
  virtual void SetTargetById(int32_t id);
  virtual int32_t GetTargetId() const;
  virtual void SetPreviousById(int32_t id);
  virtual int32_t GetPreviousId() const;
  virtual void SetStateById(int32_t id);
  virtual int32_t GetStateId() const;
  virtual BaseState* FindState(int32_t id) const;
  virtual void Save(ISaveFile* file);
  virtual void Load(ISaveFile* file);

  // How many states the class table holds.
  uint32_t GetStateCount() const;

  // The timing the owner's animation player reads.
  int32_t GetAnimationId() const { return m_AnimationId; }
  float GetStateStart() const { return m_StateStart; }
  float GetDuration() const { return m_Duration; }
  float GetLength() const { return m_Length; }
  float GetBlendLeft() const { return m_BlendLeft; }
  bool IsLoopedAnimation() const { return m_Looped; }
  bool IsContinuousAnimation() const { return m_Continuous; }
  float GetClock() const { return m_Clock; }
  float GetLastStep() const { return m_LastStep; }

 protected:
  PlayerStateMashine() = default;
  int GetHopLimit() const override;
  // The class table every machine of the class shares.
  virtual const StateTable& GetTable() const = 0;
  // The first machine of a class builds its table (true), the last one
  // empties it again.
  static bool RetainTable(int32_t& instances) { return instances++ == 0; }
  static void ReleaseTable(StateTable& table, int32_t& instances);

 private:
  float OwnerLength(int32_t animationId) const;

  IPlayerStateOwner* m_Owner = nullptr;
  int32_t m_AnimationId = -1;
  float m_StateStart = 0.0f;
  float m_Duration = -1.0f;  // -1: looped, no end
  float m_Length = 0.0f;
  float m_BlendLeft = 0.0f;
  bool m_Looped = false;
  bool m_Continuous = false;
  float m_Clock = 0.0f;
  float m_LastStep = 0.0f;
  BaseState* m_ForcedTarget = nullptr;  // only while JumpTo walks
};

// The machines whose tables the movement builder fills: each subclass keeps
// its own table and counter behind the two accessors.
class MoveStateMashine : public PlayerStateMashine {
 public:
  virtual StateTable& GetStateTable() const = 0;
  virtual int32_t& GetInstanceCount() const = 0;

 protected:
  MoveStateMashine() = default;
  const StateTable& GetTable() const override { return GetStateTable(); }
  // Builders report a missing state or a taken id once per run and go on.
  virtual void AddState(PlayerState* cState);
  // The movement builder: the player's table, or the horse's with its two
  // differences. Only the first machine of a class builds.
  static void BuildTable(MoveStateMashine& machine, bool horse);

  friend struct MoveTableBuilder;
};

// The hand machine of a weapon that animates nothing: its one state, 0,
// names no animation.
class PlayerHandStateMashine : public PlayerStateMashine {
 public:
  PlayerHandStateMashine();
  ~PlayerHandStateMashine() override;
  int32_t GetKind() const override { return 2; }

  static int32_t GetInstanceCount();
  static const StateTable& GetClassTable();

 protected:
  const StateTable& GetTable() const override { return GetClassTable(); }
};

// A new machine of kind 0 to 9, owned by the caller; null for kind 5, for a
// kind outside the range and for kinds whose machine class is not built.
PlayerStateMashine* CreateStateMashine(int32_t kind);
