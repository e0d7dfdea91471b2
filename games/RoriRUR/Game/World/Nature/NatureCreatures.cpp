// The nature's cycles round its trees: birds flying from tree to tree in
// view, leaves falling, beetles on the bark near the camera, and the birds
// a touched tree sends off.

#include <cfloat>
#include <cmath>

#include "foundation/Math/MathHelpers.h"
#include "foundation/Random.h"
#include "games/GameEngine/ClassRegistration.h"
#include "games/GameEngine/EngineServices.h"
#include "games/GameEngine/GameClassLookup.h"
#include "games/RoriRUR/Game/Actors/Actor.h"
#include "games/RoriRUR/Game/Levels/Level.h"
#include "games/RoriRUR/Game/Modules/BrimelModule.h"
#include "games/RoriRUR/Game/World/FXDefsManager.h"
#include "games/RoriRUR/Game/World/Nature/Nature.h"
#include "games/RoriRUR/Game/World/Nature/NatureCreatures.h"
#include "games/RoriRUR/Game/World/Nature/PhysicsTree.h"
#include "platform/engine/core/object_manager.h"
#include "platform/engine/level/level.h"
#include "platform/engine/media/fx_manager.h"

// Defined extern: the nature's other files schedule these.
extern const CRTTIVoidMethod g_NatureSpawnTreeBirdsMethod(&Nature::s_RTTI, "SpawnTreeBirds",
                                                   &ScriptMethod<Nature, &Nature::SpawnTreeBirds>);
// SpawnTreeBirds queues this several times per burst, one call for each bird.
extern const CRTTIVoidMethod g_NatureSpawnSingleTreeBirdMethod(&Nature::s_RTTI, "SpawnSingleTreeBird",
                                                        &ScriptMethod<Nature, &Nature::SpawnSingleTreeBird>);
extern const CRTTIVoidMethod g_NatureSpawnFallingLeavesMethod(&Nature::s_RTTI, "SpawnFallingLeaves",
                                                       &ScriptMethod<Nature, &Nature::SpawnFallingLeaves>);
extern const CRTTIVoidMethod g_NatureSpawnTreeBeetlesMethod(&Nature::s_RTTI, "SpawnTreeBeetles",
                                                     &ScriptMethod<Nature, &Nature::SpawnTreeBeetles>);

namespace {

// How far above its starting perch a bird from an ordinary perch must find its landing perch.
constexpr float kPerchRise = 500.0f;
constexpr float kLeavesRadius = 3000.0f;

float NatureFloat(float low, float high) { return Nature::Random().FloatInRange(low, high); }
// An empty range gives 0 without a draw, so callers may pass the size of an empty list and leave
// the emptiness test to the search.
int NatureInt(int n) { return n > 0 ? Nature::Random().Int(n) : 0; }
// The upper bound is exclusive: (1, 3) gives 1 or 2.
int NatureIntInRange(int low, int high) { return low + NatureInt(high - low); }

template <class T>
T* Creature(int id) {
  // Null when the object found is not a T, or when there is none; every caller tests the result
  // before using it.
  return dynamic_cast<T*>(engine::ObjectManager().FindObjectByID(id));
}

// Draws afresh on each call, so two calls for one tree usually give two different heights.
float PerchFraction(const Nature::TreeMesh& record) { return NatureFloat(record.perchLow, record.perchHigh); }

}  // namespace

// ---- searches ----

int Nature::FindTree(const std::vector<int>& list, int start, TreeChecker& checker, int excluded) const {
  // Walks the list once round from start and returns a position in the list, not an instance; -1
  // means nothing passed. The excluded value, by contrast, is an instance. On success the checker
  // still holds the record of the returned tree, which callers read through GetTree.
  const int count = static_cast<int>(list.size());
  if (count == 0) return -1;
  // Brings any start into range, negative ones too: with 5 trees, 7 becomes 2 and -1 becomes 4.
  start = ((start % count) + count) % count;
  for (int step = 0; step < count; ++step) {
    const int i = (start + step) % count;
    if (list[i] != excluded && checker.Check(*this, list[i])) return i;
  }
  return -1;
}

