#include "platform/engine/physics/physics_world.h"

#include <ode/ode.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <tuple>
#include <unordered_map>
#include <utility>

#include "platform/engine/physics/body_moves.h"
#include "platform/engine/physics/collision_geom.h"
#include "platform/engine/physics/collision_world.h"
#include "platform/engine/level/control_object.h"
#include "platform/engine/media/debug_draw.h"
#include "platform/engine/core/frame_loop.h"
#include "platform/engine/level/level.h"
#include "platform/engine/core/object_manager.h"
#include "platform/engine/physics/physics_bind.h"
#include "platform/engine/physics/physics_ode_mapping.h"
#include "platform/engine/physics/solver_order.h"

namespace engine {

CPhysicsWorld& PhysicsWorld() {
  static CPhysicsWorld world;
  return world;
}

}  // namespace engine

namespace {

// The accumulator counts in double, so 1/60 s frames meet the step exactly
// every six frames instead of drifting.
constexpr double kWorldStep = CPhysicsWorld::kWholeStep;
constexpr double kWorldStepSlack = 1e-9;
constexpr int kMaxWorldStepsPerFrame = static_cast<int>(CFrameLoop::kMaxStep / kWorldStep + 0.5);
constexpr dReal kWorldErp = 0.2;
constexpr dReal kWorldCfm = 1e-6;
// Overlap allowed before contacts push back (cm): resting bodies stay in touch.
constexpr dReal kWorldSurfaceLayer = 0.1;
// How fast contacts push overlapping bodies apart (cm/s).
constexpr dReal kWorldMaxCorrectingVelocity = 200.0;

// What a geom stands for during one collision pass: nothing the game runs
// can change it between the broad phase and the contacts, so it is worked
// out once per geom instead of once per pair or per contact point.
struct SGeomFacts {
  SGeomKey key;
  CPhysicsBind* bind = nullptr;  // live binding, or null for fixed geometry
  dBodyID body = nullptr;
  int bodyIndex = -1;
  IGSObject* gsObject = nullptr;
  bool collides = true;  // the owner takes part in collisions
  bool moved = false;    // fixed geometry the game moved since the last step
  bool welded = false;   // a body held fast to the world: fixed, as the ground is
  uint32_t category = 0;
  uint32_t mask = 0;
};

// A physics-only view of one geom of a level.
struct SWorldGeom {
  dGeomID geom = nullptr;
  const SGeomTag* tag = nullptr;
  const SGeomFacts* facts = nullptr;
  SGeomKey key;
};

struct SWorldPair {
  SWorldGeom a;
  SWorldGeom b;
};

// One contact point as both objects hear of it.
struct SWorldHit {
  int idA = 0;
  int idB = 0;
  vec3 position;
  vec3 normal;  // from b towards a
  float strength = 0.0f;
  int geomA = -1;
  int geomB = -1;
  int surfaceA = 0;
  int surfaceB = 0;
  uint32_t surfaceFlagsA = 0;
  uint32_t surfaceFlagsB = 0;
  bool bodyA = false;
  bool bodyB = false;
  // The objects as they stood when the contact was made, to skip the type
  // check while the id still finds the same object.
  IGSObject* gsA = nullptr;
  IGSObject* gsB = nullptr;
  IControlObject* controlA = nullptr;
  IControlObject* controlB = nullptr;
};

vec3 WorldVec(const dReal* v) { return vec3(static_cast<float>(v[0]), static_cast<float>(v[1]), static_cast<float>(v[2])); }

// The live binding behind a geom, or null for fixed geometry.
CPhysicsBind* LiveBindOf(const SGeomTag& tag) {
  CPhysicsBind* bind = tag.object ? tag.object->GetEngineBind() : nullptr;
  if (!bind || !bind->IsEnabled() || bind->GetBodyCount() == 0) return nullptr;
  // Bodies the object does not follow meet nothing: its boxes are fixed.
  if (!bind->DoesObjectFollowBodies()) return nullptr;
  return bind;
}

dBodyID BodyOf(const SGeomTag& tag, int* index) {
  CPhysicsBind* bind = LiveBindOf(tag);
  if (index) *index = -1;
  if (!bind) return nullptr;
  const int body = bind->BodyOfElement(tag.element);
  if (index) *index = body;
  return bind->GetBodyHandle(body);
}

// Only the terrain's surface depends on where a contact lies.
bool IsTerrain(const SGeomTag& tag) { return !tag.object && tag.simpleObjectId == 0; }

int SurfaceOf(const SGeomTag& tag, const CCollisionWorld& world, const vec3& at) {
  if (tag.object) return tag.object->GetSurfaceMaterial() >= 0 ? tag.object->GetSurfaceMaterial() : kDefaultSurface;
  if (tag.simpleObjectId != 0) return kDefaultSurface;
  return world.TerrainSurface(at.x, at.z);
}

// A simple object's own flags are its surface flags; other geometry has none.
uint32_t SurfaceFlagsOf(const SGeomTag& tag, const CCollisionWorld& world) {
  return tag.simpleObjectId != 0 ? world.GetSimpleObjectFlags(tag.simpleObjectId) & kContactSurfaceFlagMask : 0u;
}

int ContactFlagsOf(bool otherHasBody, uint32_t otherSurfaceFlags) {
  return static_cast<int>((otherHasBody ? 0u : static_cast<uint32_t>(kContactFlagFixedOther)) | otherSurfaceFlags);
}

// The facts of each geom met in one collision pass. Sized up front for the
// space's geoms, so an entry stays where it is while pairs point at it; a tag
// beyond that (none is expected) goes to a node map, which keeps its place too.
// The table is kept from step to step: a new pass empties only the slots the
// last one filled.
class CGeomFactsTable {
 public:
  void Reset(size_t geoms) {
    size_t capacity = 16;
    while (capacity < geoms * 2 + 2) capacity <<= 1;
    if (slots_.size() < capacity) {
      slots_.assign(capacity, SSlot{});
      mask_ = capacity - 1;
    } else {
      for (size_t at : filled_) slots_[at] = SSlot{};
    }
    filled_.clear();
    used_ = 0;
    // Only as many entries fit as the space's geoms would have had room for.
    limit_ = capacity;
    overflow_.clear();
  }
  // The entry of a tag, and whether it was just made.
  std::pair<SGeomFacts*, bool> Find(const SGeomTag* tag) {
    size_t at = static_cast<size_t>((reinterpret_cast<uintptr_t>(tag) * 0x9E3779B97F4A7C15ull) >> 20) & mask_;
    while (slots_[at].tag && slots_[at].tag != tag) at = (at + 1) & mask_;
    if (slots_[at].tag) return {&slots_[at].facts, false};
    if ((used_ + 1) * 2 > limit_) {
      auto [it, added] = overflow_.try_emplace(tag);
      return {&it->second, added};
    }
    ++used_;
    filled_.push_back(at);
    slots_[at].tag = tag;
    return {&slots_[at].facts, true};
  }

