/*
 * Walks a machine through linked states toward a target and keeps the clock that tells how far the
 * current animation has played. Update asks the current state for its next one and enters it
 * through SetState, until there is no next state or the current one may not be left. AdvanceTime
 * moves the clock, the animation methods place start and length against it, and GetProgressAt
 * turns them into a value from 0 to 1. States belong to a table shared by a class's machines and
 * freed with the last of them, so a machine holds plain pointers and is saved by state ids.
 */
#include "games/RoriRUR/Game/Being/BeingStates/PlayerStateMashine.h"

#include <climits>
#include <cmath>
#include <cstdint>
#include <new>

#include "games/RoriRUR/Game/Being/BeingStates/HorseMoveStateMashine.h"
#include "games/RoriRUR/Game/Being/BeingStates/IPlayerStateOwner.h"
#include "games/RoriRUR/Game/Being/BeingStates/PlayerBowStateMashine.h"
#include "games/RoriRUR/Game/Being/BeingStates/PlayerGunStateMashine.h"
#include "games/RoriRUR/Game/Being/BeingStates/PlayerGunStateMashineQX.h"
#include "games/RoriRUR/Game/Being/BeingStates/PlayerLassoStateMachine.h"
#include "games/RoriRUR/Game/Being/BeingStates/PlayerMoveStateMashine.h"
#include "games/RoriRUR/Game/Being/BeingStates/PlayerMoveStateMashineQX.h"
#include "games/RoriRUR/Game/Being/BeingStates/PlayerSharpsStateMachine.h"
#include "games/RoriRUR/Game/Being/BeingStates/PlayerStates.h"
#include "games/RoriRUR/Game/Save/SaveHelpers.h"

namespace {

// The cross-fade of an animation swapped under a running state.
constexpr float kRestartBlend = 0.3f;

float Clamp01(float v) { return v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v); }

// Gives -1 for no state and for one that is not a PlayerState; Save writes the same value.
int32_t IdOf(BaseState* state) {
  PlayerState* p = state ? state->AsPlayerState() : nullptr;
  return p ? p->GetId() : -1;
}

// Two ids of the same animation family differ only in their low half.
bool SameAnimationFamily(int32_t a, int32_t b) {
  // Two negative ids count as one family. Otherwise the upper 16 bits decide: 0x20001 and 0x20005
  // match, while -1 and 5 do not.
  if (a < 0 && b < 0) return true;
  return (static_cast<uint32_t>(a) >> 16) == (static_cast<uint32_t>(b) >> 16);
}

}  // namespace

// ---- StateMashine --------------------------------------------------------

void StateMashine::Start(BaseState* initial, BaseState* target) {
  m_Previous = nullptr;
  SetState(initial);
  // Set after the entry, so the initial state's OnEnter still sees the former target.
  m_Target = target;
}

void StateMashine::Stop() {
  m_Target = nullptr;
  SetState(nullptr);
  // SetState has just recorded the state it left as the previous one, so this has to come last.
  m_Previous = nullptr;
}

void StateMashine::SetState(BaseState* state) {
  BaseState* old = m_Current;
  // The old state exits while it is still current, and the new one is current before its OnEnter
  // runs, so calls back into the machine see the matching state. Setting the same state again
  // exits and re-enters it.
  if (old) old->OnExit(this, state);
  SetPrevious(old);
  m_Current = state;
  if (state) state->OnEnter(this, GetPrevious());
}

int StateMashine::GetHopLimit() const { return INT_MAX; }

// Returns true if at least one state was entered, even when the walk stops short of the target.
bool StateMashine::Update() {
  bool changed = false;
  BaseState* state = GetState();
  BaseState* target = GetTarget();
  if (IsIdle()) return false;
  // A machine walking toward a forced target may have no state to walk from.
  for (int hops = GetHopLimit(); state && hops > 0; --hops) {
    BaseState* next = state->GetNextState(this, target);
    if (!next || next == state) break;
    if (!state->CanLeaveTo(this, next)) break;
    SetState(next);
    changed = true;
    // Entering a state may have changed the state or the target, so both are read again before the
    // next hop.
    state = GetState();
    target = GetTarget();
    if (IsIdle()) break;
  }
  return changed;
}

// ---- StateTable ----------------------------------------------------------

PlayerState* StateTable::Find(int32_t id) const {
  auto it = m_States.find(id);
  return it == m_States.end() ? nullptr : it->value;
}

