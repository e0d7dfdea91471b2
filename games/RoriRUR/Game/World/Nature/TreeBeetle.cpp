/*
 * Moves a beetle over the bark of one tree by keeping a ring of poses computed ahead of it. Spawn
 * fills the ring from the start pose; after that, each walking frame puts the beetle on the next
 * pose and computes a new one into the slot it just left. Line tests against the tree find the
 * bark, while random turns, a height band and pauses vary the walk. m_Index marks the pose shown,
 * and the slot before it holds the newest. m_InUse guards the shared s_Live count, so starting or
 * stopping twice counts once.
 */
#include "games/RoriRUR/Game/World/Nature/TreeBeetle.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "foundation/Math/MathHelpers.h"
#include "games/GameEngine/ClassRegistration.h"
#include "games/GameEngine/EngineServices.h"
#include "games/RoriRUR/Game/Game/BrimelGame.h"
#include "games/RoriRUR/Game/Levels/Level.h"
#include "games/RoriRUR/Game/World/FXDefsManager.h"
#include "games/RoriRUR/Game/World/Nature/Nature.h"
#include "platform/engine/core/object_manager.h"
#include "platform/engine/level/level.h"
#include "platform/engine/services/tools.h"

CRTTIGameScript<TreeBeetle> TreeBeetle::s_RTTI("TreeBeetle", TreeBeetle::kClassId, &NoRTTIFields, &Actor::s_RTTI);

namespace {

const CRTTIVoidMethod g_TreeBeetleStopMethod(&TreeBeetle::s_RTTI, "Stop", &ScriptMethod<TreeBeetle, &TreeBeetle::Stop>);

constexpr uint32_t kBeetleClearedFlags = 0x40000024;
constexpr uint32_t kBeetleSetFlags = 0x101B8009;
constexpr uint32_t kBeetlePostUpdateMask = 0x2000000;
constexpr float kBeetleTiny = 0.001f;
constexpr float kBeetleProbeDepth = 10.0f;
// The first line test starts this far off the bark: a test that begins on
// the surface would meet it at once.
constexpr float kBeetleLift = 0.01f;

float BeetleRandom(float low, float high) { return Nature::Random().FloatInRange(low, high); }

// Without the tools service the vector comes back unturned.
vec3 BeetleRotate(const vec3& v, float degrees, const vec3& axis) {
  return g_pTools ? g_pTools->RotateVectorAroundAxis(v, degrees, axis) : v;
}

// The clip change blends over the given seconds on the whole model.
void ModelSetAnimMorphTime(IModelObject& model, float seconds) { model.SetAnimMorphTime("", seconds, true, 0); }

bool BeetleNonZero(const vec3& v) { return v.x != 0.0f || v.y != 0.0f || v.z != 0.0f; }

// Degrees between two vectors seen from above the trunk's axis: the z
// component dropped, as the bark's turns are measured.
float BeetleFlatAngle(vec3 a, vec3 b) {
  a.z = 0.0f;
  b.z = 0.0f;
  if (a.Normalize() <= 0.0f || b.Normalize() <= 0.0f) return 0.0f;
  return std::acos(std::clamp(Dot(a, b), -1.0f, 1.0f)) * 57.29578f;
}

}  // namespace

int TreeBeetle::s_Live = 0;

TreeBeetle::TreeBeetle() { SetMeshName(kMeshName); }

// The three effect files have to match the names LoadDeathEffects builds.
void TreeBeetle::ListResources(std::vector<std::string>& list) {
  list.push_back(std::string(kMeshName) + ";skins=default");
  list.push_back(std::string(kDeathEffect) + "_particle.fx");
  list.push_back(std::string(kDeathEffect) + "_emiter.fx");
  list.push_back(std::string(kDeathEffect) + "_trace.fx");
}