// The same walk as FindTree, but trees marked ordinaryPerch are passed over: birds may start from
// those and never land on them.
int Nature::FindLandingTree(const std::vector<int>& list, int start, TreeChecker& checker, int excluded) const {
  const int count = static_cast<int>(list.size());
  if (count == 0) return -1;
  start = ((start % count) + count) % count;
  for (int step = 0; step < count; ++step) {
    const int i = (start + step) % count;
    if (list[i] == excluded || !checker.Check(*this, list[i])) continue;
    if (!checker.GetTree()->ordinaryPerch) return i;
  }
  return -1;
}

int Nature::FindHigherLandingTree(const std::vector<int>& list, int start, TreeChecker& checker, float height,
                                  float rise, int excluded) const {
  const int count = static_cast<int>(list.size());
  if (count == 0 || !GetLevel()) return -1;
  start = ((start % count) + count) % count;
  for (int step = 0; step < count; ++step) {
    const int i = (start + step) % count;
    // The order matters: GetTree is read only after Check has accepted this tree.
    if (list[i] == excluded || !checker.Check(*this, list[i]) || checker.GetTree()->ordinaryPerch) continue;
    // With height 1200 and rise 500 the drawn perch must lie above 1700.
    if (GetPerchPoint(list[i], PerchFraction(*checker.GetTree())).y > height + rise) return i;
  }
  return -1;
}

// Steps from match to match until the walk comes back to the first. With matches at 1 and 3 of 5,
// the search from 2 finds 3 and the one from 4 wraps to 1, giving 2. A single match finds itself
// again and gives 1. The loop ends only because the checker answers the same for the same tree
// throughout.
int Nature::CountQualifyingTrees(const std::vector<int>& list, TreeChecker& checker) const {
  const int first = FindTree(list, 0, checker, -1);
  if (first < 0) return 0;
  int count = 1;
  for (int i = FindTree(list, first + 1, checker, -1); i != first && i >= 0; i = FindTree(list, i + 1, checker, -1)) {
    ++count;
  }
  return count;
}

// Fraction 0 is the bottom of the instance's box and 1 its top. Centre height 100 and half height
// 80 put the bottom at 20, so 0.75 gives 20 + 160 * 0.75 = 140. Without a box a default point
// comes back.
vec3 Nature::GetPerchPoint(int instance, float fraction) const {
  aabb box;
  ISimpleObjects* objects = SimpleObjects();
  if (!objects || !objects->GetInstanceBox(instance, box)) return vec3();
  const vec3& c = box.centre;
  const vec3& h = box.halfExtents;
  return vec3(c.x, c.y - h.y + 2.0f * h.y * fraction, c.z);
}

// One tree gives no birds, as there is nowhere to fly to. Three or four trees give 1 or 2 birds,
// five or more give 2 to 5.
int Nature::BirdsForTrees(int trees) {
  if (trees < 2) return 0;
  if (trees == 2) return 1;
  if (trees <= 4) return NatureIntInRange(1, 3);
  return NatureIntInRange(2, 6);
}

// True also promises that SimpleObjects() is not null, which the spawn cycles and SearchTreesAhead
// rely on when they use it untested. On false the outputs are left untouched.
bool Nature::CameraView(vec3& position, vec3& direction) const {
  const auto* level = dynamic_cast<const Level*>(GetLevel());
  if (!level || !SimpleObjects()) return false;
  position = level->GetViewPosition();
  direction = level->GetViewDirection();
  return true;
}

// Refills m_TreeBirdSearch, which is shared: birds queued by SpawnTreeBirds read it when their
// call comes, so they see the list of the latest search. Call only after CameraView has returned
// true.
void Nature::SearchTreesAhead(const vec3& position, const vec3& direction) {
  const vec3 centre(position.x + m_TreeSearchAhead * direction.x, position.y,
                    position.z + m_TreeSearchAhead * direction.z);
  SimpleObjects()->FindInstancesInRadius(centre, m_TreeSearchRadius, kMaxSearchResults, m_TreeBirdSearch);
}

// ---- tree birds ----

