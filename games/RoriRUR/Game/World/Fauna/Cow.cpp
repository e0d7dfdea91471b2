/*
 * Runs a cow that plays random idle animations until it gets a waypoint, then walks or runs leg by
 * leg along the waypoint chain. SetWaypoint sets up a leg; StepCow, called from the physics step
 * or after the frame's update, steers, brakes and takes the state from starting to moving to
 * stopping and back to idle. It moves only m_WalkPosition and m_WalkForward, which OnPostUpdate
 * writes to the object. Root motion in the animations sets the pace of starts and stops. Death
 * ends the walk and starts a timer that removes the cow once it is out of sight.
 */
#include "games/RoriRUR/Game/World/Fauna/Cow.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "games/RoriRUR/Game/AI/Placed/Waypoint.h"
#include "games/RoriRUR/Game/Save/SaveGame.h"
#include "games/RoriRUR/Game/Save/SaveHelpers.h"
#include "games/RoriRUR/Game/World/EffectFileNames.h"
#include "games/RoriRUR/Game/World/FXDefsManager.h"
#include "games/RoriRUR/Game/World/Water.h"
#include "platform/engine/core/object_manager.h"
#include "platform/engine/core/rtti_field.h"
#include "platform/engine/level/level.h"
#include "platform/engine/media/fx_manager.h"
#include "platform/engine/physics/ode_physics_bind.h"
#include "scripting/LevelScript/Action.h"

CRTTIGameScript<Cow> Cow::s_RTTI("Cow", Cow::kClassId, &Cow::RegisterFields, &Pawn::s_RTTI);

namespace {

// Indexed by the move constants such as kIdleToWalk and kRun, so the order must match them.
constexpr const char* kCowMoveAnims[] = {"cow_idletowalk", "cow_walktoidle", "Cow_Run", "cow_walk"};
// PlayNewIdleAnim picks by position: 0 to 2 suit any standing cow, 3 needs m_CanEatGrass and 4 to
// 10 are for laying cows. Moving or adding an entry means changing its ranges.
constexpr const char* kCowIdleAnims[] = {"Cow_Idle_A",        "Cow_Idle_B",        "cow_idle_mooing",  "Cow_Eat_A",
                                         "cow_idle_layingA",  "cow_idle_layingB",  "cow_idle_layingC", "cow_idle_layingD",
                                         "cow_idle_layingE",  "cow_idle_layingF",  "cow_idle_laying_mooing"};
constexpr const char* kCowDustRain = "HorseDirt";
constexpr const char* kCowDustDry = "HorseSmoke";
constexpr const char* kCowWater = "HorseWater";
constexpr const char* kCowDeathSound = "cow_death.wav";
constexpr const char* kCowIdleSound = "cow_03.wav";
constexpr const char* kCowRootElement = "OffsetHelper";
constexpr float kCowPi = 3.14159265358979f;
// Compared with the other actor's health in OnODECollision, not with a mass.
constexpr float kCowHeavyActor = 200.0f;

vec3 CowFlat(const vec3& v) { return vec3(v.x, 0.0f, v.z); }

}  // namespace

void Cow::RegisterFields() {
  RTTIFields<Cow> f(s_RTTI);
  f.Interface(iact_ChangeWaypoint::s_RTTI);
  f.Pointer(&Cow::m_CurrentWayPoint, Waypoint::s_RTTI, "m_CurrentWayPoint",
            "f:EDIT;e:BROWSE_OBJECT|CONTEXT;c:Cow;d:The cow point that the cow should go to first;")
      .Compress<int>(1, -1, 1000, 0, "int");
  f.Value<CRTTIFieldBool>(&Cow::m_DisappearOnStart, "m_DisappearOnStart",
                          "f:EDIT;e:CHECKBOX;c:Cow;d:If the cow should start disappeared;")
      .Compress<bool>(4, false, true, 2, "bool");
  f.Value<CRTTIFieldBool>(&Cow::m_CanEatGrass, "m_CanEatGrass",
                          "f:EDIT;e:CHECKBOX;c:Cow;d:If this cow can play idle anim with eating grass;")
      .Compress<bool>(4, false, true, 2, "bool");
  f.Value<CRTTIFieldFloat>(&Cow::m_RunSpeed, "m_RunSpeed", "f:EDIT;e:CHECKBOX;c:Cow;d:When cow is running this is its speed;");
  f.Value<CRTTIFieldFloat>(&Cow::m_WalkSpeed, "m_WalkSpeed", "f:EDIT;e:CHECKBOX;c:Cow;d:When cow is walking this is its speed;");
  f.Value<CRTTIFieldBool>(&Cow::m_IdleLayingCow, "m_IdleLayingCow",
                          "f:EDIT;e:CHECKBOX;c:Cow;d:If this is an idle laying cow;")
      .Compress<bool>(4, false, true, 2, "bool");
  f.Value<CRTTIFieldBool>(&Cow::m_PlaySoundOnRunStart, "m_PlaySoundOnRunStart",
                          "f:EDIT;e:CHECKBOX;c:Cow;d:If the cow can play a moo sound when starting to run;")
      .Compress<bool>(4, false, true, 2, "bool");
  f.EnumValue<WalkType>(&Cow::m_WalkType, "m_WalkType", "f:EDIT;c:Cow;d:Walking type of the cow;",
                        {{CowWalking, "Cow::CowWalking", ""}, {CowRunning, "Cow::CowRunning", ""}});
}

