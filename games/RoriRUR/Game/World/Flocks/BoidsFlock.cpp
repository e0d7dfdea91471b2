/*
 * Fills a flock with boids, shows and hides them as one, and steers them each frame in groups that
 * follow leaders. Boids come from a process-wide pool first and are then created a few per frame;
 * a pending appear request is met once the flock is full. Each frame refreshes speed factors,
 * regroups at random intervals, steers every leader and through it its followers, and moves all
 * boids last. The pool and the list of live flocks are shared state, so creation and destruction
 * keep both in step. Ranges are compared as squares, which OnCreate and SetGroupRadius must have
 * computed before the first frame.
 */
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <list>
#include <strings.h>

#include "foundation/Math/MathHelpers.h"
#include "foundation/Random.h"
#include "games/GameEngine/ClassRegistration.h"
#include "games/GameEngine/EngineServices.h"
#include "games/RoriRUR/Game/Modules/BrimelModule.h"
#include "games/RoriRUR/Game/Save/SaveHelpers.h"
#include "games/RoriRUR/Game/World/Ambience/FXProximityEmitter.h"
#include "games/RoriRUR/Game/World/Flocks/Boids.h"
#include "games/RoriRUR/Game/World/Flocks/Flocks.h"
#include "games/RoriRUR/Game/World/Nature/Nature.h"
#include "platform/engine/level/base_camera.h"
#include "platform/engine/level/level.h"
#include "platform/engine/core/rtti.h"

CRTTIGameScript<BoidsFlock> BoidsFlock::s_RTTI("BoidsFlock", BoidsFlock::kClassId, &BoidsFlock::RegisterFields,
                                               &EditorRenderableObject::s_RTTI);
CRTTIGameScript<FishBoidsFlock> FishBoidsFlock::s_RTTI("FishBoidsFlock", FishBoidsFlock::kClassId,
                                                       &FishBoidsFlock::RegisterFields, &BoidsFlock::s_RTTI);

// The same address is used to schedule the delayed creation and to cancel it.
const CRTTIVoidMethod g_BoidsFlockDelayedCreationMethod(
    &BoidsFlock::s_RTTI, "DelayedBoidsCreation", &ScriptMethod<BoidsFlock, &BoidsFlock::DelayedBoidsCreation>);

namespace {

constexpr const char* kFlockCategory = "f:EDIT;e:EDIT;c:FLOCK;";
constexpr uint32_t kFlockPostUpdateMask = 0x2000000;

// The boids made ahead of time and not yet taken, and the live flocks: both
// shared by every flock of the process.
std::list<IBoid*>& FlockBoidPool() {
  // Built on first use, so it does not depend on the order in which statics of other sources are
  // initialised.
  static std::list<IBoid*> pool;
  return pool;
}
std::vector<BoidsFlock*>& FlockLiveList() {
  static std::vector<BoidsFlock*> flocks;
  return flocks;
}

// Squared length, for comparison with the squared ranges without a square root.
float FlockLength2(const vec3& v) { return Dot(v, v); }

// Mesh names are matched ignoring case, so two spellings of one mesh share pooled boids.
bool FlockSameMesh(const std::string& a, const char* b) { return strcasecmp(a.c_str(), b) == 0; }

}  // namespace

void BoidsFlock::RegisterFields() {
  RTTIFields<BoidsFlock> f(s_RTTI);
  f.Value<CRTTIFieldInt>(&BoidsFlock::m_Population, "m_Population", kFlockCategory);
  f.String<qrv::string, &BoidsFlock::m_BoidClassName>("m_BoidClassName",
                                                      "f:EDIT;e:EDIT|BROWSE_CLASS;a:IBoid;c:FLOCK;");
  f.String<qrv::string, &BoidsFlock::m_BoidMeshName>("m_BoidMeshName", kFlockCategory);
  f.Value<CRTTIFieldFloat>(&BoidsFlock::m_VisionRange, "m_VisionRange", kFlockCategory);
  f.Value<CRTTIFieldFloat>(&BoidsFlock::m_MinSeparation, "m_MinSeparation", kFlockCategory);
  f.Value<CRTTIFieldFloat>(&BoidsFlock::m_MaxSpeed, "m_MaxSpeed", kFlockCategory);
  f.Value<CRTTIFieldFloat>(&BoidsFlock::m_SpawnRangeMin, "m_SpawnRangeMin", kFlockCategory);
  f.Value<CRTTIFieldFloat>(&BoidsFlock::m_SpawnRangeMax, "m_SpawnRangeMax", kFlockCategory);
  f.Value<CRTTIFieldFloat>(&BoidsFlock::m_MaxNoiseDist2, "m_MaxNoiseDist2",
                           "f:EDIT;e:EDIT;c:FLOCK;d:square max distance to a noise to consider it a threat;");
  f.Value<CRTTIFieldFloat>(&BoidsFlock::m_MaxNoiseReactionDist2, "m_MaxNoiseReactionDist2",
                           "f:EDIT;e:EDIT;c:FLOCK;d:square max distance to a noise to react for it as a threat;");
}