void Nature::SpawnTreeBirds() {
  vec3 position, direction;
  if (!CameraView(position, direction)) return;
  // The ordinary wait, kept when the view, the daylight or the trees allow no birds; a burst
  // replaces it below. Either way the cycle is queued again.
  float delay = NatureFloat(m_TreeBirdsPeriodMin, m_TreeBirdsPeriodMax);
  const float daylight = GetDayLightAmount();
  if (std::fabs(direction.y) < kMaxCameraPitch && daylight >= m_TreeBirdsDaylightMin &&
      daylight <= m_TreeBirdsDaylightMax) {
    SearchTreesAhead(position, direction);
    if (m_FallingLeavesFX && !m_TreeBirdSearch.empty()) SpawnLeavesFXOnTree(m_TreeBirdSearch);
    TBTreeChecker checker;
    const int birds = m_TreeBirds && m_TreeBirdSearch.size() > 1 ? BirdsForTrees(CountQualifyingTrees(m_TreeBirdSearch, checker)) : 0;
    if (birds > 0) delay = NatureFloat(m_TreeBirdsBurstPeriodMin, m_TreeBirdsBurstPeriodMax);
    // Staggers the burst: three birds start after 0, 0.07 and 0.14.
    for (int i = 0; i < birds; ++i) CallMethodIn(&g_NatureSpawnSingleTreeBirdMethod, 0.07f * static_cast<float>(i));
  }
  CallMethodIn(&g_NatureSpawnTreeBirdsMethod, delay);
}

// The caller must have made sure that SimpleObjects() exists. Positions are looked up by instance,
// but the bird is handed persistent ids.
void Nature::FlyBetween(ITreeBird& bird, int from, const TreeMesh& fromRecord, int to, const TreeMesh& toRecord) {
  ISimpleObjects* objects = SimpleObjects();
  vec3 fromAt, toAt, unused;
  objects->GetInstanceTransform(from, fromAt, unused);
  objects->GetInstanceTransform(to, toAt, unused);
  const vec3 apart = toAt - fromAt;
  // Trees too close together give no flight, and the bird stays as it was.
  if (!(Dot(apart, apart) > m_MinTreeBirdDistanceSq)) return;
  const vec3 start = GetPerchPoint(from, PerchFraction(fromRecord));
  const vec3 end = GetPerchPoint(to, PerchFraction(toRecord));
  bird.Fly(start, end, objects->GetInstancePersistentId(from), objects->GetInstancePersistentId(to));
}

void Nature::SpawnSingleTreeBird() {
  if (CountBirdsInFlight() >= m_MaxTreeBirds || !GetLevel() || !SimpleObjects()) return;
  const std::vector<int>& list = m_TreeBirdSearch;
  const int count = static_cast<int>(list.size());
  TBTreeChecker checker;
  const int start = FindTree(list, NatureInt(count), checker, -1);
  if (start < 0) return;
  // A copy, because the landing search below reuses the checker and replaces its record.
  const TreeMesh first = *checker.GetTree();
  int end = -1;
  ITreeBird* bird = nullptr;
  // From an ordinary perch the bird must climb to a higher tree, and a new bird is created and
  // listed as a lone one. From other trees a pooled bird is reused.
  if (first.ordinaryPerch) {
    const float height = GetPerchPoint(list[start], PerchFraction(first)).y;
    end = FindHigherLandingTree(list, NatureInt(count), checker, height, kPerchRise, list[start]);
    if (end >= 0) bird = dynamic_cast<ITreeBird*>(CreateCreature(ITreeBird::kClassName));
    if (bird) m_LoneTreeBirds.push_back(dynamic_cast<IGSObject*>(bird)->GetID());
  } else {
    end = FindLandingTree(list, NatureInt(count), checker, list[start]);
    if (end == start) end = FindLandingTree(list, (end + 1) % count, checker, list[start]);
    if (end >= 0 && end != start) bird = GetFreeTreeBird();
  }
  if (end < 0 || end == start || !bird) return;
  // The checker last accepted the landing tree, so its record belongs to list[end].
  FlyBetween(*bird, list[start], first, list[end], *checker.GetTree());
}