 private:
  struct SSlot {
    const SGeomTag* tag = nullptr;
    SGeomFacts facts;
  };
  std::vector<SSlot> slots_;
  std::vector<size_t> filled_;
  size_t mask_ = 0;
  size_t used_ = 0;
  size_t limit_ = 0;
  std::unordered_map<const SGeomTag*, SGeomFacts> overflow_;
};

struct SNearSearch {
  void Reset(size_t geoms) {
    pairs.clear();
    hits.clear();
    facts.Reset(geoms);
    objectOf = nullptr;
  }
  std::vector<SWorldPair> pairs;
  CGeomFactsTable facts;
  // Engine parts of the live objects, known from the step's object list.
  const std::unordered_map<const IControlObject*, IGSObject*>* objectOf = nullptr;
  // The step whose contacts are sought.
  uint64_t step = 0;
  std::vector<SWorldHit> hits;
  bool busy = false;
};

// The pass's containers, kept between steps; a pass started from within
// another (a hook stepping a world) gets its own.
SNearSearch& ReusedNearSearch() {
  static SNearSearch search;
  return search;
}

IGSObject* EnginePartOf(const SNearSearch& search, const IControlObject* control) {
  if (search.objectOf) {
    if (auto it = search.objectOf->find(control); it != search.objectOf->end()) return it->second;
  }
  return control->GetGSObject();
}

const SGeomFacts& FactsOf(SNearSearch& search, const SGeomTag& tag) {
  auto [entry, added] = search.facts.Find(&tag);
  SGeomFacts& facts = *entry;
  if (!added) return facts;
  facts.gsObject = tag.object ? EnginePartOf(search, tag.object) : nullptr;
  facts.key = tag.object ? SGeomKey{facts.gsObject ? facts.gsObject->GetID() : 0, tag.element + 1} : GeomKeyOf(tag);
  facts.bind = LiveBindOf(tag);
  facts.body = BodyOf(tag, &facts.bodyIndex);
  facts.welded = facts.body && facts.bind->IsWeldedToWorld();
  // An object hung on another without a live body of its own (a drawn
  // wheel, a seated rider) rides along with it: its owner's bodies meet the
  // world for it, and its boxes, fixed in the world's eyes, would stop
  // everything like a wall. Traces still find it. A parent with no physics
  // at all (a level's group) carries nothing: what stands in it stands.
  const bool carried = tag.object && !facts.bind && tag.object->IsCarriedByBody();
  const bool water = tag.object && tag.object->IsFlagSet(kControlFlagWaterVolume);
  facts.collides = (!tag.object || tag.object->IsFlagSet(kControlFlagCollision)) && !carried && !water;
  // Placed in the last step or since: it may have moved onto what rests.
  facts.moved = tag.object && tag.object->GetCollisionGeoms().movedAtStep + 1 >= search.step &&
                tag.object->GetCollisionGeoms().movedAtStep > 0;
  facts.category = GeomCategoryOf(tag);
  facts.mask = GeomMaskOf(tag);
  return facts;
}

// Fixed geometry the game has not moved since the last step, or a live
// binding's body at rest.
bool StandsStill(const SGeomFacts& facts) {
  if (!facts.bind) return !facts.moved;
  return facts.body && !dBodyIsEnabled(facts.body);
}

void CollectNear(void* data, dGeomID a, dGeomID b) {
  auto& search = *static_cast<SNearSearch*>(data);
  const auto* tagA = static_cast<const SGeomTag*>(dGeomGetData(a));
  const auto* tagB = static_cast<const SGeomTag*>(dGeomGetData(b));
  if (!tagA || !tagB) return;
  if (tagA->object && tagA->object == tagB->object) return;
  const SGeomFacts& factsA = FactsOf(search, *tagA);
  const SGeomFacts& factsB = FactsOf(search, *tagB);
  if (!factsA.collides || !factsB.collides) return;
  // A body welded to the world is as fixed as the ground it stands on:
  // against other fixed geometry its contacts could only fight its weld,
  // and the solver, split between the two, lets it creep and turn.
  const bool fixedA = !factsA.bind || factsA.welded;
  const bool fixedB = !factsB.bind || factsB.welded;
  if (fixedA && fixedB) return;
  // Resting bodies meet nothing that stands still, fixed or resting: only
  // something moving reaches them (and its contact wakes them in the step).
  if (StandsStill(factsA) && StandsStill(factsB)) return;
  if ((factsA.category & factsB.mask) == 0 || (factsB.category & factsA.mask) == 0) return;
  if (tagA->object && tagB->object &&
      (!tagA->object->MeetsInContact(tagB->object) || !tagB->object->MeetsInContact(tagA->object)))
    return;
  SWorldPair pair{{a, tagA, &factsA, factsA.key}, {b, tagB, &factsB, factsB.key}};
  if (pair.b.key < pair.a.key) std::swap(pair.a, pair.b);
  search.pairs.push_back(pair);
}

// What the pair's contacts get: an entry of either side's contact table
// (the first side's wins), else our default with each body's own friction
// on the other's surface; each binding's coefficients scale the friction.
bool ContactSurfaceOf(const SWorldPair& pair, int surfaceA, int surfaceB, engine::physics::SOdeContactSurface& out) {
  SContactParams params;
  bool found = false;
  CPhysicsBind* bindA = pair.a.facts->bind;
  CPhysicsBind* bindB = pair.b.facts->bind;
  if (bindA) found = bindA->GetContactParams(surfaceB, pair.a.facts->bodyIndex, params);
  if (!found && bindB) found = bindB->GetContactParams(surfaceA, pair.b.facts->bodyIndex, params);
  if (found && !params.enabled) return false;
  out = found ? engine::physics::ContactSurfaceFromGame(params) : engine::physics::DefaultContactSurface();
  for (CPhysicsBind* bind : {bindA, bindB}) {
    if (!bind) continue;
    out.mu *= bind->GetFirstCoefficient();
    out.mu2 *= bind->GetSecondCoefficient();
  }
  if (found) return true;
  // A body's own friction on the surface stands in for our default's.
  if (bindA) {
    const float own = bindA->GetSurfaceFriction(surfaceB, pair.a.facts->bodyIndex);
    out.mu *= own, out.mu2 *= own;
  }
  if (bindB) {
    const float own = bindB->GetSurfaceFriction(surfaceA, pair.b.facts->bodyIndex);
    out.mu *= own, out.mu2 *= own;
  }
  return true;
}

// Whether a binding's contacts with the other side push: the other side is
// a live body or fixed geometry.
bool Responds(const CPhysicsBind* bind, bool otherHasBody) {
  if (!bind) return true;
  const int kind = otherHasBody ? IOdePhysicsBind::kRespondBodies : IOdePhysicsBind::kRespondFixed;
  return (bind->GetContactResponse() & kind) != 0;
}

dContact MakeOdeContact(const engine::physics::SOdeContactSurface& s, const dContactGeom& geom) {
  dContact contact{};
  contact.surface.mode = s.mode;
  contact.surface.mu = s.mu;
  contact.surface.mu2 = s.mu2;
  contact.surface.bounce = s.bounce;
  contact.surface.bounce_vel = s.bounceVelocity;
  contact.surface.soft_erp = s.softErp;
  contact.surface.soft_cfm = s.softCfm;
  contact.surface.slip1 = s.slip1;
  contact.surface.slip2 = s.slip2;
  contact.geom = geom;
  return contact;
}

IControlObject* LiveObject(int id) {
  return dynamic_cast<IControlObject*>(engine::ObjectManager().FindObjectByID(id));
}

// The live object of an id, trusting the pairing made with the contact while
// the id still finds that same object.
IControlObject* LiveObject(int id, IGSObject* known, IControlObject* control) {
  IGSObject* found = engine::ObjectManager().FindObjectByID(id);
  if (found && found == known && control) return control;
  return dynamic_cast<IControlObject*>(found);
}

// Both objects of each contact point hear of it, first by pair order; then
// each object met harder than the threshold is asked, once, to fall limp.
void DispatchWorldHits(const std::vector<SWorldHit>& hits) {
  std::vector<int> asked;
  for (const SWorldHit& hit : hits) {
    IControlObject* a = hit.idA ? LiveObject(hit.idA, hit.gsA, hit.controlA) : nullptr;
    IControlObject* b = hit.idB ? LiveObject(hit.idB, hit.gsB, hit.controlB) : nullptr;
    if (a) a->OnODECollision(hit.position, hit.normal, hit.strength, b, 0, hit.geomA, hit.surfaceB,
                             ContactFlagsOf(hit.bodyB, hit.surfaceFlagsB));
    // The first hook may have taken either object away.
    a = hit.idA ? LiveObject(hit.idA, hit.gsA, hit.controlA) : nullptr;
    b = hit.idB ? LiveObject(hit.idB, hit.gsB, hit.controlB) : nullptr;
    if (b) b->OnODECollision(hit.position, -hit.normal, hit.strength, a, 0, hit.geomB, hit.surfaceA,
                             ContactFlagsOf(hit.bodyA, hit.surfaceFlagsA));
    if (!(hit.strength > CPhysicsWorld::kRagdollContactSpeed)) continue;
    for (int id : {hit.idA, hit.idB}) {
      if (id != 0 && std::find(asked.begin(), asked.end(), id) == asked.end()) asked.push_back(id);
    }
  }
  for (int id : asked) {
    IControlObject* object = LiveObject(id);
    if (!object || (object->HasPhysicsBind() && object->OdePhysicsBind()->IsRagdoll())) continue;
    object->RequestRagdoll();
  }
}

}  // namespace