void FishBoidsFlock::RegisterFields() {
  RTTIFields<FishBoidsFlock> f(s_RTTI);
  f.Pointers<qrv::vector<FishPoint*>, FishPoint>(
      &FishBoidsFlock::m_StartingFishpoints, FishPoint::s_RTTI, "m_StartingFishpoints",
      "f:EDIT;e:EXPANDABLE;c:FishBoidsFlock;d:All the fishpoints that fishes from this flock can go to;");
}

BoidsFlock::BoidsFlock() {
  editorMeshName = "SensorBox.MSH";
  m_Boids.reserve(30);
}

FishBoidsFlock::FishBoidsFlock() {
  m_BoidClassName = "FishBoid";
  m_MinSeparation = 50.0f;
  m_PlacementSide = 40.0f;
}

// Covers a flock deleted without OnDestroy; erasing an absent entry does nothing.
BoidsFlock::~BoidsFlock() { std::erase(FlockLiveList(), this); }

size_t BoidsFlock::GetPoolSize() { return FlockBoidPool().size(); }
int BoidsFlock::GetLiveFlocks() { return static_cast<int>(FlockLiveList().size()); }

float BoidsFlock::Draw(float a, float b) const { return Nature::Random().FloatInRange(a, b); }

// ---- creation and destruction ----

void BoidsFlock::OnCreate() {
  EditorRenderableObject::OnCreate();
  if (std::find(FlockLiveList().begin(), FlockLiveList().end(), this) == FlockLiveList().end()) FlockLiveList().push_back(this);
  float sum = 0.0f;
  for (float w : m_RawWeights) sum += w;
  // Scales the six weights to a sum of 1, so only their proportions matter: raw values 1, 1, 2, 0,
  // 0, 0 become 0.25, 0.25, 0.5, 0, 0, 0. A sum of zero gives zero weights rather than a division
  // by zero.
  for (int i = 0; i < 6; ++i) m_Weights[i] = sum > 0.0f ? m_RawWeights[i] / sum : 0.0f;
  m_SpawnRangeMax2 = m_SpawnRangeMax * m_SpawnRangeMax;
  m_SpawnRangeMin2 = m_SpawnRangeMin * m_SpawnRangeMin;
  m_MinSeparation2 = m_MinSeparation * m_MinSeparation;
  m_VisionRange2 = m_VisionRange * m_VisionRange;
  m_SpeedMidpoint = 0.5f * ((m_LeaderFactorMin + m_LeaderFactorMax) * 0.5f + (m_FollowerFactorMin + m_FollowerFactorMax) * 0.5f);
  SetGroupRadius(80.0f);
  // A box of 100 local units a side around the flock. UpdateSpeedFactor relies on the same half
  // side of 50 through its factor 0.02.
  SetBounds(PointLocalToWorld(vec3(-50.0f, -50.0f, -50.0f)), PointLocalToWorld(vec3(50.0f, 50.0f, 50.0f)));
  RegisterWithNature();
  // Must be found before PrecreatePool, which compares pooled boids with this record.
  m_BoidClass = engine::rtti::FindClassByName(m_BoidClassName.c_str());
  PrecreatePool();
  RegisterFrameHandler(kFlockPostUpdateMask);
  m_Created = true;
}

void BoidsFlock::OnPostCreate() {
  EditorRenderableObject::OnPostCreate();
  // A flock of the level file may stand before the module made its nature.
  RegisterWithNature();
}

void BoidsFlock::OnDestroy() {
  // Cancelled first, so no delayed call adds boids to a flock that is going away.
  DisableCallMethod(&g_BoidsFlockDelayedCreationMethod);
  std::erase(FlockLiveList(), this);
  RemoveEveryBoid();
  if (FlockLiveList().empty()) {
    std::list<IBoid*> pool;
    // The pool is emptied before the removals, so a removal that reaches ForgetBoid does not edit
    // the list being walked.
    pool.swap(FlockBoidPool());
    for (IBoid* boid : pool) boid->Remove();
  }
  // The pooled boids of the flocks that stay wait hidden in the level.
  FlockBoidPool().clear();
  m_Boids.clear();
  m_Leaders.clear();
  if (m_Registered) {
    if (Nature* nature = FindNature()) nature->UnregisterFlock(this);
  }
  m_Registered = false;
  EditorRenderableObject::OnDestroy();
}

// Drops the boid from the pool and from every live flock, whichever holds it. It deletes nothing,
// and a boid found nowhere is harmless.
void BoidsFlock::ForgetBoid(IBoid* boid) {
  FlockBoidPool().remove(boid);
  for (BoidsFlock* flock : FlockLiveList()) {
    std::erase(flock->m_Boids, boid);
    std::erase(flock->m_Leaders, boid);
  }
}

