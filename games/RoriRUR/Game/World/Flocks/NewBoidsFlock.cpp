/*
 * Steers a flock of bodies by splitting each frame in two. StartUpdate copies the state of the
 * bodies into the brains and starts a job; UpdateBrains, the job, turns the brains into one
 * steering vector each; FinishUpdate adds that vector to the copied velocity and hands the sum to
 * the bodies. The job runs on a worker thread if the flock has one, otherwise inside StartUpdate.
 * While m_JobRunning is set the brains and the queued lines belong to the job, so code that
 * changes the list of brains waits for it first. A job that misses its frame is applied at a later
 * one.
 */
#include "games/RoriRUR/Game/World/Flocks/NewBoidsFlock.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <thread>

#include "foundation/Math/MathHelpers.h"
#include "foundation/TextUtils.h"
#include "games/GameEngine/ClassRegistration.h"
#include "games/RoriRUR/Game/Modules/BrimelModule.h"
#include "games/RoriRUR/Game/Save/SaveHelpers.h"
#include "games/RoriRUR/Game/World/Nature/Nature.h"
#include "platform/engine/core/main_loop.h"
#include "platform/engine/core/object_manager.h"
#include "platform/engine/core/rtti.h"
#include "platform/engine/level/level.h"
#include "platform/engine/model/model_object.h"
#include "platform/engine/physics/collision_world.h"
#include "platform/engine/physics/ode_physics_bind.h"
#include "platform/filesystem/crash_log.h"
#include "platform/os/auto_reset_event.h"

CRTTIInterface IBoidBody::s_RTTI("IBoidBody");
// SpawnBoid looks the brain class up by name, and accepts this class or one derived from it.
CRTTINative<BoidBrain> BoidBrain::s_RTTI("BoidBrain", BoidBrain::kClassId, &NoRTTIFields, nullptr);
CRTTIGameScript<NewBoidsFlock> NewBoidsFlock::s_RTTI("NewBoidsFlock", NewBoidsFlock::kClassId,
                                                     &NewBoidsFlock::RegisterFields, &EditorRenderableObject::s_RTTI);
CRTTIGameScript<NewBoidsFlockBirds> NewBoidsFlockBirds::s_RTTI("NewBoidsFlockBirds", NewBoidsFlockBirds::kClassId,
                                                               &NoRTTIFields, &NewBoidsFlock::s_RTTI);
CRTTIGameScript<NewBoidsFlockFishes> NewBoidsFlockFishes::s_RTTI("NewBoidsFlockFishes",
                                                                 NewBoidsFlockFishes::kClassId, &NoRTTIFields,
                                                                 &NewBoidsFlock::s_RTTI);
CRTTIGameScript<NewBoidsFlockAnimals> NewBoidsFlockAnimals::s_RTTI("NewBoidsFlockAnimals",
                                                                   NewBoidsFlockAnimals::kClassId, &NoRTTIFields,
                                                                   &NewBoidsFlock::s_RTTI);
CRTTIGameScript<NewBoidsFlockVultureBirds> NewBoidsFlockVultureBirds::s_RTTI("NewBoidsFlockVultureBirds",
                                                                             NewBoidsFlockVultureBirds::kClassId,
                                                                             &NoRTTIFields,
                                                                             &NewBoidsFlockBirds::s_RTTI);

namespace {

constexpr const char* kNewFlockCategory = "f:EDIT;e:EDIT;c:FLOCK;";
// Stands for "no leader found yet": it lies beyond m_Follow2, so a boid that keeps this value
// through the pair loop becomes a leader itself.
constexpr float kNewFlockFarAway = 3.4028235e38f;
constexpr uint8_t kNewFlockGroundTrace = 23;

float NewFlockLength2(const vec3& v) { return Dot(v, v); }

vec3 NewFlockNormalised(vec3 v) {
  v.Normalize();
  return v;
}

// Gives a flock a random stream of its own, so draws made by the job on the worker do not touch
// Nature::Random(), which the main thread uses.
RandomStream NewFlockJobStream(uint64_t seed) { return RandomStream(rnd::SeedState(static_cast<int64_t>(seed & rnd::kMask))); }

}  // namespace

// The leader range and the weights are not registered here: they come from the constructors, or
// from a save.
void NewBoidsFlock::RegisterFields() {
  RTTIFields<NewBoidsFlock> f(s_RTTI);
  f.Value<CRTTIFieldInt>(&NewBoidsFlock::m_Population, "m_Population", kNewFlockCategory);
  f.String<qrv::string, &NewBoidsFlock::m_BoidBrainClassName>(
      "m_BoidBrainClassName", "f:EDIT;e:EDIT|BROWSE_CLASS;a:BoidBrain;c:FLOCK;");
  f.String<qrv::string, &NewBoidsFlock::m_BoidBodyClassName>(
      "m_BoidBodyClassName", "f:EDIT;e:EDIT|BROWSE_CLASS;a:IBoidBody;c:FLOCK;");
  f.String<qrv::string, &NewBoidsFlock::m_BoidMeshName>("m_BoidMeshName", kNewFlockCategory);
  f.Value<CRTTIFieldFloat>(&NewBoidsFlock::m_VisionRange, "m_VisionRange", kNewFlockCategory);
  f.Value<CRTTIFieldFloat>(&NewBoidsFlock::m_MinSeparation, "m_MinSeparation", kNewFlockCategory);
}

// The editor mesh is more than a picture: MeasureRadius takes the flock's box and radius from its
// extents.
NewBoidsFlock::NewBoidsFlock() { editorMeshName = "SensorBox.MSH"; }

NewBoidsFlockBirds::NewBoidsFlockBirds() {
  m_BoidBodyClassName = "BirdBody";
  m_BoidMeshName = "Eagle.msh";
  m_Population = 5;
  m_VisionRange = 400.0f;
  m_LeaderRange = 60.0f;
  m_MinSeparation = 350.0f;
  m_RetargetTimeMin = 5.0f;
  m_RetargetTimeMax = 10.0f;
  // Already squared, unlike the ranges above: a leader within 200 units of its target draws a new
  // one.
  m_ArrivalRadiusSq = 40000.0f;
  // The order is separation, cohesion, alignment, seek, noise, bounds. These add up to 8.63, so
  // after NormaliseWeights the noise share is 3 / 8.63, about 0.35.
  const float weights[6] = {1.2f, 0.7f, 0.5f, 1.23f, 3.0f, 2.0f};
  std::copy(weights, weights + 6, m_RawWeights);
  m_TargetBoxSize = 50.0f;
  m_HearingRange = 800.0f;
}

