// How a human body's motion state becomes its animations: standing, the walk
// variants (kept while the walk keeps its direction), the stairs and the
// rotations in place.

#include <algorithm>
#include <cmath>

#include "foundation/Random.h"
#include "games/RoriRUR/Game/AI/Animation/AIAnimationsHuman.h"
#include "games/RoriRUR/Game/AI/Activities/MotionState.h"
#include "games/RoriRUR/Game/AI/Animation/AnimMeasurements.h"
#include "games/RoriRUR/Game/AI/Characters/Human/NewAIHuman.h"
#include "games/RoriRUR/Game/AI/Characters/NewAIData.h"
#include "games/RoriRUR/Game/Modules/BrimelModuleSingle.h"
#include "games/RoriRUR/Game/World/LevelLocations.h"
#include "platform/engine/physics/ode_physics_bind.h"

extern const CRTTIVoidMethod g_NewAICallUpdateMotionMethod;

namespace {
constexpr float kHumanStairsHeight = 15.0f;
// The step-height support the body gets on stairs, reached at 100 a second.
constexpr float kHumanStairsRampMax = 25.0f;
constexpr float kHumanStairsRampRate = 100.0f;
constexpr float kHumanStairsCheckInterval = 0.1f;
constexpr int kHumanStairsBodyParam = 6;
constexpr float kHumanMoveMorphTime = 0.4f;
constexpr int kHumanForwardVariants = 5;
constexpr int kHumanSideVariants = 3;

bool HumanIsKeptVariant(int played, int first, int count, bool aiming) {
  for (int i = 0; i < count; ++i)
    if (played == first + 2 * i + (aiming ? 1 : 0)) return true;
  return false;
}
}  // namespace

int NewAIHuman::GetTurnAnimIndex(int turnValue) const {
  const bool left = turnValue > 0;
  const int turnClass = std::abs(turnValue);
  int chosen;
  if (turnClass == 3)
    chosen = left ? A_ROTATE_LEFT_180 : A_ROTATE_RIGHT_180;
  else if (MotionState::IsQuarterTurn(static_cast<float>(turnValue), false))
    chosen = left ? A_ROTATE_LEFT : A_ROTATE_RIGHT;
  else
    chosen = left ? A_ROTATE_LEFT_45 : A_ROTATE_RIGHT_45;
  // A model without the turn falls back to its side's quarter turn.
  if (AnimIdOf(this, chosen) < 0) chosen = left ? A_ROTATE_LEFT : A_ROTATE_RIGHT;
  return chosen;
}

bool NewAIHuman::CanUseStairsNow() const { return bUseStairs && m_HumanData && m_HumanData->StairsZone; }

bool NewAIHuman::IsHumanClimbing() const {
  return m_PlayedMotionIndex == A_STAIRS_UP || m_PlayedMotionIndex == A_STAIRS_DOWN;
}

void NewAIHuman::UpdateStairs(float dt) {
  if (!m_HumanData || dt <= 0.0f) return;
  const bool onStairs = IsHumanClimbing();
  const float old = m_HumanData->StairsRamp;
  const float step = kHumanStairsRampRate * dt;
  m_HumanData->StairsRamp = onStairs ? std::min(kHumanStairsRampMax, old + step) : std::max(0.0f, old - step);
  if (m_HumanData->StairsRamp != old && HasPhysicsBind()) {
    IOdePhysicsBind* bind = OdePhysicsBind();
    if (bind->HasBody(0)) bind->SetBodyParam(kHumanStairsBodyParam, 0, m_HumanData->StairsRamp);
  }
  // The zones are few but the test is not free: a tenth of a second is soon enough.
  const float now = static_cast<float>(GetTime());
  if (now - m_HumanData->StairsCheckTime < kHumanStairsCheckInterval) return;
  m_HumanData->StairsCheckTime = now;
  bool inside = false;
  if (const auto* module = dynamic_cast<const BrimelModuleSingle*>(GetLevel())) {
    const vec3 at = GetWorldPosition();
    for (IGSObject* object : module->GetStairsBoxes())
      if (const auto* stairs = dynamic_cast<const StairsBox*>(object); stairs && stairs->IsInside(at)) inside = true;
  }
  m_HumanData->StairsZone = inside;
}