void BoidsFlock::RemoveEveryBoid() {
  std::vector<IBoid*> boids;
  // The list is moved out first, so removals cannot disturb the loop.
  boids.swap(m_Boids);
  m_Leaders.clear();
  for (IBoid* boid : boids) {
    // Cleared before Remove, so the boid no longer points to this flock while it goes.
    boid->SetFlock(nullptr);
    boid->Remove();
  }
}

// Null when the level is not a BrimelModule or has no nature yet; callers must check.
Nature* BoidsFlock::FindNature() const {
  auto* module = dynamic_cast<BrimelModule*>(GetLevel());
  return module ? dynamic_cast<Nature*>(module->GetNature()) : nullptr;
}

// May be called repeatedly: the flag prevents a second registration and stays false while there is
// no nature, so a later call tries again.
void BoidsFlock::RegisterWithNature() {
  if (m_Registered) return;
  Nature* nature = FindNature();
  if (!nature) return;
  nature->RegisterFlock(this);
  m_Registered = true;
}

void BoidsFlock::UnregisterIfRegistered() {
  if (!m_Registered) return;
  if (Nature* nature = FindNature()) nature->UnregisterFlock(this);
  m_Registered = false;
}

// Sets the three group ranges as squares. A radius of 80 gives 6400 to follow, 20736 (144 units)
// to merge and 30976 (176 units) to part. Keeping the merge range below the parting range matters:
// a boid promoted 176 units from the nearest leader is not merged back at once.
void BoidsFlock::SetGroupRadius(float radius) {
  m_FollowRadius2 = radius * radius;
  m_PromoteRadius2 = (2.2f * radius) * (2.2f * radius);
  m_MergeRadius2 = (1.8f * radius) * (1.8f * radius);
}

void BoidsFlock::SetBounds(const vec3& minimum, const vec3& maximum) {
  m_WorldMin = minimum;
  m_WorldMax = maximum;
  m_Centre = (minimum + maximum) * 0.5f;
  m_LocalMin = PointWorldToLocal(minimum);
  m_LocalMax = PointWorldToLocal(maximum);
  // Used as the radius of a sphere around the flock in the view test; an unscaled box with sides
  // of 100 gives about 86.6.
  m_HalfDiagonal = (maximum - minimum).Length() * 0.5f;
}

void BoidsFlock::GetWorldBounds(vec3& minimum, vec3& maximum) const {
  minimum = m_WorldMin;
  maximum = m_WorldMax;
}

void BoidsFlock::GetLocalBounds(vec3& minimum, vec3& maximum) const {
  minimum = m_LocalMin;
  maximum = m_LocalMax;
}

void BoidsFlock::ShowEditorMesh(bool show) { (void)show; }

// ---- the pool and the population ----

IBoid* BoidsFlock::CreateBoid() {
  if (m_BoidClassName.empty() || m_BoidMeshName.empty()) return nullptr;
  CRTTI* record = engine::rtti::FindClassByName(m_BoidClassName.c_str());
  if (!record) return nullptr;
  IGSObject* object = Nature::Random().Run([&] { return CreateObject(record, false, ""); });
  auto* boid = dynamic_cast<IBoid*>(object);
  if (!boid) {
    // The object exists but is no boid, so it is deleted here before its only pointer is lost.
    if (object) object->DeleteThis();
    return nullptr;
  }
  boid->SetBoidMeshName(m_BoidMeshName.c_str());
  boid->Init();
  return boid;
}

IBoid* BoidsFlock::AddNewBoid() {
  IBoid* boid = CreateBoid();
  if (!boid) return nullptr;
  boid->SetFlock(this);
  m_Boids.push_back(boid);
  return boid;
}

// Tops the pool up to the population, counting matching boids other flocks left there. With a
// population of 10 and 4 matching boids, 6 are made; a second flock of the same kind then adds
// none and creates what it lacks when it shows.
void BoidsFlock::PrecreatePool() {
  int matching = 0;
  for (IBoid* boid : FlockBoidPool()) {
    if (boid->GetClassRecord() == m_BoidClass && FlockSameMesh(boid->GetBoidMeshName(), m_BoidMeshName.c_str())) ++matching;
  }
  for (int i = matching; i < m_Population; ++i) {
    IBoid* boid = CreateBoid();
    // A failed creation would fail the same way next time, so the loop ends.
    if (!boid) break;
    FlockBoidPool().push_back(boid);
  }
}

// Moves up to count boids of this flock's class and mesh out of the pool and returns how many it
// got, which may be fewer.
int BoidsFlock::TakeBoidsFromPool(int count) {
  std::vector<IBoid*> taken;
  for (auto it = FlockBoidPool().begin(); it != FlockBoidPool().end() && static_cast<int>(taken.size()) < count;) {
    IBoid* boid = *it;
    if (boid->GetClassRecord() == m_BoidClass && FlockSameMesh(boid->GetBoidMeshName(), m_BoidMeshName.c_str())) {
      taken.push_back(boid);
      // Erasing returns the next position; advancing as well would skip a boid.
      it = FlockBoidPool().erase(it);
    } else {
      ++it;
    }
  }
  for (auto it = taken.rbegin(); it != taken.rend(); ++it) {
    (*it)->SetFlock(this);
    m_Boids.push_back(*it);
  }
  return static_cast<int>(taken.size());
}