void TreeBeetle::OnCreate() {
  Actor::OnCreate();
  ClearFlag(kBeetleClearedFlags);
  SetFlag(kBeetleSetFlags);
  // Starts the clock for random turns, so the first one waits for the full m_RandomTurnDelay.
  m_LastRandomTurn = Now();
}

void TreeBeetle::OnDestroy() {
  UnloadDeathEffects();
  if (m_InUse) --s_Live;
  m_InUse = false;
  Actor::OnDestroy();
}

void TreeBeetle::OnActivateOnModule() {
  Actor::OnActivateOnModule();
  RegisterFrameHandler(kBeetlePostUpdateMask);
  if (!m_InUse) ++s_Live;
  m_InUse = true;
}

// Any hit triggers Stop, whatever its amount, type or place. The call goes through the script
// method with a delay of zero.
void TreeBeetle::OnTakeDamage(float amount, int damageType, IGSObject* attacker, const vec3& point,
                              const vec3& direction, int element) {
  (void)amount, (void)damageType, (void)attacker, (void)point, (void)direction, (void)element;
  CallMethodIn(&g_TreeBeetleStopMethod, 0.0f);
}

// Owner and tree are kept as IDs and looked up at each use, so the beetle holds no pointer to an
// object that may be deleted in the meantime.
void TreeBeetle::SetOwner(IGSObject* owner) { m_OwnerId = owner ? owner->GetID() : 0; }

void TreeBeetle::SetTreeModel(IGSObject* tree) { m_TreeModelId = tree ? tree->GetID() : 0; }

IGSObject* TreeBeetle::GetTreeModel() const {
  return m_TreeModelId ? engine::ObjectManager().FindObjectByID(m_TreeModelId) : nullptr;
}

// Tells the owning Nature first, then ends the frame updates and gives up the place in s_Live. The
// negative update time makes OnPostUpdate return at once.
void TreeBeetle::Remove() {
  if (auto* owner = dynamic_cast<Nature*>(m_OwnerId ? engine::ObjectManager().FindObjectByID(m_OwnerId) : nullptr)) {
    owner->RemoveBeetle(this);
  }
  DeactivateOnModule();
  UnregisterFrameHandler();
  if (m_InUse) --s_Live;
  m_InUse = false;
  m_LastUpdateTime = -1.0f;
}

// The start pose members must be set before this call, since the ring is built from them. It fails
// when the instance has no box or any step of the ring finds no bark, and s_Live is then
// unchanged.
bool TreeBeetle::Spawn(int instance) {
  const ILevel* level = GetLevel();
  ISimpleObjects* objects = level ? level->GetSimpleObjects() : nullptr;
  aabb box;
  if (!objects || !objects->GetInstanceBox(instance, box)) return false;
  m_TreeInstance = instance;
  m_TreeId = objects->GetInstancePersistentId(instance);
  // The wider horizontal side counts: half extents of 30 and 40 give a diameter of 80.
  m_TreeDiameter = 2.0f * std::max(box.halfExtents.x, box.halfExtents.z);
  const float dt = GetTimeDelta();
  // A frame time of zero gives a zero step length, which Step refuses, so the spawn fails.
  if (!SimulateSteps(std::min(dt * m_TurnSpeed, 360.0f), std::min(dt * kWalkSpeed, kMaxFirstStep))) return false;
  SmoothPath();
  // A beetle made active at its creation hears no activation: the owner's
  // activation after this is then no news to it.
  RegisterFrameHandler(kBeetlePostUpdateMask);
  if (!m_InUse) ++s_Live;
  m_InUse = true;
  SetLocalScale(vec3(kScale, kScale, kScale));
  SchedulePause();
  return true;
}

// Chains kRing steps, each starting from the pose the last one produced. Index 0 is then the pose
// to show first and the last slot the newest.
bool TreeBeetle::SimulateSteps(float turn, float length) {
  vec3 up = m_StartUp, forward = m_StartForward, position = m_StartPosition;
  for (int i = 0; i < kRing; ++i) {
    size_t k = static_cast<size_t>(i);
    if (!Step(up, forward, position, turn, length, m_Ups[k], m_Forwards[k], m_Positions[k])) return false;
    up = m_Ups[k], forward = m_Forwards[k], position = m_Positions[k];
  }
  m_Index = 0;
  return true;
}