// The bird constructor has already run, so the tuning is that of the birds and just the body and
// the mesh change.
NewBoidsFlockVultureBirds::NewBoidsFlockVultureBirds() {
  m_BoidBodyClassName = "VultureBirdBody";
  m_BoidMeshName = "Vulture.msh";
}

NewBoidsFlockFishes::NewBoidsFlockFishes() {
  m_MinSeparation = 50.0f;
  // Without leaders, UpdateBrains lets each active boid pick its own points through Wander.
  m_UseLeaders = false;
  m_RawWeights[0] = 1.1f;
}

NewBoidsFlockAnimals::NewBoidsFlockAnimals() {
  m_BoidBodyClassName = "AnimalBody";
  m_BoidMeshName = "Hen.msh";
  m_Population = 8;
  m_VisionRange = 200.0f;
  m_MinSeparation = 145.0f;
  m_UseLeaders = false;
  m_ArrivalRadiusSq = 3600.0f;
  const float weights[6] = {1.5f, 0.2f, 0.1f, 1.0f, 3.0f, 2.0f};
  std::copy(weights, weights + 6, m_RawWeights);
  m_SpawnBoxSize = 30.0f;
  m_Flags = 0;
}

// Whatever flags are asked for, the threaded bit is masked out, so setting flags through this
// method never asks for a worker; StartUpdate then runs the steering itself.
void NewBoidsFlockAnimals::SetFlockFlags(int flags) { NewBoidsFlock::SetFlockFlags(flags & ~FLOCK_THREADED); }

NewBoidsFlock::~NewBoidsFlock() {
  // A flock deleted without its OnDestroy still may not leave a worker behind.
  if (m_Thread.has_handle || m_Event) StopJobThread();
}

uint32_t NewBoidsFlock::Clock() const {
  // Any monotonic millisecond clock serves: only differences are reported.
  const auto now = std::chrono::steady_clock::now().time_since_epoch();
  // The cast wraps after about 49 days, which does no harm to unsigned differences: 5 - 4294967290
  // gives 11.
  return static_cast<uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
}

// Mode bits and passing state bits share one word, so callers pass m_Flags with a bit added or
// taken away. Load instead builds the word afresh, which also drops a pending apply.
void NewBoidsFlock::SetFlockFlags(int flags) { m_Flags = flags; }

// Does not wait for the job, which may be moving the lead between brains: call WaitForJob first,
// as DescribeState does.
int NewBoidsFlock::CountLeaders() const {
  return static_cast<int>(std::count_if(m_Brains.begin(), m_Brains.end(), [](const BoidBrain& b) { return b.isLeader; }));
}

// Waits because the job elects and removes leaders. A body that no brain holds gives false.
bool NewBoidsFlock::IsBodyLeader(const IBoidBody* body) const {
  WaitForJob();
  for (const BoidBrain& brain : m_Brains) {
    if (brain.body == body) return brain.isLeader;
  }
  return false;
}

// ---- creation and destruction ----

void NewBoidsFlock::OnCreate() {
  // The framework's creation mark; the engine's default creation is not run.
  EditorRenderableObject::OnCreate();
  // The stream, radius, weights, ranges and transform must stand before SetPopulation: it may call
  // MakeLeader, which draws a target point from the stream, the radius and the matrix.
  m_JobRandom = NewFlockJobStream(GetStableSeed());
  // When the engine does not run in real time, FinishUpdate waits for the worker, so the result
  // does not depend on how the threads happen to be scheduled.
  m_WaitsForJob = !engine::GetEngineSwitches().realtime;
  MeasureRadius();
  NormaliseWeights();
  ComputeRanges();
  m_ActiveNoises.clear();
  m_PendingNoises.clear();
  SnapshotTransform();
  SetPopulation(m_Population);
  PlaceBoids();
  // Started after the brains are placed; the worker sleeps until StartUpdate hands it a job.
  if (m_Flags & FLOCK_THREADED) StartJobThread();
  RegisterWithNature();
}

void NewBoidsFlock::OnPostCreate() {
  EditorRenderableObject::OnPostCreate();
  // A flock of the level file may stand before the module made its nature.
  RegisterWithNature();
}

void NewBoidsFlock::OnDestroy() {
  // The worker goes first: after the join no other thread reads the noises and brains that are
  // cleared below.
  if (m_Flags & FLOCK_THREADED) StopJobThread();
  WaitForJob();
  m_ActiveNoises.clear();
  m_PendingNoises.clear();
  DestroyBrains();
  UnregisterFromNature();
  EditorRenderableObject::OnDestroy();
}

// Deletes the bodies along with the brains, unlike Load, which drops the brains and leaves the
// bodies alone.
void NewBoidsFlock::DestroyBrains() {
  for (BoidBrain& brain : m_Brains) {
    if (brain.body) brain.body->DeleteBody();
    brain.body = nullptr;
  }
  m_Brains.clear();
}

void NewBoidsFlock::ForgetBody(IBoidBody* body) {
  // A body deleted by someone else (a script, the level's end): the job
  // must not be running over the brain we change.
  WaitForJob();
  for (BoidBrain& brain : m_Brains) {
    if (brain.body != body) continue;
    // The brain stays in the list, empty and inactive, because followers name their leader by its
    // index in m_Brains: erasing one would shift the indices behind it. It also keeps a loop over
    // the brains valid if a deletion calls back into here.
    brain.body = nullptr;
    brain.active = false;
  }
}

// Builds a throw-away model of the editor mesh just to read its extents. If that fails the box and
// radius stay zero, and the points drawn fall on the flock's origin.
void NewBoidsFlock::MeasureRadius() {
  m_BoxMin = vec3();
  m_BoxMax = vec3();
  if (auto* probe = dynamic_cast<ModelObject*>(CreateObject(&ModelObject::s_RTTI, false, nullptr))) {
    probe->SetMeshName(editorMeshName.c_str());
    probe->LoadMesh();
    // The box the level designer sees is the editor mesh at the flock's scale.
    probe->SetLocalScale(GetLocalScale());
    probe->InitObject(nullptr);
    probe->GetMeshExtentsLocal(m_BoxMin, m_BoxMax);
    engine::ObjectManager().DeleteObject(probe);
  }
  // The mean of the two half widths, height left out: a box 100 wide and 60 deep gives (60 + 100)
  // * 0.25 = 40.
  m_Radius = ((m_BoxMax.z - m_BoxMin.z) + (m_BoxMax.x - m_BoxMin.x)) * 0.25f;
}