// Fills the gap from the pool and leaves the rest to delayed creation. With a population of 20, 8
// boids present and 5 in the pool, 12 are missing and 7 remain to be created. The flock is shown
// here only if the pool was enough.
void BoidsFlock::UpdatePopulation() {
  const int missing = m_Population - static_cast<int>(m_Boids.size());
  if (missing > 0 && TakeBoidsFromPool(missing) < missing) {
    DelayedBoidsCreation();
  } else if (m_AppearRequest) {
    ShowAll();
  }
  if (m_LeaderSystem) AssignLeaders();
}

// Creates at most kMaxCreatedPerFrame boids, then schedules itself again while some are missing.
// The call that completes the flock also meets a waiting appear request. A negative gap creates
// nothing.
void BoidsFlock::DelayedBoidsCreation() {
  int missing = m_Population - static_cast<int>(m_Boids.size());
  for (int i = 0; i < std::min(missing, kMaxCreatedPerFrame); ++i) AddNewBoid();
  missing = m_Population - static_cast<int>(m_Boids.size());
  if (missing > 0) {
    CallMethodIn(&g_BoidsFlockDelayedCreationMethod, 0.0f);
  } else if (m_AppearRequest) {
    ShowAll();
  }
}

// Raising adds boids one at a time and counts only those really made, so a failed creation leaves
// the population at what was reached. Lowering removes from the end of the list, and a negative
// count is treated as zero.
void BoidsFlock::SetPopulation(int count) {
  // Read now because Disappear clears m_Shown.
  const bool wasShown = m_Shown;
  if (count > m_Population) {
    while (m_Population < count && AddNewBoid()) ++m_Population;
  } else {
    while (static_cast<int>(m_Boids.size()) > std::max(count, 0)) {
      IBoid* boid = m_Boids.back();
      m_Boids.pop_back();
      std::erase(m_Leaders, boid);
      boid->SetFlock(nullptr);
      boid->Remove();
    }
    m_Population = std::max(count, 0);
  }
  // Hiding and showing again places old and new boids alike.
  Disappear(nullptr);
  if (wasShown) Appear(nullptr);
}

// Takes the boid out of the flock and out of its fellows' follower lists; the boid itself lives
// on.
void BoidsFlock::RemoveBoid(IBoid* boid) {
  std::erase(m_Boids, boid);
  std::erase(m_Leaders, boid);
  for (IBoid* other : m_Boids) std::erase(other->GetFollowers(), boid);
}

void BoidsFlock::ReturnToPool(IBoid* boid) {
  RemoveBoid(boid);
  boid->SetFlock(nullptr);
  // A hidden boid waits for the next flock that shows: left out of every
  // list it would stay in the level for good, and each showing make more.
  if (std::find(FlockBoidPool().begin(), FlockBoidPool().end(), boid) == FlockBoidPool().end())
    FlockBoidPool().push_back(boid);
}

int BoidsFlock::CountActive() const {
  return static_cast<int>(std::count_if(m_Boids.begin(), m_Boids.end(), [](IBoid* b) { return b->IsActive(); }));
}

// ---- shown and hidden ----

vec3 BoidsFlock::RandomBoxPoint(float side) const {
  // Separate initialisers draw x, y and z in a fixed order; as function arguments their order
  // would be unspecified and the same random sequence could give other points. A side of 40 yields
  // offsets from -20 to 20.
  const float x = Draw(-0.5f, 0.5f) * side, y = Draw(-0.5f, 0.5f) * side, z = Draw(-0.5f, 0.5f) * side;
  return PointLocalToWorld(vec3(x, y, z));
}

vec3 BoidsFlock::GetPlacementPoint() { return RandomBoxPoint(m_PlacementSide); }

vec3 BoidsFlock::GetSpawnPosition() {
  // Remembered because leaders of small groups are later sent to the same point.
  m_LastSpawnPoint = RandomBoxPoint(m_GoalSide);
  return m_LastSpawnPoint;
}

void BoidsFlock::ShowAll() {
  // Showing hands out the list while boids leave it: a copy is walked.
  const std::vector<IBoid*> boids = m_Boids;
  for (IBoid* boid : boids) boid->Show(GetPlacementPoint(), vec3(0.0f, 0.0f, 1.0f));
  // Comes after showing, since AssignLeaders passes over inactive boids.
  if (m_LeaderSystem) AssignLeaders();
  m_AppearRequest = false;
  m_Shown = true;
}

