// The body under the head: during a clip that carries a "TrackingHelper" the
// spine turns after an object; otherwise the body's look direction follows
// what the brain tracks, smoothed, and the upper body twists and leans
// towards it, the arms following an aim blend. All of it is turns of the
// bone elements added after the animation, frame-rate independent.

#include <algorithm>
#include <cmath>

#include "games/RoriRUR/Game/AI/Characters/Human/NewAIHuman.h"
#include "games/RoriRUR/Game/AI/Characters/NewAIData.h"
#include "games/RoriRUR/Game/Actors/BrimelActor.h"
#include "games/RoriRUR/Game/Object/ControlObject.h"
#include "games/RoriRUR/Game/Save/SaveGame.h"

namespace {
// Degrees in a radian: the helpers below divide by it before a sine or cosine and multiply by it
// after an arc tangent.
constexpr float kTwistDegrees = 57.295776f;
constexpr float kSpineTrackSpeed = 100.0f;  // degrees a second
constexpr float kTwistSpeedRate = 2.0f;
constexpr float kAimWeightAiming = 0.7f;
constexpr float kSpineShare = 0.7f;
constexpr float kNeckLeanShare = 0.1f;
constexpr float kFreeDamping = 0.7f;
// Damping bases are the share kept per fiftieth of a second, so the larger one is the slower: over
// 0.1 s 0.9 keeps about 59% of the old value and 0.7 about 17%.
constexpr float kTrackingDamping = 0.9f;
constexpr float kAimBlendRate = 3.0f;
// AimAngles holds two rows of this length, one entry per SpeedKind: the first row for a body that
// isn't aiming, the second for one that is.
constexpr int kAimRowLength = 12;
const CRTTIVoidMethod g_NewAIHumanStopAnimTrackingObjectMethod(
    &NewAIHuman::s_RTTI, "StopAnimTrackingObject",
    &ScriptMethod<NewAIHuman, &NewAIHuman::StopAnimTrackingObject>);

float TwistSign(float value) { return value > 0.0f ? 1.0f : (value < 0.0f ? -1.0f : 0.0f); }
float TwistClampAbs(float value, float limit) { return TwistSign(value) * std::min(std::fabs(value), limit); }
// A positive angle turns +z towards +x, the sense in which TwistYawOf grows: (0,0,1) by 90 degrees
// gives (1,0,0).
vec3 TwistTurnAboutUp(const vec3& v, float degrees) {
  const float a = degrees / kTwistDegrees;
  const float c = std::cos(a), s = std::sin(a);
  return vec3(v.x * c + v.z * s, v.y, -v.x * s + v.z * c);
}
float TwistYawOf(const vec3& v) { return std::atan2(v.x, v.z) * kTwistDegrees; }
// Pitch is negative upwards: a direction straight up gives -90. TwistFromYawPitch keeps the same
// sign, so the two must change together.
float TwistPitchOf(const vec3& v) { return -std::atan2(v.y, std::sqrt(v.x * v.x + v.z * v.z)) * kTwistDegrees; }
vec3 TwistFromYawPitch(float yaw, float pitch) {
  const float y = yaw / kTwistDegrees, p = pitch / kTwistDegrees;
  return vec3(std::sin(y) * std::cos(p), -std::sin(p), std::cos(y) * std::cos(p));
}
// A null object, or one of neither type, yields the world's origin.
vec3 TwistReferenceOf(IGSObject* object) {
  if (const auto* control = dynamic_cast<const ControlObject*>(object)) return control->GetReferencePosition(false);
  if (const auto* placed = dynamic_cast<const IControlObject*>(object)) return placed->GetWorldPosition();
  return vec3();
}
}  // namespace

// Returns the share of the old value to keep after dt. Shares multiply, so two frames of 0.01 s
// keep as much as one of 0.02 s. The exponent stops at 25, reached at half a second, and a dt of
// zero keeps everything for a positive base.
float NewAIHuman::DampingPow(float base, float dt) {
  if (dt <= 0.0f) return base > 0.0f ? 1.0f : 0.0f;
  return std::pow(base, 50.0f * std::min(dt, 0.5f));
}

// The result lies in (-180, 180]: 270 becomes -90 and -180 becomes 180. One correction is enough,
// because fmod leaves less than a full turn of either sign.
float NewAIHuman::NormalizeAngleDeg(float angle) {
  angle = std::fmod(angle, 360.0f);
  if (angle > 180.0f) angle -= 360.0f;
  if (angle <= -180.0f) angle += 360.0f;
  return angle;
}