// Makes the weights add up to one, so the steering is a weighted mean of the six forces. A sum of
// zero or less gives six zeros, and so no steering, instead of a division by zero.
void NewBoidsFlock::NormaliseWeights() {
  float sum = 0.0f;
  for (float w : m_RawWeights) sum += w;
  for (int i = 0; i < 6; ++i) m_Weights[i] = sum > 0.0f ? m_RawWeights[i] / sum : 0.0f;
}

// Squares the ranges so the pair loop can compare distances without square roots; it must run
// again whenever a range changes, as PostLoad does.
void NewBoidsFlock::ComputeRanges() {
  m_Vision2 = m_VisionRange * m_VisionRange;
  m_Separation2 = m_MinSeparation * m_MinSeparation;
  m_Leader2 = m_LeaderRange * m_LeaderRange;
  // Following reaches further than merging. With the birds' leader range of 60, leaders merge
  // within 96 units, but a boid sets out on its own only when no leader is within 132, so groups
  // do not split and join at one and the same distance.
  m_Follow2 = (2.2f * m_LeaderRange) * (2.2f * m_LeaderRange);
  m_Merge2 = (1.6f * m_LeaderRange) * (1.6f * m_LeaderRange);
  m_Hearing2 = m_HearingRange * m_HearingRange;
}

void NewBoidsFlock::SnapshotTransform() {
  m_Now = static_cast<float>(GetTime());
  m_Centre = GetWorldPosition();
  m_ToWorld = GetWorldMatrix();
  // A matrix scaled to zero along an axis has no inverse; identity keeps m_ToLocal defined.
  if (!m_ToWorld.GetInverse(m_ToLocal)) m_ToLocal.SetIdentity();
}

// ---- population ----

void NewBoidsFlock::SetPopulation(int count) {
  // The worker steers the brains this changes: it finishes first.
  WaitForJob();
  count = std::max(0, count);
  if (static_cast<int>(m_Brains.size()) < count) {
    // Ends at the first failed spawn, so a wrong class or mesh name cannot keep it looping.
    while (static_cast<int>(m_Brains.size()) < count && SpawnBoid()) {
    }
    if (m_UseLeaders) {
      // A grown flock elects afresh: brain 0 leads, and the others find or become leaders in the
      // next jobs.
      for (BoidBrain& brain : m_Brains) {
        brain.leader = -1;
        brain.isLeader = false;
      }
      if (!m_Brains.empty()) MakeLeader(0);
    }
  } else {
    while (static_cast<int>(m_Brains.size()) > count) {
      BoidBrain& last = m_Brains.back();
      if (last.body) last.body->DeleteBody();
      last.body = nullptr;
      m_Brains.pop_back();
    }
  }
  // Records what stands, not what was asked for: if 30 are wanted and the ninth spawn fails, this
  // becomes 8.
  m_Population = static_cast<int>(m_Brains.size());
  // Places the whole flock anew, so boids that were already flying also jump to fresh random
  // points.
  if (m_Flags & FLOCK_ACTIVE) PlaceBoids();
}

// Makes one body and one brain and ties them together. An empty name, an unknown class or an
// object of the wrong type gives false and leaves the list as it was.
bool NewBoidsFlock::SpawnBoid() {
  if (m_BoidBrainClassName.empty() || m_BoidMeshName.empty() || m_BoidBodyClassName.empty()) return false;
  CRTTI* brainClass = engine::rtti::FindClassByName(m_BoidBrainClassName.c_str());
  CRTTIObject* instance = brainClass ? brainClass->CreateNativeInstance() : nullptr;
  auto* brainTemplate = dynamic_cast<BoidBrain*>(instance);
  if (!brainTemplate) {
    delete instance;
    return false;
  }
  bool made = false;
  CRTTI* bodyClass = engine::rtti::FindClassByName(m_BoidBodyClassName.c_str());
  if (IGSObject* object = bodyClass ? CreateObject(bodyClass, false, nullptr) : nullptr) {
    auto* body = dynamic_cast<IBoidBody*>(object);
    if (!body) {
      // The object was made but is no IBoidBody: no brain will hold it, so it is deleted here.
      object->DeleteThis();
    } else {
      body->SetBodyMeshName(m_BoidMeshName.c_str());
      body->InitBody();
      brainTemplate->flock = this;
      brainTemplate->body = body;
      body->SetFlock(this);
      brainTemplate->maxSpeed = body->GetMaxSpeed();
      // The room grows 8, 16, 32 and so on. Growing moves the brains, so references into m_Brains
      // do not survive a spawn.
      if (m_Brains.capacity() == m_Brains.size()) m_Brains.reserve(std::max<size_t>(8, m_Brains.size() * 2));
      // The instance serves as a template: its BoidBrain part is copied into the list, and the
      // instance itself is deleted below.
      m_Brains.push_back(*brainTemplate);
      made = true;
    }
  }
  delete brainTemplate;
  return made;
}

void NewBoidsFlock::ActivateBrain(BoidBrain& brain, const vec3& position, const vec3& forward, const vec3& up) {
  brain.active = true;
  if (!brain.body) return;
  brain.body->Spawn(position, forward, up);
  // Read back from the body instead of taken from the arguments, so the brain starts from the
  // state the body really took.
  brain.position = brain.body->GetBodyPosition();
  brain.heading = brain.body->GetBodyForward();
  brain.velocity = brain.body->GetVelocity();
  brain.speed = brain.velocity.Length();
  brain.wanderYaw = 0.0f;
  brain.wanderPitch = 0.0f;
}

void NewBoidsFlock::PlaceBoids() {
  WaitForJob();
  m_Brains.reserve(static_cast<size_t>(std::max(0, m_Population)));
  for (BoidBrain& brain : m_Brains) ActivateBrain(brain, GetRandomSpawnPoint(), vec3(0, 0, 1), vec3(0, 1, 0));
  // A flock placed anew does not flee from noises heard at its former place.
  m_ActiveNoises.clear();
  m_PendingNoises.clear();
  ActivateOnModule();
  // Until this bit is set, StartUpdate and FinishUpdate do nothing.
  SetFlockFlags(m_Flags | FLOCK_ACTIVE);
  // Room for the most a brain can queue in one job: three lines when it has neighbours, then seek
  // and bounds. Thirty brains get 150 entries.
  m_Lines.assign(m_Brains.size() * 5, DebugLine{});
}