void BoidsFlock::Appear(IGSObject* reference) {
  (void)reference;
  // Stays set until ShowAll, so creation spread over several frames still ends with the flock
  // shown.
  m_AppearRequest = true;
  if (static_cast<int>(m_Boids.size()) >= m_Population) {
    ShowAll();
  } else {
    UpdatePopulation();
  }
}

void BoidsFlock::HideEveryBoid() {
  // A copy again: a boid that goes back to the pool while hiding shrinks m_Boids.
  const std::vector<IBoid*> boids = m_Boids;
  for (IBoid* boid : boids) boid->Hide();
}

void BoidsFlock::Disappear(IGSObject* reference) {
  (void)reference;
  // A delayed call left pending could complete the flock and show it again.
  DisableCallMethod(&g_BoidsFlockDelayedCreationMethod);
  HideEveryBoid();
  m_Leaders.clear();
  m_Shown = false;
}

// True when a hidden flock is at a suitable distance and, if asked, out of the camera's view. The
// view test comes before the distance test, so m_LastSeenTime is refreshed even when the distance
// rules the flock out.
bool BoidsFlock::CanAppear(const vec3& playerPosition, bool outsideView) {
  if (!IsActiveOnModule() || m_Shown) return false;
  const float d2 = FlockLength2(GetWorldPosition() - playerPosition);
  const float now = Now();
  bool inView = false;
  if (outsideView) {
    auto* module = dynamic_cast<BrimelModule*>(GetLevel());
    const IBaseCamera* camera = module ? module->GetMainCamera() : nullptr;
    inView = camera && camera->IsInFrustum(GetWorldPosition(), m_HalfDiagonal);
    if (inView) m_LastSeenTime = now;
  }
  // The 0.95 applies to the square: with a range of 1000 the limit is about 975 units, which keeps
  // a new flock off the outermost edge.
  if (d2 < m_SpawnRangeMin2 || d2 >= 0.95f * m_SpawnRangeMax2) return false;
  // A place seen recently stays empty for kViewMemory. The first condition lifts this rule while
  // the clock is still below that span.
  if (now >= kViewMemory && now - m_LastSeenTime < kViewMemory) return false;
  return !outsideView || !inView;
}

bool BoidsFlock::CanDespawnAll(const vec3& viewPosition, const vec3& viewDirection) const {
  if (!m_Shown) return false;
  // One boid that refuses keeps the whole flock; a shown flock with no boids left may go.
  return std::all_of(m_Boids.begin(), m_Boids.end(),
                     [&](IBoid* b) { return b->CanDespawn(viewPosition, viewDirection); });
}

// The followers lose their owner and are regrouped by the next AssignLeaders. Lowering the
// population keeps the dead boid from being replaced: 9 wanted against 10 listed leaves nothing
// missing.
void BoidsFlock::OnBoidDied(IBoid* boid) {
  DemoteLeader(boid, nullptr);
  --m_Population;
}

// ---- leaders ----

void BoidsFlock::PromoteToLeader(IBoid* boid) {
  m_Leaders.push_back(boid);
  boid->SetLeader(true);
  boid->SetGoal(GetSpawnPosition());
  boid->SetGoalTime(Now() + Draw(m_GoalTimeMin, m_GoalTimeMax));
}

// Hands the followers, and the old leader as one more, to newLeader, or frees them when it is
// null. The two leaders must differ, since the list is walked while newLeader's list grows. For a
// boid that never led this changes nothing in the groups.
void BoidsFlock::DemoteLeader(IBoid* leader, IBoid* newLeader) {
  if (!leader) return;
  std::erase(m_Leaders, leader);
  leader->SetLeader(false);
  std::vector<IBoid*>& followers = leader->GetFollowers();
  if (newLeader) {
    for (IBoid* follower : followers) {
      follower->SetOwner(newLeader);
      newLeader->GetFollowers().push_back(follower);
    }
    leader->SetOwner(newLeader);
    newLeader->GetFollowers().push_back(leader);
  } else {
    for (IBoid* follower : followers) {
      if (follower->GetOwner() == leader) follower->SetOwner(nullptr);
    }
  }
  followers.clear();
}

// Joins the nearest leader, or makes the boid a leader when there is none within the parting
// range. The boid must not be a leader already, or it would find itself at distance zero.
void BoidsFlock::AttachToLeader(IBoid* boid) {
  IBoid* nearest = nullptr;
  float best = 0.0f;
  for (IBoid* leader : m_Leaders) {
    const float d2 = FlockLength2(leader->GetPosition() - boid->GetPosition());
    if (!nearest || d2 < best) {
      nearest = leader;
      best = d2;
    }
  }
  if (!nearest || best >= m_PromoteRadius2) {
    PromoteToLeader(boid);
    return;
  }
  boid->SetOwner(nearest);
  nearest->GetFollowers().push_back(boid);
}

