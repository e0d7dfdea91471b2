/*
 * Answers traces, ground and water heights and small state questions against the level that the
 * world-query object stands in. That object and the way ignore list are file-wide state kept as
 * engine ids and looked up again at each use, so a deleted object drops out instead of leaving a
 * dangling pointer. Traces ignore objects by clearing their collision flags for the length of one
 * call. Ground and water queries can fall back to the current level when no world-query object is
 * set, while traces then report no hit.
 */
#include "games/RoriRUR/Game/Object/WorldQueries.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "games/GameEngine/EngineServices.h"
#include "games/RoriRUR/Game/Game/Game.h"
#include "games/RoriRUR/Game/Object/GameObject.h"
#include "platform/engine/level/control_object.h"
#include "platform/engine/level/level.h"
#include "platform/engine/model/model_object.h"
#include "platform/engine/core/object_manager.h"
#include "platform/engine/core/profiler.h"

namespace {

int g_worldQueryObjectId = 0;
std::vector<int> g_wayIgnoreIds;

// Added to the flags of every trace here, so callers can widen a trace but not drop these two.
constexpr uint32_t kWorldTraceFlags = kTraceControlObjects | kTraceStatic;
constexpr uint8_t kAnyKind = 255;

// Id 0 stands for no object, and a missing object manager also reads as none.
IGSObject* FindLiveObject(int id) {
  if (id == 0 || !g_pObjectManager) return nullptr;
  return g_pObjectManager->FindObjectByID(id);
}

ILevel* WorldQueryLevel() {
  GameObject* object = GetWorldQueryObject();
  return object ? object->GetLevel() : nullptr;
}

// The level whose terrain answers ground queries even when no world-query
// object stands.
ILevel* GroundLevel() {
  if (ILevel* level = WorldQueryLevel()) return level;
  return dynamic_cast<ILevel*>(g_GameDeveloperState.currentLevel);
}

// Clears the collision flag of the listed objects for one query and sets it
// again, newest first, when the query is done. Objects whose flag was already
// clear are left alone.
class IgnoreListScope {
 public:
  explicit IgnoreListScope(std::span<IControlObject* const> objects) {
    // The cap counts list entries, not cleared objects: a null among the first 256 uses up a
    // place. It also keeps cleared_ from overflowing.
    const size_t count = std::min(objects.size(), WorldQuery::kMaxIgnoredObjects);
    for (size_t i = 0; i < count; ++i) {
      IControlObject* object = objects[i];
      // An object listed twice is already clear the second time, so it is stored and restored
      // once. An object that had no collision before must not gain it afterwards, hence the test.
      if (!object || !object->IsFlagSet(kControlFlagCollision)) continue;
      object->ClearFlag(kControlFlagCollision);
      cleared_[count_++] = object;
    }
  }
  ~IgnoreListScope() {
    while (count_ > 0) cleared_[--count_]->SetFlag(kControlFlagCollision);
  }
  // A copy would set the flags again a second time, possibly while the first scope still needs
  // them clear.
  IgnoreListScope(const IgnoreListScope&) = delete;
  IgnoreListScope& operator=(const IgnoreListScope&) = delete;

 private:
  std::array<IControlObject*, WorldQuery::kMaxIgnoredObjects> cleared_{};
  size_t count_ = 0;
};

// True only for a hit on a single tree element that is neither solid nor named with "root" in it.
// Element -1, the whole object, does not count as bending, while an element without a name does.
bool IsBendingTreeHit(const SCollision& hit) {
  const auto* tree = dynamic_cast<const IPhysicsTreeSolidity*>(hit.object);
  if (!tree) return false;
  if (hit.element == -1 || tree->IsSolidElement(hit.element)) return false;
  const auto* model = dynamic_cast<const IModelObject*>(hit.object);
  const char* name = model ? model->GetElementName(hit.element) : nullptr;
  return !(name && std::strstr(name, "root"));
}

}  // namespace

ProfileScope::ProfileScope(int counter) : counter_(counter) { engine::Profiler().OpenSection(counter_); }
ProfileScope::~ProfileScope() { engine::Profiler().CloseSection(counter_); }

int GetWorldQueryProfileCounter() { return engine::Profiler().RegisterCounter("WorldQueries"); }

void SetWorldQueryObject(GameObject* object) { g_worldQueryObjectId = object ? object->GetID() : 0; }

GameObject* GetWorldQueryObject() { return dynamic_cast<GameObject*>(FindLiveObject(g_worldQueryObjectId)); }

void SetWayIgnoreList(std::span<IControlObject* const> objects) {
  g_wayIgnoreIds.clear();
  for (IControlObject* object : objects) {
    IGSObject* engineObject = object ? object->GetGSObject() : nullptr;
    // Null entries and objects without an engine object are left out, so a list holding one null
    // clears the ignore list.
    if (engineObject) g_wayIgnoreIds.push_back(engineObject->GetID());
  }
}