CPhysicsWorld::CPhysicsWorld() = default;

CPhysicsWorld::~CPhysicsWorld() {
  // Bindings still alive at exit leak their bodies with the world; ODE frees both.
  if (!world_) return;
  if (contactGroup_) dJointGroupDestroy(contactGroup_);
  dWorldDestroy(world_);
  engine::ode::Release();
}

dxWorld* CPhysicsWorld::GetWorld() {
  if (world_) return world_;
  engine::ode::Acquire();
  world_ = dWorldCreate();
  contactGroup_ = dJointGroupCreate(0);
  dWorldSetGravity(world_, 0, -gravity_, 0);
  dWorldSetERP(world_, kWorldErp);
  dWorldSetCFM(world_, kWorldCfm);
  dWorldSetContactSurfaceLayer(world_, kWorldSurfaceLayer);
  dWorldSetContactMaxCorrectingVel(world_, kWorldMaxCorrectingVelocity);
  dWorldSetQuickStepNumIterations(world_, kQuickStepIterations);
  return world_;
}

void CPhysicsWorld::DrawDebugLine(const vec3& from, const vec3& to, uint32_t colour, float width) {
  (void)width;  // nothing is drawn headless; the line is recorded as asked
  const auto channel = [colour](int shift) { return static_cast<float>((colour >> shift) & 0xffu) / 255.0f; };
  engine::DebugDraw().DrawLine(from, to, vec4(channel(16), channel(8), channel(0), channel(24)));
}

