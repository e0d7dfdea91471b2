// Where a human body's head and eyes look: a head-track target (an object,
// a position or the active camera) turns the head up to 45 degrees and the
// eyes the rest up to 20, blended in and out over the blend time; and what
// level scripts set on the body, the scripted look-at among it.

#include <algorithm>
#include <cmath>

#include "games/RoriRUR/Game/AI/Characters/Human/NewAIHuman.h"
#include "games/RoriRUR/Game/AI/Characters/NewAIData.h"
#include "games/RoriRUR/Game/AI/Controllers/AIController.h"
#include "games/RoriRUR/Game/AI/Routines/BehaviorQueries.h"
#include "games/RoriRUR/Game/Actors/BrimelActor.h"
#include "games/RoriRUR/Game/Modules/BrimelModule.h"
#include "games/RoriRUR/Game/Object/ControlObject.h"
#include "platform/engine/level/base_camera.h"

namespace {
constexpr float kHumanEyesSpeed = 360.0f;  // degrees a second
constexpr float kHumanHeadSpeed = 180.0f;
// Radians to degrees, 180 divided by pi: atan2 gives radians, while the limits and speeds here are
// in degrees.
constexpr float kHumanDegrees = 57.295776f;
// How quickly the look-ahead takes its target.
constexpr float kLookAheadSpeed = 0.1f;

// The limit must not be negative, or the clamp's bounds would cross.
float HumanClampAngle(float value, float limit) { return std::clamp(value, -limit, limit); }
}  // namespace

// Never passes the target: from 0 towards 20 with a step of 18 it gives 18, then 20. A value
// already there stays.
float NewAIHuman::ApproachValue(float current, float target, float step) {
  if (current < target) return std::min(current + step, target);
  return std::max(current - step, target);
}

float NewAIHuman::StepTowards(float current, float target, float step) {
  const float difference = target - current;
  const float sign = difference > 0.0f ? 1.0f : (difference < 0.0f ? -1.0f : 0.0f);
  return current + sign * std::min(std::fabs(difference), step);
}

// The eyes get only what the head's limit leaves over. A yaw of 60 gives the head 45 and the eyes
// 15; at 80 the eyes stop at 20 and the last 15 degrees are dropped. These are targets only:
// UpdateHeadTracking moves the current angles towards them.
void NewAIHuman::SetHeadTrackAngles(float yaw, float pitch) {
  auto split = [](float angle, float& head, float& eyes) {
    if (angle == 0.0f) {
      head = eyes = 0.0f;
      return;
    }
    head = HumanClampAngle(angle, kHeadLimit);
    eyes = HumanClampAngle(angle - head, kEyesLimit);
  };
  split(yaw, m_HeadYawTarget, m_EyeYawTarget);
  split(pitch, m_HeadPitchTarget, m_EyePitchTarget);
}

// Without a player the present track goes on unchanged.
void NewAIHuman::HeadTrackPlayerStart() {
  const auto* module = dynamic_cast<const BrimelModule*>(GetLevel());
  if (IGSObject* player = module ? module->GetPlayer() : nullptr) HeadTrackObject(player);
}

void NewAIHuman::HeadTrackObject(IGSObject* object) {
  if (!object) return;
  // The object must be stored before the position is asked for, since GetHeadTrackTargetPosition
  // reads it from the member.
  m_HeadTrackObject = object;
  m_HeadTrackCamera = false;
  HeadTrackPosition(GetHeadTrackTargetPosition());
}

void NewAIHuman::HeadTrackActiveCameraStart() {
  m_HeadTrackCamera = true;
  m_HeadTrackObject = nullptr;
  HeadTrackPosition(GetHeadTrackTargetPosition());
}

// A bare position lasts only while no object is tracked and the camera flag is off; otherwise
// UpdateHeadTracking replaces it on its next run. Clearing the stop flag lets a track that was
// blending out blend in again from the weight it has.
void NewAIHuman::HeadTrackPosition(const vec3& position) {
  m_HeadTrackStartTime = static_cast<float>(GetTime());
  m_HeadTrackStopping = false;
  m_HeadTrackTarget = position;
}

// The target stays set while the weight runs down; UpdateHeadTrackWeight drops it at the end.
void NewAIHuman::StopHeadTracking() { m_HeadTrackStopping = true; }

// The first source that answers wins: a ControlObject's reference position, another placed
// object's world position, then the active camera. With none of them the result is the zero
// vector.
vec3 NewAIHuman::GetHeadTrackTargetPosition() const {
  if (const auto* tracked = dynamic_cast<const ControlObject*>(m_HeadTrackObject.Get()))
    return tracked->GetReferencePosition(false);
  if (const IGSObject* object = m_HeadTrackObject.Get()) {
    if (const auto* placed = dynamic_cast<const IControlObject*>(object)) return placed->GetWorldPosition();
  }
  if (m_HeadTrackCamera) {
    const auto* module = dynamic_cast<const BrimelModule*>(GetLevel());
    if (const IBaseCamera* camera = module ? module->GetActiveCamera() : nullptr) return camera->GetPosition();
  }
  return vec3();
}