std::vector<IControlObject*> GetWayIgnoreList() {
  std::vector<IControlObject*> objects;
  for (int id : g_wayIgnoreIds) {
    if (auto* object = dynamic_cast<IControlObject*>(FindLiveObject(id))) objects.push_back(object);
  }
  return objects;
}

bool RaytraceIgnoring(std::span<IControlObject* const> ignored, const vec3& from, vec3& to, uint32_t flags,
                      SCollision* out, int trailingWord, uint8_t leadingByte) {
  ProfileScope profile(GetWorldQueryProfileCounter());
  ILevel* level = WorldQueryLevel();
  if (!level) return false;
  IgnoreListScope ignoring(ignored);
  SCollision hit;
  // The trace works on copies, so `to` and `out` change only on a hit that counts. Callers such as
  // GetGroundPosition rely on `to` staying as it was otherwise.
  vec3 end = to;
  if (!level->Raytrace(leadingByte, &hit, from, end, flags | kWorldTraceFlags, nullptr, 0, trailingWord))
    return false;
  if ((flags & WorldQuery::kTraceSolidTreesOnly) != 0 && IsBendingTreeHit(hit)) return false;
  to = end;
  if (out) *out = hit;
  return true;
}

bool RaytestIgnoringList(std::span<IControlObject* const> ignored, const vec3& from, const vec3& to,
                         uint32_t flags, int lastWord) {
  ProfileScope profile(GetWorldQueryProfileCounter());
  ILevel* level = WorldQueryLevel();
  if (!level) return false;
  IgnoreListScope ignoring(ignored);
  return level->Raytest(kAnyKind, from, to, flags | kWorldTraceFlags, nullptr, 0, lastWord);
}

bool RaytestIgnoring(IControlObject* ignored, const vec3& from, const vec3& to, uint32_t flags) {
  IControlObject* const list[1] = {ignored};
  return RaytestIgnoringList(list, from, to, flags, 0);
}

// A physics tree needs its solid flag besides the collision flag; other objects need only the
// latter.
bool IsBlockingObject(const IControlObject* object) {
  if (!object || !object->IsFlagSet(kControlFlagCollision)) return false;
  const auto* tree = dynamic_cast<const IPhysicsTreeSolidity*>(object);
  return !tree || (tree->GetTreeFlags() & IPhysicsTreeSolidity::kFlagSolid) != 0;
}

bool IsSimpleObjectBlocking(int simpleObjectId) {
  if (simpleObjectId == 0) return false;
  ILevel* level = WorldQueryLevel();
  return level && (level->GetSimpleObjectFlags(simpleObjectId) & WorldQuery::kSimpleObjectBlocking) != 0;
}

bool HasTimeElapsed(float start, float duration) {
  // A start of 0 or less means nothing was started, so the wait is over even for a negative
  // duration. Otherwise a negative duration never elapses. With start 12 and duration 3 the answer
  // turns true at 15. Without a world-query object the time reads 0, so a started wait stays
  // unfinished.
  if (start <= 0.0f) return true;
  GameObject* object = GetWorldQueryObject();
  const float now = object ? static_cast<float>(object->GetTime()) : 0.0f;
  return duration >= 0.0f && now - start >= duration;
}

vec3 GetGroundPosition(const vec3& point) {
  vec3 ground = point;
  if (ILevel* level = GroundLevel()) ground.y = level->TerrainHeight(point.x, point.z);
  const vec3 above = ground + vec3(0.0f, 1000.0f, 0.0f);
  // The ray falls from 1000 above the terrain, and a hit moves `ground` up to whatever lies on it,
  // such as a floor. Without a hit the terrain height stands, and without a level the point's own
  // height.
  RaytraceIgnoring({}, above, ground, 0, nullptr, 512, 10);
  return ground;
}

float GetWaterSurfaceHeight(const vec3& point) {
  ILevel* level = GroundLevel();
  if (!level) return 0.0f;
  if (!level->IsUnderWater(point)) return level->GetWaterLevel();
  // A water level far above the point, or beyond float steps of 50, would
  // keep the climb going for ever; past the bound the level itself answers.
  vec3 probe = point;
  for (int step = 0; step < WorldQuery::kMaxWaterSteps; ++step) {
    probe.y += 50.0f;
    // The surface lies within the last step of 50, so its middle is at most 25 off. From height 10
    // with the surface at 95, the probe is under water at 60 and out at 110, and the answer is 85.
    if (!level->IsUnderWater(probe)) return probe.y - 25.0f;
  }
  return level->GetWaterLevel();
}
