#include "platform/engine/physics/collision_world.h"

#include <ode/ode.h>

#include <algorithm>
#include <cmath>

#include "platform/engine/physics/body_moves.h"
#include "platform/engine/physics/collision_geom.h"
#include "platform/engine/level/control_object.h"
#include "platform/engine/core/gs_object.h"
#include "platform/engine/level/level.h"
#include "platform/engine/model/model_object.h"
#include "platform/engine/core/object_manager.h"
#include "platform/engine/physics/ode_physics_bind.h"
#include "platform/engine/physics/physics_guard.h"
#include "platform/engine/physics/physics_world.h"

namespace {

int g_odeUsers = 0;

}  // namespace

// Everything a ray meets during one trace, closest first.
struct CCollisionWorld::STraceSearch {
  dGeomID ray;
  uint32_t flags;
  const IControlObject* ignored;
  uint32_t mask;
  // The ray's box and bits, as the space's walk would meet them.
  double rayBox[6] = {};
  unsigned long rayCategory = 0;
  unsigned long rayCollide = 0;
  std::vector<dxGeom*>* log = nullptr;
  uint64_t looked = 0;
  bool hit = false;
  dContactGeom best{};
  const SGeomTag* bestTag = nullptr;
  dxGeom* bestGeom = nullptr;

  // What ODE's walk of a space does before it hands a geom on: the geom
  // enabled, the bits meeting, the boxes overlapping (touching counts). The
  // ray has no body, so the walk's test of one body skips nothing.
  bool BroadPhaseMeets(dxGeom* geom) const {
    if (!dGeomIsEnabled(geom)) return false;
    if ((dGeomGetCategoryBits(geom) & rayCollide) == 0 && (rayCategory & dGeomGetCollideBits(geom)) == 0) return false;
    double box[6];
    // Recomputed when stale: a geom on a body moves with every step.
    dGeomGetAABB(geom, box);
    const double* ray = rayBox;
    return !(box[0] > ray[1] || box[1] < ray[0] || box[2] > ray[3] || box[3] < ray[2] || box[4] > ray[5] ||
             box[5] < ray[4]);
  }

  // What the walk asks of an object before any of its geoms.
  bool Walks(const IControlObject* object) const {
    return object != ignored && object->IsFlagSet(kControlFlagCollision) && !object->IsOutOfTraces();
  }

  bool Wants(const SGeomTag* tag) const {
    if (!tag) return false;
    // The cheap tests first: the ground traces step most objects out.
    if (!tag->object) {
      if ((flags & kTraceStatic) == 0) return false;
    } else if ((flags & (kTraceControlObjects | kTraceObjectBoxes)) == 0 || tag->object == ignored ||
               !tag->object->IsFlagSet(kControlFlagCollision) || tag->object->IsOutOfTraces()) {
      return false;
    }
    return (GeomCategoryOf(*tag) & mask) != 0;
  }

  void Meet(dxGeom* geom) {
    ++looked;
    if (!BroadPhaseMeets(geom)) return;
    const auto* tag = static_cast<const SGeomTag*>(dGeomGetData(geom));
    if (!Wants(tag)) return;
    if (log) log->push_back(geom);
    dContactGeom contacts[CCollisionWorld::kMaxTraceContacts];
    const int count = dCollide(ray, geom, CCollisionWorld::kMaxTraceContacts, contacts, sizeof(dContactGeom));
    for (int i = 0; i < count && i < CCollisionWorld::kMaxTraceContacts; ++i) {
      // Equally near hits go to the first geom in the fixed order, however they were met.
      if (hit && contacts[i].depth > best.depth) continue;
      if (hit && contacts[i].depth == best.depth && !(GeomKeyOf(*tag) < GeomKeyOf(*bestTag))) continue;
      hit = true;
      best = contacts[i];
      bestTag = tag;
      bestGeom = geom;
    }
  }
};

namespace {

bool TerrainIsValid(const STerrain& terrain) {
  const auto inRange = [](int samples) { return samples >= 2 && samples <= CCollisionWorld::kMaxTerrainSamples; };
  if (!inRange(terrain.samplesX) || !inRange(terrain.samplesZ)) return false;
  if (!(terrain.sizeX > 0.0f) || !(terrain.sizeZ > 0.0f) || !std::isfinite(terrain.sizeX) ||
      !std::isfinite(terrain.sizeZ)) {
    return false;
  }
  const size_t expected = static_cast<size_t>(terrain.samplesX) * static_cast<size_t>(terrain.samplesZ);
  if (terrain.heights.size() != expected) return false;
  return std::all_of(terrain.heights.begin(), terrain.heights.end(), [](float h) { return std::isfinite(h); });
}

bool SurfaceIsValid(const STerrainSurface& surface) {
  if (surface.cellsX < 1 || surface.cellsZ < 1 || surface.cellsX > CCollisionWorld::kMaxTerrainSamples ||
      surface.cellsZ > CCollisionWorld::kMaxTerrainSamples) {
    return false;
  }
  return surface.materials.size() == static_cast<size_t>(surface.cellsX) * static_cast<size_t>(surface.cellsZ);
}

}  // namespace

SGeomKey GeomKeyOf(const SGeomTag& tag) {
  if (!tag.object) return SGeomKey{0, tag.simpleObjectId};
  if (!tag.gsObject) tag.gsObject = tag.object->GetGSObject();
  return SGeomKey{tag.gsObject ? tag.gsObject->GetID() : 0, tag.element + 1};
}

uint32_t GeomCategoryOf(const SGeomTag& tag) {
  if (!tag.object || !tag.object->HasPhysicsBind()) return kWorldCollisionCategory;
  return tag.object->OdePhysicsBind()->GetGeomCollideFlags(tag.element);
}

uint32_t GeomMaskOf(const SGeomTag& tag) {
  if (!tag.object || !tag.object->HasPhysicsBind()) return kAllCollisionMask;
  return tag.object->OdePhysicsBind()->GetCollisionMask();
}

bool GeomsMayCollide(const SGeomTag& a, const SGeomTag& b) {
  return (GeomCategoryOf(a) & GeomMaskOf(b)) != 0 && (GeomCategoryOf(b) & GeomMaskOf(a)) != 0;
}

namespace engine::ode {

void Acquire() {
  if (g_odeUsers++ == 0) dInitODE2(0);
}

void Release() {
  if (g_odeUsers <= 0) return;
  if (--g_odeUsers == 0) dCloseODE();
}

int UserCount() { return g_odeUsers; }

}  // namespace engine::ode

void SetGeomClass(CCollisionWorld& world, dxGeom* geom, int geomClass) {
  constexpr unsigned long kFixedBit = 0x1, kLiveBit = 0x2, kInertBit = 0x4;
  // ODE pairs two geoms when either one's category meets the other's collide bits.
  switch (geomClass) {
    case kGeomLive:
      dGeomSetCategoryBits(geom, kLiveBit);
      dGeomSetCollideBits(geom, ~kInertBit);
      break;
    case kGeomInert:
      dGeomSetCategoryBits(geom, kInertBit);
      dGeomSetCollideBits(geom, 0);
      break;
    default:
      dGeomSetCategoryBits(geom, kFixedBit);
      dGeomSetCollideBits(geom, ~(kFixedBit | kInertBit));
      break;
  }
  // The fixed space never meets itself, so geometry without a live body is
  // never swept against its own kind: in a race that was most of the pairs.
  dxSpace* home = geomClass == kGeomLive ? world.GetLiveSpace() : world.GetFixedSpace();
  dxSpace* current = dGeomGetSpace(geom);
  if (current == home) return;
  if (current) dSpaceRemove(current, geom);
  dSpaceAdd(home, geom);
}