Cow::Cow() : m_Sounds("Data/Sounds/Animals/Cow/", "cow", 0, 1.0f, 250.0f) {
  fHealth = 1000.0f;
  fBodyMass = 500.0f;
  m_sDeadPhysicsScript = qrv::string("CowRagdoll.phx");
  m_EmitterOffsets[0] = vec3(0.0f, 0.0f, 70.0f);
  m_EmitterOffsets[1] = vec3(0.0f, 0.0f, -70.0f);
}

Cow::~Cow() = default;

// ---- life ----

void Cow::OnCreate() {
  // Each cow draws its own idles from its place in the level; the actor's
  // creation draws there too, so that cows in a level move no racer.
  m_Rng = RandomStream(GetStableSeed() * 0x9E3779B97F4A7C15ULL);
  m_Rng.Run([this] { Pawn::OnCreate(); });
  ClearFlag(4);
  LoadHoofFx();
  StartHoofFx();
}

// The cow keeps out of the level's actor lists: the AI walking past would
// count it among those about them, and a loaded game's lists would not
// match the saving game's.
void Cow::OnPostCreate() {
  Pawn::OnPostCreate();
  if (m_DisappearOnStart) Disappear(nullptr);
}

void Cow::OnActivateOnModule() {
  Pawn::OnActivateOnModule();
  m_WalkPosition = GetWorldPosition();
  m_WalkForward = GetForwardVector();
  m_Standing = true;
  // Activated again on its way (the race's start activates the level's
  // objects once more): the walk goes on.
  if (m_Current.waypoint) return;
  m_CowState = kIdle;
  m_Speed = 0.0f;
  SetCowPhysics(false);
  PlayNewIdleAnim();
  if (Waypoint* first = m_CurrentWayPoint) {
    // Cleared first, so the placed waypoint starts the cow only once; a later activation finds it
    // null and leaves the cow idle.
    m_CurrentWayPoint = nullptr;
    SetWaypoint(first);
  }
}

void Cow::OnDestroy() {
  Pawn::OnDestroy();
  StopHoofFx();
  ReleaseHoofFx();
}

void Cow::Appear(IGSObject* reference) {
  GroupObject::Appear(reference);
  EnableRendering(true);
  ClearFlag(4);
}

// ---- idles ----

void Cow::PlayNewIdleAnim() {
  int index;
  if (m_IdleLayingCow)
    index = 4 + m_Rng.Int(0x7fffffff) % 7;
  else if (m_CanEatGrass)
    index = m_Rng.Int(0x7fffffff) & 3;
  else
    index = m_Rng.Int(0x7fffffff) % 3;
  const int id = GetAnimID(kCowIdleAnims[index]);
  const float rate = m_Rng.FloatInRange(0.8f, 1.2f);
  const float start = m_Rng.FloatInRange(0.0f, m_IdleLayingCow ? 120.0f : 30.0f);
  m_IdleName = kCowIdleAnims[index];
  if (id < 0) return;
  const float frames = GetLastFrame(id) - GetFirstFrame(id);
  // Played once, so that OnAnimEnd can choose the next idle. The start is kept inside the clip:
  // for one of 20 frames, a drawn start of 27 becomes 19.
  PlayAnim(id, 1, false, std::min(start, std::max(frames - 1.0f, 0.0f)), -1.0f);
  SetAnimSpeed(id, rate, true);
}

