// Walking: a task (or, until the brains come, the body's own route) hands
// the AI a destination; every frame after physics the walk step sets the
// step direction, the speed it keeps and the way it faces. The body walks
// without a rigid body: it moves itself by the speed it keeps, so standing
// and walking townspeople never touch the physics world the props share.
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <memory>

#include "games/RoriRUR/Game/AI/AISharedState.h"
#include "games/RoriRUR/Game/AI/Activities/AIActivity.h"
#include "games/RoriRUR/Game/AI/Controllers/AIController.h"
#include "games/RoriRUR/Game/AI/Characters/NewAI.h"
#include "games/RoriRUR/Game/AI/Characters/FXNewAINick.h"
#include "games/RoriRUR/Game/AI/Characters/NewAIData.h"
#include "games/RoriRUR/Game/AI/Placed/Waypoint.h"
#include "games/RoriRUR/Game/AI/Routines/ProgressChecks.h"
#include "games/RoriRUR/Game/AI/Routines/BehaviorQueries.h"
#include "games/RoriRUR/Game/Save/SaveHelpers.h"
#include "platform/engine/physics/ode_physics_bind.h"
#include "games/RoriRUR/Game/AI/SkillPreset.h"
#include "scripting/LevelScript/Condition.h"
#include "scripting/LevelScript/Params/FightParams.h"
#include "platform/engine/physics/ode_physics_bind.h"
#include "platform/engine/core/cached_cast.h"
#include "platform/engine/level/level.h"

extern const CRTTIVoidMethod g_NewAIDestinationPosReachedMethod;
extern const CRTTIVoidMethod g_NewAICallUpdateMotionMethod;

namespace {
constexpr float kDefaultArrivalRadius = 50.0f;
// The clip's place to the bit, beside its float; a kept value farther from
// the float than its rounding is refused.
constexpr int kExactClipChunk = 1;
constexpr double kExactClipSlack = 1e-3;
constexpr float kStopSpeed = 20.0f;
const vec3 kWorldUp(0.0f, 1.0f, 0.0f);

vec3 Flat(const vec3& v) { return vec3(v.x, 0.0f, v.z); }

// Turns `from` about world up towards `to` by at most `maxDegrees`.
vec3 TurnTowards(const vec3& from, const vec3& to, float maxDegrees) {
  const float a = std::atan2(from.x, from.z);
  const float b = std::atan2(to.x, to.z);
  float delta = std::remainder(b - a, 6.2831853f);
  const float limit = maxDegrees / kDegrees;
  delta = std::clamp(delta, -limit, limit);
  return vec3(std::sin(a + delta), 0.0f, std::cos(a + delta));
}
}  // namespace

void NewAI::GoTo(const vec3& destination, const vec3& nextPoint, const vec3& second, IGSObject* destinationObject,
                 float radius, bool faceTheWay, bool stopAtDestination, bool thirdFlag) {
  for (int lock : {12, 20, 19}) SetActivityLock(0, lock);
  // The go-to tasks issue their walk again and again on the way: only a new
  // destination is a new walk.
  if (destination != m_Walk.destination) {
    m_Walk.upperStopAllowed = true;
    m_Walk.upperStopTimed = false;
  }
  m_Walk.start = GetWorldPosition();
  m_Walk.destination = destination;
  m_Walk.nextPoint = nextPoint;
  m_Walk.second = second;
  m_Walk.destinationObject = destinationObject;
  m_Walk.radius = radius > 0.0f ? radius : kDefaultArrivalRadius;
  m_Walk.faceTheWay = faceTheWay;
  m_Walk.stopAtDestination = stopAtDestination;
  m_Walk.thirdFlag = thirdFlag;
  m_Walk.arrivalDue = false;
  if (GetHorizontalDistance(destination) < m_Walk.radius) {
    ScheduleArrival();
    return;
  }
  UpdateWalk();
}

void NewAI::ScheduleArrival() {
  m_Walk.arrivalDue = true;
  DisableCallMethod(&g_NewAIDestinationPosReachedMethod);
  CallMethodIn(&g_NewAIDestinationPosReachedMethod, 0.0f);
}

void NewAI::ResetMoveProgress() { ResetGoToTracking(this); }

void NewAI::SetWaypointTarget(IGSObject* object) { SetControllerTarget(object); }

bool NewAI::CanExtendMove() const { return m_MoveExtension; }