void DestroyGeomSlots(std::vector<std::unique_ptr<SGeomSlot>>& slots) {
  for (auto& slot : slots) {
    if (!slot || !slot->geom) continue;
    dGeomDestroy(slot->geom);
    engine::ode::Release();
  }
  slots.clear();
}

std::unique_ptr<SGeomSlot> MakeBoxSlot(CCollisionWorld& world, const SGeomTag& tag, const vec3& lengths) {
  if (!(lengths.x > 0.0f) || !(lengths.y > 0.0f) || !(lengths.z > 0.0f)) return nullptr;
  auto slot = std::make_unique<SGeomSlot>();
  slot->tag = tag;
  engine::ode::Acquire();
  slot->geom = dCreateBox(world.GetSpace(), lengths.x, lengths.y, lengths.z);
  dGeomSetData(slot->geom, &slot->tag);
  world.NoteBoxMade();
  return slot;
}

static_assert(sizeof(SGeomFrame::rotation) == sizeof(dMatrix3) && sizeof(dReal) == sizeof(double));

SGeomFrame GeomFrameOf(const mtx43& world) {
  // ODE turns column vectors; our rows are the axes, so its columns are our rows.
  mtx43 axes = world;
  axes.Orthonormalize();
  SGeomFrame frame;
  engine::physics::OdeRotationOf(axes, frame.rotation);
  frame.rotationFault = engine::physics::RotationFault(frame.rotation);
  return frame;
}

bool PlaceGeom(dxGeom* geom, const vec3& centre, const SGeomFrame& frame) {
  const char* fault = engine::physics::VectorFault({centre});
  if (!fault) fault = frame.rotationFault;
  const auto* tag = static_cast<const SGeomTag*>(dGeomGetData(geom));
  if (!engine::physics::OdeAccepts("PlaceGeom", tag ? tag->object : nullptr, -1, fault)) return false;
  // A geom on a body takes the body, and the body's other geoms, along.
  if (dGeomGetBody(geom)) engine::ode::NoteBodiesMoved();
  dGeomSetPosition(geom, centre.x, centre.y, centre.z);
  dGeomSetRotation(geom, frame.rotation);
  return true;
}

bool PlaceGeom(dxGeom* geom, const vec3& centre, const mtx43& world) {
  return PlaceGeom(geom, centre, GeomFrameOf(world));
}

CCollisionWorld::CCollisionWorld() {
  engine::ode::Acquire();
  // Sweep and prune along the ground (x, then z): the broad phase grows with
  // the geoms near each other, not with every pair in the level (a hashed
  // space cost more than the plain list with a race's few hundred geoms).
  // Pairs are put in a fixed order after the broad phase (physics_world.cpp),
  // so the space's own order never shows.
  liveSpace_ = dSweepAndPruneSpaceCreate(nullptr, dSAP_AXES_XZY);
  fixedSpace_ = dSweepAndPruneSpaceCreate(nullptr, dSAP_AXES_XZY);
  // Control objects own their geoms and may outlive the spaces.
  dSpaceSetCleanup(liveSpace_, 0);
  dSpaceSetCleanup(fixedSpace_, 0);
}

int CCollisionWorld::GetGeomCount() const { return dSpaceGetNumGeoms(liveSpace_) + dSpaceGetNumGeoms(fixedSpace_); }

std::vector<dxGeom*> CCollisionWorld::GetGeoms() const {
  std::vector<dxGeom*> geoms;
  geoms.reserve(static_cast<size_t>(GetGeomCount()));
  for (dxSpace* space : {liveSpace_, fixedSpace_}) {
    const int count = dSpaceGetNumGeoms(space);
    for (int i = 0; i < count; ++i) geoms.push_back(dSpaceGetGeom(space, i));
  }
  return geoms;
}

namespace {

// As ODE pairs two geoms before their boxes are looked at.
bool BroadPhaseMayPair(dxGeom* a, dxGeom* b) {
  const dBodyID body = dGeomGetBody(a);
  if (body && body == dGeomGetBody(b)) return false;
  return (dGeomGetCategoryBits(a) & dGeomGetCollideBits(b)) != 0 ||
         (dGeomGetCategoryBits(b) & dGeomGetCollideBits(a)) != 0;
}

}  // namespace

namespace {

[[gnu::noinline]] void BuildSlotTree(SControlGeoms& geoms) {
  std::vector<CGeomBoxTree::SBox> boxes(geoms.slots.size());
  for (size_t i = 0; i < boxes.size(); ++i) dGeomGetAABB(geoms.slots[i]->geom, boxes[i].v);
  // Most placings put the boxes back where they were.
  if (!geoms.tree.BuiltFrom(boxes)) geoms.tree.Build(boxes);
  geoms.tree.stamp = geoms.placements + 1;
}

}  // namespace

// Asked of every object a trace walks: the common answer (too few boxes) stays cheap.
inline const CGeomBoxTree* CCollisionWorld::TreeOf(SControlGeoms& geoms) const {
  // Boxes riding bodies move every step: a tree would be rebuilt as often as it is asked.
  if (geoms.slots.size() < CGeomBoxTree::kWorthwhile || geoms.rideBodies) return nullptr;
  if (geoms.tree.Size() != geoms.slots.size() || geoms.tree.stamp != geoms.placements + 1) BuildSlotTree(geoms);
  return &geoms.tree;
}

const CGeomBoxTree* CCollisionWorld::StaticTree() const {
  // Simple objects never move and only ever come: the count tells the tree's age.
  if (staticGeoms_.size() < CGeomBoxTree::kWorthwhile) return nullptr;
  if (staticTree_.Size() != staticGeoms_.size()) {
    std::vector<CGeomBoxTree::SBox> boxes(staticGeoms_.size());
    for (size_t i = 0; i < boxes.size(); ++i) dGeomGetAABB(staticGeoms_[i]->geom, boxes[i].v);
    staticTree_.Build(boxes);
  }
  return &staticTree_;
}

namespace {
const double kCollisionWorldAllSpace[6] = {-HUGE_VAL, HUGE_VAL, -HUGE_VAL, HUGE_VAL, -HUGE_VAL, HUGE_VAL};
}  // namespace

const double* CCollisionWorld::OuterBoxOf(size_t at) const {
  const STraced& traced = traced_[at];
  double* outer = tracedBoxes_[at].v;
  if (!traced.taken) {
    const SControlGeoms& geoms = *traced.geoms;
    bool usable = !geoms.slots.empty();
    traced.rides = geoms.rideBodies;
    if (traced.rides) ridersTaken_ = true;
    for (size_t i = 0; i < geoms.slots.size() && usable; ++i) {
      double box[6];
      dGeomGetAABB(geoms.slots[i]->geom, box);
      for (int k = 0; k < 6; ++k) usable = usable && std::isfinite(box[k]);
      for (int axis = 0; axis < 3; ++axis) {
        outer[2 * axis] = i == 0 ? box[2 * axis] : std::min(outer[2 * axis], box[2 * axis]);
        outer[2 * axis + 1] = i == 0 ? box[2 * axis + 1] : std::max(outer[2 * axis + 1], box[2 * axis + 1]);
      }
    }
    if (!usable) std::copy(kCollisionWorldAllSpace, kCollisionWorldAllSpace + 6, outer);
    traced.taken = true;
    FileTraced(at);
  }
  return outer;
}