// Gives -1 without a human record or for a slot outside it; RotateElementAboutWorldAxis skips such
// an element.
int NewAIHuman::GetHumanBoneElement(int slot) const {
  return m_HumanData && slot >= 0 && slot < 12 ? m_HumanData->BoneElements[slot] : -1;
}

void NewAIHuman::RotateElementAboutWorldAxis(int element, const vec3& axis, float degrees) {
  // A turn by nothing adds nothing; the stand-in would take it as a reset.
  if (element < 0 || element >= GetElementsNumber() || degrees == 0.0f) return;
  ElementRotate(element, VectorWorldToLocal(axis), degrees);
}

// Calls ElementRotate directly, since RotateElementAboutWorldAxis drops the zero turn that does
// the reset here.
void NewAIHuman::ResetTrackedBones() {
  for (int bone : {kBoneHead, kBoneSpine, kBoneSpine1, kBoneBip01, kBoneNeck,
                   kBoneRightUpperArm, kBoneLeftUpperArm})
    ElementRotate(GetHumanBoneElement(bone), vec3(0.0f, 1.0f, 0.0f), 0.0f);
}

// ---- the spine after an object during a clip ----

void NewAIHuman::StartAnimTrackingObject(IGSObject* object, float time) {
  // The time has two meanings: with an object it is the delay before the spine starts to follow,
  // with null it is the delay before the stop.
  const float now = static_cast<float>(GetTime());
  m_AnimTrackObject = object;
  m_AnimTrackFinished = false;
  m_AnimTrackStart = now + time;
  // One frame back, so that the first update already has a positive step.
  m_AnimTrackPrevTime = now - GetTimeDelta();
  // A stop still pending from an earlier call would otherwise drop the new object.
  DisableCallMethod(&g_NewAIHumanStopAnimTrackingObjectMethod);
  if (!object) CallMethodIn(&g_NewAIHumanStopAnimTrackingObjectMethod, time);
}

// Only the wanted angle goes to zero; the turn already made is unwound by UpdateAnimTracking over
// the next frames.
void NewAIHuman::StopAnimTrackingObject() {
  DisableCallMethod(&g_NewAIHumanStopAnimTrackingObjectMethod);
  m_AnimTrackWanted = 0.0f;
  m_AnimTrackObject = nullptr;
}

void NewAIHuman::UpdateAnimTracking() {
  const int clip = GetCurrentAnimId();
  if (clip < 0) return;
  const float now = static_cast<float>(GetTime());
  IGSObject* object = m_AnimTrackObject.Get();
  vec3 direction = GetForwardVector();
  mtx43 helper;
  if (object && GetAnimXform(clip, "TrackingHelper", GetAnimFrame(clip), helper))
    direction = VectorLocalToWorld(helper.GetRow(2));
  const float step = now - m_AnimTrackPrevTime;
  // The positive step also guards the division by step below.
  if (direction != vec3() && step > 0.0f) {
    if (object && now >= m_AnimTrackStart) {
      const vec3 toObject = TwistReferenceOf(object) - GetWorldPosition();
      // a is the turn still missing from the clip's direction to the object, w the speed in
      // degrees a second at which the clip itself is turning.
      const float a = NormalizeAngleDeg(TwistYawOf(toObject) - TwistYawOf(direction));
      const float w = m_AnimTrackPrevDir != vec3()
                          ? NormalizeAngleDeg(TwistYawOf(direction) - TwistYawOf(m_AnimTrackPrevDir)) / step
                          : 0.0f;
      // When the clip already swings towards the object at 100 degrees a second or more, the spine
      // adds nothing. With a = 40, w = 150 wants 0, while w = 50 or w = -150 wants 40.
      m_AnimTrackWanted = (TwistSign(a) * TwistSign(w) < 0.0f || std::fabs(w) < 100.0f) ? a : 0.0f;
    }
    m_AnimTrackTurn = StepTowards(m_AnimTrackTurn, m_AnimTrackWanted, step * kSpineTrackSpeed);
    if (m_AnimTrackWanted != 0.0f || !m_AnimTrackFinished) TwistSpineForTracking(m_AnimTrackTurn);
    // With the object gone and less than a degree left, the spine is released; until then the turn
    // is still applied each update so that it unwinds without a jump.
    if (!object && m_AnimTrackWanted == 0.0f && std::fabs(m_AnimTrackTurn) < 1.0f) m_AnimTrackFinished = true;
  }
  m_AnimTrackPrevDir = direction;
  m_AnimTrackPrevTime = now;
}