void BoidsFlock::AssignLeaders() {
  // A boid promoted in this loop is at once available as leader to the boids after it.
  for (IBoid* boid : m_Boids) {
    if (!boid->IsActive() || boid->IsLeader()) continue;
    IBoid* owner = boid->GetOwner();
    if (owner && owner->IsActive()) continue;
    if (owner) {
      // Both ends of the link to an inactive owner are cut before a new one is made.
      std::erase(owner->GetFollowers(), boid);
      boid->SetOwner(nullptr);
    }
    AttachToLeader(boid);
  }
  m_NextAssignTime = Now() + Draw(m_UpdateMin, m_UpdateMax);
}

void BoidsFlock::MergeLeaders() {
  for (size_t i = 0; i < m_Leaders.size(); ++i) {
    for (size_t j = i + 1; j < m_Leaders.size(); ++j) {
      IBoid* a = m_Leaders[i];
      IBoid* b = m_Leaders[j];
      if (FlockLength2(a->GetPosition() - b->GetPosition()) >= m_MergeRadius2) continue;
      // The smaller group joins the larger; on a tie the earlier leader gives way.
      const bool aSmaller = a->GetFollowers().size() <= b->GetFollowers().size();
      DemoteLeader(aSmaller ? a : b, aSmaller ? b : a);
      if (aSmaller) {
        // The next leader has moved into slot i, so that slot is looked at again. At i = 0 the
        // unsigned index wraps and the loop's increment brings it back to 0.
        --i;
        break;
      }
      --j;
    }
  }
}

// ---- the frame ----

void BoidsFlock::OnPostUpdate() {
  // No step while time stands still, nor while the flock is hidden.
  if (!m_Shown || GetTimeDelta() <= 0.0f) return;
  const float now = Now();
  if (m_SpeedFactorUpdate) {
    for (IBoid* boid : m_Boids) UpdateSpeedFactor(boid);
  }
  if (now >= m_NextAssignTime) AssignLeaders();
  if (now >= m_NextMergeTime) {
    MergeLeaders();
    m_NextMergeTime = now + Draw(m_UpdateMin, m_UpdateMax);
  }
  // A leader's step may hand followers to others: the leaders are walked by index.
  for (size_t i = 0; i < m_Leaders.size(); ++i) UpdateLeader(m_Leaders[i]);
  if (m_Movement) {
    // Moving last means all groups were steered from the same set of positions.
    for (IBoid* boid : m_Boids) MoveBoid(boid);
  }
}

void BoidsFlock::MoveBoid(IBoid* boid) {
  if (boid->IsActive()) boid->SetPosition(boid->GetPosition() + boid->GetVelocity() * GetTimeDelta());
}

bool BoidsFlock::CanSee(IBoid* boid, IBoid* other, float d2) const {
  (void)boid, (void)other;
  // Sight is range alone, with no field of view, and includes the range itself.
  return d2 <= m_VisionRange2;
}

float BoidsFlock::BoidDistance(IBoid* a, IBoid* b) const { return (a->GetPosition() - b->GetPosition()).Length(); }

namespace {

// The pair step both the leader's and the group's walk share: separation both
// ways, and the counts, cohesion and alignment of a pair that sees itself.
void BoidsFlockPair(IBoid* p, IBoid* f, float d2, float minSeparation, float minSeparation2, bool seen) {
  if (d2 < minSeparation2) {
    // Grows from 0 at the minimum separation to 1 at contact and is squared when used: with a
    // separation of 50, a gap of 25 gives 0.5 and a push of 0.25. A separation of zero never gets
    // here, so nothing is divided by zero.
    const float w = (minSeparation - std::sqrt(d2)) / minSeparation;
    vec3 away = p->GetPosition() - f->GetPosition();
    away.Normalize();
    p->AddSeparation(away * (w * w));
    f->AddSeparation(-away * (w * w));
  }
  if (!seen) return;
  p->IncrementCount();
  f->IncrementCount();
  // Sums positions, not offsets; BoidsFlockMeans subtracts the boid's own position after
  // averaging.
  p->AddCohesion(f->GetPosition());
  f->AddCohesion(p->GetPosition());
  p->AddAlignment(f->GetForward());
  f->AddAlignment(p->GetForward());
}

// Turns the sums into the mean heading and the vector to the neighbours' centre. A boid at x = 5
// with neighbours at 10 and 20 gets 15 - 5 = 10. Without neighbours both are zero.
vec3 BoidsFlockMeans(IBoid* p, vec3& alignment) {
  alignment = vec3();
  if (p->GetCount() < 1) return vec3();
  const float n = static_cast<float>(p->GetCount());
  alignment = p->GetAlignment() * (1.0f / n);
  return p->GetCohesion() * (1.0f / n) - p->GetPosition();
}

}  // namespace