void NewAI::ForceMotionUpdate() { UpdateMotion(); }

void NewAI::GoToFinished(bool updateMotion) {
  const bool wasMoving = m_TargetMotion.IsMoving();
  m_Walk.start = vec3();
  m_Walk.destination = vec3();
  m_Walk.destinationObject = nullptr;
  m_Walk.arrivalDue = false;
  // The walk ends, not the pace the tasks asked for: a turn that follows
  // (an alarmed look toward a noise) turns at that pace's own speed, where
  // the stand's would leave the body facing as it was.
  const uint8_t pace = m_RequestedMotion.SpeedKind;
  m_RequestedMotion = AIMotionState();
  m_RequestedMotion.SpeedKind = pace;
  m_TargetMotion = AIMotionState();
  if (m_AIData && !m_AIData->StateFlags[4]) {
    m_AIData->StateFlags[6] = false;
    m_AIData->StateFlags[7] = false;
    SetActivityLock(0, 3);
    SetActivityLock(0, 0);
  }
  m_Walk.ended = true;
  if (updateMotion) UpdateMotionIfChanged();
  // Its own clips follow the motion it holds now, told or not; a body that
  // plays through an animation set asks its set for the stand (the motion
  // it holds was reset with the request, so no change would be seen).
  PlayOwnMotionClip();
  if (m_Animations && wasMoving) UpdateMotion();
  // The body holds still: it keeps no speed of its own.
  m_Walk.keptSpeed = 0.0f;
  m_BodyVelocity = vec3();
  if (!m_AIData || m_AIData->CurrentAnimation < 0) {
    if (wasMoving) m_AnimDrivesBody = false;
    return;
  }
  // A stopping clip of the walk ends with it.
  const int animation = m_AIData->CurrentAnimation;
  if (animation > 373 && animation <= 377 && m_Walk.stopAtDestination) {
    m_AIData->CurrentAnimation = -1;
    m_AnimDrivesBody = false;
    if (updateMotion) UpdateMotionIfChanged();
  }
}

bool NewAI::CanMoveNow() const {
  if (!m_AIData) return false;
  const int animation = m_AIData->CurrentAnimation;
  return !m_AIData->StateFlags[1] && animation != 375 && animation != 376 && animation != 377;
}

namespace {

const Waypoint* PlacedWaypoint(IWaypoint* waypoint) { return dynamic_cast<const Waypoint*>(waypoint); }

}  // namespace

AIController* NewAI::GetBrain() const { return engine::CachedCast<AIController>(m_AIController.Get()); }

// Whether the brain walks the body on through its waypoint's destination
// towards the next one instead of halting there.
bool NewAI::KeepsMoving() const {
  AIController* brain = GetBrain();
  if (m_FollowOnWaypoints && m_Walk.destination != vec3()) {
    if (!m_AIData || vec3::DistanceXZ(m_Walk.destination, m_AIData->FollowPosition) <= 5.0f) return false;
    return !brain || !brain->ShouldStopAtWaypoint();
  }
  const Waypoint* current = PlacedWaypoint(cWaypoint);
  if (m_FollowOnWaypoints || !current || !brain) return false;
  if (!current->cMotion || brain->GetCurrentMotion() != current->cMotion) return false;
  const Waypoint* next = current->cNext;
  if (!next || next == current) return false;
  const auto* nextMotion = dynamic_cast<const MotionType*>(next->cMotion);
  if (next->cMotion && (!nextMotion || !nextMotion->IsTravelMotion())) return false;
  for (GameObject* object : current->aBehaviors) {
    const auto* behavior = dynamic_cast<const Behavior*>(object);
    if (BehaviorMayStart(behavior) && behavior->StopsWalkThrough()) return false;
  }
  return true;
}

bool NewAI::WaypointActionCheck() const {
  AIController* brain = GetBrain();
  const Waypoint* current = PlacedWaypoint(cWaypoint);
  if (m_FollowOnWaypoints || !current || !brain) return false;
  if (!current->cMotion || brain->GetCurrentMotion() != current->cMotion) return false;
  for (GameObject* object : current->aBehaviors) {
    const auto* behavior = dynamic_cast<const Behavior*>(object);
    if (BehaviorMayStart(behavior)) return behavior->HasArrivalAction();
  }
  return false;
}