void CPhysicsWorld::SetGravity(float gravity) {
  gravity_ = gravity;
  if (world_) dWorldSetGravity(world_, 0, -gravity_, 0);
}

void CPhysicsWorld::BeginLevel(float gravity) {
  SetGravity(gravity);
  solverSteps_ = 0;
  pending_ = 0.0;
  EnsureFrameHook();
}

void CPhysicsWorld::Reset() {
  SetGravity(kDefaultGravity);
  solverSteps_ = 0;
  pending_ = 0.0;
  steps_ = 0;
  bodiesMade_ = 0;
  remakePending_ = false;
  lastContacts_.clear();
}

unsigned long CPhysicsWorld::SolverSeedOfStep(uint64_t solverStep) {
  // splitmix64's finaliser: neighbouring steps get unrelated streams.
  uint64_t z = solverStep + 0x9E3779B97F4A7C15ull;
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  // ODE's generator keeps 32 bits.
  return static_cast<unsigned long>((z ^ (z >> 31)) & 0xffffffffull);
}

bool CPhysicsWorld::IsStepping() const { return hookHandle_ != 0 && engine::FrameLoop().HasStageHook(hookHandle_); }

void CPhysicsWorld::EnsureFrameHook() {
  CFrameLoop& loop = engine::FrameLoop();
  if (hookHandle_ != 0 && loop.HasStageHook(hookHandle_)) return;
  hookHandle_ = loop.AddStageHook(EFrameStage::PhysicsStep, [this] { AdvanceFrame(engine::FrameLoop().GetStep()); });
}