// Boxes round geoms riding bodies stand until a body moves: a step, or the
// engine setting one somewhere. A vehicle's boxes then are taken again at
// the first trace that comes near them, so the hundreds of traces between
// two steps pass a quad at one test instead of one for each of its geoms.
void CCollisionWorld::ForgetMovedRiders() const {
  const uint64_t moves = engine::ode::BodyMoveCount();
  if (moves == ridersMoves_) return;
  ridersMoves_ = moves;
  if (!ridersTaken_) return;
  ridersTaken_ = false;
  for (size_t at = 0; at < traced_.size(); ++at) {
    const STraced& traced = traced_[at];
    if (!traced.taken || !traced.rides) continue;
    traced.taken = false;
    std::copy(kCollisionWorldAllSpace, kCollisionWorldAllSpace + 6, tracedBoxes_[at].v);
    MakeTracedLoose(at);
  }
}

namespace {

// Cells of 512 units: a power of two, so a coordinate scales to its cell
// exactly and a box's cells never leave out a point it holds.
constexpr double kTracedCellScale = 1.0 / 512.0;
// A box filed in more cells than this stays loose; a ray covering more is
// answered by the walk of every object.
constexpr int64_t kTracedCellsFiled = 16;
constexpr int64_t kTracedCellsAsked = 64;

bool TracedCellRange(double low, double high, int32_t& first, int32_t& last) {
  const double a = low * kTracedCellScale, b = high * kTracedCellScale;
  // Beyond this a cell index would not fit, and no level reaches it.
  constexpr double kFar = 1.0e9;
  if (!(a >= -kFar && a <= kFar && b >= -kFar && b <= kFar && a <= b)) return false;
  first = static_cast<int32_t>(std::floor(a));
  last = static_cast<int32_t>(std::floor(b));
  return true;
}

uint64_t TracedCellKey(int32_t x, int32_t z) {
  return (static_cast<uint64_t>(static_cast<uint32_t>(x)) << 32) | static_cast<uint32_t>(z);
}

}  // namespace

void CCollisionWorld::UnfileTraced(size_t at) const {
  SFiled& filed = tracedFiled_[at];
  for (int32_t x = filed.x0; x <= filed.x1; ++x) {
    for (int32_t z = filed.z0; z <= filed.z1; ++z) {
      std::vector<uint32_t>& cell = tracedCells_[TracedCellKey(x, z)];
      const auto found = std::find(cell.begin(), cell.end(), static_cast<uint32_t>(at));
      if (found == cell.end()) continue;
      *found = cell.back();
      cell.pop_back();
    }
  }
  filed.x1 = filed.x0 - 1;
  if (filed.loose >= 0) {
    const auto place = static_cast<size_t>(filed.loose);
    looseTraced_[place] = looseTraced_.back();
    tracedFiled_[looseTraced_[place]].loose = static_cast<int32_t>(place);
    looseTraced_.pop_back();
    filed.loose = -1;
  }
}

// A loose object stays in the cells it was filed in: most are filed again
// where they stood (a boid moves a little each frame), and no trace takes an
// object from its cells while it is loose.
void CCollisionWorld::MakeTracedLoose(size_t at) const {
  SFiled& filed = tracedFiled_[at];
  if (filed.loose >= 0) return;
  filed.loose = static_cast<int32_t>(looseTraced_.size());
  looseTraced_.push_back(static_cast<uint32_t>(at));
}

void CCollisionWorld::FileTraced(size_t at) const {
  const double* box = tracedBoxes_[at].v;
  SFiled cells;
  if (!TracedCellRange(box[0], box[1], cells.x0, cells.x1) || !TracedCellRange(box[4], box[5], cells.z0, cells.z1) ||
      (static_cast<int64_t>(cells.x1) - cells.x0 + 1) * (static_cast<int64_t>(cells.z1) - cells.z0 + 1) >
          kTracedCellsFiled) {
    MakeTracedLoose(at);
    return;
  }
  SFiled& filed = tracedFiled_[at];
  if (cells.x0 != filed.x0 || cells.x1 != filed.x1 || cells.z0 != filed.z0 || cells.z1 != filed.z1) {
    const int32_t loose = filed.loose;
    filed.loose = -1;
    UnfileTraced(at);
    filed.loose = loose;
    for (int32_t x = cells.x0; x <= cells.x1; ++x) {
      for (int32_t z = cells.z0; z <= cells.z1; ++z) {
        tracedCells_[TracedCellKey(x, z)].push_back(static_cast<uint32_t>(at));
      }
    }
    filed.x0 = cells.x0;
    filed.x1 = cells.x1;
    filed.z0 = cells.z0;
    filed.z1 = cells.z1;
  }
  if (filed.loose >= 0) {
    const auto place = static_cast<size_t>(filed.loose);
    looseTraced_[place] = looseTraced_.back();
    tracedFiled_[looseTraced_[place]].loose = static_cast<int32_t>(place);
    looseTraced_.pop_back();
    filed.loose = -1;
  }
}

void CCollisionWorld::RefileAllTraced() const {
  for (auto& cell : tracedCells_) cell.second.clear();
  looseTraced_.clear();
  tracedFiled_.assign(traced_.size(), SFiled{});
  for (size_t at = 0; at < traced_.size(); ++at) {
    MakeTracedLoose(at);
    if (traced_[at].taken) FileTraced(at);
  }
}

bool CCollisionWorld::TracedNear(const double* rayBox, std::vector<uint32_t>& near) const {
  int32_t x0 = 0, x1 = 0, z0 = 0, z1 = 0;
  if (!TracedCellRange(rayBox[0], rayBox[1], x0, x1) || !TracedCellRange(rayBox[4], rayBox[5], z0, z1) ||
      (static_cast<int64_t>(x1) - x0 + 1) * (static_cast<int64_t>(z1) - z0 + 1) > kTracedCellsAsked) {
    return false;
  }
  near.assign(looseTraced_.begin(), looseTraced_.end());
  for (int32_t x = x0; x <= x1; ++x) {
    for (int32_t z = z0; z <= z1; ++z) {
      const auto cell = tracedCells_.find(TracedCellKey(x, z));
      if (cell == tracedCells_.end()) continue;
      for (const uint32_t at : cell->second) {
        // An object filed in several of the ray's cells is taken at the first.
        const SFiled& filed = tracedFiled_[at];
        // A loose one is among them already.
        if (filed.loose < 0 && std::max(filed.x0, x0) == x && std::max(filed.z0, z0) == z) near.push_back(at);
      }
    }
  }
  return true;
}

void CCollisionWorld::NoteGeomsPlaced(const SControlGeoms& geoms) {
  if (geoms.traced < 0 || static_cast<size_t>(geoms.traced) >= traced_.size()) return;
  const auto at = static_cast<size_t>(geoms.traced);
  STraced& traced = traced_[at];
  if (traced.geoms != &geoms || !traced.taken) return;
  traced.taken = false;
  std::copy(kCollisionWorldAllSpace, kCollisionWorldAllSpace + 6, tracedBoxes_[at].v);
  MakeTracedLoose(at);
}