void Cow::OnAnimEnd(const char* animation) {
  Pawn::OnAnimEnd(animation);
  if (m_CowState == kIdle && !IsDead()) PlayNewIdleAnim();
}

void Cow::OnAnimEvent(const char* animation, const char* event) {
  Pawn::OnAnimEvent(animation, event);
  if (m_CowState != kIdle || IsDead()) return;
  const int head = GetElementID("Bip01 Head");
  if (head >= 0) AttachSoundToElement(head, kCowIdleSound, false, 1.0f, -1.0f, vec3(), 1.0f, 0);
}

// The idle due after a stop, and the dead cow's asking whether it may vanish.
void Cow::OnFrame() {
  Pawn::OnFrame();
  const float dt = GetTimeDelta();
  // A negative delay means no timer is running. With 0.12 s left and frames of 0.05 s, the idle
  // starts on the third frame, at -0.03, and later frames skip this block.
  if (m_IdleDelay >= 0.0f) {
    m_IdleDelay -= dt;
    if (m_IdleDelay < 0.0f && m_CowState == kIdle && !IsDead()) PlayNewIdleAnim();
  }
  if (m_DisappearCheck >= 0.0f) {
    m_DisappearCheck -= dt;
    if (m_DisappearCheck < 0.0f) {
      // Set again before the call, because CheckDisappear ends the timer by writing -1, which the
      // other order would overwrite.
      m_DisappearCheck = 1.0f;
      CheckDisappear();
    }
  }
}

// ---- the path ----

// A waypoint is held with its object's id: one taken from the level since is
// never reached through the pointer again.
Cow::HeldWaypoint Cow::Hold(IWaypoint* waypoint) {
  HeldWaypoint held;
  held.waypoint = waypoint;
  held.object = dynamic_cast<IGSObject*>(waypoint);
  held.id = held.object ? held.object->GetID() : -1;
  // A waypoint that is not also a level object has no id to check by, so it is dropped and counts
  // as none.
  if (!held.object) held.waypoint = nullptr;
  return held;
}

bool Cow::IsLive(const HeldWaypoint& held) {
  // Only the addresses are compared, so a deleted object is never touched; an id that now belongs
  // to another object fails the test too.
  return held.object && engine::ObjectManager().FindObjectByID(held.id) == held.object;
}

void Cow::SetCurrent(IWaypoint* waypoint) {
  m_Current = Hold(waypoint);
  m_Next = m_Current.waypoint ? Hold(m_Current.waypoint->GetNextWaypoint()) : HeldWaypoint();
}

void Cow::SetWalkType(int walkType) {
  m_WalkType = walkType == CowRunning ? CowRunning : CowWalking;
  m_TargetSpeed = m_WalkType == CowRunning ? m_RunSpeed : m_WalkSpeed;
}

void Cow::SetWaypoint(IWaypoint* waypoint, bool stopActivity, bool instant) {
  (void)stopActivity, (void)instant;
  if (!IsDead()) SetWaypoint(waypoint);
}