void NewAIHuman::TwistSpineForTracking(float angle) {
  const int spine = GetHumanBoneElement(kBoneSpine);
  const int spine1 = GetHumanBoneElement(kBoneSpine1);
  if (spine < 0 || spine1 < 0) return;
  // Each of the two spine bones takes half, so a clamped angle of 40 becomes 20 and 20; with
  // either bone absent nothing turns.
  const float half = std::clamp(angle, kSpineTrackMin, kSpineTrackMax) * 0.5f;
  RotateElementAboutWorldAxis(spine1, vec3(0.0f, -1.0f, 0.0f), half);
  RotateElementAboutWorldAxis(spine, vec3(0.0f, -1.0f, 0.0f), half);
}

// ---- the look direction and the body's twist ----

void NewAIHuman::UpdateLookDirection() {
  // With nothing to track, or when dead or frozen, the wanted direction stays the body's forward,
  // and the smoothing below brings the look back to it.
  const float dt = GetTimeDelta();
  vec3 wanted = GetForwardVector();
  IGSObject* tracked = GetTrackedObject();
  const bool still = IsDead() || IsFrozen();
  m_LookTracksObject = false;
  if (!still && (tracked || m_TrackedPosition != vec3())) {
    const vec3 target = tracked ? TwistReferenceOf(tracked) : m_TrackedPosition;
    // The head's joint; a mesh whose bones carry no ids has its head element.
    vec3 head = GetBoneJointPos(7);
    if (head == vec3() && GetHumanBoneElement(kBoneHead) >= 0)
      head = GetElementWorldPos(GetHumanBoneElement(kBoneHead));
    if (head == vec3()) head = GetWorldPosition();
    // Close to the target at SpeedKind 3 the direction is taken from the body's position instead
    // of the head, and its height is then limited.
    const bool near = (target - head).Length() < 120.0f && GetTargetMotion().SpeedKind == 3;
    wanted = target - (near ? GetWorldPosition() : head);
    wanted.Normalize();
    if (near) wanted.y = std::clamp(wanted.y, -0.25f, 0.25f);
    m_LookTracksObject = tracked != nullptr && IsHeadTrackingInEffect();
  }
  const bool aiming = tracked ? m_LookTracksObject : GetTrackingKind() != 0;
  const bool bodyToo = tracked ? GetTrackingFlag() : GetLookAtBodyToo();
  // The smoothed look keeps its share of the old yaw and pitch.
  if (m_LookDirection == vec3()) m_LookDirection = wanted;
  const float keep = DampingPow(aiming ? kTrackingDamping : kFreeDamping, dt);
  const float oldYaw = TwistYawOf(m_LookDirection), oldPitch = TwistPitchOf(m_LookDirection);
  // The difference is normalized so the look takes the short way round: from 170 to -170 is +20,
  // and with a keep of 0.9 the new yaw is 172. Pitch never passes 90 either way and needs no
  // wrapping.
  const float yawNew = oldYaw + NormalizeAngleDeg(TwistYawOf(wanted) - oldYaw) * (1.0f - keep);
  const float pitchNew = oldPitch + (TwistPitchOf(wanted) - oldPitch) * (1.0f - keep);
  m_LookDirection = TwistFromYawPitch(yawNew, pitchNew);
  // In the body's space.
  const vec3 local = VectorWorldToLocal(m_LookDirection);
  const float yaw = TwistYawOf(local), pitch = TwistPitchOf(local);
  // The unsmoothed yaw decides whether a standing body must turn, so the decision doesn't wait for
  // the damped look to catch up.
  const float wantedYaw = TwistYawOf(VectorWorldToLocal(wanted));
  const AIMotionState& motion = GetTargetMotion();
  if (HasHorse()) {
    // A rider's body gets only the lean; the yaw goes to SetTwistAngle instead.
    if (!motion.IsMoving() || std::fabs(yaw) < 10.0f) TurnDone();
    UpdateBodyTwist(0.0f, pitch, aiming);
    SetTwistAngle(-yaw);
    return;
  }
  const int type = std::clamp<int>(motion.SpeedKind, 0, kAimRowLength - 1);
  const float limit = m_HumanData ? m_HumanData->AimAngles[(aiming ? kAimRowLength : 0) + type] : 45.0f;
  if (motion.IsMoving()) {
    if (bodyToo && !still) TurnTo(wanted, GetTurnSpeed(motion, true), false);
    UpdateBodyTwist(yaw, pitch, aiming);
  } else if (std::fabs(wantedYaw) > limit) {
    if (bodyToo && !still) {
      UpdateBodyTwist(yaw, pitch, aiming);
      TurnTo(wanted, -1.0f, false);
    } else {
      // The feet stay put, so the target is the full limit on the look's side, even while the
      // smoothed yaw is still smaller.
      UpdateBodyTwist(TwistSign(yaw) * limit, pitch, aiming);
    }
  } else {
    UpdateBodyTwist(yaw, pitch, aiming);
  }
}