int NewAI::GetSpeedRow(int type) const {
  // The alarm level is the row: calm, upset, alarmed.
  (void)type;
  const AIController* brain = GetBrain();
  return brain ? std::clamp(brain->GetAlarmLevel(), 0, 2) : 0;
}

float NewAI::GetMotionSpeed(const AIMotionState& state) const {
  // A rider goes at his horse's pace for the horse's own motion types.
  constexpr int kFirstHorseKind = 8, kLastHorseKind = 12;
  if (cHorse && state.SpeedKind >= kFirstHorseKind && state.SpeedKind <= kLastHorseKind)
    return cHorse->GetSpeedValue(state.SpeedKind);
  const int row = GetSpeedRow(state.SpeedKind);
  float speed = m_MoveSpeeds.GetMoveSpeed(row, state.SpeedKind);
  const bool plainForward = state.Z == 1 && state.X == 0;
  if (state.SpeedKind == static_cast<int>(EMotionSpeeds::_WALK) && plainForward && m_AIData && m_AIData->FireSmokeFlags[1])
    speed *= 0.5f;
  if (state.X != 0 && state.Z == 0)
    speed *= m_MoveSpeeds.GetSideStepFactor(state.SpeedKind);
  else if (state.Z == -1)
    speed *= m_MoveSpeeds.GetBackwardsFactor(state.SpeedKind);
  if (row == 2 && m_SkillPreset) speed *= m_SkillPreset->m_MovementSpeedMod;
  return speed;
}

float NewAI::GetTurnSpeed(const AIMotionState& state, bool facingTheWay) const {
  return m_MoveSpeeds.GetTurnSpeed(state.SpeedKind, facingTheWay);
}

float NewAI::GetTargetSpeedMultiplier() const {
  return m_MoveSpeeds.GetSpeedMultiplier(GetSpeedRow(m_TargetMotion.SpeedKind), m_TargetMotion.SpeedKind);
}

void NewAI::UpdateMotion() {
  DisableCallMethod(&g_NewAICallUpdateMotionMethod);
  m_TargetMotion = m_RequestedMotion;
  PlayOwnMotionClip();
}

void NewAI::UpdateMotionIfChanged() {
  if (m_TargetMotion == m_RequestedMotion) {
    DisableCallMethod(&g_NewAICallUpdateMotionMethod);
    return;
  }
  UpdateMotion();
}

float NewAI::GetHorizontalDistance(const vec3& position) const {
  return vec3::DistanceXZ(position, GetWorldPosition());
}

// Speeds up or brakes towards the speed the walk wants, braking in time to
// arrive at a walking pace when the walk stops there.
void NewAI::ControlWalkSpeed(float baseSpeed, float angleFactor, float cornerFactor, float distance) {
  const float dt = GetTimeDelta();
  float& kept = m_Walk.keptSpeed;
  const float target = !KeepsMoving() && m_Walk.stopAtDestination ? kStopSpeed : baseSpeed * cornerFactor;
  m_Walk.accelerating = false;
  const float brake = aimotion::BrakeRate(kept, false);
  const float brakingDistance = (target * target - kept * kept) / (-2.0f * brake) + m_Walk.radius - 2.0f;
  auto approach = [&](float wanted, float brakeLimit) {
    if (wanted > kept) {
      kept = std::clamp(kept + aimotion::AccelRate(kept, false) * dt, wanted * 0.5f, wanted);
      m_Walk.accelerating = true;
    } else {
      kept = std::max(kept - brakeLimit * dt, wanted);
    }
  };
  if (brakingDistance < distance && distance - dt * kept > brakingDistance) {
    const float wanted = baseSpeed * angleFactor;
    approach(wanted, brake * std::max(1.0f, 2.5f * kept / std::max(wanted, 0.1f)));
  } else {
    approach(target, brake);
  }
}