template <class Meet>
void CCollisionWorld::ForSlotsNear(const std::vector<std::unique_ptr<SGeomSlot>>& slots, const CGeomBoxTree* tree,
                                   const double* box, Meet&& meet) const {
  if (!tree) {
    for (const auto& slot : slots) meet(slot->geom);
    return;
  }
  // What the meet does may trace again: the hits are taken out while it runs.
  std::vector<uint32_t> hits;
  hits.swap(treeHits_);
  hits.clear();
  tree->Query(box, hits);
  for (const uint32_t item : hits) meet(slots[item]->geom);
  if (hits.capacity() > treeHits_.capacity()) treeHits_.swap(hits);
}

bool CCollisionWorld::GatherFixed(unsigned long liveCategories, unsigned long liveCollides) {
  fixedBoxes_.clear();
  fixedGroups_.clear();
  const auto wanted = [&](dxGeom* geom) {
    return (dGeomGetCategoryBits(geom) & liveCollides) != 0 || (liveCategories & dGeomGetCollideBits(geom)) != 0;
  };
  size_t accounted = 0;
  const auto loose = [&](dxGeom* geom) {
    if (dGeomGetSpace(geom) != fixedSpace_) return;
    ++accounted;
    if (!dGeomIsEnabled(geom) || !wanted(geom)) return;
    SSweepBox& entry = fixedBoxes_.emplace_back();
    entry.geom = geom;
    dGeomGetAABB(geom, entry.box);
  };
  if (terrainSlot_) loose(terrainSlot_->geom);
  if (const CGeomBoxTree* tree = StaticTree()) {
    fixedGroups_.push_back(SFixedGroup{tree, &staticGeoms_});
    accounted += staticGeoms_.size();
  } else {
    for (const auto& slot : staticGeoms_) loose(slot->geom);
  }
  for (const SHolder& holder : holders_) {
    SControlGeoms& geoms = *holder.geoms;
    if (geoms.geomClass == kGeomFixed && geoms.enabled) {
      if (const CGeomBoxTree* tree = TreeOf(geoms)) {
        fixedGroups_.push_back(SFixedGroup{tree, &geoms.slots});
        accounted += geoms.slots.size();
        continue;
      }
    }
    for (const auto& slot : geoms.slots) loose(slot->geom);
  }
  return accounted == static_cast<size_t>(dSpaceGetNumGeoms(fixedSpace_));
}

void CCollisionWorld::CollideLiveWithFixed(void* data, void (*near)(void*, dxGeom*, dxGeom*)) {
  unsigned long liveCategories = 0, liveCollides = 0;
  // Boxes by their low x; `wanted` leaves out what no live geom could pair with.
  const auto gather = [](dxSpace* space, std::vector<SSweepBox>& boxes, const auto& wanted) {
    boxes.clear();
    const int count = dSpaceGetNumGeoms(space);
    for (int i = 0; i < count; ++i) {
      dxGeom* geom = dSpaceGetGeom(space, i);
      if (!dGeomIsEnabled(geom) || !wanted(geom)) continue;
      SSweepBox& entry = boxes.emplace_back();
      entry.geom = geom;
      dGeomGetAABB(geom, entry.box);
    }
    std::sort(boxes.begin(), boxes.end(), [](const SSweepBox& x, const SSweepBox& y) { return x.box[0] < y.box[0]; });
  };
  gather(liveSpace_, liveBoxes_, [&](dxGeom* geom) {
    liveCategories |= dGeomGetCategoryBits(geom);
    liveCollides |= dGeomGetCollideBits(geom);
    return true;
  });
  if (liveBoxes_.empty()) return;
  // The world's own lists name the fixed geoms without a walk of the whole
  // space, and leave those that stand still in numbers to their trees.
  if (!GatherFixed(liveCategories, liveCollides)) {
    ++fixedSpaceWalks_;
    fixedGroups_.clear();
    gather(fixedSpace_, fixedBoxes_, [&](dxGeom* geom) {
      return (dGeomGetCategoryBits(geom) & liveCollides) != 0 || (liveCategories & dGeomGetCollideBits(geom)) != 0;
    });
  } else {
    std::sort(fixedBoxes_.begin(), fixedBoxes_.end(),
              [](const SSweepBox& x, const SSweepBox& y) { return x.box[0] < y.box[0]; });
  }
  // Along x, in order of their low ends: each box that starts meets the
  // boxes of the other list still open (touching counts, as in ODE).
  std::vector<const SSweepBox*>& openLive = openLive_;
  std::vector<const SSweepBox*>& openFixed = openFixed_;
  openLive.clear();
  openFixed.clear();
  size_t nextLive = 0, nextFixed = 0;
  while (nextLive < liveBoxes_.size() || nextFixed < fixedBoxes_.size()) {
    const bool live = nextFixed == fixedBoxes_.size() ||
                      (nextLive < liveBoxes_.size() && liveBoxes_[nextLive].box[0] <= fixedBoxes_[nextFixed].box[0]);
    const SSweepBox& box = live ? liveBoxes_[nextLive++] : fixedBoxes_[nextFixed++];
    std::vector<const SSweepBox*>& others = live ? openFixed : openLive;
    std::erase_if(others, [&box](const SSweepBox* other) { return other->box[1] < box.box[0]; });
    for (const SSweepBox* other : others) {
      const double* a = box.box;
      const double* b = other->box;
      if (a[2] > b[3] || a[3] < b[2] || a[4] > b[5] || a[5] < b[4]) continue;
      dxGeom* liveGeom = live ? box.geom : other->geom;
      dxGeom* fixedGeom = live ? other->geom : box.geom;
      if (BroadPhaseMayPair(liveGeom, fixedGeom)) near(data, liveGeom, fixedGeom);
    }
    (live ? openLive : openFixed).push_back(&box);
  }
  for (const SFixedGroup& group : fixedGroups_) {
    for (const SSweepBox& live : liveBoxes_) {
      // Most live geoms are nowhere near most groups: the group's own box rules them out.
      if (!group.tree->Reaches(live.box)) continue;
      ForSlotsNear(*group.slots, group.tree, live.box, [&](dxGeom* fixedGeom) {
        if (!dGeomIsEnabled(fixedGeom)) return;
        if ((dGeomGetCategoryBits(fixedGeom) & liveCollides) == 0 && (liveCategories & dGeomGetCollideBits(fixedGeom)) == 0) return;
        if (BroadPhaseMayPair(live.geom, fixedGeom)) near(data, live.geom, fixedGeom);
      });
    }
  }
}

// The control objects owning geoms of either space (only those no longer
// members, when asked), each once, by address.
std::vector<IControlObject*> CCollisionWorld::GeomOwners(bool leaversOnly) const {
  std::vector<IControlObject*> owners;
  for (dxSpace* space : {liveSpace_, fixedSpace_}) {
    const int count = dSpaceGetNumGeoms(space);
    for (int i = 0; i < count; ++i) {
      const auto* tag = static_cast<const SGeomTag*>(dGeomGetData(dSpaceGetGeom(space, i)));
      if (!tag || !tag->object) continue;
      if (leaversOnly && IsMember(tag->object, tag->object->GetCollisionGeoms())) continue;
      owners.push_back(tag->object);
    }
  }
  std::sort(owners.begin(), owners.end());
  owners.erase(std::unique(owners.begin(), owners.end()), owners.end());
  return owners;
}

