#include "platform/engine/physics/terrain_crossing.h"

#include <ode/ode.h>

#include <algorithm>

#include "platform/engine/core/gs_object.h"
#include "platform/engine/level/control_object.h"
#include "platform/engine/level/level.h"
#include "platform/engine/physics/collision_world.h"
#include "platform/engine/physics/physics_bind.h"

namespace engine::physics {
namespace {

// How far the middle of the owner's box, where the body now holds it,
// stands above the ground under it, how far above the ground the box's
// lowest corner stands, the ground's normal and surface there; false off
// the terrain.
bool AboveGround(const CCollisionWorld& ground, const CPhysicsBind& bind, float& above, float& lowest, vec3& normal,
                 int& surface) {
  vec3 low, high;
  bind.GetOwner()->GetMeshExtentsLocal(low, high);
  const mtx43 frame = bind.OwnerFrameFromBody();
  const vec3 middle = frame.TransformPoint((low + high) * 0.5f);
  float height = 0.0f;
  if (!ground.TerrainHeightNormal(middle.x, middle.z, height, normal)) return false;
  float bottom = middle.y;
  for (int corner = 0; corner < 8; ++corner) {
    const vec3 local(corner & 1 ? high.x : low.x, corner & 2 ? high.y : low.y, corner & 4 ? high.z : low.z);
    bottom = std::min(bottom, frame.TransformPoint(local).y);
  }
  above = middle.y - height;
  lowest = bottom - height;
  surface = ground.TerrainSurface(middle.x, middle.z);
  return true;
}

}  // namespace

void CTerrainCrossings::Note(const std::vector<SLiveBody>& live) {
  starts_.clear();
  for (const SLiveBody& entry : live) {
    CPhysicsBind* bind = entry.bind;
    if (!bind->IsKeptAboveGround() || bind->IsAsleep() || !entry.gsObject || bind->GetBodyCount() != 1 ||
        bind->GetOwner() != entry.object || !bind->DoesObjectFollowBodies() ||
        !entry.object->IsFlagSet(kControlFlagCollision)) {
      continue;
    }
    dxBody* body = bind->GetBodyHandle(0);
    if (!body || !dBodyIsEnabled(body) || dBodyIsKinematic(body)) continue;
    ILevel* level = entry.gsObject->GetLevel();
    const CCollisionWorld* ground = level ? &level->GetCollisionWorld() : nullptr;
    if (!ground || !ground->HasTerrain()) continue;
    float above = 0.0f, lowest = 0.0f;
    vec3 normal;
    int surface = 0;
    if (!AboveGround(*ground, *bind, above, lowest, normal, surface) || above < 0.0f) continue;
    // Ground the body's contacts are switched off for it may fall through.
    SContactParams params;
    if (bind->GetContactParams(surface, 0, params) && !params.enabled) continue;
    starts_.push_back(SStart{bind, ground});
  }
}

int CTerrainCrossings::Mend() {
  int mended = 0;
  for (const SStart& start : starts_) {
    float above = 0.0f, lowest = 0.0f;
    vec3 normal;
    int surface = 0;
    if (!AboveGround(*start.ground, *start.bind, above, lowest, normal, surface) || above >= 0.0f) continue;
    // Up until its lowest corner stands on the ground under its middle: on
    // a slope the uphill side stays in, and the next step's contacts push
    // it out as they do any overlap.
    dxBody* body = start.bind->GetBodyHandle(0);
    const dReal* at = dBodyGetPosition(body);
    dBodySetPosition(body, at[0], at[1] - lowest, at[2]);
    const dReal* v = dBodyGetLinearVel(body);
    const vec3 velocity(static_cast<float>(v[0]), static_cast<float>(v[1]), static_cast<float>(v[2]));
    const float into = velocity.x * normal.x + velocity.y * normal.y + velocity.z * normal.z;
    if (into < 0.0f) {
      const vec3 kept = velocity - normal * into;
      dBodySetLinearVel(body, kept.x, kept.y, kept.z);
    }
    ++mended;
  }
  starts_.clear();
  return mended;
}

}  // namespace engine::physics