void NewAI::UpdateWalk() {
  ai_shared::ProfilingSection section(ai_shared::kUpdateTrackingDir);
  if (!m_AIData || m_Walk.destination == vec3()) return;
  if (!CanMoveNow()) return;
  const vec3 position = GetWorldPosition();
  vec3 error = Flat(m_Walk.destination - position);
  error.Normalize();
  const vec3 facing = Flat(GetForwardVector());
  if (error == vec3()) error = facing;
  m_Walk.directionError = error;
  aimotion::ComputeStepDirection(m_RequestedMotion, facing, error, false);
  UpdateMotion();
  float angleFactor = aimotion::SpeedFactorForAngle(aimotion::HorizontalCosine(m_Walk.destination - position, facing));
  float cornerFactor = 1.0f;
  const float baseSpeed = GetMotionSpeed(m_RequestedMotion);
  const float m = GetTargetSpeedMultiplier();
  const vec3 ahead = m_Walk.nextPoint - m_Walk.destination;
  if (m_Walk.nextPoint != vec3() && ahead.Length() > 1.0f)
    cornerFactor = aimotion::CornerFactor(aimotion::HorizontalCosine(ahead, m_Walk.destination - position), false);
  if (angleFactor < 0.9f) angleFactor /= m;
  if (cornerFactor < 0.9f) cornerFactor /= (m - 1.0f) * (m - 1.0f) * 0.2f + 1.0f;
  // A chase sets a rider's pace itself, by how far off the chased one is.
  const bool chaseSetsPace = cHorse && HasChaseTarget();
  if (baseSpeed > 0.0f && !chaseSetsPace)
    ControlWalkSpeed(baseSpeed, angleFactor, cornerFactor, GetHorizontalDistance(m_Walk.destination));
  // The clip keeps step with the pace, the skill's quicker alarmed walk too:
  // a body its clip carries would otherwise walk at the table's pace.
  // In the saddle the horse strides at the pace, not the rider's clip.
  const float frequency = GetAnimFreq(m_CurrentAnimId);
  if (frequency > 0.0f && baseSpeed > 0.0f && !cHorse) {
    const bool skilled = GetSpeedRow(m_RequestedMotion.SpeedKind) == 2 && m_SkillPreset;
    const float skill = skilled ? m_SkillPreset->m_MovementSpeedMod : 1.0f;
    const float rate = m_Walk.keptSpeed / std::max(baseSpeed, 0.1f) * frequency * m * skill;
    SetAnimSpeedFast(rate == 0.0f ? 1.0f : rate);
  }
  if (!m_AnimDrivesBody) m_BodyVelocity = (FaceTheWay() ? facing : error) * m_Walk.keptSpeed;
  m_BodyTurnSpeed = GetTurnSpeed(m_RequestedMotion, FaceTheWay());
  m_BodyFaceDirection = error;
  m_AppliedMotion = m_RequestedMotion;
  // In the saddle the horse keeps the pace and takes the turn.
  if (!cHorse) return;
  if (HasChaseTarget()) UpdateHorseChaseSpeed();
  MountedTurnStep();
}

// The body's own move for the frame: along the push it was given, turning
// towards the way it was told to face at its turn rate.
void NewAI::MoveBody(float dt) {
  const vec3 forward = Flat(GetForwardVector());
  vec3 facing = forward;
  if (m_BodyTurnSpeed > 0.0f && m_BodyFaceDirection != vec3())
    facing = TurnTowards(forward, m_BodyFaceDirection, m_BodyTurnSpeed * dt);
  // A chase paces the horse, not the rider's legs: its own cap holds it.
  const float top = cHorse && HasChaseTarget() ? std::max(m_MaxMoveSpeed, m_Walk.keptSpeed) : m_MaxMoveSpeed;
  if (m_BodyVelocity.Length() > top) m_BodyVelocity = m_BodyVelocity * (top / m_BodyVelocity.Length());
  const vec3 position = GetWorldPosition() + m_BodyVelocity * dt;
  if (facing == forward && m_BodyVelocity == vec3()) return;
  FromUpForwardPos(kWorldUp, facing, position);
  if (m_Walk.destination != vec3() && !m_Walk.arrivalDue && GetHorizontalDistance(m_Walk.destination) < m_Walk.radius)
    ScheduleArrival();
}

bool NewAI::IsTurning() const {
  if (m_BodyTurnSpeed <= 0.0f || m_BodyFaceDirection == vec3()) return false;
  return aimotion::HorizontalCosine(GetForwardVector(), m_BodyFaceDirection) < std::cos(1.0f / kDegrees);
}