CCollisionWorld::~CCollisionWorld() {
  DestroyGeomSlots(staticGeoms_);
  DropTerrain();
  // Control objects own their geoms: they let go of them before the spaces
  // go, and so does an object that holds none here yet, lest it keep the
  // world after it is gone.
  std::vector<IControlObject*> owners = GeomOwners(false);
  for (const SHolder& holder : holders_) owners.push_back(holder.object);
  std::sort(owners.begin(), owners.end());
  owners.erase(std::unique(owners.begin(), owners.end()), owners.end());
  for (IControlObject* owner : owners) owner->ForgetCollision();
  if (ray_) dGeomDestroy(ray_);
  dSpaceDestroy(liveSpace_);
  dSpaceDestroy(fixedSpace_);
  engine::ode::Release();
}

void CCollisionWorld::DropTerrain() {
  ++changes_;
  if (terrainSlot_) {
    std::vector<std::unique_ptr<SGeomSlot>> slots;
    slots.push_back(std::move(terrainSlot_));
    DestroyGeomSlots(slots);
  }
  if (terrainData_) dGeomHeightfieldDataDestroy(static_cast<dHeightfieldDataID>(terrainData_));
  terrainData_ = nullptr;
  terrain_ = STerrain{};
  surface_ = STerrainSurface{};
}

bool CCollisionWorld::SetTerrain(const STerrain& terrain) {
  if (!TerrainIsValid(terrain)) return false;
  DropTerrain();
  terrain_ = terrain;
  const auto [low, high] = std::minmax_element(terrain_.heights.begin(), terrain_.heights.end());
  dHeightfieldDataID data = dGeomHeightfieldDataCreate();
  // ODE copies the samples (copy flag 1); its rows run along x, one per z step.
  dGeomHeightfieldDataBuildSingle(data, terrain_.heights.data(), 1, terrain_.sizeX, terrain_.sizeZ, terrain_.samplesX,
                                  terrain_.samplesZ, 1.0, 0.0, 1.0, 0);
  dGeomHeightfieldDataSetBounds(data, *low, *high);
  terrainData_ = data;
  terrainSlot_ = std::make_unique<SGeomSlot>();
  engine::ode::Acquire();
  terrainSlot_->geom = dCreateHeightfield(fixedSpace_, data, 1);
  dGeomSetData(terrainSlot_->geom, &terrainSlot_->tag);
  SetGeomClass(*this, terrainSlot_->geom, kGeomFixed);
  // ODE centres the grid on the geom's position.
  dGeomSetPosition(terrainSlot_->geom, terrain_.origin.x + terrain_.sizeX * 0.5f, terrain_.origin.y,
                   terrain_.origin.z + terrain_.sizeZ * 0.5f);
  return true;
}

bool CCollisionWorld::TerrainCell(float x, float z, int& i, int& j, float& fx, float& fz) const {
  if (!terrainSlot_) return false;
  const float cellX = terrain_.sizeX / static_cast<float>(terrain_.samplesX - 1);
  const float cellZ = terrain_.sizeZ / static_cast<float>(terrain_.samplesZ - 1);
  const float gx = (x - terrain_.origin.x) / cellX;
  const float gz = (z - terrain_.origin.z) / cellZ;
  if (!(gx >= 0.0f) || !(gz >= 0.0f) || gx > static_cast<float>(terrain_.samplesX - 1) ||
      gz > static_cast<float>(terrain_.samplesZ - 1)) {
    return false;
  }
  i = std::min(static_cast<int>(gx), terrain_.samplesX - 2);
  j = std::min(static_cast<int>(gz), terrain_.samplesZ - 2);
  fx = gx - static_cast<float>(i);
  fz = gz - static_cast<float>(j);
  return true;
}

bool CCollisionWorld::TerrainFacesInBox(const vec3& minimum, const vec3& maximum) const {
  if (!terrainSlot_ || minimum.x > maximum.x || minimum.y > maximum.y || minimum.z > maximum.z) return false;
  const float cellX = terrain_.sizeX / static_cast<float>(terrain_.samplesX - 1);
  const float cellZ = terrain_.sizeZ / static_cast<float>(terrain_.samplesZ - 1);
  const float x0 = std::max(minimum.x, terrain_.origin.x), x1 = std::min(maximum.x, terrain_.origin.x + terrain_.sizeX);
  const float z0 = std::max(minimum.z, terrain_.origin.z), z1 = std::min(maximum.z, terrain_.origin.z + terrain_.sizeZ);
  if (x0 > x1 || z0 > z1) return false;
  // The surface is flat on each triangle, so over the rectangle its lowest
  // and highest points lie at the rectangle's corners, where its sides cross
  // the grid's lines, or at grid samples inside it.
  const auto lines = [](float from, float to, float origin, float cell) {
    std::vector<float> at{from};
    for (float line = origin + std::ceil((from - origin) / cell) * cell; line < to; line += cell)
      if (line > from) at.push_back(line);
    at.push_back(to);
    return at;
  };
  const std::vector<float> xs = lines(x0, x1, terrain_.origin.x, cellX);
  const std::vector<float> zs = lines(z0, z1, terrain_.origin.z, cellZ);
  float low = 0.0f, high = 0.0f;
  bool any = false;
  for (float x : xs) {
    for (float z : zs) {
      float height = 0.0f;
      vec3 normal;
      if (!TerrainHeightNormal(x, z, height, normal)) continue;
      low = any ? std::min(low, height) : height;
      high = any ? std::max(high, height) : height;
      any = true;
    }
  }
  return any && low <= maximum.y && high >= minimum.y;
}

float CCollisionWorld::TerrainHeight(float x, float z) const {
  float height = 0.0f;
  vec3 normal;
  return TerrainHeightNormal(x, z, height, normal) ? height : 0.0f;
}

bool CCollisionWorld::TerrainHeightNormal(float x, float z, float& height, vec3& normal) const {
  height = 0.0f;
  normal = vec3(0.0f, 1.0f, 0.0f);
  int i = 0, j = 0;
  float fx = 0.0f, fz = 0.0f;
  if (!TerrainCell(x, z, i, j, fx, fz)) return false;
  const auto at = [this](int a, int b) { return terrain_.heights[static_cast<size_t>(b) * terrain_.samplesX + a]; };
  const float a = at(i, j), b = at(i + 1, j), c = at(i, j + 1), d = at(i + 1, j + 1);
  const float cellX = terrain_.sizeX / static_cast<float>(terrain_.samplesX - 1);
  const float cellZ = terrain_.sizeZ / static_cast<float>(terrain_.samplesZ - 1);
  // Same split as the heightfield's triangles: along the diagonal from b to c.
  const bool lower = fx + fz <= 1.0f;
  const float h = lower ? a + fx * (b - a) + fz * (c - a) : d + (1.0f - fx) * (c - d) + (1.0f - fz) * (b - d);
  const float slopeX = (lower ? b - a : d - c) / cellX;
  const float slopeZ = (lower ? c - a : d - b) / cellZ;
  height = terrain_.origin.y + h;
  normal = vec3(-slopeX, 1.0f, -slopeZ);
  normal.Normalize();
  return true;
}