// Steers one leader and then its group. Obstacles are checked every frame, the rest only when the
// update time has come, so followers are steered at their leader's pace.
void BoidsFlock::UpdateLeader(IBoid* p) {
  if (!p->IsActive()) return;
  const vec3 avoidance = p->GetObstacleAvoidance();
  const bool blocked = FlockLength2(avoidance) > 0.0f;
  const float now = Now();
  if (!blocked && p->GetNextUpdateTime() > now) return;
  if (blocked) {
    // The return also leaves the followers on their present course until the next update.
    p->SetNextUpdateTime(now + 0.5f);
    p->SetVelocity(avoidance);
    return;
  }
  std::vector<IBoid*>& followers = p->GetFollowers();
  for (size_t i = 0; i < followers.size();) {
    IBoid* f = followers[i];
    if (!f->IsActive()) {
      ++i;
      continue;
    }
    const float d2 = FlockLength2(f->GetPosition() - p->GetPosition());
    BoidsFlockPair(p, f, d2, m_MinSeparation, m_MinSeparation2, CanSee(p, f, d2));
    // Gives the follower a pull towards the leader, left out when it is already too close or too
    // far away.
    if (d2 < m_FollowRadius2 && d2 > m_MinSeparation2) f->ConsiderNearest(p->GetPosition() - f->GetPosition(), d2);
    if (d2 > m_PromoteRadius2) {
      // The index stays, as the next follower moves into this place. The boid cannot come back to
      // this list: the leader is beyond the parting range, so AttachToLeader picks another one or
      // promotes the boid.
      followers.erase(followers.begin() + static_cast<long>(i));
      f->SetOwner(nullptr);
      AttachToLeader(f);
      continue;
    }
    ++i;
  }
  vec3 goal = p->GetGoal() - p->GetPosition();
  if (now >= p->GetGoalTime() || FlockLength2(goal) <= m_GoalReached2) {
    // Large groups get a new random goal, small ones the last point drawn, which draws them
    // together. The second condition covers flocks too small to exceed the threshold: with a
    // threshold of 3, a population of 4 has at most 3 followers, and its leader would otherwise be
    // sent to the same point again and again.
    const bool fresh = static_cast<int>(followers.size()) > m_SplitThreshold || m_Population <= m_SplitThreshold + 1;
    p->SetGoal(fresh ? GetSpawnPosition() : m_LastSpawnPoint);
    p->SetGoalTime(now + Draw(m_GoalTimeMin, m_GoalTimeMax));
    // The goal has just changed, so the vector to it is taken anew.
    goal = p->GetGoal() - p->GetPosition();
  }
  vec3 alignment;
  const vec3 cohesion = BoidsFlockMeans(p, alignment);
  vec3 steering = p->GetSeparation() * m_Weights[0] + cohesion * m_Weights[1] + alignment * m_Weights[2] +
                  goal * m_Weights[3] + p->GetNoiseFleeForce() * m_Weights[4] + p->GetBoundsForce() * m_Weights[5];
  if (!p->CanMove(steering)) steering = vec3();
  p->SetVelocity(p->GetVelocity() + steering);
  p->SetNextUpdateTime(now + Draw(m_UpdateMin, m_UpdateMax));
  // Clears only the leader's sums. What the followers received from it must last until UpdateGroup
  // uses it.
  p->ResetAccumulators();
  UpdateGroup(followers);
}

// Treats each pair once: a boid adds to itself and to those after it, so by its own turn it
// already holds the shares of those before it. Its sums are cleared right after use.
void BoidsFlock::UpdateGroup(std::vector<IBoid*>& list) {
  const float now = Now();
  for (size_t i = 0; i < list.size(); ++i) {
    IBoid* p = list[i];
    if (!p->IsActive()) continue;
    const vec3 avoidance = p->GetObstacleAvoidance();
    if (FlockLength2(avoidance) > 0.0f) {
      p->SetNextUpdateTime(now + 0.5f);
      p->SetVelocity(avoidance);
      // A blocked boid skips its own pairs with later ones and keeps the sums gathered so far.
      continue;
    }
    for (size_t j = i + 1; j < list.size(); ++j) {
      IBoid* s = list[j];
      if (!s->IsActive()) continue;
      const float d2 = FlockLength2(s->GetPosition() - p->GetPosition());
      BoidsFlockPair(p, s, d2, m_MinSeparation, m_MinSeparation2, CanSee(p, s, d2));
    }
    vec3 alignment;
    const vec3 cohesion = BoidsFlockMeans(p, alignment);
    vec3 steering = p->GetSeparation() * m_Weights[0] + cohesion * m_Weights[1] + alignment * m_Weights[2] +
                    p->GetNearest() * m_Weights[3] + p->GetNoiseFleeForce() * m_Weights[4] +
                    p->GetBoundsForce() * m_Weights[5];
    if (!p->CanMove(steering)) steering = vec3();
    p->SetVelocity(p->GetVelocity() + steering);
    p->ResetAccumulators();
  }
}

