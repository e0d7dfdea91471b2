#pragma once
// The collision world of a level: the level's terrain (a heightfield), its
// simple objects (static boxes with an id and flags) and the boxes of its
// control objects, in two ODE spaces: geoms on live bodies in one, all else
// (which never meets itself) in the other. Traces are ODE rays against both.
// The stand-in simulates no bodies here; rigid bodies live with the physics
// binding.
//
// Trace flags: kTraceControlObjects asks for control objects, kTraceStatic
// for the terrain and the simple objects; the game always adds both. A
// control object takes part only while its kControlFlagCollision is set.

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "foundation/Math/MathTypes.h"
#include "platform/engine/level/control_object_memo.h"
#include "platform/engine/physics/geom_box_tree.h"

#pragma GCC visibility push(default)

class IControlObject;
class ILevel;
struct SGeomSlot;
struct SControlGeoms;
struct dxSpace;
struct dxGeom;

inline constexpr uint32_t kTraceControlObjects = 0x1;
inline constexpr uint32_t kTraceStatic = 0x2;
// The game's pick traces (coarse boxes, element boxes, hulls) meet control
// objects through their boxes: to the stand-in, another way of asking for them.
inline constexpr uint32_t kTraceObjectBoxes = 0x4;
// Collision category of everything fixed in a level: terrain, simple objects
// and placed objects without a physics binding. Their mask is all bits.
inline constexpr uint32_t kWorldCollisionCategory = 0x80000000u;
inline constexpr uint32_t kAllCollisionMask = 0xffffffffu;
// The surface material of the terrain where the level gives no grid.
inline constexpr int kDefaultTerrainSurface = 6;
// The surface material of water (volumes, the level's plane, river models).
inline constexpr int kWaterSurface = 3;
// The surface material of simple objects and of objects that give none.
inline constexpr int kDefaultSurface = 0;

// What a trace hit.
struct SCollision {
  vec3 position;
  IControlObject* object = nullptr;  // null for terrain and simple objects
  int element = -1;                  // the mesh element hit, -1 for the whole object
  float distance = 0.0f;             // from the trace start
  int simpleObjectId = 0;            // the simple object hit, 0 for none
  vec3 normal;
  bool water = false;                // the level's water surface was hit
  int material = -1;                 // the surface material of the object hit, -1 for none
  // The trace started inside what it hit: the surface is where the segment
  // leaves the body, not where it enters it. Shots walking through thick
  // bodies tell entry and exit surfaces apart by it.
  bool leaving = false;
};

// A static box of the level file.
struct SSimpleObject {
  int id = 0;
  uint32_t flags = 0;
  vec3 boxMin;
  vec3 boxMax;
};

// A regular grid of heights over the ground plane: sample (i, j) lies at
// (origin.x + i * sizeX / (samplesX - 1), origin.y + height, origin.z + j *
// sizeZ / (samplesZ - 1)) and heights hold samplesX values per row, rows
// along z. Each cell is split into two triangles along the diagonal from
// (i + 1, j) to (i, j + 1).
struct STerrain {
  vec3 origin;
  float sizeX = 0.0f;
  float sizeZ = 0.0f;
  int samplesX = 0;
  int samplesZ = 0;
  std::vector<float> heights;
};

// Surface materials over the terrain: cellsX x cellsZ equal cells spanning
// the terrain, rows along z.
struct STerrainSurface {
  int cellsX = 0;
  int cellsZ = 0;
  std::vector<int> materials;
};

namespace engine::ode {
// The ODE library is started on first use and closed when the last user lets
// go (worlds and geoms hold it).
void Acquire();
void Release();
int UserCount();
}  // namespace engine::ode

class CCollisionWorld {
 public:
  // Samples per side and cells stay below these, so a level file cannot make
  // the engine allocate without bound.
  static constexpr int kMaxTerrainSamples = 4097;
  // Contacts asked of ODE per geom pair in one trace.
  static constexpr int kMaxTraceContacts = 4;