void Nature::TakeOffFromTree(int instance) {
  TBTreeChecker checker;
  if (CountBirdsInFlight() >= m_MaxTreeBirds || instance == 0 || !GetLevel() || !SimpleObjects()) return;
  if (!checker.Check(*this, instance)) return;
  // Read now, since the landing search below changes the checker's record.
  const bool ordinary = checker.GetTree()->ordinaryPerch;
  vec3 position, direction;
  if (!CameraView(position, direction)) return;
  SearchTreesAhead(position, direction);
  TreeMesh record;
  if (m_TreeBirdSearch.empty() || !GetTreeInfo(record, instance)) return;
  const int count = static_cast<int>(m_TreeBirdSearch.size());
  // Nothing is excluded, so the search may return the starting tree itself. Its distance of 0 then
  // fails the minimum in FlyBetween.
  const int end = ordinary ? FindHigherLandingTree(m_TreeBirdSearch, NatureInt(count), checker,
                                                   GetPerchPoint(instance, PerchFraction(record)).y, kPerchRise, -1)
                           : FindLandingTree(m_TreeBirdSearch, NatureInt(count), checker, -1);
  if (end < 0) return;
  auto* bird = dynamic_cast<ITreeBird*>(CreateCreature(ITreeBird::kClassName));
  if (!bird) return;
  m_LoneTreeBirds.push_back(dynamic_cast<IGSObject*>(bird)->GetID());
  FlyBetween(*bird, instance, record, m_TreeBirdSearch[end], *checker.GetTree());
}

// Climbs from 0 to 1 over m_TouchBirdsRampTime after the last disturbance, plus the actor's own
// share. Half the ramp and a share of 0.2 give 0.7; the sum may pass 1, which makes success
// certain.
float Nature::TouchChance(IGSObject* toucher) const {
  const auto* actor = dynamic_cast<const Actor*>(toucher);
  const float since = static_cast<float>(GetTime()) - m_LastTakeOffTime;
  return LinearStep(0.0f, m_TouchBirdsRampTime, since) + (actor ? actor->GetNatureDisturbance() : 0.0f);
}

void Nature::OnTreeTouched(int instance, IGSObject* toucher, ::PhysicsTree* tree) {
  if (CountBirdsInFlight() >= m_MaxTreeBirds || !dynamic_cast<Actor*>(toucher)) return;
  if (NatureFloat(0.0f, 1.0f) > TouchChance(toucher)) return;
  // Two bits of the random step give 0 to 3 attempts. Each one searches again and checks the bird
  // limit for itself.
  const int attempts = static_cast<int>(Nature::Random().Step() >> 46) & 3;
  for (int i = 0; i < attempts; ++i) {
    if (tree) {
      OnPhysicsTreeTouched(tree);
    } else {
      TakeOffFromTree(instance);
    }
  }
  // The ramp restarts once the draw succeeds, even if no attempt sent a bird off.
  m_LastTakeOffTime = static_cast<float>(GetTime());
}

void Nature::OnPhysicsTreeTouched(::PhysicsTree* tree) {
  ISimpleObjects* objects = SimpleObjects();
  const int instance = tree && objects ? objects->GetInstanceByPersistentId(tree->GetSourceId()) : 0;
  if (instance != 0) TakeOffFromTree(instance);
}

// Takes a persistent id, unlike TakeOffFromTree. The tree must first be turned into a physics
// tree, as only that can be hit; false means there was no such instance or it could not be
// activated.
bool Nature::ShakeTree(int persistentId, const vec3& position, float strength, IGSObject* instigator) {
  ISimpleObjects* objects = SimpleObjects();
  const int instance = objects && GetLevel() ? objects->GetInstanceByPersistentId(persistentId) : 0;
  if (instance == 0) return false;
  ::PhysicsTree* tree = ActivateSimpleObject(instance, instigator);
  if (!tree) return false;
  tree->HitTree(position, strength);
  return true;
}

// ---- leaves ----