void NewAI::OnPostUpdate() {
  const float dt = GetTimeDelta();
  if (dt <= 0.0f || !m_AIDataActive) return;
  // A frozen body's clip plays on too: a load lets it go like any other.
  if (m_ClipHeldForLoad) {
    m_ClipHeldForLoad = false;
    // This frame's animation update came before the level stepped the body,
    // at the rate the clip had then: a motion that changed it since keeps
    // the clip's place, as it did in the saving run.
    // The clip's events from where the saved one had fired them up to this
    // frame's place fire now, as they did in this frame of the saving run:
    // a stop clip's last step mark sets the foot the next walk takes up.
    // A clip played since the load (a task whose timer fell due in this
    // very frame) is no held one: it began at this frame's time, as in the
    // saving run, and carrying the saved clip's frame over would start it a
    // frame in.
    if (IsAnimPaused()) {
      const double at = GetAnimElapsed() + static_cast<double>(dt * m_HeldClipSpeed);
      const float fired = GetAnimLastTime();
      PauseAnim(0, false, true);
      RestoreAnimPlace(at, GetAnimSpeed(), fired);
      UpdateAnimations();
    }
  }
  if (m_Frozen) return;
  if (!IsDead()) UpdateNick();
  // A body with walker physics took its walk step before the physics step.
  const bool stepped = HasPhysicsBind() && OdePhysicsBind()->GetBodyCount() > 0 &&
                       GetWorkingPhysicsType() == kWalkerPhysicsType;
  if (!stepped) {
    UpdateWalk();
    if (m_AnimDrivesBody) ApplyRootMotion(dt);
  }
  MoveBody(dt);
  if (!stepped && RemoveIfBroken()) return;
  if (cHorse || m_TwistLayer.GetLayerCount() > 0 || m_GaitLayer.GetLayerCount() > 0) ApplyRiderPoseLayers();
}

void NewAI::PushBody(const vec3& localVelocity) {
  if (!m_AIController.Get()) return;
  m_BodyVelocity = VectorLocalToWorld(localVelocity) * GetAnimSpeedFactor();
}

// ---- the walk in a save ----

namespace {

// The state in its own chunk, then the turn time the AI keeps with it.
void WriteMotion(ISaveFile* file, ISGChunk& out, const AIMotionState& state) {
  AIMotionState copy = state;
  copy.Save(file);
  out.WriteFloat(state.turnTime);
}

void ReadMotion(ISaveFile* file, ISGChunk& in, AIMotionState& state) {
  state.Load(file);
  state.turnTime = in.ReadFloat();
}

}  // namespace

void NewAI::SaveWalk(ISaveFile* file) const {
  ISGChunk* out = SgChunkOf(file);
  if (!out) return;
  SgSaveObjectRef(file, dynamic_cast<ISaveGame*>(cWaypoint));
  SgSaveObjectRef(file, dynamic_cast<ISaveGame*>(m_Walk.destinationObject));
  for (const vec3& point : {m_Walk.destination, m_Walk.nextPoint, m_Walk.second, m_Walk.start, m_Walk.directionError})
    out->WriteVec3(point);
  out->WriteFloat(m_Walk.radius);
  for (bool flag : {m_Walk.stopAtDestination, m_Walk.faceTheWay, m_Walk.thirdFlag, m_Walk.accelerating, m_Walk.ended,
                    m_Walk.arrivalDue})
    out->WriteBool(flag);
  out->WriteFloat(m_Walk.keptSpeed);
  WriteMotion(file, *out, m_RequestedMotion);
  WriteMotion(file, *out, m_TargetMotion);
  out->WriteVec3(m_BodyVelocity);
  out->WriteVec3(m_BodyFaceDirection);
  out->WriteFloat(m_BodyTurnSpeed);
  // Whether its brain takes orders: a loaded body appeared long ago.
  out->WriteBool(m_Activated);
  SaveVoiceAndClip(*out);
  SavePlatformMount(file);
  SaveBodyState(file);
  // The walking limit kept while seated: a body loaded in its seat walks
  // at its own pace again once it gets out.
  out->WriteFloat(m_MaxMoveSpeedOutside);
  SgSaveObjectRef(file, dynamic_cast<ISaveGame*>(m_Nick.Get()));
}