// Used after a load, when the bodies already stand at their saved places: it spawns them where
// they are. Unlike PlaceBoids it keeps the noises and leaves the flags alone.
void NewBoidsFlock::RespawnBoidsInPlace() {
  WaitForJob();
  for (BoidBrain& brain : m_Brains) {
    if (!brain.body) continue;
    ActivateBrain(brain, brain.body->GetBodyPosition(), brain.body->GetBodyForward(), brain.body->GetBodyUp());
  }
  m_Lines.assign(m_Brains.size() * 5, DebugLine{});
}

// ---- points ----

vec3 NewBoidsFlock::DrawBoxPoint(RandomStream& stream, float side, bool withHeight) const {
  // The side is given in fiftieths of the radius. With a side of 50 and a radius of 400 the scale
  // is 8, so x runs from -25 * 8 to 25 * 8, that is 200 units either way.
  const float scale = m_Radius * 0.02f;
  vec3 local;
  local.x = stream.FloatInRange(-side * 0.5f, side * 0.5f) * scale;
  // Ground flocks skip the height, since GroundUnder uses just x and z of the point.
  if (withHeight) local.y = stream.FloatInRange(-side * 0.5f, side * 0.5f) * scale;
  local.z = stream.FloatInRange(-side * 0.5f, side * 0.5f) * scale;
  return local;
}

vec3 NewBoidsFlock::GroundUnder(const vec3& local) const {
  // The search runs from the top of the flock's box to its floor, so ground above or below the box
  // is not looked for. Without a level the result is the point on the floor.
  const vec3 top = m_ToWorld.TransformPoint(vec3(local.x, m_BoxMax.y, local.z));
  vec3 bottom = m_ToWorld.TransformPoint(vec3(local.x, m_BoxMin.y, local.z));
  if (ILevel* level = GetLevel()) {
    SCollision hit;
    level->Raytrace(kNewFlockGroundTrace, &hit, top, bottom, kTraceStatic, nullptr, 0, 0);
  }
  return bottom;
}

vec3 NewBoidsFlock::GetRandomSpawnPoint() {
  // Drawn on the main thread, from the nature's stream as the other creatures.
  const vec3 local = DrawBoxPoint(Nature::Random(), m_SpawnBoxSize, !PlacesOnGround());
  if (PlacesOnGround()) return GroundUnder(local);
  return m_ToWorld.TransformPoint(local);
}

vec3 NewBoidsFlock::GetRandomTargetPoint() {
  // The job's own stream and its copy of the transform, wherever it runs.
  const vec3 local = DrawBoxPoint(m_JobRandom, m_TargetBoxSize, !PlacesOnGround());
  if (PlacesOnGround()) return GroundUnder(local);
  return m_ToWorld.TransformPoint(local);
}

// ---- noises ----

void NewBoidsFlock::OnHearNoise(IGSObject* source, const vec3& position, float loudness, int type) {
  // A null source, or one that is no control object, is ignored.
  const auto* placed = dynamic_cast<const IControlObject*>(source);
  if (!placed) return;
  if (loudness * loudness > m_Hearing2) return;
  NoiseRecord record;
  // A noise without a place of its own sounds where its maker stands.
  record.position = NewFlockLength2(position) > 0.0f ? position : placed->GetWorldPosition();
  record.type = type;
  // The lifetime is drawn once per noise, here on the main thread, so all boids of the flock
  // forget it at the same moment.
  record.expiry = static_cast<float>(GetTime()) + Nature::Random().FloatInRange(m_NoiseTimeMin, m_NoiseTimeMax);
  // Goes to the pending list because the job may be walking m_ActiveNoises right now; MergeNoises
  // moves it over when no job runs.
  m_PendingNoises.push_back(record);
}

// Must run while no job does, as the job reads the active list. Pending noises are added after the
// expired ones are removed.
void NewBoidsFlock::MergeNoises() {
  const float now = static_cast<float>(GetTime());
  std::erase_if(m_ActiveNoises, [now](const NoiseRecord& noise) { return noise.expiry <= now; });
  m_ActiveNoises.insert(m_ActiveNoises.end(), m_PendingNoises.begin(), m_PendingNoises.end());
  m_PendingNoises.clear();
}

// ---- the frame ----

void NewBoidsFlock::SnapshotBodies() {
  SetFlockFlags(m_Flags | FLOCK_SNAPSHOT);
  for (size_t i = 0; i < m_Brains.size(); ++i) {
    BoidBrain& brain = m_Brains[i];
    if (!brain.body) continue;
    brain.position = brain.body->GetBodyPosition();
    brain.heading = brain.body->GetBodyForward();
    brain.velocity = brain.body->GetVelocity();
    brain.speed = brain.velocity.Length();
    // A dead leader loses the lead and its followers are set free, so the next job can give them a
    // new leader or let them lead themselves.
    if (brain.isLeader && brain.body->IsBodyDead()) {
      brain.isLeader = false;
      for (size_t j = 0; j < m_Brains.size(); ++j) {
        if (j != i && !m_Brains[j].isLeader && m_Brains[j].leader == static_cast<int>(i)) m_Brains[j].leader = -1;
      }
    }
    // The distance in units of the radius: 1.0 is the edge, and BoundsForce begins to pull at
    // 0.85. A radius of zero gives 0, which keeps that force off.
    brain.centreDistance = m_Radius > 0.0f ? m_ToLocal.TransformPoint(brain.position).Length() / m_Radius : 0.0f;
  }
  SetFlockFlags(m_Flags & ~FLOCK_SNAPSHOT);
}