  CCollisionWorld();
  CCollisionWorld(const CCollisionWorld&) = delete;
  CCollisionWorld& operator=(const CCollisionWorld&) = delete;
  ~CCollisionWorld();

  // Where new geoms go; the step's classing (collision_geom.h) puts each in
  // its own space.
  dxSpace* GetSpace() const { return fixedSpace_; }
  // Geoms on live bodies: collided with themselves and with the fixed space.
  dxSpace* GetLiveSpace() const { return liveSpace_; }
  dxSpace* GetFixedSpace() const { return fixedSpace_; }
  // Geoms in both spaces.
  int GetGeomCount() const;
  // Hands each pair of a live and a fixed geom that ODE's broad phase would
  // pair (boxes overlapping, not on one body, the bits meeting, both
  // enabled) to `near`, by a sweep along x of both lists. ODE's own pairing
  // of a space with another walks the whole of one for every geom of the other.
  void CollideLiveWithFixed(void* data, void (*near)(void*, dxGeom*, dxGeom*));
  // Steps whose sweep had to walk the whole fixed space: the world's own
  // lists did not account for every geom in it.
  uint64_t GetFixedSpaceWalks() const { return fixedSpaceWalks_; }
  // Every geom of both spaces, live ones first, in each space's own order.
  std::vector<dxGeom*> GetGeoms() const;

  // False (the old terrain kept) for a grid that is not valid.
  bool SetTerrain(const STerrain& terrain);
  bool HasTerrain() const { return terrainSlot_ != nullptr; }
  const STerrain& GetTerrain() const { return terrain_; }
  // The terrain's height at (x, z); 0 outside the terrain or without one.
  float TerrainHeight(float x, float z) const;
  // Height and unit normal of the terrain's triangle at (x, z); false (up,
  // 0) outside the terrain or without one.
  bool TerrainHeightNormal(float x, float z, float& height, vec3& normal) const;
  // Whether a face of the terrain passes through the axis-aligned box:
  // the surface over the box's ground rectangle (clipped to the terrain)
  // reaches into its height range. False without terrain or outside it.
  bool TerrainFacesInBox(const vec3& minimum, const vec3& maximum) const;
  // False (the old grid kept) without a terrain or for a grid that is not valid.
  bool SetTerrainSurface(const STerrainSurface& surface);
  // The surface material at (x, z): the grid's, else kDefaultTerrainSurface.
  int TerrainSurface(float x, float z) const;

  // False for id 0, an id already used or a box whose min is above its max.
  bool AddSimpleObject(const SSimpleObject& object);
  const std::vector<SSimpleObject>& GetSimpleObjects() const { return simpleObjects_; }
  // The flags of the simple object with the id, 0 when there is none.
  uint32_t GetSimpleObjectFlags(int id) const;

