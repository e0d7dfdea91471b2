#pragma once
// Numeric-keypad nudging with which a 3D menu scene is laid out by hand: the
// keys move a point along y and z by the current step, or change the step.

#include "foundation/Math/MathTypes.h"

// Keyboard codes of the keypad keys (the engine's numbering).
namespace NudgeKeys {
inline constexpr int kPad7 = 71;
inline constexpr int kPad8 = 72;
inline constexpr int kPad9 = 73;
inline constexpr int kPad4 = 75;
inline constexpr int kPad5 = 76;
inline constexpr int kPad6 = 77;
inline constexpr int kPad1 = 79;
inline constexpr int kPad2 = 80;
inline constexpr int kPad3 = 81;
}  // namespace NudgeKeys

inline constexpr float kDefaultNudgeStep = 10.0f;

float GetNudgeStep();
void SetNudgeStep(float step);
// Null is ignored; keys that are not nudge keys change nothing.
void NudgePoint(vec3* point, int key);