void Nature::LoadFallingLeavesFX() {
  const auto* module = dynamic_cast<const BrimelModule*>(GetLevel());
  auto* defs = dynamic_cast<FXDefsManager*>(module ? module->GetFXDefsManager() : nullptr);
  if (!defs) return;
  // The order must match the leaf types, because SpawnFallingLeaves uses leafType as the index
  // into m_LeavesDrop. That array must not outgrow these names.
  const char* const names[] = {"LeavesDrop1", "LeavesDrop2"};
  for (size_t i = 0; i < m_LeavesDrop.size(); ++i) {
    m_LeavesDrop[i].emitter = defs->LoadEmitterDef(std::string(names[i]) + "_emiter.fx");
    m_LeavesDrop[i].particle = defs->LoadParticleDef(std::string(names[i]) + "_particle.fx");
  }
}

// Emptied pairs are what SpawnFallingLeaves skips, so its cycle can go on running after the
// release.
void Nature::ReleaseFallingLeavesFX() { m_LeavesDrop.fill(EffectPair{}); }

void Nature::SpawnLeavesFXOnTree(const std::vector<int>& list) {
  ISimpleObjects* objects = SimpleObjects();
  if (!GetLevel() || !objects) return;
  LeavesFXTreeChecker checker;
  const int i = FindTree(list, NatureInt(static_cast<int>(list.size())), checker, -1);
  if (i < 0) return;
  const TreeMesh& record = *checker.GetTree();
  aabb box;
  vec3 at, forward;
  objects->GetInstanceBox(list[i], box);
  objects->GetInstanceTransform(list[i], at, forward);
  // Fits the effect to the leafy band of the tree. With a bottom of 100, a height of 800 and
  // fractions 0.5 and 1, the band is 500 to 900: the effect sits at 700 with a vertical scale of
  // 200.
  const float bottom = box.centre.y - box.halfExtents.y;
  const float height = 2.0f * box.halfExtents.y;
  const float low = bottom + height * record.leavesLow;
  const float high = bottom + height * record.leavesHigh;
  // The smaller horizontal half extent keeps the effect within the narrow side of an oblong crown.
  const float width = std::min(box.halfExtents.x, box.halfExtents.z) * record.leavesWidth;
  const int handle = StartLeavesEffect(record.leavesEmitter, record.leavesParticle,
                                       vec3(at.x, (low + high) * 0.5f, at.z), vec3(0.0f, -1.0f, 0.0f));
  if (handle != 0) engine::FXManager().SetAttachedScale(handle, vec3(width, (high - low) * 0.5f, width));
}

void Nature::SpawnFallingLeaves() {
  vec3 position, direction;
  if (!CameraView(position, direction)) return;
  if (std::fabs(direction.y) < kMaxCameraPitch) {
    // An amount of 0 allows 10 trees, an amount of 1 allows 20.
    const int limit = static_cast<int>((m_FallingLeavesAmount + 1.0f) * 10.0f);
    // A local list, so the trees kept for the queued birds are not overwritten.
    std::vector<int> found;
    SimpleObjects()->FindInstancesInRadius(position, kLeavesRadius, limit, found, &m_LeavesMeshes);
    mtx43 matrix;
    for (int instance : found) {
      const TreeMesh* record = FindTree(instance);
      if (!record || record->leavesFallPositions.empty() || !SimpleObjects()->GetInstanceMatrix(instance, matrix)) continue;
      // Row 3 holds the tree's position; a negative product means it stands behind the camera.
      if (Dot(matrix.GetRow(3) - position, direction) < 0.0f) continue;
      // Must come before the lookup below, which uses the leaf type as an array index.
      if (record->leafType != kLeafOrdinary && record->leafType != kLeafYellow) continue;
      const EffectPair& pair = m_LeavesDrop[static_cast<size_t>(record->leafType)];
      if (pair.emitter == 0 || pair.particle == 0) continue;
      const vec3& local = record->leavesFallPositions[static_cast<size_t>(NatureInt(
          static_cast<int>(record->leavesFallPositions.size())))];
      const int handle = StartLeavesEffect(pair.emitter, pair.particle, matrix.TransformPoint(local),
                                           vec3(0.0f, -1.0f, 0.0f));
      // Maps an amount of 0 to 1 onto 0.3 to 1, so the effect never fades out entirely in that
      // range.
      if (handle != 0) engine::FXManager().SetAttachedParameter(handle, m_FallingLeavesAmount * 0.7f + 0.3f);
    }
  }
  // More leaves also mean a shorter wait: 2 to 3 at amount 0, 1 to 2 at 0.5, and 0 to 1 at amount
  // 1.
  CallMethodIn(&g_NatureSpawnFallingLeavesMethod, NatureFloat(2.0f, 3.0f) - 2.0f * m_FallingLeavesAmount);
}

