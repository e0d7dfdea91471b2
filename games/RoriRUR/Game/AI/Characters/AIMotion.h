#pragma once
// How an AI character moves: the motion state tasks ask for, the body's
// speed table (per speed row and motion type), the step direction while it
// faces something else, and the curves that shape its speeding up, braking
// and cornering. Plain values, so a walk step stays a few table reads.

#include <array>

#include "foundation/Math/MathTypes.h"

enum class EMotionSpeeds : int;

inline constexpr int kMotionTypes = 14;
inline constexpr int kSpeedRows = 3;
inline constexpr float kDegrees = 57.295776f;

struct AIMotionState {
  int type = 0;      // an EMotionSpeeds value
  int sideStep = 0;  // -1, 0, 1
  int forward = 0;   // -1 backwards, 0, 1 forwards
  bool otherMove = false;
  int turnStep = 0;
  float turnTime = -1.0f;

  bool IsMoving() const { return sideStep != 0 || forward != 0 || otherMove; }
  bool operator==(const AIMotionState&) const = default;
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
