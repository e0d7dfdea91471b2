/*
 * Holds the numbers behind AI walking: a speed table per row and motion type, the mapping between
 * motion types and horse gaits, and curves for braking, speeding up, cornering and sight. The
 * table is filled with defaults by its constructor and can be overwritten entry by entry through
 * the setters. ComputeStepDirection is the one function here that keeps a memory, as it reads the
 * previous step out of the state it is about to change.
 */
#include "games/RoriRUR/Game/AI/Characters/AIMotion.h"

#include <algorithm>
#include <cmath>

CRTTINative<AIMotionState> AIMotionState::s_RTTI("AIMotionState", AIMotionState::kClassId, &NoRTTIFields,
                                                 &MotionState::s_RTTI);

namespace {

// Limits for the angle between move and facing. A side-step starts from 67.5 to 112.5 degrees and,
// once begun, lasts from 57.5 to 122.5, so a move near the limit doesn't flicker between two
// steps.
struct StepCosines {
  float side;        // cos 67.5
  float keepSide;    // cos 57.5
  float keepBack;    // cos 77.5
};
const StepCosines& Cosines() {
  static const StepCosines cosines{std::cos(67.5f / kDegrees), std::cos(57.5f / kDegrees), std::cos(77.5f / kDegrees)};
  return cosines;
}
bool InTable(int row, int type) { return row >= 0 && row < kSpeedRows && type >= 0 && type < kMotionTypes; }
}  // namespace

AIMoveSpeeds::AIMoveSpeeds() {
  constexpr float kRow0[7] = {0, 70, 70, 80, 160, 500, 200};
  for (int row = 0; row < kSpeedRows; ++row) {
    // Types 7 to 13 keep a base speed of 0, so mounted types stand still until SetBaseSpeed fills
    // them in.
    for (int type = 0; type < 7; ++type) m_Base[row][type] = kRow0[type];
    if (row > 0) m_Base[row][3] = 140;
    m_Multiplier[row].fill(1.0f);
  }
  constexpr float kSide[7] = {0, 1.0f, 1.0f, 0.8f, 0.5f, 0.5f, 0.5f};
  constexpr float kBack[7] = {0, 1.0f, 1.0f, 0.8f, 0.5f, 0.5f, 0.4f};
  constexpr float kTurn[7] = {0, 0, 30, 90, 180, 300, 220};
  m_SideStep.fill(1.0f);
  m_Backwards.fill(1.0f);
  for (auto& row : m_Turn) row.fill(1.0f);
  for (int type = 0; type < 7; ++type) {
    // Type 0 gets factor 0, while types 7 to 13 keep the 1 filled in above.
    m_SideStep[type] = kSide[type];
    m_Backwards[type] = kBack[type];
    m_Turn[0][type] = m_Turn[1][type] = kTurn[type];
  }
}

float AIMoveSpeeds::GetBaseSpeed(int row, int type) const { return InTable(row, type) ? m_Base[row][type] : 0.0f; }
float AIMoveSpeeds::GetSpeedMultiplier(int row, int type) const {
  return InTable(row, type) ? m_Multiplier[row][type] : 1.0f;
}
float AIMoveSpeeds::GetSideStepFactor(int type) const { return InTable(0, type) ? m_SideStep[type] : 0.0f; }
float AIMoveSpeeds::GetBackwardsFactor(int type) const { return InTable(0, type) ? m_Backwards[type] : 0.0f; }
float AIMoveSpeeds::GetTurnSpeed(int type, bool facingTheWay) const {
  return InTable(0, type) ? m_Turn[facingTheWay ? 1 : 0][type] : 0.0f;
}
bool AIMoveSpeeds::SetSpeedMultiplier(int row, int type, float multiplier) {
  if (!InTable(row, type)) return false;
  m_Multiplier[row][type] = multiplier;
  return true;
}

bool AIMoveSpeeds::SetBaseSpeed(int row, int type, float speed) {
  if (!InTable(row, type)) return false;
  m_Base[row][type] = speed;
  return true;
}
bool AIMoveSpeeds::SetTurnSpeed(int type, bool facingTheWay, float speed) {
  if (!InTable(0, type)) return false;
  m_Turn[facingTheWay ? 1 : 0][type] = speed;
  return true;
}
bool AIMoveSpeeds::SetSideAndBackFactors(int type, float side, float back) {
  if (!InTable(0, type)) return false;
  m_SideStep[type] = side;
  m_Backwards[type] = back;
  return true;
}

