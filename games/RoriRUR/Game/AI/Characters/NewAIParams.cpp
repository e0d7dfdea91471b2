// What level scripts set on a single AI (its motion speeds), the slide into
// an exact position that ends with `InterpolatePositionDone`, the horse
// gaits, and the small queries of the body the brain and the tasks ask.
#include <algorithm>
#include <cmath>

#include "games/RoriRUR/Game/AI/Characters/NewAI.h"
#include "games/RoriRUR/Game/AI/Controllers/AIBrainFaces.h"
#include "games/RoriRUR/Game/AI/Characters/NewAIData.h"

// Keeps speeds as multipliers over a table of base speeds, so a requested speed is divided by its
// base before it is stored, while a separate top speed for the body is raised alongside. The slide
// and the horse's rearing share one pattern: set the state, cancel any pending end call, then
// schedule the end method for when the time runs out. That end method undoes the state. The
// queries fall back to a neutral answer when the AI data, the brain or the expected type is
// absent.
extern const CRTTIVoidMethod g_NewAIInterpolatePositionDoneMethod;
extern const CRTTIVoidMethod g_NewAIHorseRearEndMethod;

namespace {
bool IsSpeedCell(int row, int type) { return row >= 0 && row < kSpeedRows && type >= 0 && type < kMotionTypes; }
}  // namespace

// With a base of 200, a speed of 300 is stored as multiplier 1.5.
void NewAI::SetSpeed(int row, int type, float speed) {
  if (!IsSpeedCell(row, type)) return;
  const float base = m_MoveSpeeds.GetBaseSpeed(row, type);
  // A type that stands still has no base to scale.
  if (base != 0.0f) m_MoveSpeeds.SetSpeedMultiplier(row, type, speed / base);
  m_MaxMoveSpeed = std::max(m_MaxMoveSpeed, speed);
}

// Each row divides by its own base, so both reach the same speed: bases 100 and 200 with speed 150
// give 1.5 and 0.75.
void NewAI::SetSpeedNotAlarmed(int type, float speed) {
  if (!IsSpeedCell(0, type)) return;
  for (int row : {0, 1}) {
    const float base = m_MoveSpeeds.GetBaseSpeed(row, type);
    if (base != 0.0f) m_MoveSpeeds.SetSpeedMultiplier(row, type, speed / base);
  }
  m_MaxMoveSpeed = std::max(m_MaxMoveSpeed, speed);
}

// Kept as the game has it: every multiplier above 1 raises the body's top
// speed again, so the same setting twice raises it twice.
void NewAI::SetSpeedMultiplier(int row, int type, float multiplier) {
  if (!m_MoveSpeeds.SetSpeedMultiplier(row, type, multiplier)) return;
  if (multiplier > 1.0f) m_MaxMoveSpeed *= multiplier;
}

void NewAI::SetSpeedMultiplierNotAlarmed(int type, float multiplier) {
  if (!IsSpeedCell(0, type)) return;
  SetSpeedMultiplier(0, type, multiplier);
  SetSpeedMultiplier(1, type, multiplier);
  if (multiplier > 1.0f) m_MaxMoveSpeed *= multiplier;
}

void NewAI::InterpolatePositionTo(const vec3& target, const vec3& direction, float seconds, bool keepFlag) {
  // Clamped because a negative time is the mark for no slide in progress.
  m_Interpolation.time = std::max(seconds, 0.0f);
  m_Interpolation.keepFlag = keepFlag;
  m_Interpolation.target = target;
  m_Interpolation.direction = direction;
  // Constant velocity that covers the gap in the given time: 100 units in 2 seconds is 50 per
  // second. Zero seconds skips the division and leaves the move to the final placement.
  m_BodyVelocity = m_Interpolation.time > 0.0f ? (target - GetWorldPosition()) * (1.0f / m_Interpolation.time) : vec3();
  // A done call left from an earlier slide would otherwise end this one early.
  DisableCallMethod(&g_NewAIInterpolatePositionDoneMethod);
  CallMethodIn(&g_NewAIInterpolatePositionDoneMethod, m_Interpolation.time);
}