  // The closest hit on the segment from `from` to `to` of what the flags ask
  // for, skipping `ignored`. On a hit `to` moves to the hit point and `out`
  // (optional) is filled. `level` brings the world's control objects up to date.
  // Only geoms whose collision category meets `mask` are hit. Of hits equally
  // near, the first in geom order (collision_geom.h) wins.
  bool Trace(const ILevel& level, const vec3& from, vec3& to, uint32_t flags, const IControlObject* ignored,
             SCollision* out, uint32_t mask = kAllCollisionMask);
  // Traces that ask alike and lie near one another (a vehicle's wheels
  // looking for the ground) share walks of the world: a trace takes the
  // geoms whose boxes meet its own grown by `reach`, and each later trace
  // that fits in that box meets only those, in the walk's order, so it
  // answers as a full walk would. One that does not fit, or comes after
  // anything in the world synced, moved, came or went, takes them anew; a
  // trace that asks otherwise walks it all. Until EndTraceRegion.
  void BeginTraceRegion(const ILevel& level, const vec3& reach, uint32_t flags, const IControlObject* ignored,
                        uint32_t mask = kAllCollisionMask);
  void EndTraceRegion();
  // Traces a region served so far, and the walks it took for them.
  uint64_t GetRegionTraces() const { return regionTraces_; }
  uint64_t GetRegionWalks() const { return regionWalks_; }
  // Brings the geoms of the level's control objects up to date, in id order:
  // those due since the last sync, or every one when the object list moved.
  void SyncControlObjects(const ILevel& level);
  // The same before a trace, which passes over objects whose collision flag
  // is clear: those are left for the step.
  void SyncForTrace(const ILevel& level);
  // Gives the members' geoms their broad-phase class (collision_geom.h);
  // after a sync, before the space collides. Nothing a class stands on
  // changed since the last time: the walk over every member is skipped.
  void ClassifyControlObjects();
  // What the member's own class stands on changed: the next classing takes
  // it (and, when nothing else changed, only the members noted since).
  // False when it is no member here.
  bool NoteClassChangeOf(IControlObject* object, const SControlGeoms& geoms);
  // Keeps the object among the holders of this world's geoms (its geoms'
  // world is this one) while held; not held, it leaves.
  void KeepHolder(IControlObject* object, SControlGeoms& geoms, bool held);
  // The object's collision flag came back: traces walk it again.
  void NoteTraceable(IControlObject* object, SControlGeoms& geoms);
  // The object's geoms were placed, made or dropped: the box kept round
  // them for the traces is taken again.
  void NoteGeomsPlaced(const SControlGeoms& geoms);
  // Objects holding geoms here, and of them those traces walk.
  size_t GetHolderCount() const { return holders_.size(); }
  size_t GetTracedCount() const { return traced_.size(); }
  // Traces asked so far, and the geoms they have looked at (their boxes
  // tested against the ray's).
  uint64_t GetTraces() const { return traces_; }
  uint64_t GetTraceLooks() const { return traceLooks_; }
  // Each geom a trace hands to the narrow phase is added to `log` (null: none).
  void LogTraceCandidates(std::vector<dxGeom*>* log) { candidateLog_ = log; }
  // Boxes made for the world so far (a moved object keeps its own).
  uint64_t GetBoxesMade() const { return boxesMade_; }
  void NoteBoxMade() { ++boxesMade_; }
  // A sync looked at an object holding geoms here.
  void NoteGeomsSynced() { ++geomSyncs_; }
  // Full syncs of the control objects so far (each walks every one of them).
  uint64_t GetSyncs() const { return syncs_; }
  // Objects synced so far, by full syncs and syncs of those due alike.
  uint64_t GetObjectSyncs() const { return objectSyncs_; }

 private:
  void DropTerrain();
  void DropTraced(SControlGeoms& geoms);
  void PruneTraced();
  struct STraceSearch;
  void TraceGeoms(STraceSearch& search) const;
  void SyncMembers(const ILevel& level, bool forTrace);
  void SyncQueued(bool forTrace);
  void SyncAll(const ILevel& level, bool forTrace);
  bool IsMember(const IControlObject* object, const SControlGeoms& geoms) const;
  bool TerrainCell(float x, float z, int& i, int& j, float& fx, float& fz) const;

  std::vector<IControlObject*> GeomOwners(bool leaversOnly) const;
  // The tree over the geoms when there are enough for one to pay, brought up
  // to date; null when they are walked one by one.
  const CGeomBoxTree* TreeOf(SControlGeoms& geoms) const;
  const CGeomBoxTree* StaticTree() const;
  struct STraced;
  // The box round the object's geoms, brought up to date; null where none
  // stands for them (they ride bodies, or one of their boxes is not finite).
  const double* OuterBoxOf(size_t at) const;
  // Calls `meet` with each slot whose box may meet `box`, in slot order: all
  // of them without a tree, else those the tree finds.
  template <class Meet>
  void ForSlotsNear(const std::vector<std::unique_ptr<SGeomSlot>>& slots, const CGeomBoxTree* tree,
                    const double* box, Meet&& meet) const;
  // The fixed side of the step's sweep; false when the world's own lists do
  // not account for every geom of the fixed space (then the space is walked).
  bool GatherFixed(unsigned long liveCategories, unsigned long liveCollides);