// Steps every boid from index to the end of the list as one group; an index past the end does
// nothing.
void BoidsFlock::UpdateBoidAgainstLater(size_t index) {
  if (index >= m_Boids.size()) return;
  std::vector<IBoid*> tail(m_Boids.begin() + static_cast<long>(index), m_Boids.end());
  UpdateGroup(tail);
}

void BoidsFlock::UpdateSpeedFactor(IBoid* boid) {
  if (!boid->IsActive()) return;
  const float s = LinearStep(m_NoiseRampMin, m_NoiseRampMax, Now() - boid->GetLastNoiseTime());
  // Strongest just after a noise, at 1 + m_NoiseBoost, and fading to 1 as the time since it passes
  // the ramp.
  const float boost = (1.0f - s) * m_NoiseBoost + 1.0f;
  float base;
  if (boid->IsLeader()) {
    base = static_cast<int>(boid->GetFollowers().size()) > m_SplitThreshold ? m_LeaderFactorMin
                                                                            : Draw(m_LeaderFactorMin, m_LeaderFactorMax);
  } else {
    base = Draw(m_FollowerFactorMin, m_FollowerFactorMax);
  }
  const float k = base * boost;
  // Scaled so that a length of 1 is 50 local units from the centre, the middle of a box face; a
  // corner lies at about 1.73.
  const vec3 v = PointWorldToLocal(boid->GetPosition()) * 0.02f;
  boid->SetBoundsVector(v);
  const float length = v.Length();
  boid->SetBoundsDistance(length);
  vec3 along = v, forward = VectorWorldToLocal(boid->GetForward());
  along.Normalize();
  forward.Normalize();
  // Tells outward from inward flight without an angle: 4 when heading straight out, 2 when
  // sideways, 0 when straight back.
  const float r2 = FlockLength2(along + forward);
  float factor = k;
  if (r2 > 0.1f && length > 1.0f) {
    // Outside the box, outward flight is slowed hard: straight out gives 0.025 of k, sideways
    // 0.05. Boids heading back, with r2 up to 0.1, keep full speed, which also avoids dividing by
    // nearly zero.
    factor = k / r2 * 0.1f;
  } else if (r2 > 0.1f && length > 0.95f) {
    // Blends into the outer rule between 0.95 and 1.0. Halfway, at 0.975 and straight out, t is
    // 0.6 / 4 = 0.15; at 1.0 it is 0.1 / r2, the value used beyond the edge.
    const float t = (1.1f - LinearStep(0.95f, 1.0f, length)) / r2;
    factor = t < 1.0f ? t * k : k;
  }
  boid->SetSpeedFactor(factor);
}

// ---- save ----

void BoidsFlock::Save(ISaveFile* file) {
  FileChunk chunk(SgCreateChunk(file, kSaveChunkId));
  if (!chunk) return;
  ControlObject::Save(&chunk);
  // Load reads these values back in the same order. The boids are not part of this chunk.
  chunk.GetChunk()->WriteBool(m_Shown);
  chunk.GetChunk()->WriteInt(m_Population);
}

void BoidsFlock::Load(ISaveFile* file) {
  FileChunk chunk(SgOpenChunk(file));
  // A chunk with another id leaves the fields as they were.
  if (chunk.GetID() != kSaveChunkId) return;
  ControlObject::Load(&chunk);
  m_Shown = chunk.GetChunk()->ReadBool();
  m_Population = std::max(0, chunk.GetChunk()->ReadInt());
}

// Rebuilds the flock from the loaded flag and population, since the old boid pointers no longer
// hold.
void BoidsFlock::PostLoad() {
  EditorRenderableObject::PostLoad();
  const bool wasShown = m_Shown;
  DisableCallMethod(&g_BoidsFlockDelayedCreationMethod);
  // The saved boids delete themselves; none of them is ours any more.
  for (IBoid* boid : m_Boids) boid->SetFlock(nullptr);
  m_Boids.clear();
  m_Leaders.clear();
  // Stays false until boids are really shown, so no frame steps a flock that is still being
  // refilled.
  m_Shown = false;
  // Forgets earlier sightings, so they cannot delay the flock after loading.
  m_LastSeenTime = -100.0f;
  m_Registered = false;
  RegisterWithNature();
  if (wasShown) Appear(nullptr);
}

void BoidsFlock::DescribeState(std::string& out) {
  char text[160];
  // The text is cut to the buffer if it is too long, and is appended to what the caller already
  // has.
  std::snprintf(text, sizeof(text), "population=%d boids=%zu active=%d shown=%s leaders=%zu pool=%zu", m_Population,
                m_Boids.size(), CountActive(), m_Shown ? "yes" : "no", m_Leaders.size(), FlockBoidPool().size());
  out += text;
}

void FishBoidsFlock::DescribeState(std::string& out) {
  BoidsFlock::DescribeState(out);
  char text[40];
  std::snprintf(text, sizeof(text), " fishpoints=%zu", static_cast<size_t>(m_StartingFishpoints.size()));
  out += text;
}