void Cow::SetWaypoint(IWaypoint* waypoint) {
  if (m_IdleLayingCow) return;
  // True whenever no waypoint is held, which includes a cow still braking after its last one: it
  // goes back to the starting state.
  if (!m_Current.waypoint && waypoint) {
    // At least 100, because the turn rate below is worked out from this speed before the start
    // animation has given a real one.
    m_Speed = std::max(m_Speed, 100.0f);
    if (m_PlaySoundOnRunStart && !m_Sounds.IsEmpty()) {
      const std::string file = m_Rng.Run([this] { return m_Sounds.GetRandomFile(); });
      if (!file.empty()) AttachSound(file.c_str(), false, 1.0f, -1.0f, vec3(), 1.0f, 0);
    }
    m_CowState = kStarting;
    m_IdleName.clear();
    m_TargetSpeed = m_WalkType == CowRunning ? m_RunSpeed : m_WalkSpeed;
    m_MoveAnim = kIdleToWalk;
    PlayMove(kIdleToWalk, true);
    SetCowPhysics(true);
    m_LegStart = GetWorldPosition();
    m_LegEnd = waypoint->GetWaypointPosition();
    m_WalkPosition = GetWorldPosition();
    m_WalkForward = GetForwardVector();
    m_TransitionFrame = 0.0f;
  }
  if (!waypoint) {
    m_TargetSpeed = 0.0f;
    m_CanEatGrass = false;
  } else {
    m_ArrivalDistance = kMinArrivalDistance;
    if (auto* placed = dynamic_cast<Waypoint*>(waypoint)) {
      if (auto* motion = dynamic_cast<IWaypointMotion*>(placed->cMotion))
        m_ArrivalDistance = std::max(kMinArrivalDistance, motion->GetArrivalDistance());
    }
    // A first leg keeps the cow's own place as its start. Later legs begin at the waypoint just
    // left, so m_Current must still be the old one here and SetCurrent comes last.
    if (IsLive(m_Current)) m_LegStart = m_Current.waypoint->GetWaypointPosition();
    m_LegEnd = waypoint->GetWaypointPosition();
    m_IsLastWaypoint = waypoint->GetNextWaypoint() == nullptr;
    const float length = (m_LegEnd - m_LegStart).Length();
    m_TurnRate = 100.0f;
    // At 100 degrees a second a cow circles with a radius of speed * 180 / (100 * pi), or 57.3
    // units at speed 100. On a shorter leg the rate rises until the radius equals the leg, so that
    // the cow does not swing wide of a near waypoint: 40 units give 143 degrees a second.
    if (m_Speed * 180.0f / (100.0f * kCowPi) > length && length > 2.0f) m_TurnRate = m_Speed * 180.0f / (length * kCowPi);
    m_TurnRate = std::clamp(m_TurnRate, 10.0f, 720.0f);
  }
  SetCurrent(waypoint);
}

void Cow::RunWaypointActions(IWaypoint* waypoint) {
  if (auto* placed = dynamic_cast<Waypoint*>(waypoint)) RunActionChain(placed->aActions);
}

// ---- walking ----

float Cow::RootMotionSpeed(int move) const {
  // The distance the root element travels from first to last frame, over the clip's duration: 120
  // units in 30 frames at 30 a second give 120 units a second. A missing clip or element gives 0.
  const int id = GetAnimID(kCowMoveAnims[move]);
  if (id < 0) return 0.0f;
  const float first = GetFirstFrame(id), last = GetLastFrame(id), frequency = GetAnimFreq(id);
  mtx43 from, to;
  if (frequency <= 0.0f || last <= first || !GetBoneTransformAtFrame(id, kCowRootElement, first, from) ||
      !GetBoneTransformAtFrame(id, kCowRootElement, last, to))
    return 0.0f;
  return (to.GetRow(3) - from.GetRow(3)).Length() / ((last - first) / frequency);
}

void Cow::PlayMove(int move, bool loop) {
  const int id = GetAnimID(kCowMoveAnims[move]);
  if (id >= 0) PlayAnim(id, loop ? -1 : 1, false, 0.0f, -1.0f);
}

// The cow walks on its own walker: it sets its place each step and pushes
// through nothing, so a cow crossing the paddock never jostles the race's
// bodies (a walking body of its own shoved the spawned drifters about).
void Cow::SetCowPhysics(bool active) { m_PhysicsActive = active; }

void Cow::SelectMoveAnim() {
  const float walk = RootMotionSpeed(kWalk), run = RootMotionSpeed(kRun);
  const int move = std::fabs(walk - m_Speed) < std::fabs(run - m_Speed) ? kWalk : kRun;
  // Started only on a change, since playing it again each step would hold it at its first frame.
  if (move != m_MoveAnim) {
    PlayMove(move, true);
    m_MoveAnim = move;
  }
  const int id = GetAnimID(kCowMoveAnims[move]);
  const float root = move == kWalk ? walk : run;
  // With walk at 100 and run at 400, a speed of 200 is nearer to walking, so the walk plays at
  // twice its rate and the steps match the ground covered.
  if (id >= 0 && root > 0.0f) SetAnimSpeed(id, m_Speed / root, true);
}