// The table owns what it is given, even on a false return: a state with a duplicate id goes to
// m_Refused and lives until Clear. Only null is not kept.
bool StateTable::Insert(PlayerState* state) {
  if (!state) return false;
  if (!(m_States.find(state->GetId()) == m_States.end())) {
    m_Refused.push_back(state);
    return false;
  }
  m_States[state->GetId()] = state;
  return true;
}

void StateTable::Clear() {
  for (auto it = m_States.begin(); !(it == m_States.end()); ++it) delete it->value;
  for (PlayerState* state : m_Refused) delete state;
  m_States.clear();
  m_Refused.clear();
}

// ---- PlayerStateMashine --------------------------------------------------

BaseState* PlayerStateMashine::GetTarget() const { return m_ForcedTarget ? m_ForcedTarget : m_Target; }

bool PlayerStateMashine::IsIdle() const {
  // A forced walk is over on arrival. Without one, only a machine with no state is idle; standing
  // on the target does not count.
  if (m_ForcedTarget) return m_ForcedTarget == m_Current;
  return m_Current == nullptr;
}

int PlayerStateMashine::GetHopLimit() const {
  // One hop per state in the table is enough for a walk that repeats none, and it ends a walk
  // caught in a circle of routes. An empty table still allows one hop.
  const uint32_t states = GetTable().Size();
  return states > 0 ? static_cast<int>(states) : 1;
}

uint32_t PlayerStateMashine::GetStateCount() const { return GetTable().Size(); }

void PlayerStateMashine::ReleaseTable(StateTable& table, int32_t& instances) {
  if (instances <= 0) return;
  // With two machines the first release goes from 2 to 1 and keeps the states; the second reaches
  // 0 and deletes them.
  if (--instances == 0) table.Clear();
}

void PlayerStateMashine::AdvanceTime(float dt) {
  // Written as a negation so that NaN is turned away along with zero and negative steps.
  if (!(dt > 0.0f)) return;
  m_Clock += dt;
  m_LastStep = dt;
  m_BlendLeft -= dt;
  if (m_BlendLeft < 0.0f) m_BlendLeft = 0.0f;
}

// Walks to the state in one call, then places its animation so that the given share is still to
// play. With a clock of 10, a duration of 2 and 0.25 remaining, the start becomes 8.5, leaving
// 0.5. A negative share means already finished, and a looped state starts now. On false the
// machine may have moved part of the way.
bool PlayerStateMashine::JumpTo(int32_t id, float remaining) {
  BaseState* state = FindState(id);
  if (!state) return false;
  m_ForcedTarget = state;
  Update();
  // Cleared before the result is checked, so a failed walk does not leave the machine forced.
  m_ForcedTarget = nullptr;
  if (GetState() != state) return false;
  if (m_Duration < 0.0f) {
    m_StateStart = m_Clock;
  } else if (remaining < 0.0f) {
    m_StateStart = m_Clock - m_Duration;
  } else {
    const float r = remaining > 1.0f ? 1.0f : remaining;
    m_StateStart = m_Clock - (1.0f - r) * m_Duration;
  }
  return true;
}

float PlayerStateMashine::GetProgressAt(float time) const {
  // A negative answer means no override; any other replaces the computed progress, capped at 1.
  const float forced = m_Owner ? m_Owner->GetProgressOverride(const_cast<PlayerStateMashine*>(this)) : -1.0f;
  if (forced >= 0.0f) return forced < 1.0f ? forced : 1.0f;
  // During a forced walk each animation counts as finished. So do looped ones, whose duration is
  // -1, and those of no length.
  if (m_ForcedTarget || m_Duration <= 0.0f) return 1.0f;
  const float d = time - m_StateStart;
  if (d >= m_Length) return 1.0f;
  if (d <= 0.0f) return 0.0f;
  return d / m_Length;
}

// Needs an owner; callers check first. Negative answers stand for none: a scale of 0.5, an
// override of -1 and an animation length of 2 give 1.
float PlayerStateMashine::OwnerLength(int32_t animationId) const {
  auto* self = const_cast<PlayerStateMashine*>(this);
  float scale = m_Owner->GetDurationScale(self);
  if (scale < 0.0f) scale = 1.0f;
  float length = m_Owner->GetLengthOverride(self);
  if (length < 0.0f) length = animationId >= 0 ? m_Owner->GetAnimationLength(animationId) : 0.0f;
  return scale * length;
}