void NewBoidsFlock::StartUpdate() {
  // A time step of zero means the game stands still, so no job is started.
  if (!(m_Flags & FLOCK_ACTIVE) || GetTimeDelta() == 0.0f) return;
  SnapshotTransform();
  // The last job still owns the brains: this frame starts no second one and just notes the delay.
  if (m_JobRunning.load(std::memory_order_acquire)) {
    m_JobLate = true;
    return;
  }
  if (m_JobLate) ReportLateJob(kLateBeforeFrame);
  // A result that missed its own frame is applied now, before SnapshotBodies overwrites the
  // velocity it was computed from.
  if (m_Flags & FLOCK_APPLY_PENDING) {
    ApplySteering();
    SetFlockFlags(m_Flags & ~FLOCK_APPLY_PENDING);
  }
  MergeNoises();
  SnapshotBodies();
  // Set before the signal: a worker that wakes and finds the flag clear goes back to sleep, and
  // the job would be lost. The release store also makes the snapshot visible to the worker.
  m_JobRunning.store(true, std::memory_order_release);
  m_RequestTick = Clock();
  if ((m_Flags & FLOCK_THREADED) && HasWorker()) {
    os::SignalEvent(m_Event);
    return;
  }
  // The flock asks for a worker but has none: say so once, not every frame, and steer here.
  if ((m_Flags & FLOCK_THREADED) && !m_NoWorkerReported) {
    CrashLog("NewBoidsFlock \"%s\": no worker thread, its steering runs on the main thread\n", GetName());
    m_NoWorkerReported = true;
  }
  RunJobHere();
}

// Runs on the worker or on the calling thread alike. The flag is cleared last, with release order,
// so a thread that sees it clear also sees the finished steering, lines and ticks.
void NewBoidsFlock::RunJobHere() {
  m_StartTick = Clock();
  UpdateBrains();
  m_EndTick = Clock();
  m_JobsRun.fetch_add(1, std::memory_order_relaxed);
  m_JobRunning.store(false, std::memory_order_release);
}

// For callers outside the job only: the job clears the flag at its very end, so waiting from
// inside it would never return.
void NewBoidsFlock::WaitForJob() const {
  while (m_JobRunning.load(std::memory_order_acquire)) std::this_thread::yield();
}

void NewBoidsFlock::FinishUpdate() {
  if (!(m_Flags & FLOCK_ACTIVE) || GetTimeDelta() == 0.0f) return;
  if (m_WaitsForJob && HasWorker()) WaitForJob();
  // In real time the frame does not wait: the bodies keep their last desired velocity, and the
  // pending bit lets the next StartUpdate apply the result.
  if (m_JobRunning.load(std::memory_order_acquire)) {
    m_JobLate = true;
    SetFlockFlags(m_Flags | FLOCK_APPLY_PENDING);
    return;
  }
  if (m_JobLate) ReportLateJob(kLateBeforeFrameAndPostUpdate);
  ApplySteering();
}

void NewBoidsFlock::ApplySteering() {
  SetFlockFlags(m_Flags | FLOCK_APPLYING);
  for (BoidBrain& brain : m_Brains) {
    // The steering was worked out against the copied velocity, so it is added to that one and not
    // to what the body does by now.
    if (brain.body) brain.body->SetDesiredVelocity(brain.velocity + brain.steering);
  }
  DrawQueuedLines();
  SetFlockFlags(m_Flags & ~FLOCK_APPLYING);
}

// The job just queues its lines; they are drawn here, outside it. The count is reset even without
// a physics manager, so one batch is not drawn twice.
void NewBoidsFlock::DrawQueuedLines() {
  IOdeManagerBind* physics = OdeManagerBind();
  if (physics) {
    for (size_t i = 0; i < m_LineCount; ++i) physics->DrawDebugLine(m_Lines[i].from, m_Lines[i].to, m_Lines[i].colour, 1);
  }
  m_LineCount = 0;
}

void NewBoidsFlock::ReportLateJob(const char* text) {
  if (!m_JobLate) return;
  // Both callers have seen the job finish, so the three ticks belong to it. They are milliseconds:
  // a request at 1000 that starts at 1004 reports 0.004 seconds.
  const qrv::string waiting = FloatToString(static_cast<float>(m_StartTick - m_RequestTick) * 0.001f);
  const qrv::string update = FloatToString(static_cast<float>(m_EndTick - m_StartTick) * 0.001f);
  CrashLog("%s%s, update time %s!\n", text, waiting.c_str(), update.c_str());
  ++m_LateJobs;
  m_JobLate = false;
}

// ---- the steering job ----

vec3 NewBoidsFlock::Seek(const vec3& point, const BoidBrain& brain, float scale) const {
  // The wanted velocity is the way to the point, capped at maxSpeed * scale, and the force is its
  // difference from the present one. With a top speed of 75 and a scale of 0.6, a point 300 away
  // asks for speed 45 and one 20 away for 20, so a boid slows as it arrives.
  vec3 desired = point - brain.position;
  const float limit = brain.maxSpeed * scale;
  const float length = desired.Length();
  if (length > limit && length > 0.0f) desired = desired * (limit / length);
  return desired - brain.velocity;
}

// Pushes w away from s and returns the opposite push, which the caller adds to s.
vec3 NewBoidsFlock::SeparationForce(int w, int s) {
  BoidBrain& a = m_Brains[static_cast<size_t>(w)];
  BoidBrain& b = m_Brains[static_cast<size_t>(s)];
  vec3 v = b.position - a.position;
  const float length = v.Length();
  float strength = 0.0f;
  if (m_MinSeparation > 0.0f) {
    // Call it just for pairs closer than m_MinSeparation, since the square would grow again beyond
    // it. With a separation of 50 and a distance of 25, t is 0.5 and the strength 0.25; speeds of
    // 60 and 40 then give a push of 25.
    const float t = (m_MinSeparation - length) / m_MinSeparation;
    strength = t * t;
  }
  v.Normalize();
  v = v * (strength * (b.speed + a.speed));
  // A leader is not pushed about by its own follower; the caller keeps the same rule for s.
  if (b.leader != w) a.separation -= v;
  return v;
}

// Settles who follows whom for one pair. nearest carries the squared distance from s to its
// closest leader so far through the inner loop, and UpdateBrains uses it afterwards to decide
// whether s must lead.
void NewBoidsFlock::ElectLeader(int w, int s, float& nearest, float d2) {
  if (d2 >= m_Follow2) return;
  BoidBrain& bw = m_Brains[static_cast<size_t>(w)];
  BoidBrain& bs = m_Brains[static_cast<size_t>(s)];
  if (bw.isLeader && bs.isLeader) {
    if (d2 < m_Merge2) {
      // The leader with fewer neighbours gives way, judged by the previous job because the current
      // counts are still growing. On equal counts w yields to s.
      if (bs.previousNeighbours < bw.previousNeighbours) {
        TransferFollowers(w, s);
        nearest = d2;
      } else {
        TransferFollowers(s, w);
      }
    }
  } else if (bw.isLeader) {
    if (bs.leader != w && d2 < nearest) {
      nearest = d2;
      bs.leader = w;
    }
  } else if (bs.isLeader && d2 < m_Merge2) {
    if (bw.leader < 0) {
      bw.leader = s;
    } else if (bw.leader != s) {
      // w already follows someone: it changes over only if s is nearer than that leader.
      const BoidBrain& q = m_Brains[static_cast<size_t>(bw.leader)];
      if (NewFlockLength2(q.position - bw.position) > d2) bw.leader = s;
    }
  }
}