// Follows a start or stop clip with its own frame counter and takes the speed from the root's
// movement, so the body keeps pace with the animation: 1.5 units in a step of 0.02 s set the speed
// to 75. A missing clip ends the transition at once.
void Cow::AdvanceTransition(float dt) {
  const int move = m_CowState == kStopping ? kWalkToIdle : kIdleToWalk;
  const int id = GetAnimID(kCowMoveAnims[move]);
  bool ended = true;
  if (id >= 0 && dt > 0.0f) {
    const float last = GetLastFrame(id);
    const float f0 = std::max(GetFirstFrame(id), m_TransitionFrame);
    const float f1 = std::min(f0 + GetAnimFreq(id) * dt, last);
    m_TransitionFrame = f1;
    ended = f1 >= last;
    mtx43 from, to;
    if (GetBoneTransformAtFrame(id, kCowRootElement, f0, from) && GetBoneTransformAtFrame(id, kCowRootElement, f1, to))
      m_Speed = (to.GetRow(3) - from.GetRow(3)).Length() / dt;
  }
  if (!ended) return;
  if (m_CowState == kStopping) {
    // A cow that came to rest short of the arrival distance still holds its last waypoint, so the
    // actions run here. If StepCow already counted the arrival, m_Current is empty and they do not
    // run twice.
    if (IWaypoint* reached = IsLive(m_Current) ? m_Current.waypoint : nullptr) {
      RunWaypointActions(reached);
      SetWaypoint(nullptr);
    }
    m_Speed = m_TargetSpeed = 0.0f;
    m_MoveAnim = kIdleToWalk;
    m_CowState = kIdle;
    StopAnim();
    SetCowPhysics(false);
    m_IdleDelay = m_Rng.FloatInRange(0.0f, 0.2f);
  } else {
    m_CowState = kMoving;
  }
}

// Forward at the cow's speed, turning toward the direction at its turn rate.
// The physics steps move the cow's own place; the frame sets it once they
// are done, so the walking body never steps it back.
void Cow::WalkTowards(const vec3& direction, float dt) {
  vec3 forward = CowFlat(m_WalkForward);
  if (forward.Length() < 0.001f) forward = vec3(0.0f, 0.0f, 1.0f);
  forward.Normalize();
  vec3 wanted = CowFlat(direction);
  if (wanted.Length() > 0.001f) {
    wanted.Normalize();
    // The signed angle in the ground plane, from cross and dot products, is held to what the turn
    // rate allows: 100 degrees a second over 0.02 s is 2 degrees a step.
    const float angle = std::atan2(forward.x * wanted.z - forward.z * wanted.x, forward.x * wanted.x + forward.z * wanted.z);
    const float most = m_TurnRate * kCowPi / 180.0f * dt;
    const float turn = std::clamp(angle, -most, most);
    const float c = std::cos(turn), s = std::sin(turn);
    forward = vec3(forward.x * c - forward.z * s, 0.0f, forward.x * s + forward.z * c);
  }
  m_WalkForward = forward;
  m_WalkPosition = m_WalkPosition + forward * (m_Speed * dt);
  m_WalkPending = true;
}

// A standing cow (500 kg) keeps its place: what bumps into it or blows by
// moves it no more than it moves a walking one.
void Cow::OnPostUpdate() {
  Pawn::OnPostUpdate();
  // Without a body of its own no physics step walked it this frame.
  if (!HasPhysicsBind() || OdePhysicsBind()->GetBodyCount() == 0) StepCow(GetTimeDelta());
  // Past this line go a cow that was just stepped and a live idle one, which is put back if
  // something moved it. A dead cow with no step pending is left where it lies.
  if (!m_WalkPending && (m_CowState != kIdle || IsDead() || !m_Standing)) return;
  m_WalkPending = false;
  if (GetWorldPosition() == m_WalkPosition && GetForwardVector() == m_WalkForward) return;
  FromUpForwardPos(vec3(0.0f, 1.0f, 0.0f), m_WalkForward, m_WalkPosition);
}

void Cow::OnODEPreStep(float step) {
  Pawn::OnODEPreStep(step);
  if (HasPhysicsBind() && OdePhysicsBind()->GetBodyCount() > 0) StepCow(step);
}