namespace aimotion {

// Foot and mounted types share a gait, so going there and back turns a foot type into its mounted
// one: 3 gives gait 2, which gives 9.
int GaitOfMotionType(int type) {
  switch (type) {
    case 3: case 9: return 2;
    case 4: case 6: case 10: return 3;
    case 5: case 11: return 4;
    case 12: return 5;
    default: return 1;
  }
}

int MotionTypeOfGait(int gait) {
  switch (gait) {
    case 2: return 9;
    case 3: return 10;
    case 4: return 11;
    case 5: return 12;
    default: return 8;
  }
}

bool IsMountedMotion(int type) { return type >= 8 && type <= 12; }

// The rate falls as speed grows: at 400 the exponent is 1, giving 2000 * 0.6 = 1200, or 120 while
// tracking.
float BrakeRate(float speed, bool tracking) {
  return 2000.0f * (tracking ? 0.1f : 1.0f) * std::pow(0.6f, speed * 0.0025f);
}

float AccelRate(float speed, bool tracking) {
  return 1200.0f * (tracking ? 0.4f : 1.0f) * std::pow(0.2f, speed * 0.0025f);
}

// Straight on (c = 1) comes to just over 1 and is clamped; a full reversal gives about 0.57, or
// 0.36 while tracking.
float CornerFactor(float c, bool tracking) {
  const float f = tracking ? std::pow(0.5f, 1.05f - 0.9f * c) + 0.1f : std::pow(0.5f, 1.2f - 0.7f * c) + 0.3f;
  return std::clamp(f, 0.0f, 1.0f);
}

float SpeedFactorForAngle(float c) {
  // The negative branch raises a negative base, so its exponent must stay a whole number or pow
  // returns NaN. Results run from about 0.42 at c = -1 through 0.5 at 0 to 1 at c = 1.
  const float f = c >= 0.0f ? std::pow(0.8f * c, 3.0f) + 0.5f : std::pow(0.6f * c, 5.0f) + 0.5f;
  return std::clamp(f, 0.0f, 1.0f);
}

float HorizontalCosine(const vec3& a, const vec3& b) {
  vec3 flatA(a.x, 0.0f, a.z);
  vec3 flatB(b.x, 0.0f, b.z);
  if (flatA.Normalize() <= 0.000001f || flatB.Normalize() <= 0.000001f) return 1.0f;
  return Dot(flatA, flatB);
}

bool IsInViewCone(const vec3& forward, const vec3& toTarget) {
  vec3 direction = toTarget;
  const float distance = direction.Normalize();
  vec3 facing = forward;
  facing.Normalize();
  // Rounding can push the dot product slightly past 1, where acos would return NaN. At a distance
  // of 1150, t is 0.5 and the limit is 52.5 degrees.
  const float angle = std::acos(std::clamp(Dot(facing, direction), -1.0f, 1.0f)) * kDegrees;
  const float t = std::clamp((distance - 300.0f) * (1.0f / 1700.0f), 0.0f, 1.0f);
  return 15.0f + 75.0f * (1.0f - t) > angle;
}

void ComputeStepDirection(AIMotionState& state, const vec3& facing, const vec3& move, bool tracking) {
  // Must be read before X and Z are cleared, as they are the only record of the last step.
  const bool wasSide = state.X != 0;
  const bool wasBack = state.Z < 0;
  state.X = 0;
  state.Z = 0;
  if (move.Length() < 0.01f) return;
  const float c = Dot(move, facing);
  const StepCosines& cos = Cosines();
  if (!tracking) {
    state.Z = 1;
  } else if (std::fabs(c) <= cos.side || (wasSide && std::fabs(c) <= cos.keepSide)) {
    state.X = 1;
  } else if (c < -cos.side || (wasBack && c < -cos.keepBack)) {
    state.Z = -1;
  } else {
    state.Z = 1;
  }
  // Facing +z and moving towards +x keeps X at 1, towards -x makes it -1. When Z was chosen X is 0
  // and the sign has no effect.
  if (facing.z * move.x - move.z * facing.x < 0.0f) state.X = -state.X;
}

}  // namespace aimotion