bool CCollisionWorld::SetTerrainSurface(const STerrainSurface& surface) {
  if (!terrainSlot_ || !SurfaceIsValid(surface)) return false;
  surface_ = surface;
  return true;
}

int CCollisionWorld::TerrainSurface(float x, float z) const {
  if (!terrainSlot_ || surface_.materials.empty()) return kDefaultTerrainSurface;
  const float u = (x - terrain_.origin.x) / terrain_.sizeX;
  const float v = (z - terrain_.origin.z) / terrain_.sizeZ;
  if (!(u >= 0.0f) || !(v >= 0.0f) || u > 1.0f || v > 1.0f) return kDefaultTerrainSurface;
  const int i = std::min(static_cast<int>(u * static_cast<float>(surface_.cellsX)), surface_.cellsX - 1);
  const int j = std::min(static_cast<int>(v * static_cast<float>(surface_.cellsZ)), surface_.cellsZ - 1);
  return surface_.materials[static_cast<size_t>(j) * surface_.cellsX + i];
}

bool CCollisionWorld::AddSimpleObject(const SSimpleObject& object) {
  if (object.id == 0 || simpleObjectIndex_.contains(object.id)) return false;
  const vec3 lengths = object.boxMax - object.boxMin;
  if (lengths.x < 0.0f || lengths.y < 0.0f || lengths.z < 0.0f) return false;
  ++changes_;
  SGeomTag tag;
  tag.simpleObjectId = object.id;
  std::unique_ptr<SGeomSlot> slot = MakeBoxSlot(*this, tag, lengths);
  if (slot) {
    SetGeomClass(*this, slot->geom, kGeomFixed);
    PlaceGeom(slot->geom, (object.boxMin + object.boxMax) * 0.5f, mtx43{});
    staticGeoms_.push_back(std::move(slot));
  }
  simpleObjectIndex_.emplace(object.id, simpleObjects_.size());
  simpleObjects_.push_back(object);
  return true;
}

uint32_t CCollisionWorld::GetSimpleObjectFlags(int id) const {
  const auto found = simpleObjectIndex_.find(id);
  return found == simpleObjectIndex_.end() ? 0 : simpleObjects_[found->second].flags;
}

namespace {

// Never destroyed: objects leave it from their destructors, also at process exit.
std::vector<SSyncEntry>& Queue() {
  static auto* queue = new std::vector<SSyncEntry>;
  return *queue;
}

}  // namespace

void QueueForSync(IControlObject* object, SControlGeoms& geoms) {
  if (geoms.queued >= 0) return;
  std::vector<SSyncEntry>& queue = Queue();
  geoms.queued = static_cast<int>(queue.size());
  queue.push_back(SSyncEntry{object, &geoms});
}

void LeaveSyncQueue(SControlGeoms& geoms) {
  if (geoms.queued < 0) return;
  std::vector<SSyncEntry>& queue = Queue();
  const auto at = static_cast<size_t>(geoms.queued);
  geoms.queued = -1;
  if (at + 1 < queue.size()) {
    queue[at] = queue.back();
    queue[at].geoms->queued = static_cast<int>(at);
  }
  queue.pop_back();
}

const std::vector<SSyncEntry>& SyncQueue() { return Queue(); }

void CCollisionWorld::SyncForTrace(const ILevel& level) { SyncMembers(level, true); }

void CCollisionWorld::SyncControlObjects(const ILevel& level) {
  SyncMembers(level, false);
  // Once a step: what stays stepped out (hidden twins, carried parts) leaves the traces' walk.
  PruneTraced();
}

void CCollisionWorld::ClassifyControlObjects() {
  const CPhysicsWorld& physics = engine::PhysicsWorld();
  const uint64_t generation = physics.GetCollisionClassGeneration();
  const uint64_t flips = physics.GetObjectClassChanges();
  const uint64_t quiet = physics.GetQuietClassChanges();
  const bool same = classified_ && !flippedAll_ && classifiedOf_ == membersOf_ &&
                    classifiedMembers_ == membersGeneration_ && classifiedGeneration_ == generation;
  if (same && classifiedFlips_ == flips) return;
  if (same && classifiedQuiet_ == quiet) {
    // Only single objects changed (here or in another level's world): what
    // else a class stands on tells when it changes, so the ones noted are
    // all whose class can differ. In member order, as a walk meets them.
    std::sort(flipped_.begin(), flipped_.end(),
              [](const SFlipped& a, const SFlipped& b) { return a.index < b.index; });
    uint32_t last = UINT32_MAX;
    for (const SFlipped& entry : flipped_) {
      if (entry.index == last || entry.index >= members_.size() || members_[entry.index] != entry.object) continue;
      last = entry.index;
      entry.object->ClassifyCollision();
    }
  } else {
    for (IControlObject* member : members_) member->ClassifyCollision();
  }
  flipped_.clear();
  flippedAll_ = false;
  classified_ = true;
  classifiedOf_ = membersOf_;
  classifiedMembers_ = membersGeneration_;
  classifiedGeneration_ = generation;
  classifiedFlips_ = flips;
  classifiedQuiet_ = quiet;
}

bool CCollisionWorld::NoteClassChangeOf(IControlObject* object, const SControlGeoms& geoms) {
  if (!IsMember(object, geoms)) return false;
  // A world nobody classes for a while keeps no more than a walk's worth.
  if (flipped_.size() >= members_.size()) {
    flippedAll_ = true;
    flipped_.clear();
  }
  if (!flippedAll_) flipped_.push_back(SFlipped{geoms.memberIndex, object});
  return true;
}

void CCollisionWorld::SyncMembers(const ILevel& level, bool forTrace) {
  // Objects whose geoms stand as they were have nothing to sync, so only
  // those queued since are looked at; a new object list (or another level)
  // brings every member, as it may bring geoms that have to go.
  if (syncedOf_ == &level && syncedGeneration_ == engine::ObjectManager().GetGeneration()) {
    SyncQueued(forTrace);
    return;
  }
  SyncAll(level, forTrace);
}

void CCollisionWorld::SyncQueued(bool forTrace) {
  const std::vector<SSyncEntry>& queue = Queue();
  if (queue.empty()) return;
  // Queued objects of other levels wait for their own world.
  due_.clear();
  // A trace leaves objects stepped out as they are: it passes over them.
  for (const SSyncEntry& entry : queue) {
    if (forTrace && !entry.object->IsFlagSet(kControlFlagCollision)) continue;
    if (IsMember(entry.object, *entry.geoms)) due_.push_back(entry.geoms->memberIndex);
  }
  if (due_.empty()) return;
  // In id order, as a sync of every member would meet them.
  std::sort(due_.begin(), due_.end());
  // A member's geom sync may run game code that traces again: the list is
  // taken out while it runs, and its room given back after.
  std::vector<IControlObject*> members;
  members.swap(dueObjects_);
  members.clear();
  for (const uint32_t index : due_) members.push_back(members_[index]);
  objectSyncs_ += members.size();
  for (IControlObject* member : members) member->SyncCollision(this, forTrace);
  if (members.capacity() > dueObjects_.capacity()) dueObjects_.swap(members);
}