// Without `apply` the body stops where it is instead of being put on the target.
void NewAI::FinishInterpolation(bool apply) {
  DisableCallMethod(&g_NewAIInterpolatePositionDoneMethod);
  if (m_Interpolation.time < 0.0f) return;
  m_Interpolation.time = -1.0f;
  m_BodyVelocity = vec3();
  ClearFlag(0x7000);
  if (m_Interpolation.keepFlag) SetFlag(32);
  if (!apply) return;
  SetWorldPosition(m_Interpolation.target);
  // A zero direction means the facing is kept.
  if (m_Interpolation.direction != vec3()) SetWorldDir(m_Interpolation.direction);
}

// Null, or an object that is no IControlObject, also gives 0, which callers can't tell from a real
// zero distance.
float NewAI::HorizontalDistanceToObject(IGSObject* object) const {
  const auto* placed = dynamic_cast<const IControlObject*>(object);
  return placed ? GetHorizontalDistance(placed->GetWorldPosition()) : 0.0f;
}

void NewAI::ClearDestinationTarget() {
  if (m_AIData) m_AIData->ControllerTime = -100.0f;
}

int NewAI::SetHorseGait(int gait) {
  const int type = aimotion::MotionTypeOfGait(gait);
  // The motion is updated only on a change of type, so repeating a gait is cheap.
  if (type != m_RequestedMotion.SpeedKind) {
    m_RequestedMotion.SpeedKind = type;
    UpdateMotion();
  }
  return type;
}

void NewAI::ApplyDefaultHealth() {
  // Exactly -1 stands for health not set; any other value, 0 included, is kept.
  if (fHealth == -1.0f) fHealth = fDefaultAIHealth;
}

// The largest entry is 100, so 50 gives 0.5; the result isn't clamped, and 150 gives 1.5.
float NewAI::ChaseSpeedFraction(float value) {
  constexpr float kChaseSpeeds[] = {100.0f, 100.0f, 100.0f, 60.0f};
  float largest = 0.0f;
  for (float speed : kChaseSpeeds) largest = std::max(largest, speed);
  return value / largest;
}

bool NewAI::GetAnimHitReactionFlag() const { return m_AIData && m_AIData->StateFlags[3]; }

namespace {
// The horse set's rearing clip.
constexpr int kHorseRearAnimation = 295;
}  // namespace

void NewAI::HorseRear() {
  if (m_AIData) m_AIData->HitReactionsDisabled() = true;
  m_HorseRearing = true;
  PlayAnimByIndex(kHorseRearAnimation, 1, false, -1, nullptr, 0.0f, true, 0.0f);
  // Rearing again while still rearing restarts the wait.
  DisableCallMethod(&g_NewAIHorseRearEndMethod);
  CallMethodIn(&g_NewAIHorseRearEndMethod, GetAnimIndexDuration(kHorseRearAnimation, 0.0f));
}

void NewAI::HorseRearEnd() {
  if (m_AIData) m_AIData->HitReactionsDisabled() = false;
  m_HorseRearing = false;
}

// The field keeps the unscaled seconds; the model gets them divided by the animation speed factor,
// so 0.4 at factor 2 becomes 0.2.
void NewAI::SetDefaultMorphTime(float seconds) {
  if (!m_AIDataActive) return;
  m_DefaultMorphTime = seconds;
  IModelObject::SetAnimMorphTime(0, seconds / GetAnimSpeedFactor(), true, 1);
}

void NewAI::SetAnimMorphTimeScaled(int element, float seconds, bool enable, int mode) {
  if (!m_AIData) return;
  IModelObject::SetAnimMorphTime(element, seconds / GetAnimSpeedFactor(), enable, mode);
}

int NewAI::GetControllerAlarmLevel() const {
  const auto* brain = dynamic_cast<const IAITaskBrain*>(m_AIController.Get());
  return brain ? brain->GetAlarmLevel() : 0;
}

// Values 2 and 1 force the answer to yes and no; any other value leaves it to IsFriendlyToPlayer.
bool NewAI::IsFriendOfPlayer() const {
  if (m_ActiveTargetForPlayer == 2) return true;
  if (m_ActiveTargetForPlayer == 1) return false;
  return IsFriendlyToPlayer();
}