void Cow::StepCow(float step) {
  // AdvanceTransition would take a zero step for the end of its clip, so such steps stop here.
  if (IsDead() || m_CowState == kIdle || step <= 0.0f) return;
  if (!m_PhysicsActive) SetCowPhysics(true);
  vec3 heading;
  if (m_Current.waypoint && (!IsLive(m_Current) || (m_Next.waypoint && !IsLive(m_Next)))) {
    // Its waypoint or the one after went from the level: it stops where it stands.
    m_Current = m_Next = HeldWaypoint();
    m_TargetSpeed = 0.0f;
  }
  if (m_Current.waypoint) {
    vec3 d = m_LegEnd - m_LegStart;
    const float legLength = d.Length();
    if (legLength > 0.001f) d = d * (1.0f / legLength);
    // Measured along the leg, not straight to the waypoint, so a cow that passes to one side still
    // arrives: 470 units along a leg of 500 leave 30, and going past makes it negative.
    const float remaining = legLength - Dot(m_WalkPosition - m_LegStart, d);
    if (m_IsLastWaypoint && m_TargetSpeed > 0.0f) {
      const float w = RootMotionSpeed(kWalk), q = m_Speed - w;
      // The distance covered while slowing to walking speed is the average speed times q / 400
      // seconds; 0.0025 is 1 / 400 and must match the slowing by 400 a second below. From 300 to a
      // walk of 100 that is 200 * 200 * 0.0025 = 100, so braking begins with less than 120 left.
      // Below walking speed the result is 0.
      const float braking = std::max(0.0f, (w + q / 2.0f) * q * 0.0025f);
      if (remaining < braking + 20.0f) m_TargetSpeed = 0.0f;
    }
    if (remaining < m_ArrivalDistance) {
      IWaypoint* reached = m_Current.waypoint;
      const HeldWaypoint next = m_Next;
      RunWaypointActions(reached);
      // Checked after the actions, which may have removed the next waypoint; without one the cow
      // brakes to a stop.
      SetWaypoint(IsLive(next) ? next.waypoint : nullptr);
    }
    heading = m_LegEnd - m_WalkPosition;
  }
  if (m_CowState == kStarting || m_CowState == kStopping) {
    AdvanceTransition(step);
    if (m_CowState != kIdle) WalkTowards(heading, step);
    // Needed in the step that ends in idle: StepCow does nothing from then on, so the hoof effects
    // would stay on.
    UpdateHoofFx();
    return;
  }
  UpdateHoofFx();
  if (m_Speed < m_TargetSpeed)
    m_Speed = std::min(m_TargetSpeed, m_Speed + 4.0f);
  else
    m_Speed = std::max(m_TargetSpeed, m_Speed - 400.0f * step);
  // Slowed to a walk with no speed wanted, the cow changes to the stop clip, whose root motion
  // brings it to rest. Without a walk clip the limit is 0 and it brakes fully first.
  if (m_TargetSpeed <= 0.0f && RootMotionSpeed(kWalk) >= m_Speed) {
    m_CowState = kStopping;
    m_MoveAnim = kWalkToIdle;
    m_TransitionFrame = 0.0f;
    PlayMove(kWalkToIdle, false);
  } else {
    SelectMoveAnim();
  }
  WalkTowards(heading, step);
}

// ---- contacts and death ----

void Cow::OnODECollision(const vec3& position, const vec3& normal, float speed, IControlObject* other, int first,
                         int second, int material, int third) {
  if (IsDead() || !other) return;
  auto* actor = dynamic_cast<Actor*>(other);
  if (m_CowState == kMoving && actor && actor != this) {
    if (actor->fHealth >= kCowHeavyActor) {
      Pawn::OnODECollision(position, normal, speed, other, first, second, material, third);
      return;
    }
    vec3 push = normal;
    // The push never points down. Normal (0.6, -0.8, 0) becomes (1, 0, 0), and a touch at speed 12
    // still pushes with 50. A normal pointing straight down leaves nothing, and the contact is
    // ignored.
    if (push.y < 0.0f) push.y = 0.0f;
    if (push.Length() < 0.01f) return;
    push.Normalize();
    push = push * std::max(speed, 50.0f);
    IOdePhysicsBind* bind = actor->HasPhysicsBind() ? actor->OdePhysicsBind() : nullptr;
    for (int body = 0; bind && body < bind->GetBodyCount(); ++body) bind->AddBodyVelocity(body, push);
    if (!actor->IsDead()) actor->Die();
    return;
  }
  if (m_CollisionObj && other == static_cast<IControlObject*>(m_CollisionObj)) RunActionChain(aOnCollisionWithObj);
}

void Cow::Die() {
  // Flag 32 comes out of Pawn::Die as it went in, whatever the base class does to it.
  const bool flag32 = IsFlagSet(32);
  Pawn::Die();
  if (flag32)
    SetFlag(32);
  else
    ClearFlag(32);
  m_CowState = kIdle;
  m_Speed = m_TargetSpeed = 0.0f;
  m_DisappearCheck = 1.0f;
  PlaySound3DAt(kCowDeathSound, false, 1.0f, -1.0f, vec3(), 1.0f);
  StopHoofFx();
}