void CCollisionWorld::SyncAll(const ILevel& level, bool forTrace) {
  ++syncs_;
  // Objects may join or leave a level without telling anyone, so a new object
  // list is looked at as it is; geoms are rebuilt only for objects that
  // moved. Members come in id order, so geoms enter the space in that order.
  const uint64_t generation = engine::ObjectManager().GetGeneration();
  if (membersOf_ != &level || membersGeneration_ != generation) {
    members_.clear();
    if (membersOf_ != &level) memberCasts_ = CControlObjectMemo{};
    memberCasts_.Begin();
    for (IGSObject* object : level.GetObjects()) {
      if (auto* control = memberCasts_.Of(object)) members_.push_back(control);
    }
    for (size_t i = 0; i < members_.size(); ++i) {
      SControlGeoms& geoms = members_[i]->GetCollisionGeoms();
      geoms.memberOf = this;
      geoms.memberIndex = static_cast<uint32_t>(i);
    }
    membersOf_ = &level;
    membersGeneration_ = generation;
  }
  // A member's geom sync may run game code that changes the list: work on a copy.
  const std::vector<IControlObject*> members = members_;
  // Only members add geoms, so objects can have left only when the members
  // changed since the last scan; traces come many a frame, and the scan
  // walks every geom of the space.
  if (scannedOf_ != &level || scannedGeneration_ != generation) {
    scannedOf_ = &level;
    scannedGeneration_ = generation;
    const std::vector<IControlObject*> leavers = GeomOwners(true);
    // Forgetting edits the spaces, so it waits until the scan is done.
    for (IControlObject* leaver : leavers) leaver->ForgetCollision();
  }
  objectSyncs_ += members.size();
  for (IControlObject* member : members) member->SyncCollision(this, forTrace);
  syncedOf_ = &level;
  syncedGeneration_ = generation;
}

bool CCollisionWorld::IsMember(const IControlObject* object, const SControlGeoms& geoms) const {
  return geoms.memberOf == this && geoms.memberIndex < members_.size() && members_[geoms.memberIndex] == object;
}

namespace {
// A box outside the ray's: none of the geoms inside it could pass the walk's box test.
bool OuterBoxMisses(const double* outer, const double* ray) {
  return outer && (outer[0] > ray[1] || outer[1] < ray[0] || outer[2] > ray[3] || outer[3] < ray[2] ||
                   outer[4] > ray[5] || outer[5] < ray[4]);
}
}  // namespace

namespace {
// Whether a trace's start lies inside the geom it hit: ODE's rays report the
// far side of a body they start in.
bool StartsInside(dxGeom* geom, const vec3& from) {
  if (!geom) return false;
  switch (dGeomGetClass(geom)) {
    case dBoxClass:
      return dGeomBoxPointDepth(geom, from.x, from.y, from.z) > 0.0;
    case dSphereClass:
      return dGeomSpherePointDepth(geom, from.x, from.y, from.z) > 0.0;
    case dCapsuleClass:
      return dGeomCapsulePointDepth(geom, from.x, from.y, from.z) > 0.0;
    default:
      return false;
  }
}
}  // namespace

bool CCollisionWorld::Trace(const ILevel& level, const vec3& from, vec3& to, uint32_t flags,
                            const IControlObject* ignored, SCollision* out, uint32_t mask) {
  const vec3 segment = to - from;
  const float length = segment.Length();
  if (!(length > 0.0f) || !std::isfinite(length)) return false;
  ++traces_;
  SyncForTrace(level);
  const vec3 direction = segment * (1.0f / length);
  // One ray serves every trace: a race asks for dozens a frame.
  if (!ray_) ray_ = dCreateRay(nullptr, length);
  dGeomRaySetLength(ray_, length);
  dGeomRaySet(ray_, from.x, from.y, from.z, direction.x, direction.y, direction.z);
  STraceSearch search{ray_, flags, ignored, mask};
  dGeomGetAABB(ray_, search.rayBox);
  search.rayCategory = dGeomGetCategoryBits(ray_);
  search.rayCollide = dGeomGetCollideBits(ray_);
  search.log = candidateLog_;
  if (RegionServes(level, search)) {
    ++regionTraces_;
    for (const SRegionGeom& taken : region_.geoms) {
      if (taken.holder && !search.Walks(taken.holder)) continue;
      // Looked at all the same: the geom's own box test would fail on it.
      if (OuterBoxMisses(taken.box, search.rayBox)) {
        ++search.looked;
        continue;
      }
      search.Meet(taken.geom);
    }
  } else {
    TraceGeoms(search);
  }
  traceLooks_ += search.looked;
  if (!search.hit) return false;
  const vec3 hit(static_cast<float>(search.best.pos[0]), static_cast<float>(search.best.pos[1]),
                 static_cast<float>(search.best.pos[2]));
  to = hit;
  if (out) {
    *out = SCollision{};
    out->position = hit;
    out->object = search.bestTag->object;
    out->material = out->object ? out->object->GetSurfaceMaterial() : -1;
    // A river's model is water to every trace that meets it.
    if (const auto* model = dynamic_cast<const IModelObject*>(out->object);
        model && model->GetTraceCollType() == IModelObject::kTraceCollWater) {
      out->water = true;
      out->material = kWaterSurface;
    }
    // The terrain names its surface only where the level gives a grid.
    if (terrainSlot_ && search.bestTag == &terrainSlot_->tag && !surface_.materials.empty()) {
      out->material = TerrainSurface(hit.x, hit.z);
    }
    out->element = search.bestTag->element;
    out->simpleObjectId = search.bestTag->simpleObjectId;
    out->distance = static_cast<float>(search.best.depth);
    out->normal = vec3(static_cast<float>(search.best.normal[0]), static_cast<float>(search.best.normal[1]),
                       static_cast<float>(search.best.normal[2]));
    out->leaving = StartsInside(search.bestGeom, from);
  }
  return true;
}

void CCollisionWorld::TraceGeoms(STraceSearch& search) const {
  ForgetMovedRiders();
  const auto meet = [&search](dxGeom* geom) { search.Meet(geom); };
  if ((search.flags & kTraceStatic) != 0) {
    if (terrainSlot_) search.Meet(terrainSlot_->geom);
    ForSlotsNear(staticGeoms_, StaticTree(), search.rayBox, meet);
  }
  if ((search.flags & (kTraceControlObjects | kTraceObjectBoxes)) == 0) return;
  // An object stepped out or ignored is passed over at one test, whatever it holds.
  const auto look = [&](size_t at) {
    // The kept box first: it is read without going to the object. One
    // spanning all space may be a box not taken yet: take it and test again.
    if (OuterBoxMisses(tracedBoxes_[at].v, search.rayBox)) return;
    const STraced& holder = traced_[at];
    if ((!holder.taken && OuterBoxMisses(OuterBoxOf(at), search.rayBox)) || !search.Walks(holder.object)) return;
    ForSlotsNear(holder.geoms->slots, TreeOf(*holder.geoms), search.rayBox, meet);
  };
  // Taking a box files it anew: the list is taken out while it is looked
  // through. Its order does not show: of hits equally near, the first in
  // geom order wins, however they were met.
  std::vector<uint32_t> near;
  near.swap(tracedNear_);
  if (TracedNear(search.rayBox, near)) {
    for (const uint32_t at : near) look(at);
  } else {
    for (size_t at = 0; at < traced_.size(); ++at) look(at);
  }
  if (near.capacity() > tracedNear_.capacity()) tracedNear_.swap(near);
}