// Its voice and the clip it plays, where in it and how fast: a loaded body
// goes on in step with the saved one.
void NewAI::SaveVoiceAndClip(ISGChunk& out) const {
  out.WriteString(m_SoundsPath.c_str());
  out.WriteInt(m_OwnClips[0]);
  out.WriteInt(m_OwnClips[1]);
  out.WriteInt(m_LoopedAnimId);
  const int clip = m_CurrentAnimId >= 0 && IsPlayingAnimOnElement(0, m_CurrentAnimId) ? m_CurrentAnimId : -1;
  out.WriteInt(clip);
  out.WriteFloat(GetAnimTime());
  out.WriteFloat(GetAnimSpeed());
  out.WriteFloat(GetAnimLastTime());
  // Whether it loops, as the actor plays it: a motion clip loops without
  // being the body's looped clip, and a dead body's goes on with no motion
  // update to start it again.
  out.WriteBool(clip >= 0 && IsAnimLooping());
  // Where in it to the bit: from the float a clip that ends on a frame's
  // time would end a frame later in the loaded race. Saves without it load
  // the float.
  if (std::unique_ptr<ISGChunk> exact(out.CreateChunk(kExactClipChunk)); exact) {
    exact->WriteInt64(std::bit_cast<int64_t>(clip >= 0 ? GetAnimElapsed() : 0.0));
    // With no clip playing, the one that ended holds the pose: a body that
    // lies as its last clip left it loads lying so, not in the load's pose.
    exact->WriteInt(clip >= 0 ? -1 : GetEndedAnim());
    exact->WriteFloat(GetEndedAnimTime());
  }
  out.WriteBool(m_AnimDrivesBody);
  // The speeds a level script set (a hurried walk on alarm) outlive the load.
  for (int row = 0; row < kSpeedRows; ++row)
    for (int type = 0; type < kMotionTypes; ++type) out.WriteFloat(m_MoveSpeeds.GetSpeedMultiplier(row, type));
  out.WriteFloat(m_MaxMoveSpeed);
}

void NewAI::LoadVoiceAndClip(ISGChunk& in) {
  m_SoundsPath = qrv::string(in.ReadString().c_str());
  m_OwnClips[0] = in.ReadInt();
  m_OwnClips[1] = in.ReadInt();
  m_LoopedAnimId = in.ReadInt();
  const int clip = in.ReadInt();
  double elapsed = in.ReadFloat();
  const float speed = in.ReadFloat();
  const float lastTime = in.ReadFloat();
  const bool looping = in.ReadBool();
  m_LoadedEndedClip = -1;
  if (std::unique_ptr<ISGChunk> exact(in.OpenChunk()); exact && exact->GetID() == kExactClipChunk) {
    const double kept = std::bit_cast<double>(exact->ReadInt64());
    if (!exact->Failed() && std::isfinite(kept) && std::fabs(kept - elapsed) < kExactClipSlack) elapsed = kept;
    // Saves from before ended clips were kept end here.
    if (exact->DataRemaining() > 0) {
      const int ended = exact->ReadInt();
      const float endedAt = exact->ReadFloat();
      if (!exact->Failed() && std::isfinite(endedAt)) m_LoadedEndedClip = ended, m_LoadedEndedTime = endedAt;
    }
  }
  m_AnimDrivesBody = in.ReadBool();
  for (int row = 0; row < kSpeedRows; ++row)
    for (int type = 0; type < kMotionTypes; ++type) m_MoveSpeeds.SetSpeedMultiplier(row, type, in.ReadFloat());
  m_MaxMoveSpeed = in.ReadFloat();
  m_CurrentAnimId = clip;
  // The actor forgets its clips once the load is read; the clip starts again after that.
  m_LoadedClip = {clip, elapsed, speed, lastTime, looping};
}

void NewAI::DeleteMotionStates() {
  m_RequestedMotion = AIMotionState();
  m_TargetMotion = AIMotionState();
  m_AppliedMotion = AIMotionState();
}