void Cow::CheckDisappear() {
  const ILevel* level = GetLevel();
  if (!level) return;
  const bool seen = GetLastVisibleFrame() == level->GetRenderCounter();
  // Being drawn in this frame or having a viewer near keeps the body, and the timer OnFrame has
  // set asks again a second later. The distance is squared, and so is the limit.
  if (seen || level->GetViewerDistance2(GetWorldPosition()) < kSeenDistance2) return;
  m_DisappearCheck = -1.0f;
  Disappear(nullptr);
}

// ---- hooves ----

void Cow::LoadHoofFx() {
  const ILevel* level = GetLevel();
  // Rain is looked at only here, so the kind of dust stays fixed until PostLoad loads it again.
  const bool rain = level && level->GetRainStrength() > 0.0f;
  m_DustSequence = LoadEffectDefOf(this, GetSequenceFxName(rain ? kCowDustRain : kCowDustDry), FXDefEntry::kSequence);
  m_WaterSequence = LoadEffectDefOf(this, GetSequenceFxName(kCowWater), FXDefEntry::kSequence);
}

// Makes both pairs switched off; UpdateHoofFx later turns on dust or water. LoadHoofFx must run
// first, as a definition of 0 or less makes no emitter.
void Cow::StartHoofFx() {
  IFXManager& fx = engine::FXManager();
  for (int i = 0; i < 2; ++i) {
    if (m_DustSequence > 0) m_DustEmitters[i] = fx.CreateSequence(m_DustSequence, GetID(), &m_EmitterOffsets[i]);
    if (m_WaterSequence > 0) m_WaterEmitters[i] = fx.CreateSequence(m_WaterSequence, GetID(), &m_EmitterOffsets[i]);
    if (m_DustEmitters[i] > 0) fx.EnableAttached(m_DustEmitters[i], false);
    if (m_WaterEmitters[i] > 0) fx.EnableAttached(m_WaterEmitters[i], false);
  }
  m_DustOn = m_WaterOn = false;
}

void Cow::UpdateHoofFx() {
  const bool moving = m_CowState != kIdle && m_Speed > 0.0f;
  float waterHeight = 0.0f;
  const bool inWater = IsPointInWater(GetWorldPosition(), this, &waterHeight);
  IFXManager& fx = engine::FXManager();
  const vec3 forward(0.0f, 0.0f, 1.0f), up(0.0f, 1.0f, 0.0f);
  m_DustOn = moving && !inWater;
  m_WaterOn = moving && inWater;
  for (int i = 0; i < 2; ++i) {
    if (m_DustEmitters[i] > 0) fx.EnableAttached(m_DustEmitters[i], m_DustOn);
    if (m_WaterEmitters[i] <= 0) continue;
    if (inWater) {
      vec3 place = m_EmitterOffsets[i];
      // Emitter places are relative to the cow: water at 120 and a cow at 100 put this one at
      // height 20.
      place.y = waterHeight - GetWorldPosition().y;
      fx.PlaceAttached(m_WaterEmitters[i], place, forward, up);
    }
    fx.EnableAttached(m_WaterEmitters[i], m_WaterOn);
  }
}

void Cow::StopHoofFx() {
  IFXManager& fx = engine::FXManager();
  for (int* handles : {m_DustEmitters, m_WaterEmitters}) {
    for (int i = 0; i < 2; ++i) {
      if (handles[i] > 0) fx.ReleaseAttached(handles[i]);
      // Zeroed so that a second call, as when OnDestroy follows Die, releases nothing twice.
      handles[i] = 0;
    }
  }
  m_DustOn = m_WaterOn = false;
}

void Cow::ReleaseHoofFx() {
  ReleaseEffectDefOf(m_DustSequence, FXDefEntry::kSequence);
  ReleaseEffectDefOf(m_WaterSequence, FXDefEntry::kSequence);
  m_DustSequence = m_WaterSequence = 0;
}

void Cow::GetResourcesUsed(qrv::vector<qrv::string>& resources) const {
  for (const char* effect : {kCowDustRain, kCowDustDry, kCowWater})
    resources.push_back(qrv::string(GetSequenceFxName(effect).c_str()));
  resources.push_back(qrv::string(kCowDeathSound));
  resources.push_back(qrv::string(kCowIdleSound));
  std::vector<std::string> files;
  m_Sounds.AddFileNames(files);
  for (const std::string& file : files) resources.push_back(qrv::string(file.c_str()));
}

