#pragma once
// A trace as ODE itself would walk it: the ray against every geom of both of
// the world's spaces through the library's own pairing of a geom with a
// space, with the trace's choice of what it wants and its tie rule. Tests
// hold the world's pruned walk against it.

#include <gtest/gtest.h>
#include <ode/ode.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/engine/level/control_object.h"
#include "platform/engine/physics/collision_geom.h"
#include "platform/engine/physics/collision_world.h"

namespace trace_reference {

struct SAnswer {
  bool hit = false;
  dContactGeom best{};
  const SGeomTag* tag = nullptr;
  // The geoms handed to the narrow phase, by address.
  std::vector<dxGeom*> candidates;
};

struct SQuery {
  dGeomID ray;
  uint32_t flags;
  const IControlObject* ignored;
  uint32_t mask;
  SAnswer* answer;
};

inline bool Wants(const SQuery& query, const SGeomTag* tag) {
  if (!tag) return false;
  if (!tag->object) {
    if ((query.flags & kTraceStatic) == 0) return false;
  } else if ((query.flags & (kTraceControlObjects | kTraceObjectBoxes)) == 0 || tag->object == query.ignored ||
             !tag->object->IsFlagSet(kControlFlagCollision) || tag->object->IsOutOfTraces()) {
    return false;
  }
  return (GeomCategoryOf(*tag) & query.mask) != 0;
}

inline void Near(void* data, dxGeom* a, dxGeom* b) {
  const auto& query = *static_cast<SQuery*>(data);
  dxGeom* other = a == query.ray ? b : a;
  const auto* tag = static_cast<const SGeomTag*>(dGeomGetData(other));
  if (!Wants(query, tag)) return;
  SAnswer& answer = *query.answer;
  answer.candidates.push_back(other);
  dContactGeom contacts[CCollisionWorld::kMaxTraceContacts];
  const int count = dCollide(query.ray, other, CCollisionWorld::kMaxTraceContacts, contacts, sizeof(dContactGeom));
  for (int i = 0; i < count; ++i) {
    if (answer.hit && contacts[i].depth > answer.best.depth) continue;
    if (answer.hit && contacts[i].depth == answer.best.depth && !(GeomKeyOf(*tag) < GeomKeyOf(*answer.tag))) continue;
    answer.hit = true;
    answer.best = contacts[i];
    answer.tag = tag;
  }
}

// The world's geoms must be synced as the trace would sync them.
inline SAnswer Walk(const CCollisionWorld& world, const vec3& from, const vec3& to, uint32_t flags,
                    const IControlObject* ignored, uint32_t mask = kAllCollisionMask) {
  SAnswer answer;
  const vec3 segment = to - from;
  const float length = segment.Length();
  if (!(length > 0.0f)) return answer;
  const vec3 direction = segment * (1.0f / length);
  dGeomID ray = dCreateRay(nullptr, length);
  dGeomRaySet(ray, from.x, from.y, from.z, direction.x, direction.y, direction.z);
  SQuery query{ray, flags, ignored, mask, &answer};
  dSpaceCollide2(ray, reinterpret_cast<dGeomID>(world.GetLiveSpace()), &query, &Near);
  dSpaceCollide2(ray, reinterpret_cast<dGeomID>(world.GetFixedSpace()), &query, &Near);
  dGeomDestroy(ray);
  std::sort(answer.candidates.begin(), answer.candidates.end());
  return answer;
}

// The world's own trace of the same ray meets the same geoms and gives the
// same answer, bit for bit. Returns whether it hit.
inline bool ExpectSameAsWalk(CCollisionWorld& world, const ILevel& level, const vec3& from, const vec3& to,
                             uint32_t flags, const IControlObject* ignored, uint32_t mask = kAllCollisionMask,
                             SCollision* out = nullptr) {
  std::vector<dxGeom*> met;
  world.LogTraceCandidates(&met);
  SCollision got;
  vec3 end = to;
  const bool hit = world.Trace(level, from, end, flags, ignored, &got, mask);
  world.LogTraceCandidates(nullptr);
  if (out) *out = got;
  // The trace synced what it needed; the walk sees the spaces as it left them.
  const SAnswer want = Walk(world, from, to, flags, ignored, mask);
  std::sort(met.begin(), met.end());
  EXPECT_EQ(met, want.candidates);
  EXPECT_EQ(hit, want.hit);
  if (!hit || !want.hit) return hit;
  EXPECT_EQ(got.object, want.tag->object);
  EXPECT_EQ(got.element, want.tag->element);
  EXPECT_EQ(got.simpleObjectId, want.tag->simpleObjectId);
  EXPECT_EQ(got.distance, static_cast<float>(want.best.depth));
  EXPECT_EQ(got.position, vec3(static_cast<float>(want.best.pos[0]), static_cast<float>(want.best.pos[1]),
                               static_cast<float>(want.best.pos[2])));
  EXPECT_EQ(got.normal, vec3(static_cast<float>(want.best.normal[0]), static_cast<float>(want.best.normal[1]),
                             static_cast<float>(want.best.normal[2])));
  EXPECT_EQ(end, got.position);
  return hit;
}

}  // namespace trace_reference
