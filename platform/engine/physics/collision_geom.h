#pragma once
// Engine-internal: what a geom in a collision world stands for, and the
// geoms a control object keeps. Only the engine's own files include this.

#include <compare>
#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/Math/MathTypes.h"
#include "platform/engine/physics/geom_box_tree.h"

struct dxGeom;
class CCollisionWorld;
class IControlObject;
class IGSObject;

struct SGeomTag {
  IControlObject* object = nullptr;
  int element = -1;
  int simpleObjectId = 0;
  // The object as the object manager knows it, found the first time a trace
  // orders the geom: finding it crosses the class tree, which every geom a
  // trace met used to pay. Its id is read through it each time, since the
  // network may move an object to another id.
  mutable const IGSObject* gsObject = nullptr;
};

// Geoms and their tags live together so a tag's address stays put.
struct SGeomSlot {
  dxGeom* geom = nullptr;
  SGeomTag tag;
  // The box's centre in the owner's frame, for placing it again on a move.
  vec3 centre;
};

struct SControlGeoms {
  CCollisionWorld* world = nullptr;
  bool dirty = true;
  // Extents set by the game outrank the mesh's: they are the object's box
  // for bounds and collision alike.
  bool boxExtentsSet = false;
  // The object's shape (not only its place) changed since the geoms were made.
  bool shapeChanged = true;
  // The geoms ride on the binding's bodies, which carry them when they move.
  bool rideBodies = false;
  // The geoms are in the space's sweep: off while the object's collision
  // flag is clear, so that nothing pairs with them for nothing.
  bool enabled = true;
  // The broad-phase class the geoms were last given (EGeomClass), -1 for none yet.
  int geomClass = -1;
  // Where the object stands in the queue of objects due for a sync, -1 when not in it.
  int queued = -1;
  // The world whose member list last took the object in, and its place there
  // (stale once that list moves on: the world checks it against the list).
  const CCollisionWorld* memberOf = nullptr;
  uint32_t memberIndex = 0;
  // Where the object stands among its world's holders of geoms, -1 when it
  // holds none there (collision_world.h).
  int held = -1;
  // Where it stands among the objects a trace walks, -1 when not there.
  int traced = -1;
  std::vector<std::unique_ptr<SGeomSlot>> slots;
  // Counts every time the geoms were placed, made or dropped: the tree over
  // them, built at another count, no longer tells where they are.
  uint64_t placements = 0;
  // The physics world's step count when the geoms were last placed
  // somewhere else than before: geoms of something without a live body
  // moved then, and may wake what rests. Placed for the first time, they
  // moved nowhere.
  uint64_t movedAtStep = 0;
  bool hasPlacedFrame = false;
  mtx43 placedFrame;
  // Over the slots, for an object of many boxes that does not ride bodies
  // (collision_world.cpp builds it when a trace or a step first needs it).
  CGeomBoxTree tree;
};

// Where a geom stands in the fixed order of traces and contacts: the level's
// own geometry first (terrain, then simple objects by id), then objects by
// id and each object's geoms by index. Never by address.
struct SGeomKey {
  int object = 0;
  int index = 0;
  auto operator<=>(const SGeomKey&) const = default;
};
SGeomKey GeomKeyOf(const SGeomTag& tag);
// Collision bits of a geom: an object's binding's, else those of the fixed world.
uint32_t GeomCategoryOf(const SGeomTag& tag);
uint32_t GeomMaskOf(const SGeomTag& tag);
// Each side's category meets the other's mask.
bool GeomsMayCollide(const SGeomTag& a, const SGeomTag& b);

// What a geom can meet, told to the space's broad phase through its category
// and collide bits, so that pairs no contact could come of never reach us:
// fixed geometry (no live body) never pairs with fixed geometry, and a geom
// that takes no part in collisions (a carried part, a rider on its seat, an
// object whose collision flag is clear) pairs with nothing. Traces meet all.
// Live geoms go to the world's live space, all others to its fixed space.
enum EGeomClass : int { kGeomFixed = 0, kGeomLive = 1, kGeomInert = 2 };
void SetGeomClass(CCollisionWorld& world, dxGeom* geom, int geomClass);

// The objects whose geoms a sync must look at again: moved, reshaped, given
// back their collision flag or dropped from their world since their last
// sync. Everything else stands as it was, so a trace syncs only these. Each
// object is in it once; it leaves on its sync and when it is destroyed.
struct SSyncEntry {
  IControlObject* object = nullptr;
  SControlGeoms* geoms = nullptr;
};
void QueueForSync(IControlObject* object, SControlGeoms& geoms);
void LeaveSyncQueue(SControlGeoms& geoms);
const std::vector<SSyncEntry>& SyncQueue();

// Destroys the slots' geoms (which leave their space).
void DestroyGeomSlots(std::vector<std::unique_ptr<SGeomSlot>>& slots);
// A box geom in the space with the tag as its data; null for an empty box.
std::unique_ptr<SGeomSlot> MakeBoxSlot(CCollisionWorld& world, const SGeomTag& tag, const vec3& lengths);
// Places a geom: the centre in world space and the rotation rows of `world`.
// A place ODE must not get is refused with a crash-log line: false, and the
// geom stays where it was.
bool PlaceGeom(dxGeom* geom, const vec3& centre, const mtx43& world);
// The rotation of a frame as ODE takes it, and what is wrong with it if
// anything: an object's boxes share one, made once for all of them.
struct SGeomFrame {
  double rotation[12] = {};
  const char* rotationFault = nullptr;
};
SGeomFrame GeomFrameOf(const mtx43& world);
// As PlaceGeom with the frame the rotation came from.
bool PlaceGeom(dxGeom* geom, const vec3& centre, const SGeomFrame& frame);