CPhysicsWorld::SSteppingState CPhysicsWorld::GetSteppingState() const {
  return {pending_, solverSteps_, steps_, bodiesMade_, true};
}

void CPhysicsWorld::SetSteppingState(const SSteppingState& state) {
  pending_ = state.pending;
  solverSteps_ = state.solverSteps;
  if (!state.hasSteps) return;
  steps_ = state.steps;
  bodiesMade_ = std::max(bodiesMade_, state.bodiesMade);
}

void CPhysicsWorld::NoteSavedMaking(uint64_t stamp) {
  remakePending_ = true;
  bodiesMade_ = std::max(bodiesMade_, stamp);
}

// ODE keeps bodies and joints in the order they were made and the solver
// visits them in it, so the bodies of a loaded level are made again in the
// order the saved game made them, oldest first.
void CPhysicsWorld::RemakeSavedBodies() {
  remakePending_ = false;
  RefreshKnownObjects();
  std::vector<CPhysicsBind*> binds;
  for (const SKnownControl& known : knownControls_) {
    if (!known.control->HasPhysicsBind()) continue;
    auto* bind = dynamic_cast<CPhysicsBind*>(known.control->OdePhysicsBind());
    if (bind && bind->IsRemakePending()) binds.push_back(bind);
  }
  std::stable_sort(binds.begin(), binds.end(),
                   [](const CPhysicsBind* a, const CPhysicsBind* b) { return a->GetMadeStamp() < b->GetMadeStamp(); });
  for (CPhysicsBind* bind : binds) bind->RemakeAsSaved();
}

void CPhysicsWorld::AdvanceFrame(double seconds) {
  if (!(seconds > 0.0)) return;
  // A level put to sleep (behind the game's pause menu) or standing still
  // (its timer stopped) holds its bodies where they are: the world steps
  // only while a level with bodies is awake. What was left of a step stays,
  // so the level goes on stepping on the frames it would have.
  if (!AnyBodyLevelAwake()) return;
  pending_ += seconds;
  int steps = 0;
  while (pending_ + kWorldStepSlack >= kWorldStep) {
    // No frame the loop accepts needs more; time beyond it (a clock jump) is
    // dropped rather than stalling the frame.
    if (++steps > kMaxWorldStepsPerFrame) {
      pending_ = 0.0;
      break;
    }
    pending_ -= kWorldStep;
    Step();
  }
  if (pending_ < 0.0) pending_ = 0.0;
}

bool CPhysicsWorld::AnyBodyLevelAwake() {
  const std::vector<SLive>& live = CollectLive();
  if (live.empty()) return true;
  return std::any_of(live.begin(), live.end(), [](const SLive& entry) {
    const ILevel* level = entry.gsObject ? entry.gsObject->GetLevel() : nullptr;
    return !level || (level->IsActive() && !level->StandsStill());
  });
}