// Moves the followers along with the lead, so none is left behind a boid that no longer leads:
// when 7 yields to 2, those that followed 7 now follow 2.
void NewBoidsFlock::TransferFollowers(int newLeader, int yielding) {
  BoidBrain& leader = m_Brains[static_cast<size_t>(newLeader)];
  if (!leader.isLeader) MakeLeader(newLeader);
  BoidBrain& gone = m_Brains[static_cast<size_t>(yielding)];
  gone.isLeader = false;
  gone.leader = newLeader;
  for (size_t i = 0; i < m_Brains.size(); ++i) {
    BoidBrain& other = m_Brains[i];
    if (static_cast<int>(i) == yielding || other.isLeader) continue;
    if (other.leader == yielding) other.leader = newLeader;
  }
}

// Draws from m_JobRandom and reads m_Now, so the transform must have been copied and, outside the
// job, no job may be running.
void NewBoidsFlock::MakeLeader(int index) {
  BoidBrain& brain = m_Brains[static_cast<size_t>(index)];
  brain.isLeader = true;
  brain.target = GetRandomTargetPoint();
  brain.nextRetargetTime = m_Now + m_JobRandom.FloatInRange(m_RetargetTimeMin, m_RetargetTimeMax);
}

void NewBoidsFlock::Wander(int index, float now) {
  BoidBrain& brain = m_Brains[static_cast<size_t>(index)];
  if (!(brain.nextRetargetTime < now)) return;
  // Turns the stored angle by up to 30 degrees either way. The angle adds up from call to call, so
  // the course drifts instead of jittering about one direction.
  brain.wanderYaw += (1.0f - m_JobRandom.Float(2.0f)) * 30.0f;
  brain.wanderPitch += (1.0f - m_JobRandom.Float(2.0f)) * 20.0f;
  brain.wanderPitch = std::clamp(brain.wanderPitch, -90.0f, 90.0f);
  // Animals walk the ground their points lie on: they wander level.
  if (PlacesOnGround()) brain.wanderPitch = 0.0f;
  const vec3 direction = vec3::FromAnglesDeg(brain.wanderYaw, brain.wanderPitch);
  // The heading outweighs the wander direction five to one: with unit vectors the course bends by
  // at most about 11.5 degrees each time.
  const vec3 v = NewFlockNormalised(direction * 30.0f + brain.heading * 150.0f);
  // One top speed ahead, so a Seek at full scale asks for full speed.
  brain.target = brain.position + v * brain.maxSpeed;
  brain.nextRetargetTime = now + m_JobRandom.FloatInRange(0.15f, 0.35f);
}

// Pulls towards the centre near the edge, nothing up to 0.85 radii and full strength from 1.0 on.
// Squaring softens the start: at 0.925 b is 0.5, and the pull is a quarter of the top speed.
vec3 NewBoidsFlock::BoundsForce(const BoidBrain& brain) const {
  const float c = brain.centreDistance;
  float b;
  if (c <= 0.85f) return vec3();
  if (c <= 1.0f) {
    b = LinearStep(0.85f, 1.0f, c);
  } else {
    b = 1.0f;
  }
  return NewFlockNormalised(m_Centre - brain.position) * (brain.maxSpeed * b * b);
}

vec3 NewBoidsFlock::NoiseAvoidanceForce(const BoidBrain& brain, float now) const {
  vec3 sum;
  int count = 0;
  for (const NoiseRecord& noise : m_ActiveNoises) {
    if (!(noise.expiry > now)) continue;
    const float d2 = NewFlockLength2(brain.position - noise.position);
    if (!(d2 < m_Hearing2)) continue;
    const float d = std::sqrt(d2);
    const float factor = noise.type == 1 ? m_NoiseType1Factor : noise.type == 3 ? m_NoiseType3Factor : 1.0f;
    const float t = (m_HearingRange - d) / m_HearingRange;
    const float g = t * t * factor * brain.maxSpeed;
    vec3 away = (brain.position - noise.position) * g;
    if (d > 1e-6f) away.Normalize();
    sum += away;
    ++count;
  }
  // The mean and not the sum, so several noises at once do not add up to a stronger push.
  return count > 0 ? sum * (1.0f / static_cast<float>(count)) : vec3();
}