void NewAIHuman::ResetHeadTracking() {
  m_HeadTrackObject = nullptr;
  m_HeadTrackTarget = vec3();
  m_HeadTrackCamera = false;
  m_HeadTrackStopping = false;
  if (!IsDestroyed()) StartLookingAtCamera("Eyes", kEyesFirst, kEyesSecond, kEyesThird);
}

void NewAIHuman::UpdateHeadTrackWeight(float dt) {
  // A blend time of 0.5 s and a dt of 0.1 s move the weight by 0.2, so a full blend takes five
  // updates. A blend time of zero or less does it in one.
  const float step = m_HeadTrackBlendTime > 0.0f ? dt / m_HeadTrackBlendTime : 1.0f;
  if (m_HeadTrackStopping) {
    m_HeadTrackWeight -= step;
    // The small margin ends the blend even when float rounding leaves a trace above zero.
    if (m_HeadTrackWeight <= 1e-4f) {
      ResetHeadTracking();
      m_HeadTrackWeight = 0.0f;
    }
    return;
  }
  m_HeadTrackWeight = std::min(m_HeadTrackWeight + step, 1.0f);
}

void NewAIHuman::UpdateHeadTracking() {
  const float now = static_cast<float>(GetTime());
  if (!IsHeadTracking()) {
    m_HeadTrackLook = vec3();
    // Kept current while idle, so that the first tracked update steps by one frame's time and not
    // by the whole pause.
    m_HeadTrackPrevTime = now;
    return;
  }
  if (m_HeadTrackObject.Get() || m_HeadTrackCamera) m_HeadTrackTarget = GetHeadTrackTargetPosition();
  const int head = m_HumanData ? m_HumanData->BoneElements[kBoneHead] : -1;
  const int spine = m_HumanData ? m_HumanData->BoneElements[kBoneSpine] : -1;
  if (m_HeadTrackPrevTime >= 0.0f && head >= 0 && spine >= 0) {
    // The target as the body sees it: x to its left, y up, z ahead.
    const vec3 d = m_HeadTrackTarget - GetElementWorldPos(head);
    vec3 ahead = GetForwardVector();
    ahead.y = 0.0f;
    const float length = std::sqrt(ahead.x * ahead.x + ahead.z * ahead.z);
    // A body facing straight up or down has no level direction; the check avoids dividing by zero.
    if (length > 0.0f) ahead = ahead * (1.0f / length);
    const vec3 left(ahead.z, 0.0f, -ahead.x);
    const float x = d.x * left.x + d.z * left.z;
    const float z = d.x * ahead.x + d.z * ahead.z;
    // A target as far to the left as ahead gives a yaw of 45. The pitch is negative for a target
    // above the head, and the signs are turned again where the angles are applied.
    SetHeadTrackAngles(std::atan2(x, z) * kHumanDegrees, -std::atan2(d.y, std::sqrt(x * x + z * z)) * kHumanDegrees);
    // The head starts from the spine's facing; while the track blends in or
    // out it keeps part of the facing it had.
    const mtx43 before = GetElementWorldMatrix(head);
    const mtx43 chest = GetElementWorldMatrix(spine);
    const vec3 at = GetElementWorldPos(head);
    // Starting again from the chest each time makes the angles absolute; turning the head's last
    // pose instead would add them up update after update.
    FromUpForwardPosElementWorld(head, chest.GetRow(1), chest.GetRow(2), at);
    const float dt = now - m_HeadTrackPrevTime;
    m_EyeYaw = ApproachValue(m_EyeYaw, m_EyeYawTarget, dt * kHumanEyesSpeed);
    m_EyePitch = ApproachValue(m_EyePitch, m_EyePitchTarget, dt * kHumanEyesSpeed);
    m_HeadYaw = ApproachValue(m_HeadYaw, m_HeadYawTarget, dt * kHumanHeadSpeed);
    m_HeadPitch = ApproachValue(m_HeadPitch, m_HeadPitchTarget, dt * kHumanHeadSpeed);
    SetEyesAngles("Eyes", -m_EyePitch, m_EyeYaw, kEyesFirst, kEyesSecond, kEyesThird);
    const float weight = m_HeadTrackWeight;
    if (m_HeadYaw != 0.0f) ElementRotate(head, vec3(1.0f, 0.0f, 0.0f), m_HeadYaw * weight);
    const float pitch = -m_HeadPitch - m_HeadPitchOffset;
    if (pitch != 0.0f) ElementRotate(head, vec3(0.0f, 1.0f, 0.0f), pitch * weight);
    if (weight < 1.0f) {
      // The mixed axis is shorter than one and must be scaled back. Opposite axes at half weight
      // cancel out, and then the new axis is taken. Here "now" is an axis, not the time outside.
      const auto blend = [weight](const vec3& now, const vec3& old) {
        vec3 axis = now * weight + old * (1.0f - weight);
        const float length = axis.Length();
        return length > 1e-6f ? axis * (1.0f / length) : now;
      };
      const mtx43 rebuilt = GetElementWorldMatrix(head);
      FromUpForwardPosElementWorld(head, blend(rebuilt.GetRow(1), before.GetRow(1)),
                                   blend(rebuilt.GetRow(2), before.GetRow(2)), at);
    }
    // Moved on after the pose, so this update still used the old weight and a new track starts
    // from the facing the head had.
    UpdateHeadTrackWeight(dt);
    m_HeadTrackLook = GetBonePerpVector(kHeadBoneJoint);
  }
  m_HeadTrackPrevTime = now;
}

