#pragma once
// How an AI character moves: the motion state tasks ask for, the body's
// speed table (per speed row and motion type), the step direction while it
// faces something else, and the curves that shape its speeding up, braking
// and cornering. Plain values, so a walk step stays a few table reads.

#include <array>

#include "foundation/Math/MathTypes.h"
#include "games/RoriRUR/Game/AI/Activities/MotionState.h"

enum class EMotionSpeeds : int;

inline constexpr int kMotionTypes = 14;
inline constexpr int kSpeedRows = 3;
inline constexpr float kDegrees = 57.295776f;

// The motion state of an AI character: its speed kind is an EMotionSpeeds
// value, X its side-step (-1, 0, 1), Z forwards or backwards, Y a move of
// another kind; the first small value is its turn step. The turn time, how
// long the turn it stands in still lasts, goes with it.
class AIMotionState : public MotionState {
 public:
  static constexpr int kClassId = 0x22114;
  static CRTTINative<AIMotionState> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  AIMotionState() : MotionState(0) {}
  AIMotionState(int speedKind, int side, int forwards) : MotionState(static_cast<uint8_t>(speedKind)) {
    X = static_cast<int8_t>(side);
    Z = static_cast<int8_t>(forwards);
  }

  bool operator==(const AIMotionState& other) const {
    return MotionState::operator==(other) && turnTime == other.turnTime;
  }
  bool operator!=(const AIMotionState& other) const { return !(*this == other); }

  float turnTime = -1.0f;
  // Read by the human animation set: the movement mode (0 to 13) and the
  // boxing and lit-torch variants, set by the human brain.
  uint8_t MovementMode = 5;
  uint8_t BVariant = 0;
  uint8_t TVariant = 0;
};

class AIMoveSpeeds {
 public:
  AIMoveSpeeds();
  // Rows and types outside the table read 0 (multipliers 1).
  float GetBaseSpeed(int row, int type) const;
  float GetSpeedMultiplier(int row, int type) const;
  float GetMoveSpeed(int row, int type) const { return GetBaseSpeed(row, type) * GetSpeedMultiplier(row, type); }
  float GetSideStepFactor(int type) const;
  float GetBackwardsFactor(int type) const;
  float GetTurnSpeed(int type, bool facingTheWay) const;
  // False outside the table.
  bool SetSpeedMultiplier(int row, int type, float multiplier);
  // A kind of body's own tables (the animals'); false outside the table.
  bool SetBaseSpeed(int row, int type, float speed);
  bool SetTurnSpeed(int type, bool facingTheWay, float speed);
  bool SetSideAndBackFactors(int type, float side, float back);

 private:
  std::array<std::array<float, kMotionTypes>, kSpeedRows> m_Base{};
  std::array<std::array<float, kMotionTypes>, kSpeedRows> m_Multiplier{};
  std::array<float, kMotionTypes> m_SideStep{};
  std::array<float, kMotionTypes> m_Backwards{};
  std::array<std::array<float, kMotionTypes>, 2> m_Turn{};
};

namespace aimotion {
// Horse gaits of motion types and back.
int GaitOfMotionType(int type);
int MotionTypeOfGait(int gait);
bool IsMountedMotion(int type);
// Cosines between directions in, factors out; `tracking`: the AI faces a
// tracked object while it moves.
float BrakeRate(float speed, bool tracking);
float AccelRate(float speed, bool tracking);
float CornerFactor(float cosine, bool tracking);
float SpeedFactorForAngle(float cosine);
// 90 degrees each side up to 300 cm, narrowing to 15 degrees from 2000 cm on.
bool IsInViewCone(const vec3& forward, const vec3& toTarget);
// Chooses forwards, backwards or a side-step for a move along `move` while
// facing `facing` (both horizontal unit vectors).
void ComputeStepDirection(AIMotionState& state, const vec3& facing, const vec3& move, bool tracking);
// Horizontal cosine between two directions (1 when either is zero).
float HorizontalCosine(const vec3& a, const vec3& b);
}  // namespace aimotion