// Counts forward steps from a to b around the ring. With b just behind a the result is kRing - 1,
// the whole path ahead; an index out of range gives 0.
int TreeBeetle::StepsBetween(int a, int b) {
  if (a < 0 || b < 0 || a >= kRing || b >= kRing) return 0;
  return (b - a + kRing) % kRing;
}

void TreeBeetle::PlayWalkAnimation() {
  ModelSetAnimMorphTime(*this, 0.1f);
  m_WalkAnimation = PlayAnim("Spider_Walk", "bonebody", true, 0.0f) ? 1 : -1;
}

void TreeBeetle::PlayStillAnimation() {
  ModelSetAnimMorphTime(*this, 0.1f);
  m_WalkAnimation = PlayAnim("Null", "bonebody", true, 0.0f) ? 1 : -1;
}

// Sets the next pause relative to now. At time 100, draws of 5 and 2 mean walking until 105 and
// standing still until 107.
void TreeBeetle::SchedulePause() {
  m_PauseStart = Now() + BeetleRandom(3.0f, 7.0f);
  m_PauseEnd = m_PauseStart + BeetleRandom(1.0f, 3.0f);
}

// Tests the tree's model when one is set and can be found, otherwise the level's static instance.
// This lets the walk go on when a model has taken the instance's place.
bool TreeBeetle::LineTest(const vec3& from, const vec3& to, vec3& hit, vec3& normal) const {
  if (auto* model = dynamic_cast<IModelObject*>(GetTreeModel())) return model->RaytraceMe(from, to, hit, normal);
  const ILevel* level = GetLevel();
  ISimpleObjects* objects = level ? level->GetSimpleObjects() : nullptr;
  return objects && objects->LineTest(m_TreeInstance, from, to, hit, normal);
}

// Computes the pose one step further along the bark. The outputs are written only after both line
// tests succeed, so a step that finds no way leaves the target slot as it was.
bool TreeBeetle::Step(const vec3& up0, const vec3& forward0, const vec3& position0, float turn, float length,
                      vec3& up1, vec3& forward1, vec3& position1) {
  (void)turn;
  // m_RemainingTurn is not reduced from step to step: it sets the rate until m_Steer is reached.
  // With 2 degrees left and a rate of -3, the step turns by -2 and the turn ends.
  float turnStep = m_RemainingTurn / static_cast<float>(kRing);
  const float left = BeetleFlatAngle(m_Steer, forward0);
  if (left <= std::fabs(turnStep)) {
    m_RemainingTurn = 0.0f;
    m_Steer = forward0;
    turnStep = turnStep < 0.0f ? -left : left;
  }
  vec3 forward = BeetleRotate(forward0, turnStep, up0);
  // Removes the part of forward that points along up, keeping the direction in the bark's plane.
  // Up (0,1,0) and forward (1,1,0) give (1,0,0). If the two are nearly parallel nothing is left,
  // and the step fails.
  forward = Cross(up0, Cross(forward, up0));
  if (forward.Normalize() <= kBeetleTiny) return false;
  if (std::fabs(length) < kBeetleTiny) return false;
  // The probe lies ahead of and above the start. From the origin, with up (0,1,0), forward (1,0,0)
  // and length 2, it is (2,2,0). The way there must be clear, and the line from it down to
  // (2,-8,0) must meet bark, whose hit point and normal become the new position and up.
  const vec3 probe = position0 + (forward + up0) * length;
  vec3 hit, normal;
  if (LineTest(position0 + up0 * kBeetleLift, probe, hit, normal)) return false;
  if (!LineTest(probe, probe - up0 * kBeetleProbeDepth, hit, normal)) return false;
  m_LastNormal = up1;
  m_LastStepLength = length;
  position1 = hit;
  up1 = normal;
  forward1 = forward;
  return BeetleNonZero(up1) && BeetleNonZero(forward1);
}