  dxSpace* liveSpace_ = nullptr;
  dxSpace* fixedSpace_ = nullptr;
  dxGeom* ray_ = nullptr;
  std::unique_ptr<SGeomSlot> terrainSlot_;
  void* terrainData_ = nullptr;
  STerrain terrain_;
  STerrainSurface surface_;
  std::vector<SSimpleObject> simpleObjects_;
  // Where each id stands in simpleObjects_: a level may hold a hundred
  // thousand, and contacts and hits ask for their flags by id.
  std::unordered_map<int, size_t> simpleObjectIndex_;
  std::vector<std::unique_ptr<SGeomSlot>> staticGeoms_;
  // The level's control objects as the object list last stood (every trace
  // and step asks for them), in id order; each knows its place (collision_geom.h).
  const ILevel* membersOf_ = nullptr;
  CControlObjectMemo memberCasts_;
  uint64_t membersGeneration_ = 0;
  bool classified_ = false;
  const ILevel* classifiedOf_ = nullptr;
  uint64_t classifiedMembers_ = 0;
  uint64_t classifiedGeneration_ = 0;
  uint64_t classifiedFlips_ = 0;
  uint64_t classifiedQuiet_ = 0;
  // Members noted since the last classing, with their place in
  // members_ then: an entry is read only while members_ still holds the
  // object there, and a new member list walks everyone instead.
  struct SFlipped {
    uint32_t index;
    IControlObject* object;
  };
  std::vector<SFlipped> flipped_;
  bool flippedAll_ = false;
  const ILevel* scannedOf_ = nullptr;
  uint64_t boxesMade_ = 0;
  uint64_t syncs_ = 0;
  uint64_t scannedGeneration_ = 0;
  std::vector<IControlObject*> members_;
  const ILevel* syncedOf_ = nullptr;
  uint64_t syncedGeneration_ = 0;
  uint64_t objectSyncs_ = 0;
  // The sweep's lists, kept between steps.
  struct SSweepBox {
    dxGeom* geom;
    double box[6];
  };
  std::vector<SSweepBox> liveBoxes_;
  std::vector<SSweepBox> fixedBoxes_;
  std::vector<const SSweepBox*> openLive_;
  std::vector<const SSweepBox*> openFixed_;
  // Fixed geoms standing still in numbers (the simple objects, an object of
  // many boxes): the step meets them through their trees, not the sweep.
  struct SFixedGroup {
    const CGeomBoxTree* tree;
    const std::vector<std::unique_ptr<SGeomSlot>>* slots;
  };
  std::vector<SFixedGroup> fixedGroups_;
  uint64_t fixedSpaceWalks_ = 0;
  uint64_t traces_ = 0;
  uint64_t traceLooks_ = 0;
  mutable CGeomBoxTree staticTree_;
  mutable std::vector<uint32_t> treeHits_;
  // The objects whose geoms are in this world, and of them those a trace
  // walks: a trace meets geoms by object, not every geom of both spaces
  // (most belong to objects stepped out or to the tracing quad itself).
  // An object joins the traced ones when its collision flag is set and
  // leaves them at a step that finds it clear: the racers step out and back
  // in around every ground trace, and that costs the flag nothing.
  struct SHolder {
    IControlObject* object;
    SControlGeoms* geoms;
  };
  std::vector<SHolder> holders_;
  // A traced object with the box round all its geoms (ODE's order) kept
  // beside it, so that a trace passes an object far from the ray at one
  // test, without going to the object or its geoms. Taken again at the
  // first trace after the geoms were placed, made or dropped, and for geoms
  // riding bodies after a body moved (body_moves.h).
  struct STraced {
    IControlObject* object;
    SControlGeoms* geoms;
    mutable bool taken = false;
    // Taken round geoms riding bodies: it stands only until a body moves.
    mutable bool rides = false;
  };
  // Since the body move count last seen, boxes round riders were taken.
  mutable bool ridersTaken_ = false;
  mutable uint64_t ridersMoves_ = 0;
  void ForgetMovedRiders() const;
  std::vector<STraced> traced_;
  // The kept boxes, beside traced_ and in its order, read in one run of
  // memory by the walk. A box not taken yet, or one that cannot stand for
  // its geoms, spans all space: no ray misses it, and the walk looks further.
  struct SOuterBox {
    double v[6];
  };
  mutable std::vector<SOuterBox> tracedBoxes_;
  // Traced objects whose kept box is taken and small are filed by the cells
  // of the ground (x and z) it covers: a trace looks only at those filed in
  // the cells its ray covers, and at the loose ones (a box not taken yet,
  // one spanning all space or too many cells). A boid's look-ahead, asked
  // hundreds of times a frame, passed every object of the level one by one.
  // Beside traced_ and in its order.
  struct SFiled {
    int32_t x0 = 0, x1 = -1, z0 = 0, z1 = -1;  // the cells, none while x1 < x0
    int32_t loose = -1;                       // where it stands in looseTraced_, -1 when not there
  };
  mutable std::vector<SFiled> tracedFiled_;
  mutable std::vector<uint32_t> looseTraced_;
  mutable std::unordered_map<uint64_t, std::vector<uint32_t>> tracedCells_;
  // The objects one trace looks at; taken out while used.
  mutable std::vector<uint32_t> tracedNear_;
  void UnfileTraced(size_t at) const;
  void MakeTracedLoose(size_t at) const;
  // After the kept box was taken.
  void FileTraced(size_t at) const;
  void RefileAllTraced() const;
  // The traced objects whose kept box may meet the ray's, each once; false
  // when the ray covers too many cells to be worth it.
  bool TracedNear(const double* rayBox, std::vector<uint32_t>& near) const;
  std::vector<dxGeom*>* candidateLog_ = nullptr;
  // What may change what a walk meets; a region holds while it stands still.
  struct SWalkStamp {
    uint64_t syncs = 0, geomSyncs = 0, boxesMade = 0, changes = 0, objects = 0, steps = 0, classes = 0, traceSteps = 0,
             bodyMoves = 0;
    bool operator==(const SWalkStamp&) const = default;
  };
  SWalkStamp WalkStamp() const;
  struct SRegionGeom {
    dxGeom* geom;
    // The object the walk met it through, null for the level's own geometry.
    const IControlObject* holder;
    // The geom's box as it was taken: nothing it stands on moves while the
    // region holds, so a trace reads it here before going to the geom.
    double box[6];
  };
  struct STraceRegion {
    bool on = false;
    // The geoms are taken for `box`.
    bool taken = false;
    const ILevel* level = nullptr;
    vec3 reach;
    double box[6] = {};
    uint32_t flags = 0;
    uint32_t mask = 0;
    const IControlObject* ignored = nullptr;
    SWalkStamp stamp;
    std::vector<SRegionGeom> geoms;
  };
  bool RegionServes(const ILevel& level, const STraceSearch& search);
  void TakeRegion(const double* rayBox);
  STraceRegion region_;
  uint64_t regionTraces_ = 0;
  uint64_t regionWalks_ = 0;
  // Holders and the traced list changed, fixed geometry came or went.
  uint64_t changes_ = 0;
  uint64_t geomSyncs_ = 0;
  // Per-sync lists, kept between syncs.
  std::vector<uint32_t> due_;
  std::vector<IControlObject*> dueObjects_;
};

#pragma GCC visibility pop
