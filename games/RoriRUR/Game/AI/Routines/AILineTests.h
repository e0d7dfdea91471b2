#pragma once
// The geometric questions an AI asks again and again: is the straight way
// from here to there free for a body of some width, and where does a point
// lie around a character. The way tests trace the world and change nothing
// but one ignore list shared by every caller and the record of the last test
// kept for the debug display.
#include <array>
#include <initializer_list>
#include <vector>

#include "foundation/Math/MathTypes.h"

class AIController;
class IControlObject;
class NewAI;
struct SCollision;

namespace ai_lines {
// Height above the feet at which the way tests run (knee height).
inline constexpr float kTraceHeight = 35.0f;
// How far up the rising and falling traces reach over the way.
inline constexpr float kArcHeight = 150.0f;
inline constexpr float kWideHalfWidth = 50.0f;
inline constexpr float kSegmentHalfWidth = 20.0f;

// The five traces of the last TestLineBlocked, for the debug display.
struct LineTestRecord {
  std::array<vec3, 5> from{};
  std::array<vec3, 5> to{};
  std::array<bool, 5> blocked{};
};
const LineTestRecord& GetLastLineTest();
// The objects the last way test looked through (the walker, its mount).
const std::vector<IControlObject*>& GetLineIgnoreList();
// A rider going for his horse looks through both until the next way test.
void SetLineIgnoreList(std::initializer_list<IControlObject*> objects);
}  // namespace ai_lines

// Whether something stands in the way from `from` to `to` nearer than
// `maxDistance` (or the line's own length, when shorter) for a body `halfWidth`
// either side of the line: three parallel traces at knee height, one rising
// over the way and one falling back to it. The nearest blocking hit and its
// distance from its trace's start go to the outs when given.
bool TestLineBlocked(AIController* controller, const vec3& to, SCollision* hitOut, float* distanceOut,
                     const vec3& from, IControlObject* walker, float maxDistance, float halfWidth);
bool IsLineBlockedWide(AIController* controller, const vec3& to, const vec3& from, float maxDistance);
// A maximum distance of 0 or less stands for the segment's full length.
bool IsSegmentBlocked(const vec3& to, AIController* controller, const vec3& from, float maxDistance);

// The angle in the horizontal plane that turns u onto v, in [-pi, pi].
float SignedAngleXZ(const vec3& u, const vec3& v);
// 0 ahead, 1 to the one side, 2 behind, 3 to the other side of `direction`
// (the human's facing when it is the zero vector), seen towards `target`.
int GetDirectionSector(const vec3& direction, const NewAI* human, const vec3& target);
// The yaw of a world vector in the object's own frame.
float GetLocalYaw(const vec3& vector, const IControlObject* object);
// Whether neither the controller's body nor the point stands within about
// 25 degrees in front of the player.
bool IsOutsidePlayerViewCone(AIController* controller, const vec3& point);