void TreeBeetle::SmoothPath() { SmoothSegment(m_Index, PrevIndex(m_Index)); }

// Blends the up vectors between two slots so the body tilts gradually over uneven bark; the end
// slots, positions and forwards stay untouched. With n = 4, the first slot after a gets three
// quarters of a's up and one quarter of b's. Both indices must lie within the ring.
void TreeBeetle::SmoothSegment(int a, int b) {
  const int n = StepsBetween(a, b);
  const vec3 first = m_Ups[static_cast<size_t>(a)], last = m_Ups[static_cast<size_t>(b)];
  int k = NextIndex(a);
  for (int step = 1; step < n; ++step, k = NextIndex(k)) {
    const float f = static_cast<float>(step) / static_cast<float>(n);
    vec3 up = first * (1.0f - f) + last * f;
    up.Normalize();
    m_Ups[static_cast<size_t>(k)] = up;
  }
}

// Gives 0 at the bottom of the tree's box and 1 at its top: with centre 100 and half extent 50, a
// height of 125 gives 0.75. The result is -1 when there is no box, the box is flat, or the
// position lies outside its height.
float TreeBeetle::GetRelativeHeight(const vec3& position) const {
  const ILevel* level = GetLevel();
  ISimpleObjects* objects = level ? level->GetSimpleObjects() : nullptr;
  aabb box;
  if (!objects || !objects->GetInstanceBox(m_TreeInstance, box)) return -1.0f;
  const float c = box.centre.y, e = box.halfExtents.y;
  if (position.y < c - e || position.y > c + e || !(2.0f * e > 0.0f)) return -1.0f;
  return (position.y - (c - e)) / (2.0f * e);
}

void TreeBeetle::SteerFrom(const vec3& position, const vec3& forward, const vec3& up) {
  const float h = GetRelativeHeight(position);
  if (h < m_BandLow) {
    m_RemainingTurn = 90.0f, m_Steer = vec3(0.0f, 1.0f, 0.0f);
  } else if (h > m_BandHigh) {
    m_RemainingTurn = 90.0f, m_Steer = vec3(0.0f, -1.0f, 0.0f);
  } else {
    // Inside the band the target is the current direction turned by the same random angle, so sign
    // and target agree.
    m_RemainingTurn = BeetleRandom(-90.0f, 90.0f);
    m_Steer = BeetleRotate(forward, m_RemainingTurn, up);
  }
}

void TreeBeetle::TurnRandomly() {
  const size_t k = static_cast<size_t>(PrevIndex(m_Index));
  SteerFrom(m_Positions[k], m_Forwards[k], m_Ups[k]);
}

void TreeBeetle::TurnRandomlyIfDue() {
  if (Now() - m_LastRandomTurn <= m_RandomTurnDelay) return;
  TurnRandomly();
  m_LastRandomTurn = Now();
  m_RandomTurnDelay = BeetleRandom(3.0f, 7.0f);
}

void TreeBeetle::UpdatePause() {
  const float now = Now();
  const bool paused = m_PauseStart <= now && now < m_PauseEnd;
  // Acts only when the state changes, so the clips are not restarted every frame. The next pause
  // is drawn as this one ends.
  if (paused == m_Paused) return;
  if (paused) {
    PlayStillAnimation();
  } else {
    SchedulePause();
    PlayWalkAnimation();
  }
  m_Paused = paused;
}