void CPhysicsWorld::RefreshKnownObjects() {
  CObjectManager& objects = engine::ObjectManager();
  if (knownValid_ && knownGeneration_ == objects.GetGeneration()) return;
  knownControls_.clear();
  knownLevels_.clear();
  knownObjectOf_.clear();
  waterVolumes_.clear();
  knownCasts_.Begin();
  for (IGSObject* object : objects.GetObjects()) {
    if (auto* control = knownCasts_.Of(object)) {
      knownControls_.push_back(SKnownControl{object->GetID(), object, control});
      knownObjectOf_.emplace(control, object);
      // Volumes are flagged as they are made, before the list is next taken.
      if (control->IsFlagSet(kControlFlagWaterVolume)) waterVolumes_.push_back(object->GetID());
    }
    if (auto* level = knownCasts_.LevelOfLast()) knownLevels_.push_back(level);
  }
  knownGeneration_ = objects.GetGeneration();
  knownValid_ = true;
}

const std::vector<CPhysicsWorld::SLive>& CPhysicsWorld::CollectLive() {
  RefreshKnownObjects();
  if (liveValid_ && liveKnownGeneration_ == knownGeneration_ && liveTakenGeneration_ == liveGeneration_) return live_;
  live_.clear();
  for (const SKnownControl& known : knownControls_) {
    IControlObject* control = known.control;
    CPhysicsBind* bind = control->GetEngineBind();
    if (!bind || !bind->IsEnabled() || bind->GetBodyCount() == 0) continue;
    live_.push_back(SLive{known.id, known.object, control, bind});
  }
  std::stable_sort(live_.begin(), live_.end(), [](const SLive& a, const SLive& b) {
    return a.bind->GetUpdatePriority() < b.bind->GetUpdatePriority();
  });
  liveValid_ = true;
  liveKnownGeneration_ = knownGeneration_;
  liveTakenGeneration_ = liveGeneration_;
  return live_;
}

void CPhysicsWorld::Step() {
  if (remakePending_) RemakeSavedBodies();
  if (!pendingRest_.empty()) TakePendingRest();
  if (settlePending_) SettleLoadedPlacements();
  ++steps_;
  lastContacts_.clear();
  std::vector<SLive> live = CollectLive();
  for (const SLive& entry : live) {
    if (entry.object->TakeMovedByGame() && entry.bind->DoesObjectFollowBodies()) entry.bind->PlaceBodiesAtOwner();
  }
  for (const SLive& entry : live) {
    if (IControlObject* object = LiveObject(entry.id, entry.gsObject, entry.object)) object->OnODEPreStep(kStepSeconds);
  }
  RefreshKnownObjects();
  const std::vector<ILevel*> levels = knownLevels_;
  // A resting body keeps the contacts it came to rest on: it meets nothing new.
  for (const SLive& entry : live) {
    if (!entry.bind->IsAsleep()) entry.bind->BeginContacts();
  }
  for (ILevel* level : levels) CollideLevel(*level);
  for (const SLive& entry : live) {
    if (!entry.bind->IsAsleep()) entry.bind->PrepareStep(kStepSeconds);
  }
  ApplyWater(live);
  if (world_) {
    // Each step shuffles the solver's constraints anew, island by island:
    // what one step or one island takes never shifts another.
    engine::ode::SetSolverOrderSeed(SolverSeedOfStep(solverSteps_++));
    terrainCrossings_.Note(CollectLive());
    dWorldQuickStep(world_, kStepSeconds);
    terrainCrossings_.Mend();
    engine::ode::NoteBodiesMoved();
    dJointGroupEmpty(contactGroup_);
  }
  // Hooks may have made or dropped bodies: look again.
  live = CollectLive();
  for (const SLive& entry : live) entry.bind->ApplyDampingAndLimits(kStepSeconds, kDefaultSpeedLimit, kMaxAngularSpeed);
  // What rests did not move: nothing to follow. Its object still hears the
  // step go by, to decide for itself when to move again.
  FollowBodies(live);
  // Followed first: the object stands where its body came to rest.
  for (const SLive& entry : live) {
    if (!entry.bind->IsAsleep()) entry.bind->CountTowardsRest();
  }
  for (const SLive& entry : live) {
    if (IControlObject* object = LiveObject(entry.id, entry.gsObject, entry.object)) object->OnODEPostUpdate();
  }
}