// ---- save ----

void Cow::Save(ISaveFile* file) {
  // Load reads these values in the same order, so a change here needs the same change there.
  FileChunk chunk(SgCreateChunk(file, kSaveChunkId));
  if (!chunk) return;
  Pawn::Save(&chunk);
  auto* out = chunk.GetChunk();
  out->WriteInt(m_CowState);
  out->WriteFloat(m_Speed);
  out->WriteFloat(m_TargetSpeed);
  out->WriteInt(m_WalkType);
  // A waypoint gone from the level is saved as none. m_Next is not written, because SetCurrent
  // finds it again from this one.
  SgSaveObjectRef(&chunk, IsLive(m_Current) ? dynamic_cast<ISaveGame*>(m_Current.object) : nullptr);
  out->WriteBool(m_CanEatGrass);
  out->WriteFloat(m_ArrivalDistance);
  out->WriteVec3(m_LegStart);
  out->WriteVec3(m_LegEnd);
  out->WriteBool(m_IsLastWaypoint);
  out->WriteFloat(m_TurnRate);
  out->WriteInt(m_MoveAnim);
  out->WriteInt64(static_cast<int64_t>(m_Rng.GetState()));
  out->WriteFloat(m_IdleDelay);
  out->WriteFloat(m_DisappearCheck);
  out->WriteBool(m_PhysicsActive);
  out->WriteFloat(m_TransitionFrame);
  out->WriteVec3(m_WalkPosition);
  out->WriteVec3(m_WalkForward);
  out->WriteBool(m_WalkPending);
  out->WriteBool(m_Standing);
  out->WriteString(m_IdleName.c_str());
}

void Cow::Load(ISaveFile* file) {
  FileChunk chunk(SgOpenChunk(file));
  if (chunk.GetID() != kSaveChunkId) return;
  Pawn::Load(&chunk);
  auto* in = chunk.GetChunk();
  m_CowState = in->ReadInt();
  m_Speed = in->ReadFloat();
  m_TargetSpeed = in->ReadFloat();
  m_WalkType = in->ReadInt() == CowWalking ? CowWalking : CowRunning;
  SetCurrent(dynamic_cast<IWaypoint*>(SgLoadObjectRef(&chunk)));
  m_CanEatGrass = in->ReadBool();
  m_ArrivalDistance = in->ReadFloat();
  m_LegStart = in->ReadVec3();
  m_LegEnd = in->ReadVec3();
  m_IsLastWaypoint = in->ReadBool();
  m_TurnRate = in->ReadFloat();
  m_MoveAnim = in->ReadInt();
  m_Rng = RandomStream(static_cast<uint64_t>(in->ReadInt64()));
  m_IdleDelay = in->ReadFloat();
  m_DisappearCheck = in->ReadFloat();
  m_PhysicsActive = in->ReadBool();
  m_TransitionFrame = in->ReadFloat();
  m_WalkPosition = in->ReadVec3();
  m_WalkForward = in->ReadVec3();
  m_WalkPending = in->ReadBool();
  m_Standing = in->ReadBool();
  m_IdleName = in->ReadString();
}

void Cow::PostLoad() {
  Pawn::PostLoad();
  // Emitter handles are not saved, so the set made in OnCreate is replaced by one that suits the
  // rain now. Emitters go before the definitions they were made from, and the new ones stay off
  // until the next step.
  StopHoofFx();
  ReleaseHoofFx();
  LoadHoofFx();
  StartHoofFx();
}

void Cow::DescribeState(std::string& out) {
  static constexpr const char* kStates[] = {"idle", "moving", "starting", "stopping"};
  const IGSObject* waypoint = IsLive(m_Current) ? m_Current.object : nullptr;
  char text[200];
  // The mask keeps the index within the four names whatever value was loaded.
  std::snprintf(text, sizeof text, "cow=%s waypoint=%s speed=%.1f alive=%s idle=%s", kStates[m_CowState & 3],
                waypoint && *waypoint->GetName() ? waypoint->GetName() : "none", static_cast<double>(m_Speed),
                IsDead() ? "no" : "yes", m_IdleName.empty() ? "none" : m_IdleName.c_str());
  out += text;
}