void PlayerStateMashine::StartAnimation(float exitPoint, float entryOffset, bool looped, float blendTime,
                                        bool continuous) {
  if (!m_Owner) return;
  exitPoint = Clamp01(exitPoint);
  entryOffset = Clamp01(entryOffset);
  // The owner is asked about this machine, so the new state must already be current.
  m_AnimationId = m_Owner->GetAnimationId(this);
  m_Length = OwnerLength(m_AnimationId);
  const float blendScale = m_Owner->GetBlendScale(this);

  // The moment the previous animation reached its exit point, but never
  // before the last frame nor after now.
  float reached = m_StateStart;
  // m_StateStart and m_Duration still describe the previous animation here. With the clock at 10
  // and a last step of 0.1, an exit point reached at 9.95 is used as is, one at 9.5 becomes 9.9
  // and one at 11 becomes 10.
  if (m_Duration > 0.0f) reached += exitPoint * m_Duration;
  const float lastFrame = m_Clock - m_LastStep;
  float start = lastFrame;
  if (!(lastFrame > reached)) start = reached < m_Clock ? reached : m_Clock;

  if (looped) {
    m_Duration = -1.0f;
    m_StateStart = start;
  } else {
    m_Duration = m_Length;
    // An offset of 0.25 into a length of 2 moves the start back by 0.5, as if that part had been
    // played.
    m_StateStart = start - entryOffset * m_Length;
  }
  m_Looped = looped;
  const float blend = blendScale * blendTime;
  // A longer blend that is still running is not cut short.
  if (blend > m_BlendLeft) m_BlendLeft = blend;
  m_Continuous = continuous;
}

void PlayerStateMashine::RestartAnimation(bool instant) {
  if (!m_Owner) return;
  const int32_t id = m_Owner->GetAnimationId(this);
  const float length = OwnerLength(id);
  if (length == m_Length && SameAnimationFamily(id, m_AnimationId)) return;
  // Read before m_Length changes, since progress is measured against the old length. Half way
  // through, a new length of 4 puts the start 2 before now, which is half way again.
  const float progress = GetProgress();
  m_BlendLeft = instant ? 0.0f : kRestartBlend;
  m_Continuous = true;
  m_Length = length;
  m_AnimationId = id;
  if (m_Looped) {
    m_Duration = -1.0f;
  } else {
    m_Duration = length;
    m_StateStart = m_Clock - progress * length;
  }
}

// Fits the running animation to a changed length without touching the blend or the stored
// animation id.
void PlayerStateMashine::RescaleAnimation() {
  if (!m_Owner) return;
  const float length = OwnerLength(m_Owner->GetAnimationId(this));
  if (length == m_Length) return;
  m_Continuous = true;
  if (m_Looped) {
    m_Duration = -1.0f;
  } else {
    // An animation of no length has played through once it started.
    const float elapsed = m_Clock - m_StateStart;
    // Not clamped, unlike GetProgress: an elapsed 3 of length 2 stays at 1.5, so an animation past
    // its end remains past it.
    const float fraction = m_Length > 0.0f ? elapsed / m_Length : (elapsed >= 0.0f ? 1.0f : 0.0f);
    m_Duration = length;
    m_StateStart = m_Clock - fraction * length;
  }
  m_Length = length;
}

float PlayerStateMashine::GetStateLength(int32_t id) {
  BaseState* state = FindState(id);
  if (!state || !m_Owner) return 0.0f;
  // The owner answers for the current state: let it look at that one.
  BaseState* current = m_Current;
  // Assigned directly, because SetState would run OnExit and OnEnter for a mere question.
  m_Current = state;
  const float length = OwnerLength(m_Owner->GetAnimationId(this));
  m_Current = current;
  return length;
}

float PlayerStateMashine::GetStateStartTime() const {
  const float ownerTime = m_Owner ? m_Owner->GetTime() : m_Clock;
  // Carries the start over to the owner's time: a start of 8 on a clock of 10 lies 2 back, so an
  // owner time of 100 gives 98.
  return ownerTime + (m_StateStart - m_Clock);
}

void PlayerStateMashine::StartById(int32_t initialId, int32_t targetId) {
  Start(FindState(initialId), FindState(targetId));
}

void PlayerStateMashine::SetTargetById(int32_t id) {
  // An unknown id keeps the present target, whereas SetStateById with one leaves the current state
  // and enters none.
  if (BaseState* state = FindState(id)) SetTarget(state);
}

int32_t PlayerStateMashine::GetTargetId() const { return IdOf(GetTarget()); }

void PlayerStateMashine::SetPreviousById(int32_t id) { SetPrevious(FindState(id)); }

int32_t PlayerStateMashine::GetPreviousId() const { return IdOf(GetPrevious()); }

void PlayerStateMashine::SetStateById(int32_t id) { SetState(FindState(id)); }

int32_t PlayerStateMashine::GetStateId() const { return IdOf(GetState()); }

BaseState* PlayerStateMashine::FindState(int32_t id) const { return GetTable().Find(id); }