void NewAIHuman::UpdateBodyTwist(float yaw, float pitch, bool aiming) {
  const float now = static_cast<float>(GetTime());
  // A negative time means no update has run yet: the first call only sets the clock, as there is
  // no dt to smooth over.
  if (m_TwistLastTime < 0.0f) {
    m_TwistLastTime = now;
    return;
  }
  const float dt = now - m_TwistLastTime;
  m_TwistLastTime = now;
  m_TwistSpeed = ApproachValue(m_TwistSpeed, m_TwistSpeedTarget, dt * kTwistSpeedRate);
  const int type = std::clamp<int>(GetTargetMotion().SpeedKind, 0, kAimRowLength - 1);
  const float limit = m_HumanData ? m_HumanData->AimAngles[(aiming ? kAimRowLength : 0) + type] : 45.0f;
  const float pitchLimit = m_HumanData ? m_HumanData->ExtraAngles[aiming ? 0 : 3] : 90.0f;
  const float yawTarget = TwistClampAbs(yaw, limit);
  const float pitchTarget = TwistClampAbs(pitch, pitchLimit);
  // The weight splits the turn between head and spine. Once settled at 0.7, a yaw of 40 gives the
  // head 28 and the spine 12; at 0 the spine takes it all.
  const float weightTarget = aiming ? kAimWeightAiming : 0.0f;
  const float s = DampingPow(IsTracking() ? kFreeDamping : kTrackingDamping, dt);
  const float ws = DampingPow(kFreeDamping, dt);
  m_AimWeight = (m_AimWeight - weightTarget) * ws + weightTarget;
  const float w = m_AimWeight;
  // Keeps s of the distance to the target: from 10 towards 30 with s = 0.7 gives 16.
  auto smooth = [s](float value, float target) { return NormalizeAngleDeg((value - target) * s + target); };
  m_HeadTwist = smooth(m_HeadTwist, w * yawTarget);
  m_HeadLean = smooth(m_HeadLean, w * pitchTarget);
  m_SpineTwist = smooth(m_SpineTwist, (1.0f - w) * yawTarget);
  m_SpineLean = smooth(m_SpineLean, (1.0f - w) * pitchTarget);
  // The frame's turns are given once: a second call in one frame adds none.
  if (dt > 0.0f) ApplyBodyTwist();
}

