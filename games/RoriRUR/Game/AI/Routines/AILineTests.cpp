#include "games/RoriRUR/Game/AI/Routines/AILineTests.h"

#include <algorithm>
#include <cmath>
#include <span>

#include "foundation/Math/MathHelpers.h"
#include "games/RoriRUR/Game/AI/Characters/NewAI.h"
#include "games/RoriRUR/Game/AI/Controllers/AIController.h"
#include "games/RoriRUR/Game/AI/Controllers/AIPerception.h"
#include "games/RoriRUR/Game/Actors/BrimelActor.h"
#include "games/RoriRUR/Game/Object/WorldQueries.h"
#include "platform/engine/level/control_object.h"

namespace ai_lines {
namespace {

// The trace words the way tests have always handed the engine.
constexpr uint32_t kLevelTraceFlags = 68 | 256;
constexpr uint32_t kFallingTraceFlags = 68;
constexpr int kLineTraceWord = 255;
constexpr uint8_t kLineTraceKind = 255;

LineTestRecord g_LastLineTest;
std::vector<IControlObject*> g_LineIgnoreList;

float LineLength(const vec3& v) { return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z); }

vec3 LineCross(const vec3& a, const vec3& b) {
  return vec3(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
}

void RefillIgnoreList(IControlObject* walker) {
  g_LineIgnoreList.clear();
  if (!walker) return;
  g_LineIgnoreList.push_back(walker);
  if (const auto* rider = dynamic_cast<const NewAI*>(walker)) {
    if (auto* mount = dynamic_cast<IControlObject*>(rider->GetHorse())) g_LineIgnoreList.push_back(mount);
  }
}

}  // namespace

const LineTestRecord& GetLastLineTest() { return g_LastLineTest; }
const std::vector<IControlObject*>& GetLineIgnoreList() { return g_LineIgnoreList; }

void SetLineIgnoreList(std::initializer_list<IControlObject*> objects) {
  g_LineIgnoreList.clear();
  for (IControlObject* object : objects)
    if (object) g_LineIgnoreList.push_back(object);
}

}  // namespace ai_lines

bool TestLineBlocked(AIController* controller, const vec3& to, SCollision* hitOut, float* distanceOut,
                     const vec3& from, IControlObject* walker, float maxDistance, float halfWidth) {
  namespace al = ai_lines;
  const vec3 line = to - from;
  const float length = al::LineLength(line);
  const vec3 d = length > 0.0f ? line * (1.0f / length) : vec3();
  NewAI* pawn = controller ? controller->GetPawn() : nullptr;
  const vec3 up = pawn ? pawn->GetUpVector() : vec3(0.0f, 1.0f, 0.0f);
  const vec3 side = al::LineCross(up, d);
  const float limit = std::min(maxDistance, length);
  al::RefillIgnoreList(walker);
  const vec3 knee(0.0f, al::kTraceHeight, 0.0f);
  const vec3 rise = vec3(d.y * d.z - d.x * d.y, d.x * d.x + d.z * d.z, -d.y * d.z - d.x * d.y) * al::kArcHeight;
  const std::array<vec3, 5> starts = {from - side * halfWidth + knee, from + knee, from + side * halfWidth + knee,
                                      from + knee, from + rise};
  const std::array<vec3, 5> ends = {to - side * halfWidth + knee, to + knee, to + side * halfWidth + knee, to + rise,
                                    to + knee};
  bool blocked = false;
  float nearest = -1.0f;
  SCollision nearestHit{};
  for (size_t i = 0; i < starts.size(); ++i) {
    vec3 end = ends[i];
    SCollision hit{};
    const uint32_t flags = i == 4 ? al::kFallingTraceFlags : al::kLevelTraceFlags;
    bool here = false;
    // A zero-length line has no way to block.
    if (length > 0.0f &&
        RaytraceIgnoring(std::span<IControlObject* const>(al::g_LineIgnoreList), starts[i], end, flags, &hit,
                         al::kLineTraceWord, al::kLineTraceKind)) {
      const float r = al::LineLength(end - starts[i]);
      if (r < limit) {
        here = true;
        if (!blocked || r < nearest) {
          nearest = r;
          nearestHit = hit;
        }
        blocked = true;
      }
    }
    al::g_LastLineTest.from[i] = starts[i];
    al::g_LastLineTest.to[i] = ends[i];
    al::g_LastLineTest.blocked[i] = here;
  }
  if (!blocked) return false;
  if (hitOut) *hitOut = nearestHit;
  if (distanceOut) *distanceOut = nearest;
  return true;
}

bool IsLineBlockedWide(AIController* controller, const vec3& to, const vec3& from, float maxDistance) {
  NewAI* pawn = controller ? controller->GetPawn() : nullptr;
  return TestLineBlocked(controller, to, nullptr, nullptr, from, pawn, maxDistance, ai_lines::kWideHalfWidth);
}

bool IsSegmentBlocked(const vec3& to, AIController* controller, const vec3& from, float maxDistance) {
  NewAI* pawn = controller ? controller->GetPawn() : nullptr;
  const float limit = maxDistance <= 0.0f ? ai_lines::LineLength(to - from) : maxDistance;
  return TestLineBlocked(controller, to, nullptr, nullptr, from, pawn, limit, ai_lines::kSegmentHalfWidth);
}

float SignedAngleXZ(const vec3& u, const vec3& v) {
  const float c = std::clamp(::CosAngleXZ(v, u), -1.0f, 1.0f);
  const float a = std::acos(c);
  if (c == 1.0f || c == -1.0f) return a;
  return u.z * v.x - u.x * v.z > 0.0f ? a : -a;
}

int GetDirectionSector(const vec3& direction, const NewAI* human, const vec3& target) {
  constexpr float kQuarter = 0.78539816f;
  constexpr float kThreeQuarters = 2.35619449f;
  const bool zero = direction.x == 0.0f && direction.y == 0.0f && direction.z == 0.0f;
  const vec3 facing = zero && human ? human->GetForwardVector() : direction;
  const float x = SignedAngleXZ(facing, target);
  if (std::fabs(x) <= kQuarter) return 0;
  if (x > kQuarter && x <= kThreeQuarters) return 1;
  if (x > kThreeQuarters || x < -kThreeQuarters) return 2;
  return 3;
}

float GetLocalYaw(const vec3& vector, const IControlObject* object) {
  vec3 local = object ? object->VectorWorldToLocal(vector) : vector;
  const float length = ai_lines::LineLength(local);
  if (length > 0.0f) local = local * (1.0f / length);
  return std::atan2(local.x, local.z);
}

bool IsOutsidePlayerViewCone(AIController* controller, const vec3& point) {
  constexpr float kPlayerViewCos = 0.906f;
  NewAI* pawn = controller ? controller->GetPawn() : nullptr;
  IGSObject* player = controller ? controller->GetPlayer() : nullptr;
  const auto* placed = dynamic_cast<const IControlObject*>(player);
  if (!pawn || !placed) return true;
  if (pawn->GetConflictSide() != static_cast<int>(EConflictSide::_COUNTER_PLAYER)) return true;
  const vec3 g = placed->GetWorldPosition();
  const vec3 f = placed->GetForwardVector();
  return ::CosAngleXZ(pawn->GetWorldPosition() - g, f) < kPlayerViewCos &&
         ::CosAngleXZ(point - g, f) < kPlayerViewCos;
}