std::vector<CPhysicsWorld::SRestState> CPhysicsWorld::GetRestStates() {
  std::vector<SRestState> states;
  for (const SLive& entry : CollectLive()) {
    const bool asleep = entry.bind->IsAsleep();
    const int still = entry.bind->GetStillSteps();
    if (asleep || still > 0) states.push_back(SRestState{entry.id, asleep, still});
  }
  std::sort(states.begin(), states.end(), [](const SRestState& a, const SRestState& b) { return a.id < b.id; });
  return states;
}

std::vector<int> CPhysicsWorld::GetMovedIds() {
  RefreshKnownObjects();
  std::vector<int> ids;
  for (const SKnownControl& known : knownControls_) {
    const SControlGeoms& geoms = known.control->GetCollisionGeoms();
    if (geoms.movedAtStep > 0 && geoms.movedAtStep >= steps_) ids.push_back(known.id);
  }
  std::sort(ids.begin(), ids.end());
  return ids;
}

void CPhysicsWorld::SettleLoadedPlacements() {
  settlePending_ = false;
  const std::vector<int> moved = std::exchange(pendingMoved_, {});
  RefreshKnownObjects();
  // The load put each object where the saved game had it: that is no move
  // onto what rests, or a resting door would wake under a spider sitting on
  // it the moment the loaded level stepped.
  for (const SKnownControl& known : knownControls_) {
    SControlGeoms& geoms = known.control->GetCollisionGeoms();
    geoms.placedFrame = known.control->GetWorldMatrix();
    geoms.hasPlacedFrame = true;
    geoms.movedAtStep = 0;
  }
  CObjectManager& objects = engine::ObjectManager();
  for (int id : moved) {
    if (auto* control = dynamic_cast<IControlObject*>(objects.FindObjectByID(id)))
      control->GetCollisionGeoms().movedAtStep = steps_;
  }
}

void CPhysicsWorld::TakePendingRest() {
  const std::vector<SRestState> states = std::move(pendingRest_);
  pendingRest_.clear();
  CObjectManager& objects = engine::ObjectManager();
  for (const SRestState& state : states) {
    auto* control = dynamic_cast<IControlObject*>(objects.FindObjectByID(state.id));
    if (CPhysicsBind* bind = control ? control->GetEngineBind() : nullptr) bind->TakeRestState(state.asleep, state.stillSteps);
  }
}

void CPhysicsWorld::ApplyWater(const std::vector<SLive>& live) {
  RefreshKnownObjects();
  engine::physics::water::Apply(live, waterVolumes_, gravity_, waterHits_);
  // The water is no object: the body hears of a contact with nothing, of
  // the water's surface material.
  for (const engine::physics::water::SWaterHit& hit : waterHits_) {
    if (IControlObject* object = LiveObject(hit.id, hit.gsObject, nullptr)) {
      object->OnODECollision(hit.position, vec3(0.0f, 1.0f, 0.0f), hit.speed, nullptr, 0, 0, kWaterSurface, 0);
    }
  }
  // A boat is driven by what the water did to it this step.
  for (const SLive& entry : live) entry.bind->DriveBoat(kStepSeconds);
}

void CPhysicsWorld::FollowBodies(const std::vector<SLive>& live) {
  applying_ = true;
  for (const SLive& entry : live) {
    if (entry.bind->GetOwner() == entry.object && !entry.bind->IsAsleep() && entry.bind->DoesObjectFollowBodies()) {
      entry.object->SetWorldMatrix(entry.bind->OwnerFrameFromBody());
    }
  }
  applying_ = false;
}