void NewAIHuman::ApplyBodyTwist() {
  if (IsDead()) return;
  const vec3 up(0.0f, 1.0f, 0.0f);
  const int head = GetHumanBoneElement(kBoneHead);
  const int spine = GetHumanBoneElement(kBoneSpine);
  const int spine1 = GetHumanBoneElement(kBoneSpine1);
  const int bip01 = GetHumanBoneElement(kBoneBip01);
  const int neck = GetHumanBoneElement(kBoneNeck);
  RotateElementAboutWorldAxis(head, up, m_HeadTwist);
  float spine1Angle = 0.0f;
  if (!(GetFlags() & 4u)) {
    // The speed terms cancel over the chain, 15 + 15 - 30, and the two shares of m_SpineTwist add
    // up to the whole. With the flag set, spine1Angle stays 0 and the neck's axis below isn't
    // turned by it.
    spine1Angle = m_TwistSpeed * 15.0f + (1.0f - kSpineShare) * m_SpineTwist;
    RotateElementAboutWorldAxis(spine1, up, spine1Angle);
    RotateElementAboutWorldAxis(spine, up, m_TwistSpeed * 15.0f + kSpineShare * m_SpineTwist);
  }
  const float bip01Angle = m_TwistSpeed * -30.0f;
  RotateElementAboutWorldAxis(bip01, up, bip01Angle);
  vec3 right = Cross(up, GetForwardVector());
  right.y = 0.0f;
  right.Normalize();
  // The lean axis is carried round with the twist, so that the lean still goes forward or back
  // relative to the turned part.
  const vec3 leanAxis = TwistTurnAboutUp(right, bip01Angle);
  // A spine lean of 20 degrees puts 9 on this bone and 2 on the neck.
  RotateElementAboutWorldAxis(spine1, leanAxis, (1.0f - kNeckLeanShare) * m_SpineLean * 0.5f);
  RotateElementAboutWorldAxis(neck, TwistTurnAboutUp(leanAxis, spine1Angle), kNeckLeanShare * m_SpineLean);
  RotateElementAboutWorldAxis(head, TwistTurnAboutUp(leanAxis, m_HeadTwist), m_HeadLean);
  // The second condition keeps the arms going while the weight fades to zero after the flag is
  // off.
  if (m_AimBlend || m_AimBlendWeight > 0.0f) {
    UpdateAimBlend();
    for (int arm : {kBoneRightUpperArm, kBoneLeftUpperArm})
      RotateElementAboutWorldAxis(GetHumanBoneElement(arm), leanAxis, -(m_AimBlendWeight * m_SpineLean));
  }
}

void NewAIHuman::StartAimBlend() {
  m_AimBlend = true;
  // Restarting the clock keeps the time since the last blend out of the first step.
  m_AimBlendClock = static_cast<float>(GetTime());
}

void NewAIHuman::UpdateAimBlend() {
  const float now = static_cast<float>(GetTime());
  const float dt = m_AimBlendClock >= 0.0f ? now - m_AimBlendClock : 0.0f;
  // A full blend takes a third of a second; 0.1 s moves the weight by 0.3.
  m_AimBlendWeight = std::clamp(m_AimBlendWeight + (m_AimBlend ? 1.0f : -1.0f) * kAimBlendRate * dt, 0.0f, 1.0f);
  m_AimBlendClock = now;
}

// ---- chunk 1080: the tracking block ----

void NewAIHuman::SaveBodyTwist(FileChunk& chunk) const {
  ISGChunk* out = chunk.GetChunk();
  SgSaveObjectRef(&chunk, dynamic_cast<ISaveGame*>(m_AnimTrackObject.Get()));
  out->WriteBool(m_AnimTrackFinished);
  out->WriteBool(m_AimBlend);
  out->WriteVec3(m_AnimTrackPrevDir);
  out->WriteVec3(m_LookDirection);
  // The stream carries no names, so this order must match the list in LoadBodyTwist exactly.
  for (float value : {m_AnimTrackStart, m_AnimTrackPrevTime, m_AnimTrackWanted, m_AnimTrackTurn, m_TwistLastTime,
                      m_TwistSpeed, m_TwistSpeedTarget, m_AimWeight, m_HeadTwist, m_HeadLean, m_SpineTwist,
                      m_SpineLean, m_AimBlendWeight, m_AimBlendClock})
    out->WriteFloat(value);
}

void NewAIHuman::LoadBodyTwist(FileChunk& chunk) {
  ISGChunk* in = chunk.GetChunk();
  m_AnimTrackObject = dynamic_cast<IGSObject*>(SgLoadObjectRef(&chunk));
  m_AnimTrackFinished = in->ReadBool();
  m_AimBlend = in->ReadBool();
  m_AnimTrackPrevDir = in->ReadVec3();
  m_LookDirection = in->ReadVec3();
  // Pointers, because the values are written back into the members; a field added here must be
  // added at the same place in SaveBodyTwist.
  for (float* value : {&m_AnimTrackStart, &m_AnimTrackPrevTime, &m_AnimTrackWanted, &m_AnimTrackTurn,
                       &m_TwistLastTime, &m_TwistSpeed, &m_TwistSpeedTarget, &m_AimWeight, &m_HeadTwist, &m_HeadLean,
                       &m_SpineTwist, &m_SpineLean, &m_AimBlendWeight, &m_AimBlendClock})
    *value = in->ReadFloat();
}
