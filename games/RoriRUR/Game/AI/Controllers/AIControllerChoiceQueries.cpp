// What the scenario choice's checks ask of a brain: its recent memory, the
// suspect's place, the alarm change waiting for an answer, and the body's
// state the checks read.
#include "games/RoriRUR/Game/AI/BehaviorPreset.h"
#include "games/RoriRUR/Game/Actors/BrimelActor.h"
#include "games/RoriRUR/Game/AI/Characters/NewAI.h"
#include "games/RoriRUR/Game/AI/Controllers/AIController.h"
#include "games/RoriRUR/Game/AI/Controllers/AIPerception.h"
#include "games/RoriRUR/Game/Weapons/Classes/WeaponThrow.h"
#include "games/RoriRUR/Game/Weapons/Weapon.h"
#include "platform/engine/level/level.h"

namespace {

// A stamp of -100 or lower stands for something that never happened and fails whatever the window.
// Otherwise the age must be strictly below it: at time 50 a stamp of 49.2 is inside a window of 1,
// one of 49 is not.
bool Within(float now, float stamp, float window) { return stamp > -100.0f && now - stamp < window; }

}  // namespace

bool AIController::JustHeardScream() const {
  return Within(static_cast<float>(GetTime()), GetLastScreamTime(), 1.0f);
}

bool AIController::JustHeardEnemySteps() const {
  return Within(static_cast<float>(GetTime()), GetLastNoiseTime(), 1.0f);
}

// The stamp covers one second after SetLastSuspectPos; a suspect that is still valid keeps the
// answer true for longer.
bool AIController::JustNoticedSomethingStrange() const {
  return Within(static_cast<float>(GetTime()), m_LastSuspectPosTime, 1.0f) || IsSuspectValid();
}

void AIController::SetLastSuspectPos(const vec3& position) {
  m_LastSuspectPos = position;
  m_LastSuspectPosTime = static_cast<float>(GetTime());
}

bool AIController::IsOnNeutralSide() const {
  if (!m_Pawn) return false;
  const int side = m_Pawn->GetConflictSide();
  return side == static_cast<int>(EConflictSide::_NEUTRAL) || side == static_cast<int>(EConflictSide::_NEUTRAL_TOUCHABLE);
}

// A percentage: 50 without a body or preset, otherwise 50 times the preset's modifier, cut to a
// whole number and held to 0 to 100. A modifier of 1.5 gives 75, and 3 gives 100 instead of 150.
int AIController::GetSeekChance() const {
  if (!m_Pawn) return 50;
  const BehaviorPreset* preset = m_Pawn->GetBehaviorPreset();
  const float modifier = preset ? preset->m_SeekEnemyProbMod : 1.0f;
  const int chance = static_cast<int>(modifier * 50.0f);
  return chance < 0 ? 0 : chance > 100 ? 100 : chance;
}

// An activity set going (its condition held) runs its Editor scenarios
// until the next one takes over.
bool AIController::ShouldPerformEditorActivity() const { return m_CurrActivity && IsActivityDone(); }

bool AIController::IsStopAndWaitLocked() const { return m_Pawn && m_Pawn->IsStopAndWaitBlocked(); }

bool AIController::IsMoving() const { return m_Pawn && m_Pawn->GetTargetMotion().IsMoving(); }

// The brain's own pawn is itself a NewAI standing at the centre of the search, so it has to be
// left out or the answer could be true for a lone one.
bool AIController::HasAIWithin(float radius) const {
  ILevel* level = GetLevel();
  if (!level || !m_Pawn) return false;
  for (IGSObject* found : level->FindObjectsInRadius(&NewAI::s_RTTI, m_Pawn->GetWorldPosition(), radius))
    if (found != static_cast<IGSObject*>(m_Pawn)) return true;
  return false;
}

bool AIController::CanMelee() const { return m_Pawn && !m_Pawn->IsDead(); }

// False for anything that is not a WeaponThrow or has no known thrower.
bool AIController::IsThrowerHostile(IGSObject* explosive) const {
  const auto* thrown = dynamic_cast<const WeaponThrow*>(explosive);
  const GameObject* thrower = thrown ? thrown->GetThrowerOwner() : nullptr;
  return thrower && m_Pawn && IsHostileTo(m_Pawn, thrower, GetLevel());
}