void NewAI::PostLoad() {
  PawnArmed::PostLoad();
  ApplyCollisionSettings();
  // The face is the renderer's, not the save's: it takes up the loaded mood.
  if (!IsDead()) UpdateFaceMimic();
  // What only a running level knows (the guarded object, the last contact's
  // other, the chase road, the progress check's object) is not carried over.
  if (m_AIDataActive && m_AIData) m_AIData->ResetTransient();
  // The fresh level made a walker's body; a rider saved in the saddle sits
  // on his horse's again, or he stands a walker's height over it.
  if (cHorse && HasPhysicsBind()) {
    const vec3 velocity = m_BodyVelocity;
    const float turn = m_BodyTurnSpeed;
    CreatePhysics();
    ApplyMountedPhysics();
    m_BodyVelocity = velocity;
    m_BodyTurnSpeed = turn;
  }
  const LoadedClip clip = m_LoadedClip;
  m_LoadedClip = LoadedClip();
  if (clip.id < 0) {
    if (m_LoadedEndedClip >= 0) {
      // The fresh level's clip is not the saved body's pose.
      StopAnim();
      RestoreEndedAnim(m_LoadedEndedClip, m_LoadedEndedTime);
    }
    m_LoadedEndedClip = -1;
    return;
  }
  m_LoadedEndedClip = -1;
  IModelObject::PlayAnim(clip.id, clip.looping || clip.id == m_LoopedAnimId ? -1 : 1, false, 0.0f, -1.0f);
  RestoreAnimPlace(clip.elapsed, clip.speed, clip.lastTime);
  // Held where it was until the loaded level steps again.
  PauseAnim(0, true, true);
  m_ClipHeldForLoad = true;
  m_HeldClipSpeed = GetAnimSpeed();
}

void NewAI::LoadWalk(ISaveFile* file) {
  ISGChunk* in = SgChunkOf(file);
  if (!in) return;
  cWaypoint = dynamic_cast<IWaypoint*>(SgLoadObjectRef(file));
  m_Walk.destinationObject = dynamic_cast<IGSObject*>(SgLoadObjectRef(file));
  for (vec3* point : {&m_Walk.destination, &m_Walk.nextPoint, &m_Walk.second, &m_Walk.start, &m_Walk.directionError})
    *point = in->ReadVec3();
  m_Walk.radius = in->ReadFloat();
  for (bool* flag : {&m_Walk.stopAtDestination, &m_Walk.faceTheWay, &m_Walk.thirdFlag, &m_Walk.accelerating,
                     &m_Walk.ended, &m_Walk.arrivalDue})
    *flag = in->ReadBool();
  m_Walk.keptSpeed = in->ReadFloat();
  DeleteMotionStates();
  ReadMotion(file, *in, m_RequestedMotion);
  ReadMotion(file, *in, m_TargetMotion);
  m_BodyVelocity = in->ReadVec3();
  m_BodyFaceDirection = in->ReadVec3();
  m_BodyTurnSpeed = in->ReadFloat();
  m_Activated = in->ReadBool();
  // Saves from before voices and clips were saved end here.
  if (in->DataRemaining() > 0) LoadVoiceAndClip(*in);
  // And from before riders kept their platform.
  if (in->DataRemaining() > 0) LoadPlatformMount(file);
  // And from before bodies kept their hurt, drops and saddle.
  if (in->DataRemaining() > 0) LoadBodyState(file);
  m_MaxMoveSpeedOutside = in->ReadFloat();
  // The label the saved body had; one the fresh level made went with the load.
  if (in->DataRemaining() > 0) m_Nick = dynamic_cast<FXNewAINick*>(SgLoadObjectRef(file));
}

// The platform it rides (a canoe, a wagon) and its place there: the platform
// keeps its riders in its own save, but a rider that forgot it would stand
// where the load left it while its canoe paddled on.
void NewAI::SavePlatformMount(ISaveFile* file) const {
  ISGChunk* out = SgChunkOf(file);
  if (!out) return;
  SgSaveObjectRef(file, dynamic_cast<ISaveGame*>(GetPlatformObject()));
  out->WriteInt(m_PlatformMount.element);
  for (const vec3& axis : {m_PlatformMount.position, m_PlatformMount.forward, m_PlatformMount.up}) out->WriteVec3(axis);
}

void NewAI::LoadPlatformMount(ISaveFile* file) {
  ISGChunk* in = SgChunkOf(file);
  if (!in) return;
  m_PlatformMount = SPlatformMount();
  m_PlatformMount.platform = dynamic_cast<iact_Platform*>(SgLoadObjectRef(file));
  m_PlatformMount.model = m_PlatformMount.platform ? m_PlatformMount.platform->GetModel() : nullptr;
  m_PlatformMount.element = in->ReadInt();
  for (vec3* axis : {&m_PlatformMount.position, &m_PlatformMount.forward, &m_PlatformMount.up}) *axis = in->ReadVec3();
  if (!m_PlatformMount.platform) m_PlatformMount = SPlatformMount();
  const IGSObject* platformObject = GetPlatformObject();
  m_PlatformObjectId = platformObject ? platformObject->GetID() : 0;
}