void PlayerStateMashine::Save(ISaveFile* file) {
  ISGChunk* chunk = SgChunkOf(file);
  if (!chunk) return;
  // Load reads these values back in exactly this order, so a change here needs the same change
  // there.
  chunk->WriteInt(GetPreviousId());
  chunk->WriteInt(GetStateId());
  chunk->WriteInt(GetTargetId());
  SgSaveObjectRef(file, dynamic_cast<ISaveGame*>(m_Owner));
  chunk->WriteInt(m_AnimationId);
  chunk->WriteFloat(m_StateStart);
  chunk->WriteFloat(m_Duration);
  chunk->WriteFloat(m_Length);
  chunk->WriteFloat(m_BlendLeft);
  chunk->WriteBool(m_Looped);
  chunk->WriteBool(m_Continuous);
  chunk->WriteFloat(m_Clock);
  chunk->WriteFloat(m_LastStep);
}

void PlayerStateMashine::Load(ISaveFile* file) {
  ISGChunk* chunk = SgChunkOf(file);
  if (!chunk) return;
  // Everything goes into locals first; the members are written only after the whole record has
  // been read and checked.
  const int32_t previous = chunk->ReadInt();
  const int32_t current = chunk->ReadInt();
  const int32_t target = chunk->ReadInt();
  IPlayerStateOwner* owner = dynamic_cast<IPlayerStateOwner*>(SgLoadObjectRef(file));
  const int32_t animationId = chunk->ReadInt();
  float timing[4];
  for (float& value : timing) value = chunk->ReadFloat();
  const bool looped = chunk->ReadBool();
  const bool continuous = chunk->ReadBool();
  const float clock = chunk->ReadFloat();
  const float lastStep = chunk->ReadFloat();
  // A damaged record changes nothing.
  if (chunk->Failed()) return;
  // A NaN or infinite time would spread through the clock into every later start and progress.
  for (float value : {timing[0], timing[1], timing[2], timing[3], clock, lastStep}) {
    if (!std::isfinite(value)) return;
  }
  // Stored as they were: a load re-enters no state and tells no owner.
  m_Previous = FindState(previous);
  m_Current = FindState(current);
  m_Target = FindState(target);
  m_ForcedTarget = nullptr;
  m_Owner = owner;
  m_AnimationId = animationId;
  m_StateStart = timing[0];
  m_Duration = timing[1];
  m_Length = timing[2];
  m_BlendLeft = timing[3];
  m_Looped = looped;
  m_Continuous = continuous;
  m_Clock = clock;
  m_LastStep = lastStep;
}

// ---- PlayerHandStateMashine ----------------------------------------------

namespace {

// Left behind at exit on purpose: a store destroyed at exit may still free
// its machines after every other static is gone.
struct HandClass {
  StateTable table;
  int32_t instances = 0;
};

HandClass& Hands() {
  static HandClass* hands = new HandClass;
  return *hands;
}

}  // namespace

PlayerHandStateMashine::PlayerHandStateMashine() {
  HandClass& hands = Hands();
  // This class has a single state, 0, which the table owns from here on.
  if (RetainTable(hands.instances)) hands.table.Insert(new PlayerState(0));
}

PlayerHandStateMashine::~PlayerHandStateMashine() {
  HandClass& hands = Hands();
  ReleaseTable(hands.table, hands.instances);
}

int32_t PlayerHandStateMashine::GetInstanceCount() { return Hands().instances; }

const StateTable& PlayerHandStateMashine::GetClassTable() { return Hands().table; }

// ---- Factory -------------------------------------------------------------

PlayerStateMashine* CreateStateMashine(int32_t kind) {
  // The caller owns the machine. Null stands for an unknown kind as well as for a failed
  // allocation of the machine.
  switch (kind) {
    case 0: return new (std::nothrow) PlayerMoveStateMashine;
    case 1: return new (std::nothrow) HorseMoveStateMashine;
    case 2: return new (std::nothrow) PlayerHandStateMashine;
    case 3: return new (std::nothrow) PlayerGunStateMashine;
    case 4: return new (std::nothrow) PlayerBowStateMashine;
    // This machine answers GetKind with 3, so the 6 passed here cannot be recovered from it.
    case 6: return new (std::nothrow) PlayerGunStateMashineQX;
    case 7: return new (std::nothrow) PlayerLassoStateMachine;
    case 8: return new (std::nothrow) PlayerMoveStateMashineQX;
    case 9: return new (std::nothrow) PlayerSharpsStateMachine;
    // Kind 5 has no machine.
    default: return nullptr;
  }
}