void CPhysicsWorld::CollideLevel(ILevel& level) {
  CCollisionWorld& collision = level.GetCollisionWorld();
  collision.SyncControlObjects(level);
  collision.ClassifyControlObjects();
  SNearSearch& reused = ReusedNearSearch();
  std::optional<SNearSearch> own;
  SNearSearch& search = reused.busy ? own.emplace() : reused;
  search.Reset(static_cast<size_t>(collision.GetGeomCount()));
  search.busy = true;
  struct SRelease {
    SNearSearch& search;
    ~SRelease() { search.busy = false; }
  } release{search};
  RefreshKnownObjects();
  search.objectOf = &knownObjectOf_;
  search.step = steps_;
  // Live geoms meet each other and the fixed ones; fixed never meets fixed.
  dSpaceCollide(collision.GetLiveSpace(), &search, &CollectNear);
  collision.CollideLiveWithFixed(&search, &CollectNear);
  std::vector<SWorldPair>& pairs = search.pairs;
  std::sort(pairs.begin(), pairs.end(),
            [](const SWorldPair& x, const SWorldPair& y) { return std::tie(x.a.key, x.b.key) < std::tie(y.a.key, y.b.key); });
  std::vector<SWorldHit>& hits = search.hits;
  dContactGeom contacts[kMaxContactsPerPair];
  for (const SWorldPair& pair : pairs) {
    // Away from the terrain both surfaces are known before the narrow phase:
    // a pair whose contacts are switched off never gets that far.
    if (!IsTerrain(*pair.a.tag) && !IsTerrain(*pair.b.tag)) {
      engine::physics::SOdeContactSurface unused;
      if (!ContactSurfaceOf(pair, SurfaceOf(*pair.a.tag, collision, vec3()), SurfaceOf(*pair.b.tag, collision, vec3()),
                            unused)) {
        continue;
      }
    }
    const int count = dCollide(pair.a.geom, pair.b.geom, kMaxContactsPerPair, contacts, sizeof(dContactGeom));
    const int indexA = pair.a.facts->bodyIndex, indexB = pair.b.facts->bodyIndex;
    // What meets a welded body meets the world: its contacts push the other
    // side off it as off a wall and never lean on the weld.
    dBodyID bodyA = pair.a.facts->welded ? nullptr : pair.a.facts->body;
    dBodyID bodyB = pair.b.facts->welded ? nullptr : pair.b.facts->body;
    CPhysicsBind* bindA = pair.a.facts->body ? pair.a.facts->bind : nullptr;
    CPhysicsBind* bindB = pair.b.facts->body ? pair.b.facts->bind : nullptr;
    const bool pushes = Responds(bindA, bodyB != nullptr) && Responds(bindB, bodyA != nullptr);
    for (int i = 0; i < count; ++i) {
      const vec3 at = WorldVec(contacts[i].pos);
      SWorldHit hit;
      hit.surfaceA = SurfaceOf(*pair.a.tag, collision, at);
      hit.surfaceB = SurfaceOf(*pair.b.tag, collision, at);
      hit.surfaceFlagsA = SurfaceFlagsOf(*pair.a.tag, collision);
      hit.surfaceFlagsB = SurfaceFlagsOf(*pair.b.tag, collision);
      engine::physics::SOdeContactSurface surface;
      if (!ContactSurfaceOf(pair, hit.surfaceA, hit.surfaceB, surface)) continue;
      hit.position = at;
      hit.normal = WorldVec(contacts[i].normal);
      if (pushes) {
        const dContact contact = MakeOdeContact(surface, contacts[i]);
        dJointID joint = dJointCreateContact(world_, contactGroup_, &contact);
        dJointAttach(joint, bodyA, bodyB);
        lastContacts_.push_back(SContactRecord{pair.a.key.object, pair.b.key.object, surface.mode});
        const float depth = static_cast<float>(contacts[i].depth);
        // Something moving met a resting body: the solver wakes what a body
        // touches, but a mover without a body (the game moving fixed
        // geometry) has to wake it here.
        if (bindA && bindA->IsAsleep()) bindA->Wake();
        if (bindB && bindB->IsAsleep()) bindB->Wake();
        if (bindA) bindA->NoteContact(indexA, at, hit.normal, depth);
        if (bindB) bindB->NoteContact(indexB, at, -hit.normal, depth);
      }
      dVector3 va{0, 0, 0}, vb{0, 0, 0};
      if (bodyA) dBodyGetPointVel(bodyA, contacts[i].pos[0], contacts[i].pos[1], contacts[i].pos[2], va);
      if (bodyB) dBodyGetPointVel(bodyB, contacts[i].pos[0], contacts[i].pos[1], contacts[i].pos[2], vb);
      hit.strength = Dot(WorldVec(vb) - WorldVec(va), hit.normal);
      hit.idA = pair.a.key.object;
      hit.idB = pair.b.key.object;
      hit.geomA = std::max(pair.a.tag->element, 0);
      hit.geomB = std::max(pair.b.tag->element, 0);
      hit.bodyA = bodyA != nullptr;
      hit.bodyB = bodyB != nullptr;
      hit.gsA = pair.a.facts->gsObject;
      hit.gsB = pair.b.facts->gsObject;
      hit.controlA = pair.a.tag->object;
      hit.controlB = pair.b.tag->object;
      if (pair.a.tag->object || pair.b.tag->object) hits.push_back(hit);
    }
  }
  DispatchWorldHits(hits);
}