void NewAIHuman::OnPostUpdate() {
  NewAI::OnPostUpdate();
  if (GetTimeDelta() <= 0.0f || !GetAIControllerObject()) return;
  if (!IsDead()) UpdateStairs(GetTimeDelta());
  if (!IsDead()) UpdateLookAhead();
  UpdateEyeContact();
  bool far = false;
  // A negative distance switches the range check off, and without a camera the body counts as
  // near.
  if (m_TwistBodyLODDist >= 0.0f) {
    const auto* module = dynamic_cast<const BrimelModule*>(GetLevel());
    if (const IBaseCamera* camera = module ? module->GetActiveCamera() : nullptr) {
      const vec3 d = camera->GetPosition() - GetWorldPosition();
      far = d.x * d.x + d.y * d.y + d.z * d.z > m_TwistBodyLODDist * m_TwistBodyLODDist;
    }
  }
  if (m_RequestedMotion.SpeedKind != 7 && !far && m_HumanData && !IsDead()) {
    // The head comes last because it is built on the spine's facing as it stands at that moment.
    ResetTrackedBones();
    if (!m_AnimTrackFinished)
      UpdateAnimTracking();
    else
      UpdateLookDirection();
    UpdateHeadTracking();
  }
  UpdateStopAnimTiming();
}

void NewAIHuman::UpdateLookAhead() {
  AIController* brain = GetBrain();
  // Only the walk there, under the waypoint's own motion: once a behaviour
  // runs, it decides where the body looks.
  if (!brain || !IsWalking() || brain->InsideVehicle() || brain->GetCurrentBehavior()) return;
  IGSObject* target = GetBehaviorLookTarget(brain);
  // Runs every update, so a target already tracked is not started again.
  if (target && target != GetTrackedObject()) TrackObject(target, 0, false, kLookAheadSpeed, false);
}

void NewAIHuman::OnGuardedObjectDestroy(IGSObject* object) {
  // Lets go at once, without blending out, as there is no object left to follow.
  if (m_HeadTrackObject.Get() == object) ResetHeadTracking();
  NewAI::OnGuardedObjectDestroy(object);
}

// ---- what level scripts set ----

IAIScriptedController* NewAIHuman::GetScriptedController() const {
  // Null when there is no controller or it is of another kind.
  return dynamic_cast<IAIScriptedController*>(GetAIControllerObject());
}

bool NewAIHuman::IsConflictEnemy(IGSObject* other) const {
  const auto* actor = dynamic_cast<const BrimelActor*>(other);
  return actor && actor != this && AreConflictEnemies(this, actor);
}

void NewAIHuman::SetLookAtTarget(IGSObject* target, int kind, bool canTurn, bool scripted, float blendIn,
                                 float blendOut) {
  (void)scripted, (void)blendOut;
  if (!target) {
    ClearLookAtTarget(scripted);
    return;
  }
  // The blend-in time goes to the body's tracking only; the head keeps its own blend time.
  SetTrackedObject(target, kind, canTurn, false, blendIn, false);
  HeadTrackObject(target);
}

void NewAIHuman::ClearLookAtTarget(bool scripted) {
  (void)scripted;
  StopTracking(false);
  StopHeadTracking();
}

vec3 NewAIHuman::GetEyePosition() const {
  // The base class answers when there is a camera box or the model has no eyes element.
  if (GetCameraBox() || m_EyesElement < 0) return NewAI::GetEyePosition();
  return GetElementWorldPos(m_EyesElement);
}