int NewAIHuman::ChooseMotionAnim(const AIMotionState& state) {
  // Aiming walks come with the weapons of the fight.
  const bool aiming = false;
  const int played = m_PlayedMotionIndex;
  const bool playedIsCurrent = played >= 0 && played == GetCurrentAnimIndex();
  if (!state.HasDirection()) {
    if (state.Values[0] == 0) return -1;
    SetTwistSpeedTarget(0.0f);
    if (played >= A_ROTATE_LEFT && played <= A_ROTATE_RIGHT_45 && playedIsCurrent) return -1;
    return GetTurnAnimIndex(state.Values[0]);
  }
  if (state.Z == 1 || HasHorse()) {
    SetTwistSpeedTarget(state.SpeedKind > 3 ? -state.X / 2.0f : 0.0f);
    if (bIsInjuried && AnimIdOf(this, A_FORWARD_INJURIED) >= 0) return A_FORWARD_INJURIED;
    if (CanUseStairsNow() && !aiming) {
      const float below = GetDestination().y - GetWorldPosition().y;
      if (below > kHumanStairsHeight) return A_STAIRS_UP;
      if (below < -kHumanStairsHeight) return A_STAIRS_DOWN;
    }
    if (playedIsCurrent && HumanIsKeptVariant(played, A_FORWARD1, kHumanForwardVariants, aiming)) return played;
    return A_FORWARD1 + 2 * m_OwnRandom.Int(kHumanForwardVariants) + (aiming ? 1 : 0);
  }
  if (state.Z == -1) {
    SetTwistSpeedTarget(state.SpeedKind >= 4 ? state.X / 2.0f : 0.0f);
    if (playedIsCurrent && HumanIsKeptVariant(played, A_BACKWARD1, kHumanSideVariants, aiming)) return played;
    return A_BACKWARD1 + 2 * m_OwnRandom.Int(kHumanSideVariants) + (aiming ? 1 : 0);
  }
  if (state.Z == 0) {
    const int g = state.X > 0 ? 3 : 4;
    SetTwistSpeedTarget(state.SpeedKind == 5 ? -static_cast<float>(state.X) : 0.0f);
    if (playedIsCurrent && HumanIsKeptVariant(played, 6 * g, kHumanSideVariants, aiming)) return played;
    return 6 * g + 2 * m_OwnRandom.Int(kHumanSideVariants) + (aiming ? 1 : 0);
  }
  return -1;
}

float NewAIHuman::PlayMoveMotion(const AIMotionState& state) {
  if (StartTransitionAnim()) return 0.0f;
  const int chosen = ChooseMotionAnim(state);
  const int clip = AnimIdOf(this, chosen);
  if (chosen < 0 || clip < 0) return 0.0f;
  if (!m_ForcedMotionPending && clip == m_PlayedMotionClip && IsPlayingAnimOnElement(0, clip)) return 0.0f;
  m_ForcedMotionPending = false;
  if (HasHorse()) {
    PlayMotionAnim(clip, false);
    m_PlayedMotionIndex = chosen;
    return GetDefaultMorphTime();
  }
  if (m_HumanData && state.HasDirection()) {
    m_HumanData->StartAnimAllowed = false;
    m_HumanData->CrouchedStart = state.SpeedKind == 3;
  }
  SetDefaultMorphTime(kHumanMoveMorphTime);
  // The new stride takes up the step the body is in.
  const int foot = m_HumanData ? m_HumanData->LastAnimEvent : kAnimEventFootRight;
  PlayLoopedByIndex(chosen, std::max(0.0f, MatchAnimPhase(this, clip, foot, 0.0f, true)), -1, nullptr);
  m_PlayedMotionClip = clip;
  m_PlayedMotionIndex = chosen;
  return kHumanMoveMorphTime;
}

float NewAIHuman::PlayStandMotion(const AIMotionState& state) {
  if (StartTransitionAnim()) return 0.0f;
  SetTwistSpeedTarget(0.0f);
  const int chosen =
      HasHorse() ? static_cast<int>(A_STAND) : m_OwnRandom.Run([] { return GetRandomAnimVariant(A_STAND); });
  const int clip = AnimIdOf(this, chosen);
  if (clip < 0) return 0.0f;
  if (!m_ForcedMotionPending && clip == m_PlayedMotionClip && IsPlayingAnimOnElement(0, clip)) return 0.0f;
  m_ForcedMotionPending = false;
  // From a stand the next walk may begin with its start clip.
  if (m_HumanData && !HasHorse()) {
    m_HumanData->StartAnimAllowed = true;
    m_HumanData->CrouchedStart = state.SpeedKind == 3;
  }
  PlayLoopedByIndex(chosen, 0.0f, -1, nullptr);
  m_PlayedMotionClip = clip;
  m_PlayedMotionIndex = chosen;
  return GetDefaultMorphTime();
}

bool NewAIHuman::CopyMotionState(const AIMotionState* from, AIMotionState* to) const {
  if (!from || !to) return false;
  *to = *from;
  return true;
}

void NewAIHuman::UpdateMotion() {
  DisableCallMethod(&g_NewAICallUpdateMotionMethod);
  // A dead body plays no walk or stand again: it lies as its dying left it.
  if (!IsAIDataActive() || IsDead()) return;
  // A pose or lean plays over the motion clips; they wait until it is freed.
  if (IsMotionAnimHeld()) return;
  CopyMotionState(&m_RequestedMotion, &m_TargetMotion);
  // A walk asks every frame: the set resolves its ids again only when the
  // motion changed or its clip ended, not 245 lookups a frame a walker.
  const bool unchanged = !m_ForcedMotionPending && m_TargetMotion == m_AppliedMotion && m_PlayedMotionClip >= 0 &&
                         IsPlayingAnimOnElement(0, m_PlayedMotionClip);
  if (!unchanged)
    if (AIAnimationsHuman* set = GetHumanAnimations()) set->PrepareAnimations(m_TargetMotion);
  if (m_TargetMotion.HasDirection() || m_TargetMotion.Values[0] != 0)
    PlayMoveMotion(m_TargetMotion);
  else
    PlayStandMotion(m_TargetMotion);
  CopyMotionState(&m_TargetMotion, &m_AppliedMotion);
}