namespace {

bool BoxesMeet(const double* a, const double* b) {
  return !(a[0] > b[1] || a[1] < b[0] || a[2] > b[3] || a[3] < b[2] || a[4] > b[5] || a[5] < b[4]);
}

bool BoxHolds(const double* outer, const double* inner) {
  return inner[0] >= outer[0] && inner[1] <= outer[1] && inner[2] >= outer[2] && inner[3] <= outer[3] &&
         inner[4] >= outer[4] && inner[5] <= outer[5];
}

}  // namespace

CCollisionWorld::SWalkStamp CCollisionWorld::WalkStamp() const {
  return SWalkStamp{syncs_,
                    geomSyncs_,
                    boxesMade_,
                    changes_,
                    engine::ObjectManager().GetGeneration(),
                    engine::PhysicsWorld().GetStepCount(),
                    engine::PhysicsWorld().GetCollisionClassGeneration() + engine::PhysicsWorld().GetObjectClassChanges(),
                    IControlObject::GetTraceSteps(),
                    engine::ode::BodyMoveCount()};
}

void CCollisionWorld::BeginTraceRegion(const ILevel& level, const vec3& reach, uint32_t flags,
                                       const IControlObject* ignored, uint32_t mask) {
  STraceRegion& region = region_;
  region.on = true;
  region.taken = false;
  region.level = &level;
  region.reach = vec3(std::fabs(reach.x), std::fabs(reach.y), std::fabs(reach.z));
  region.flags = flags;
  region.mask = mask;
  region.ignored = ignored;
  region.geoms.clear();
}

void CCollisionWorld::EndTraceRegion() {
  region_.on = false;
  region_.taken = false;
  region_.level = nullptr;
  region_.ignored = nullptr;
  region_.geoms.clear();
}

// The geoms whose boxes meet the trace's box grown by the reach, of the
// objects a walk would look into, in the walk's order. An object's
// collision flag or its stepping out changing afterwards makes the region
// look again (the stamp); the geom's own tests each trace makes itself.
void CCollisionWorld::TakeRegion(const double* rayBox) {
  STraceRegion& region = region_;
  const double reach[3] = {region.reach.x, region.reach.y, region.reach.z};
  for (int axis = 0; axis < 3; ++axis) {
    region.box[2 * axis] = rayBox[2 * axis] - reach[axis];
    region.box[2 * axis + 1] = rayBox[2 * axis + 1] + reach[axis];
  }
  region.geoms.clear();
  ForgetMovedRiders();
  const auto take = [&](dxGeom* geom, const IControlObject* holder) {
    SRegionGeom& taken = region.geoms.emplace_back(SRegionGeom{geom, holder, {}});
    dGeomGetAABB(geom, taken.box);
    if (!BoxesMeet(taken.box, region.box)) region.geoms.pop_back();
  };
  if ((region.flags & kTraceStatic) != 0) {
    if (terrainSlot_) take(terrainSlot_->geom, nullptr);
    ForSlotsNear(staticGeoms_, StaticTree(), region.box, [&](dxGeom* geom) { take(geom, nullptr); });
  }
  if ((region.flags & (kTraceControlObjects | kTraceObjectBoxes)) != 0) {
    const auto look = [&](size_t at) {
      const STraced& holder = traced_[at];
      if (OuterBoxMisses(OuterBoxOf(at), region.box) || holder.object == region.ignored ||
          !holder.object->IsFlagSet(kControlFlagCollision) || holder.object->IsOutOfTraces()) {
        return;
      }
      ForSlotsNear(holder.geoms->slots, TreeOf(*holder.geoms), region.box,
                   [&](dxGeom* geom) { take(geom, holder.object); });
    };
    // The objects filed in the region's cells, as a trace looks at its own:
    // every quad takes a region a step, and the level holds a thousand objects.
    std::vector<uint32_t> near;
    near.swap(tracedNear_);
    if (TracedNear(region.box, near)) {
      for (const uint32_t at : near) look(at);
    } else {
      for (size_t at = 0; at < traced_.size(); ++at) look(at);
    }
    if (near.capacity() > tracedNear_.capacity()) tracedNear_.swap(near);
  }
  region.stamp = WalkStamp();
  region.taken = true;
  ++regionWalks_;
}

bool CCollisionWorld::RegionServes(const ILevel& level, const STraceSearch& search) {
  const STraceRegion& region = region_;
  if (!region.on || region.level != &level || region.flags != search.flags || region.mask != search.mask ||
      region.ignored != search.ignored) {
    return false;
  }
  if (!region.taken || !BoxHolds(region.box, search.rayBox) || !(region.stamp == WalkStamp())) {
    TakeRegion(search.rayBox);
  }
  return true;
}

void CCollisionWorld::KeepHolder(IControlObject* object, SControlGeoms& geoms, bool held) {
  if (held == (geoms.held >= 0)) return;
  ++changes_;
  if (held) {
    geoms.held = static_cast<int>(holders_.size());
    holders_.push_back(SHolder{object, &geoms});
    if (object->IsFlagSet(kControlFlagCollision)) NoteTraceable(object, geoms);
    return;
  }
  DropTraced(geoms);
  const auto at = static_cast<size_t>(geoms.held);
  holders_[at] = holders_.back();
  holders_[at].geoms->held = static_cast<int>(at);
  holders_.pop_back();
  geoms.held = -1;
}

void CCollisionWorld::NoteTraceable(IControlObject* object, SControlGeoms& geoms) {
  // An object without geoms (a path point, a trigger) costs the traces nothing.
  if (geoms.traced >= 0 || geoms.held < 0 || geoms.slots.empty()) return;
  ++changes_;
  geoms.traced = static_cast<int>(traced_.size());
  traced_.push_back(STraced{object, &geoms});
  tracedBoxes_.push_back(SOuterBox{});
  std::copy(kCollisionWorldAllSpace, kCollisionWorldAllSpace + 6, tracedBoxes_.back().v);
  tracedFiled_.push_back(SFiled{});
  MakeTracedLoose(traced_.size() - 1);
}

void CCollisionWorld::PruneTraced() {
  ++changes_;
  size_t kept = 0;
  for (size_t at = 0; at < traced_.size(); ++at) {
    const STraced holder = traced_[at];
    if (!holder.object->IsFlagSet(kControlFlagCollision) || holder.geoms->slots.empty()) {
      holder.geoms->traced = -1;
      continue;
    }
    holder.geoms->traced = static_cast<int>(kept);
    tracedBoxes_[kept] = tracedBoxes_[at];
    traced_[kept++] = holder;
  }
  const bool moved = kept != traced_.size();
  traced_.resize(kept);
  tracedBoxes_.resize(kept);
  if (moved) RefileAllTraced();
}

void CCollisionWorld::DropTraced(SControlGeoms& geoms) {
  if (geoms.traced < 0) return;
  ++changes_;
  const auto at = static_cast<size_t>(geoms.traced);
  const size_t last = traced_.size() - 1;
  UnfileTraced(at);
  UnfileTraced(last);
  traced_[at] = traced_.back();
  tracedBoxes_[at] = tracedBoxes_.back();
  traced_[at].geoms->traced = static_cast<int>(at);
  traced_.pop_back();
  tracedBoxes_.pop_back();
  tracedFiled_.pop_back();
  geoms.traced = -1;
  if (at < traced_.size()) {
    tracedFiled_[at] = SFiled{};
    MakeTracedLoose(at);
    if (traced_[at].taken) FileTraced(at);
  }
}