void TreeBeetle::AdvanceAlongPath() {
  m_Index = NextIndex(m_Index);
  const size_t k = static_cast<size_t>(m_Index);
  FromUpForwardPos(m_Ups[k], m_Forwards[k], m_Positions[k]);
  SetLocalScale(vec3(kScale, kScale, kScale));
  const float h = GetRelativeHeight(m_Positions[k]);
  // The three second gap gives a correction time to work before it is issued again: after one at
  // time 10, the next comes later than 13.
  if ((h < m_BandLow || h > m_BandHigh) && Now() - m_LastHeightSteer > 3.0f) {
    m_RemainingTurn = 90.0f;
    m_Steer = h < m_BandLow ? vec3(0.0f, 1.0f, 0.0f) : vec3(0.0f, -1.0f, 0.0f);
    m_LastHeightSteer = Now();
  }
}

void TreeBeetle::OnPostUpdate() {
  if (m_LastUpdateTime < 0.0f) return;
  const auto* level = dynamic_cast<const Level*>(GetLevel());
  if (level) {
    // Measured from the start position, not from where the beetle has walked to; squared values
    // avoid a square root.
    const vec3 apart = level->GetViewPosition() - m_StartPosition;
    if (Dot(apart, apart) > kDespawnDistance * kDespawnDistance) {
      Remove();
      return;
    }
  }
  const float now = Now();
  const float dt = now - m_LastUpdateTime;
  // Updated during pauses too, so the time spent standing still does not turn into one long step
  // afterwards.
  m_LastUpdateTime = now;
  // Taken before AdvanceAlongPath moves m_Index. With old = 0 the beetle is shown at slot 1, and
  // slot 0 is refilled from the newest pose in slot kRing - 1.
  const int old = m_Index;
  if (!(dt > 0.01f)) return;
  UpdatePause();
  if (m_Paused) return;
  AdvanceAlongPath();
  TurnRandomlyIfDue();
  const size_t from = static_cast<size_t>(PrevIndex(old)), into = static_cast<size_t>(old);
  if (!Step(m_Ups[from], m_Forwards[from], m_Positions[from], 0.0f, dt * kWalkSpeed, m_Ups[into], m_Forwards[into],
            m_Positions[into])) {
    // No way forward was found: an immediate pause replaces the scheduled one, and UpdatePause
    // switches the clip on a later frame.
    m_PauseStart = now;
    m_PauseEnd = now + kFailedStepPause;
    return;
  }
  const vec3 d = m_Ups[into] - m_Ups[from];
  // An unchanged up vector needs no new blend.
  if (Dot(d, d) > 0.0f) SmoothPath();
}

void TreeBeetle::LoadDeathEffects() {
  // Releases what an earlier call loaded, so that loading twice does not hold the definitions
  // twice.
  UnloadDeathEffects();
  m_DeathEmitter = LoadEffectDefOf(this, std::string(kDeathEffect) + "_emiter.fx", FXDefEntry::kEmitter);
  m_DeathParticle = LoadEffectDefOf(this, std::string(kDeathEffect) + "_particle.fx", FXDefEntry::kParticle);
  m_DeathTrace = LoadEffectDefOf(this, std::string(kDeathEffect) + "_trace.fx", FXDefEntry::kTrace);
}

void TreeBeetle::UnloadDeathEffects() {
  if (m_DeathEmitter) ReleaseEffectDefOf(m_DeathEmitter, FXDefEntry::kEmitter);
  if (m_DeathParticle) ReleaseEffectDefOf(m_DeathParticle, FXDefEntry::kParticle);
  if (m_DeathTrace) ReleaseEffectDefOf(m_DeathTrace, FXDefEntry::kTrace);
  // Zero means not loaded, so a second call, for instance from OnDestroy, releases nothing.
  m_DeathEmitter = m_DeathParticle = m_DeathTrace = 0;
}

void TreeBeetle::DescribeState(std::string& out) {
  char text[256];
  const vec3 at = GetWorldPosition();
  std::snprintf(text, sizeof(text), "in-use=%d tree=%d index=%d paused=%d on-model=%d at=(%.0f,%.0f,%.0f)", m_InUse,
                m_TreeId, m_Index, m_Paused, m_TreeModelId != 0, at.x, at.y, at.z);
  out += text;
}