// True only in a net game; with no game object at all the answer is false.
bool NatureCreaturesStayOffLevelLists() { return g_pGame && g_pGame->IsNetGame(); }

// ---- pools ----

IGSObject* Nature::CreateCreature(const char* className) {
  // An unknown class name gives null, which callers must expect.
  CRTTI* record = FindGameClass(className);
  return record ? CreateObject(record, true, "") : nullptr;
}

// Reuses the first inactive bird and creates one only when there is none, so the pool grows to the
// largest number needed at once. The call does not mark the bird as taken: until it flies, a
// second call can return the same one.
ITreeBird* Nature::GetFreeTreeBird() {
  for (int id : m_TreeBirdPool) {
    auto* bird = Creature<ITreeBird>(id);
    if (bird && !bird->IsActive()) return bird;
  }
  IGSObject* created = CreateCreature(ITreeBird::kClassName);
  auto* bird = dynamic_cast<ITreeBird*>(created);
  if (bird) m_TreeBirdPool.push_back(created->GetID());
  return bird;
}

ITreeBeetle* Nature::GetFreeTreeBeetle() {
  for (int id : m_BeetlePool) {
    auto* beetle = Creature<ITreeBeetle>(id);
    if (beetle && !beetle->IsInUse()) return beetle;
  }
  IGSObject* created = CreateCreature(ITreeBeetle::kClassName);
  auto* beetle = dynamic_cast<ITreeBeetle*>(created);
  if (beetle) m_BeetlePool.push_back(created->GetID());
  return beetle;
}

// The lists never share a bird: pooled ids are added only in GetFreeTreeBird, lone ones only for
// newly created birds. The sum therefore counts no bird twice.
int Nature::CountBirdsInFlight() const {
  int count = 0;
  for (int id : m_TreeBirdPool) {
    const auto* bird = Creature<ITreeBird>(id);
    count += bird && bird->IsActive() ? 1 : 0;
  }
  for (int id : m_LoneTreeBirds) {
    const auto* bird = Creature<ITreeBird>(id);
    count += bird && bird->IsActive() ? 1 : 0;
  }
  return count;
}

// Drops only the ids of birds that have landed or are gone; the bird objects are not destroyed
// here.
void Nature::ForgetLandedBirds() {
  std::erase_if(m_LoneTreeBirds, [](int id) {
    const auto* bird = Creature<ITreeBird>(id);
    return !bird || !bird->IsActive();
  });
}

// Counts beetles in use across the pool, whereas CountBeetlesOnTree looks at the slots.
int Nature::CountLivingBeetles() const {
  int count = 0;
  for (int id : m_BeetlePool) {
    const auto* beetle = Creature<ITreeBeetle>(id);
    count += beetle && beetle->IsInUse() ? 1 : 0;
  }
  return count;
}

// Ends the flights of pooled birds only; lone birds fly on. The pool is walked directly, so Arrive
// must not add to it or remove from it.
void Nature::StopTreeBirds() {
  for (int id : m_TreeBirdPool) {
    auto* bird = Creature<ITreeBird>(id);
    if (bird && bird->IsActive()) bird->Arrive();
  }
}

// No copy is needed here, unlike in StopAllBeetles: RemoveBeetle changes the slots, not this pool.
void Nature::StopPooledTreeBeetles() {
  for (int id : m_BeetlePool) {
    auto* beetle = Creature<ITreeBeetle>(id);
    if (beetle && beetle->IsInUse()) beetle->Remove();
  }
}