// Visits each pair once, the earlier brain as s and the later as w, and fills the sums of both.
// When the inner loop of s ends, its sums are complete, since earlier brains have added their
// share, and its steering can be worked out at once.
void NewBoidsFlock::UpdateBrains() {
  const float now = m_Now;
  const int count = static_cast<int>(m_Brains.size());
  size_t lines = 0;
  const auto line = [&](const vec3& from, const vec3& to, float r, float g, float b) {
    // Lines beyond the prepared room are dropped, as the list must not grow while the job runs.
    if (lines >= m_Lines.size()) return;
    const auto channel = [](float v) { return static_cast<uint32_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
    // Packs the colour with full alpha on top, then red, green and blue: the value 0.66 becomes
    // 168.
    m_Lines[lines++] = DebugLine{from, to, 0xff000000u | channel(r) << 16 | channel(g) << 8 | channel(b)};
  };
  for (int si = 0; si < count; ++si) {
    BoidBrain& s = m_Brains[static_cast<size_t>(si)];
    if (!s.active) continue;
    float nearest = kNewFlockFarAway;
    // Starts from the leader s already has, so another one must be nearer to win it over.
    if (s.leader >= 0) nearest = NewFlockLength2(m_Brains[static_cast<size_t>(s.leader)].position - s.position);
    for (int wi = si + 1; wi < count; ++wi) {
      BoidBrain& w = m_Brains[static_cast<size_t>(wi)];
      if (!w.active) continue;
      const float d2 = NewFlockLength2(w.position - s.position);
      if (m_UseLeaders) ElectLeader(wi, si, nearest, d2);
      if (d2 < m_Separation2) {
        const vec3 v = SeparationForce(wi, si);
        if (w.leader != si) s.separation += v;
      }
      if (d2 <= m_Vision2) {
        // A leader does not count its followers as neighbours; otherwise it would be drawn back to
        // the group it should lead.
        if (w.leader != si) {
          ++s.neighbours;
          s.positionSum += w.position;
          s.headingSum += w.heading;
        }
        if (s.leader == wi) {
          s.seek = Seek(w.position, s, 1.0f);
          // Skips the sums of w for the same reason: s follows it.
          continue;
        }
        ++w.neighbours;
        w.positionSum += s.position;
        w.headingSum += s.heading;
      }
      // Followers seek their leader even when it is out of sight.
      if (s.leader == wi) {
        s.seek = Seek(w.position, s, 1.0f);
      } else if (w.leader == si) {
        w.seek = Seek(s.position, w, 1.0f);
      }
    }
    bool ownTarget = true;
    if (m_UseLeaders) {
      // No leader within following range, so s leads itself and draws a target.
      if (!s.isLeader && nearest > m_Follow2) MakeLeader(si);
      if (!s.isLeader) {
        ownTarget = false;
      } else if (s.nextRetargetTime < now || NewFlockLength2(s.target - s.position) <= m_ArrivalRadiusSq) {
        s.target = GetRandomTargetPoint();
        s.nextRetargetTime =
            now + m_RetargetTimeMin + (m_RetargetTimeMax - m_RetargetTimeMin) * m_JobRandom.Float(1.0f);
      }
      // Leaders seek at 60 percent of top speed while followers may use all of it, so the group
      // can catch up.
      if (s.isLeader) s.seek = Seek(s.target, s, 0.6f);
    } else {
      Wander(si, now);
      s.seek = Seek(s.target, s, 1.0f);
    }
    (void)ownTarget;
    const int n = s.neighbours;
    vec3 cohesion, alignment;
    if (n > 0) {
      // Inside this branch n is at least one; a boid without neighbours has neither cohesion nor
      // alignment.
      const float inverse = 1.0f / static_cast<float>(n);
      cohesion = Seek(s.positionSum * inverse, s, 1.0f);
      alignment = (s.headingSum * inverse - s.heading) * s.maxSpeed;
    }
    const vec3 bounds = BoundsForce(s);
    const vec3 noise = NoiseAvoidanceForce(s, now);
    s.steering = s.separation * m_Weights[0] + cohesion * m_Weights[1] + alignment * m_Weights[2] +
                 s.seek * m_Weights[3] + noise * m_Weights[4] + bounds * m_Weights[5];
    if (n > 0) {
      line(s.position, s.position + s.separation * (0.1f * m_RawWeights[0]), 1, 0, 0);
      line(s.position, s.position + cohesion * (0.1f * m_RawWeights[1]), 0, 1, 0);
      line(s.position, s.position + alignment * (0.1f * m_RawWeights[2]), 0, 0, 1);
    }
    line(s.position, s.position + s.seek * (0.1f * m_RawWeights[3]), 0.66f, 0, 0.66f);
    line(s.position, s.position + bounds * (0.1f * m_RawWeights[5]), 0.66f, 0.66f, 0);
    // Kept for ElectLeader in the next job.
    s.previousNeighbours = n;
    // The pair loop only adds, so the sums must start the next job at zero. Clearing them here is
    // early enough: later rounds look at brains behind their own index and do not touch this one
    // again.
    s.separation = vec3();
    s.positionSum = vec3();
    s.headingSum = vec3();
    s.seek = vec3();
    s.neighbours = 0;
  }
  m_LineCount = lines;
}

// ---- the worker ----

bool NewBoidsFlock::StartJobThread() {
  // A second call keeps the running worker.
  if (m_Thread.has_handle) return true;
  m_Event = os::CreateAutoResetEvent(false);
  if (!m_Event) {
    CrashLog("NewBoidsFlock \"%s\": no wake-up event, its steering runs on the main thread\n", GetName());
    m_NoWorkerReported = true;
    return false;
  }
  m_Quit.store(false, std::memory_order_release);
  m_JobRunning.store(false, std::memory_order_release);
  // On failure the event is closed again and the flock lives on without a worker: StartUpdate then
  // steers on the main thread.
  if (!StartThread(&NewBoidsFlock::WorkerMain, this, &m_Thread, 0)) {
    os::CloseEvent(m_Event);
    m_Event = nullptr;
    CrashLog("NewBoidsFlock \"%s\": no worker thread, its steering runs on the main thread\n", GetName());
    m_NoWorkerReported = true;
    return false;
  }
  return true;
}

uint32_t NewBoidsFlock::WorkerMain(void* argument, ThreadRecord* record) {
  (void)record;
  auto* flock = static_cast<NewBoidsFlock*>(argument);
  for (;;) {
    os::WaitForEvent(flock->m_Event, os::kWaitInfinite);
    // Looked at before the job flag, so a worker told to quit leaves an unstarted job to
    // StopJobThread.
    if (flock->m_Quit.load(std::memory_order_acquire)) break;
    if (!flock->m_JobRunning.load(std::memory_order_acquire)) continue;
    // While m_HoldWorker is set the job waits, with m_JobRunning still up; quitting ends the hold,
    // so the join cannot hang on it.
    while (flock->m_HoldWorker.load(std::memory_order_acquire) && !flock->m_Quit.load(std::memory_order_acquire))
      std::this_thread::yield();
    flock->RunJobHere();
  }
  flock->m_Quit.store(false, std::memory_order_release);
  return 0;
}

void NewBoidsFlock::StopJobThread() {
  if (m_Thread.has_handle) {
    // Set before the signal: a worker that woke without seeing it would sleep again, and the join
    // would wait for ever.
    m_Quit.store(true, std::memory_order_release);
    os::SignalEvent(m_Event);
    JoinThread(&m_Thread);
    m_Thread = ThreadRecord{};
  }
  // Closed after the join, because the worker waits on this event until then.
  if (m_Event) os::CloseEvent(m_Event);
  m_Event = nullptr;
  // A job the worker left undone is done here, so no result is dropped.
  if (m_JobRunning.load(std::memory_order_acquire)) RunJobHere();
}

// ---- nature ----

void NewBoidsFlock::RegisterWithNature() {
  // Called from OnCreate, OnPostCreate and PostLoad: the first call that finds a nature registers
  // the flock, and later ones do nothing.
  if (m_Registered) return;
  auto* module = dynamic_cast<BrimelModule*>(GetLevel());
  auto* nature = module ? dynamic_cast<Nature*>(module->GetNature()) : nullptr;
  if (!nature) return;
  nature->RegisterNewFlock(this);
  m_Registered = true;
}

void NewBoidsFlock::UnregisterFromNature() {
  if (!m_Registered) return;
  auto* module = dynamic_cast<BrimelModule*>(GetLevel());
  if (auto* nature = module ? dynamic_cast<Nature*>(module->GetNature()) : nullptr) nature->UnregisterNewFlock(this);
  // Cleared even when the nature is already gone.
  m_Registered = false;
}

// ---- save ----

void NewBoidsFlock::Save(ISaveFile* file) {
  // Load reads the values in exactly this order, so a change here needs the same change there.
  FileChunk chunk(SgCreateChunk(file, kSaveChunkId));
  if (!chunk) return;
  ControlObject::Save(&chunk);
  ISGChunk* out = chunk.GetChunk();
  out->WriteBool(m_UseLeaders);
  for (float w : m_RawWeights) out->WriteFloat(w);
  out->WriteString(m_BoidBrainClassName.c_str());
  out->WriteString(m_BoidBodyClassName.c_str());
  out->WriteString(m_BoidMeshName.c_str());
  out->WriteFloat(m_VisionRange);
  out->WriteFloat(m_LeaderRange);
  out->WriteFloat(m_MinSeparation);
  out->WriteBool((m_Flags & FLOCK_THREADED) != 0);
  out->WriteBool((m_Flags & FLOCK_ACTIVE) != 0);
  out->WriteInt(m_Population);
  // Writes exactly as many references as the count says, null for a missing body, so the noises
  // behind them stay in place.
  for (int i = 0; i < m_Population; ++i) {
    IBoidBody* body = i < static_cast<int>(m_Brains.size()) ? m_Brains[static_cast<size_t>(i)].body : nullptr;
    SgSaveObjectRef(&chunk, dynamic_cast<ISaveGame*>(body));
  }
  out->WriteInt(static_cast<int>(m_ActiveNoises.size()));
  // Only the active noises are kept; those still pending are not saved.
  for (const NoiseRecord& noise : m_ActiveNoises) {
    out->WriteFloat(noise.expiry);
    out->WriteVec3(noise.position);
    out->WriteInt(noise.type);
  }
}

void NewBoidsFlock::Load(ISaveFile* file) {
  FileChunk chunk(SgOpenChunk(file));
  // A chunk of another kind leaves the flock untouched.
  if (chunk.GetID() != kSaveChunkId) return;
  // Done while m_Flags still tells of the old worker, as the flags are replaced below.
  if (m_Flags & FLOCK_THREADED) StopJobThread();
  WaitForJob();
  ControlObject::Load(&chunk);
  ISGChunk* in = chunk.GetChunk();
  m_UseLeaders = in->ReadBool();
  for (float& w : m_RawWeights) w = in->ReadFloat();
  m_BoidBrainClassName = in->ReadString().c_str();
  m_BoidBodyClassName = in->ReadString().c_str();
  m_BoidMeshName = in->ReadString().c_str();
  m_VisionRange = in->ReadFloat();
  m_LeaderRange = in->ReadFloat();
  m_MinSeparation = in->ReadFloat();
  const bool threaded = in->ReadBool();
  const bool active = in->ReadBool();
  SetFlockFlags((threaded ? FLOCK_THREADED : 0) | (active ? FLOCK_ACTIVE : 0));
  const int population = in->ReadInt();
  // The bodies the level made before the load are the saved ones or stale:
  // the load deletes the stale ones, so none is deleted here.
  for (BoidBrain& brain : m_Brains) {
    // Cuts the old bodies loose from this flock; those that the save names are tied to it again
    // below.
    if (brain.body) brain.body->SetFlock(nullptr);
  }
  m_Brains.clear();
  // The bound and the checks in the loop keep a damaged count from running far past the data.
  const int references = in->Failed() ? 0 : std::clamp(population, 0, 100000);
  for (int i = 0; i < references && !in->Failed() && in->DataRemaining() > 0; ++i) {
    auto* body = dynamic_cast<IBoidBody*>(SgLoadObjectRef(&chunk));
    if (!body) continue;
    BoidBrain brain;
    brain.flock = this;
    brain.body = body;
    body->SetFlock(this);
    brain.maxSpeed = body->GetMaxSpeed();
    brain.active = active;
    m_Brains.push_back(brain);
  }
  m_Population = static_cast<int>(m_Brains.size());
  m_ActiveNoises.clear();
  m_PendingNoises.clear();
  const int noises = in->ReadInt();
  // One noise takes 20 bytes: the time 4, the position 12, the type 4.
  for (int i = 0; i < noises && !in->Failed() && in->DataRemaining() >= 20; ++i) {
    NoiseRecord noise;
    noise.expiry = in->ReadFloat();
    noise.position = in->ReadVec3();
    noise.type = in->ReadInt();
    m_ActiveNoises.push_back(noise);
  }
}

void NewBoidsFlock::PostLoad() {
  EditorRenderableObject::PostLoad();
  SnapshotTransform();
  ComputeRanges();
  NormaliseWeights();
  m_JobRandom = NewFlockJobStream(GetStableSeed());
  m_JobLate = false;
  // Leadership is not saved, so the election starts over with brain 0, after the transform and the
  // stream it needs are ready.
  if (m_UseLeaders) {
    for (BoidBrain& brain : m_Brains) {
      brain.isLeader = false;
      brain.leader = -1;
    }
    if (!m_Brains.empty()) MakeLeader(0);
  }
  // Cleared so that the flock registers with the nature that stands after the load.
  m_Registered = false;
  RegisterWithNature();
  if (m_Flags & FLOCK_ACTIVE) RespawnBoidsInPlace();
  // Last, when the brains have been refreshed from their bodies; Load has stopped the former
  // worker.
  if (m_Flags & FLOCK_THREADED) StartJobThread();
}

void NewBoidsFlock::DescribeState(std::string& out) {
  WaitForJob();
  // snprintf cuts a longer text at 199 characters.
  char text[200];
  std::snprintf(text, sizeof(text), "population=%d leaders=%d jobs=%lld late=%lld threaded=%s noises=%zu", m_Population,
                CountLeaders(), GetJobsRun(), m_LateJobs, (m_Flags & FLOCK_THREADED) ? "yes" : "no",
                m_ActiveNoises.size());
  out += text;
}
