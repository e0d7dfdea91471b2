// The AI body in the saddle: mounting and getting off a horse, the rider's
// physics settings, the chase speed and turn control the walk step runs
// while mounted, the foot caught in a stirrup after a fall, and the two
// pose layers (body twist, gait bounce) laid over a rider's animation.
#include <algorithm>
#include <cmath>

#include "foundation/Random.h"
#include "games/RoriRUR/Game/AI/Animation/AIAnimations.h"
#include "games/RoriRUR/Game/AI/Characters/NewAI.h"
#include "scripting/LevelScript/Vehicles/VehicleFaces.h"
#include "games/RoriRUR/Game/AI/Characters/NewAIData.h"
#include "games/RoriRUR/Game/AI/Controllers/AIBrainFaces.h"
#include "platform/engine/physics/ode_physics_bind.h"
#include "scripting/LevelScript/Vehicles/VehicleFaces.h"

// cHorse steers nearly everything here: mounting sets it before the physics are built, dismounting
// clears it before they are rebuilt, and the chase, turn and pose steps test it first. The chase
// setters keep target and distances in m_AIData; UpdateHorseChaseSpeed turns the measured gap into
// a speed and stores the reading for its next call, while MountedTurnStep steers. A caught foot is
// a joint id on the body plus a horse reference in m_AIData, and DisjoinLeg clears both.
// ApplyRiderPoseLayers advances the two layers, then adds them bone by bone to the current pose.
extern const CRTTIVoidMethod g_NewAIDisjoinLegMethod;

namespace {

constexpr int kHorseStill = 8;
constexpr float kDismountStep = 80.0f;
constexpr float kStirrupHold = 3.5f;
constexpr float kPi = 3.14159265f;
constexpr int kTwistAnimation = 291;
constexpr int kGaitAnimation = 292;
constexpr float kLayerFade = 0.3f;
constexpr float kGaitBlend = 0.2f;
constexpr float kTwistSpringTime = 0.5f;

float GroundLength(const vec3& v) { return std::sqrt(v.x * v.x + v.z * v.z); }

// Degrees between two directions on the ground.
float FlatAngle(const vec3& a, const vec3& b) {
  const float la = GroundLength(a), lb = GroundLength(b);
  // A direction with no length on the ground has no angle; returning 0 avoids the division and
  // makes callers see it as straight ahead.
  if (la < 1e-6f || lb < 1e-6f) return 0.0f;
  // Rounding can push the quotient just past 1, where acos gives NaN, hence the clamp.
  const float c = std::clamp((a.x * b.x + a.z * b.z) / (la * lb), -1.0f, 1.0f);
  return std::acos(c) * 180.0f / kPi;
}

// A critically damped spring: the value follows the target within about
// the time given, keeping its speed in `state` between steps.
void SpringStep(float& state, float& value, float target, float time, float dt) {
  // With time 0.5, omega is 4. From rest at 0 towards 60 with dt 0.1, x is 0.4, decay about 0.67,
  // and the value moves to about 3.7 with a speed of about 64. The time must not be zero.
  const float omega = 2.0f / time;
  const float x = omega * dt;
  const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  const float change = value - target;
  const float temp = (state + omega * change) * dt;
  state = (state - omega * temp) * decay;
  value = target + (change + temp) * decay;
}

// Null stands both for no object and for an object without a bind, so callers need just one test.
IOdePhysicsBind* BindOf(IControlObject* object) {
  return object && object->HasPhysicsBind() ? object->OdePhysicsBind() : nullptr;
}

}  // namespace

// ---- physics of walker and rider ----

void NewAI::CreatePhysics() {
  // The script is picked by cHorse, so MountHorse and DismountHorse must change that field before
  // they call this.
  SetPhysicsType(kWalkerPhysicsType, cHorse ? GetMountedPhysicsScript() : GetPhysicsScript(), true);
  IOdePhysicsBind* bind = OdePhysicsBind();
  bind->SetCollisionCategory(bCollidableAI ? kCollidableAICategory : kPassingAICategory);
  ApplyCollisionSettings();
  // MountedTurnStep can only raise the turn speed, so this reset is what brings it down again when
  // the body is rebuilt.
  m_BodyTurnSpeed = 0.0f;
  m_BodyVelocity = vec3();
  if (cHorse) bind->SetVector(vec3(0.0f, 1000.0f, 0.0f));
  bind->SetFirstCoefficient(0.9f);
}

void NewAI::ApplyCollisionSettings() {
  IOdePhysicsBind* bind = BindOf(this);
  if (!bind) return;
  // The ragdoll bits stay out of a living body's mask; the passing kind
  // also leaves out its own category.
  uint32_t mask = bCollidableAI ? ~0x20u : ~0x60u;
  if (!bCollideWithODEObjects) mask &= ~kPhysicalObjectCategories;
  bind->SetCollisionMask(mask);
}

void NewAI::ApplyWalkPhysics() {
  if (!m_AIDataActive) return;
  m_BodyAngles[0] = 30.0f, m_BodyAngles[1] = 90.0f;
  SetTrackingInterval(0.3f, 3.0f);
}

// Needs cHorse set and the mounted body already built, since the attachment is made on the bind
// that exists now.
void NewAI::ApplyMountedPhysics() {
  IOdePhysicsBind* bind = OdePhysicsBind();
  if (cHorse) bind->AttachTo(BindOf(cHorse->GetHorseControlObject()));
  m_BodyAngles[0] = 55.0f, m_BodyAngles[1] = 82.0f;
  SetTrackingInterval(0.01f, 0.05f);
}

void NewAI::ApplyThirdPhysics() { m_BodyAngles[0] = 70.0f, m_BodyAngles[1] = 50.0f; }

// ---- getting on and off ----

void NewAI::MountHorse(IHorse* horse) {
  if (!horse) return;
  // CreatePhysics reads cHorse to choose the mounted script, and ApplyMountedPhysics attaches to
  // it, so the field is set ahead of both.
  cHorse = horse;
  m_ApproachedHorse = nullptr;
  horse->SetRider(this);
  CreatePhysics();
  ApplyMountedPhysics();
  m_RequestedMotion.SpeedKind = kHorseStill;
}

void NewAI::ApproachHorse(IHorse* horse) {
  if (!horse) return;
  m_ApproachedHorse = horse;
  OdePhysicsBind()->AttachTo(BindOf(horse->GetHorseControlObject()));
  horse->RiderApproaches(this);
}

// The order matters: the bind lets go of the horse while it is still the mounted one, cHorse is
// cleared after its last use, and only then is the body rebuilt as a walker. The step to the left
// comes after the rebuild, so it moves the new body. Without a horse the call does nothing.
void NewAI::DismountHorse(bool notify, bool placeBeside) {
  if (!cHorse) return;
  OdePhysicsBind()->AttachTo(nullptr);
  cHorse->RemoveRider();
  m_PreviousHorse = cHorse;
  cHorse = nullptr;
  ApplyWalkPhysics();
  CreatePhysics();
  if (placeBeside) SetLocalPosition(GetWorldPosition() + GetLeftVector() * kDismountStep);
  if (notify) UpdateMotion();
  if (placeBeside) ClearLeftHorse();
}

// cHorse is kept, unlike in DismountHorse, so ResumeRiding can still find the horse.
void NewAI::PauseRiding() {
  if (!cHorse) return;
  cHorse->PauseRider();
  ApplyWalkPhysics();
}

void NewAI::ResumeRiding() {
  if (!cHorse) return;
  cHorse->ResumeRider();
  ApplyWalkPhysics();
}

bool NewAI::IsWaypointFarForRiding() const {
  const auto* waypoint = dynamic_cast<const IControlObject*>(cWaypoint);
  // With no horse or no waypoint that has a place in the world, the answer is true, not false.
  if (!cHorse || !waypoint) return true;
  // The limit grows with the pace: at a motion speed of 500 the waypoint counts as far beyond 1100
  // units.
  return (waypoint->GetWorldPosition() - GetWorldPosition()).Length() > 2.2f * GetMotionSpeed(m_TargetMotion);
}

// ---- the chase ----

bool NewAI::HasChaseTarget() const { return m_AIData && m_AIData->ChaseTarget; }

// A target alone is not enough: the wanted distance must be above zero too, so setting all
// distances to 0 ends the chase without clearing the target.
bool NewAI::IsChasing() const { return HasChaseTarget() && m_AIData->ChaseDistances[1] > 0.0f; }

void NewAI::SetChaseTarget(IGSObject* target) {
  if (m_AIData) m_AIData->ChaseTarget = target;
}

void NewAI::SetChaseDistances(float nearDistance, float wanted, float farDistance, bool configured) {
  if (!m_AIData) return;
  // The sign of the near distance is a switch and has to be read before fabs removes it. For -300,
  // 200, 900 the chase is stored as disabled with distances 300, 300, 900, because the wanted
  // distance is never kept below the near one.
  m_AIData->ChaseEnabled = nearDistance >= 0.0f;
  nearDistance = std::fabs(nearDistance), wanted = std::fabs(wanted), farDistance = std::fabs(farDistance);
  m_AIData->ChaseDistances[0] = nearDistance;
  m_AIData->ChaseDistances[1] = std::max(wanted, nearDistance);
  m_AIData->ChaseDistances[2] = farDistance;
  m_AIData->ChaseFlag = configured;
}

// A chase position offered by the target itself wins over its world position. The result is 0 when
// there is no usable target, which reads the same as standing on it.
float NewAI::DistanceToChaseTarget() {
  const auto* chased = dynamic_cast<const IChaseTarget*>(m_AIData ? m_AIData->ChaseTarget : nullptr);
  const auto* place = dynamic_cast<const IControlObject*>(m_AIData ? m_AIData->ChaseTarget : nullptr);
  if (!chased && !place) return 0.0f;
  const vec3 target = chased ? chased->GetChasePosition() : place->GetWorldPosition();
  return (target - GetWorldPosition()).Length();
}

void NewAI::UpdateHorseChaseSpeed() {
  if (!cHorse || !HasChaseTarget()) return;
  NewAIData& data = *m_AIData;
  const float now = static_cast<float>(GetTime());
  const float dt = now - data.ChaseUpdateTime;
  // A second call at the same time would divide by zero in the rate below, so it leaves the stored
  // readings alone.
  if (dt == 0.0f) return;
  vec3 targetVelocity;
  if (const auto* chased = dynamic_cast<const IChaseTarget*>(data.ChaseTarget)) chased->GetChaseVelocity(targetVelocity);
  const float targetSpeed = targetVelocity.Length();
  // A horse of its own physics carries its rider; otherwise the rider's walk
  // carries him and the horse under him, and his pace is theirs.
  IOdePhysicsBind* horseBind = BindOf(cHorse->GetHorseControlObject());
  const float horseSpeed = horseBind && horseBind->GetBodyCount() > 0 ? horseBind->GetBodyVelocity(0).Length() : 0.0f;
  const float ownSpeed = std::max(horseSpeed, m_BodyVelocity.Length());
  const float distance = DistanceToChaseTarget();
  const float rate = (distance - data.ChaseValue) / dt;
  const bool aggressive = m_HorseChaseType == EAiHorseChaseType::AGGRESSIVE;
  const float maxChange = dt * (aggressive ? 4000.0f : 1500.0f);
  const float nearDistance = data.ChaseDistances[0], wanted = data.ChaseDistances[1];

  // The ratio scales the speed by how much of the wanted distance is left; the added 1 keeps the
  // divisor above zero. With wanted 999, distance 1500 and a target at 1000, the ratio of 1.5 is
  // cut to 1.3 below, asking for 1300. A calm rider at 1000 with dt 0.05 may gain only 75, so the
  // horse gets 1075.
  float ratio = distance / (wanted + 1.0f);
  // Inside the wanted distance the ratio would fall below 1; while the gap is opening and the
  // horse is slow, it keeps the base speed instead of dropping back.
  if (rate > 0.0f && distance < wanted && ownSpeed < 1200.0f) ratio = 1.0f;
  // Too close overrides the ratio above: a standing target stops the horse, a moving one slows it.
  // With near 399, distance 200 and an aggressive rider behind a target at 600, the ratio is 0.5
  // times 0.5, and the base of 1200 gives 300.
  if (distance < nearDistance) {
    ratio = targetSpeed > 0.0f ? distance / (nearDistance + 1.0f) : 0.0f;
    if (targetSpeed > 0.0f && targetSpeed < 1200.0f && aggressive) ratio *= targetSpeed / 1200.0f;
  }
  ratio = std::min(ratio, 1.3f);
  float cap = 2100.0f;
  vec3 heading, led;
  cHorse->GetSteeringDirections(heading, led);
  // While the horse still has to turn it may hold or lose speed but not gain any; an aggressive
  // rider has no tolerance angle here, others have 2 degrees.
  if (FlatAngle(heading, led) > (aggressive ? 0.0f : 2.0f) && ownSpeed > 100.0f) cap = std::min(cap, ownSpeed);
  float base = targetSpeed;
  // A base equal to a standing target's speed would be 0 and the horse would never close the gap,
  // so a lagging rider gets at least 1200.
  const bool lags = distance > wanted + 1000.0f || (distance > wanted && targetSpeed < 5.0f);
  if (aggressive || lags) base = std::max(base, 1200.0f);
  // Only the gain in speed is limited by maxChange; slowing down takes effect at once.
  const float speed = std::min({base * ratio, ownSpeed + maxChange, cap});
  // A standing horse is not given speeds below 1, so tiny results do not set it creeping.
  if (!(ownSpeed == 0.0f && speed < 1.0f)) {
    cHorse->SetSpeed(speed);
    m_Walk.keptSpeed = speed;
  }
  if (speed == 0.0f && ownSpeed > 0.0f) {
    m_RequestedMotion.X = m_RequestedMotion.Z = 0;
    m_RequestedMotion.Y = false;
    m_RequestedMotion.SpeedKind = kHorseStill;
  }
  // The older rate moves to slot 2 before slot 1 is overwritten; the other way round both would
  // hold the new rate.
  data.ChaseOffset[2] = data.ChaseOffset[1];
  data.ChaseOffset[1] = rate;
  data.ChaseOffset[0] = distance;
  data.ChaseValue = distance;
  data.ChaseUpdateTime = now;
}

void NewAI::MountedTurnStep() {
  if (!cHorse) return;
  // The factor is about 0.573, so a turn value of 500 gives a need of about 286 units. At half
  // that distance the rate becomes 100 * 2 * 1.5 = 300.
  const float need = cHorse->GetTurnValue(m_RequestedMotion.SpeedKind) * 180.0f / (100.0f * kPi);
  const float d = m_Walk.destination == vec3() ? 0.0f : GetHorizontalDistance(m_Walk.destination);
  float turnRate = 100.0f;
  // A zero distance, which also stands for no destination, must not reach the division and goes on
  // to the next test.
  if (d < need && std::fabs(d) > 0.001f)
    turnRate = 100.0f * (need / d) * 1.5f;
  else if (d < m_LastMountedDistance + 10.0f)
    turnRate = 150.0f;
  if (m_HorseChaseType == EAiHorseChaseType::AGGRESSIVE) {
    const float own = m_BodyVelocity.Length();
    // The extra turn rate is 0 up to a speed of 1700, 5000 at 2100 and the full 10000 from 2500
    // on.
    turnRate += std::clamp((own - 1700.0f) / 800.0f, 0.0f, 1.0f) * 10000.0f;
    cHorse->SetSprint(own >= 1000.0f);
  }
  cHorse->SteerTowards(m_Walk.directionError, turnRate);
  // The horse under him takes the turn, and the rider turns with it.
  m_BodyTurnSpeed = std::max(m_BodyTurnSpeed, turnRate);
  m_LastMountedDistance = d;
}

// ---- the stirrup ----

bool NewAI::StirrupSideIsRight() {
  const vec3 hit = GetLastHit().direction;
  if (hit.Length() < 1e-6f) return false;
  // The hit direction is reversed to point back to where the blow came from. A blow from the left
  // gives a positive product with the left vector, so the right foot is chosen.
  vec3 n = hit * -1.0f;
  n.Normalize();
  const float c = Dot(GetForwardVector(), n);
  const float cos45 = std::cos(kPi / 4.0f);
  // Hit from ahead or behind: either foot as likely.
  if (c > cos45 || c < -cos45) return RandomInt(10) % 10 < 5;
  return Dot(GetLeftVector(), n) > 0.0f;
}

void NewAI::JoinLegToStirrup(IHorse* horse) {
  IControlObject* horseObject = horse ? horse->GetHorseControlObject() : nullptr;
  IOdePhysicsBind* horseBind = BindOf(horseObject);
  auto* horseModel = dynamic_cast<IModelObject*>(horseObject);
  if (!m_AIData || !horseBind || !horseModel || horseBind->GetBodyCount() == 0) return;
  IOdePhysicsBind* bind = OdePhysicsBind();
  // The body holds one stirrup joint at a time; the old one goes before a new one is tried, and
  // the id is zeroed so that no early return leaves it pointing at a destroyed joint.
  if (m_StirrupJoint) bind->DestroyBodyJoint(m_StirrupJoint);
  m_StirrupJoint = 0;
  const bool right = StirrupSideIsRight();
  const int stirrup = horseModel->GetElementID(right ? "bonestirrup01_r" : "bonestirrup01_l");
  const int foot = GetElementID(right ? "r foot" : "l foot");
  if (stirrup < 0 || foot < 0) return;
  const vec3 anchor = horseModel->GetElementWorldPos(stirrup);
  // The joint links physics bodies, not bones, so each bone position is looked up as the body part
  // at that point; a negative part means there is nothing to join.
  const int footPart = bind->GetBodyAtPoint(GetElementWorldPos(foot));
  const int stirrupPart = horseBind->GetBodyAtPoint(anchor);
  if (footPart < 0 || stirrupPart < 0) return;
  m_StirrupJoint = bind->CreateBodyJoint(footPart, horseBind, stirrupPart, anchor);
  if (!m_StirrupJoint) return;
  m_AIData->StirrupJoint = dynamic_cast<IGSObject*>(horse);
  m_AIData->StirrupElement = stirrup;
  horse->SetDraggedRider(this);
  CallMethodIn(&g_NewAIDisjoinLegMethod, kStirrupHold);
}

// Can be called again without harm to the state: a zero joint id skips the destroy and a null
// reference skips the horse. The bind is tested because the body may have lost its physics
// meanwhile.
void NewAI::DisjoinLeg() {
  if (!m_AIData) return;
  if (m_StirrupJoint && HasPhysicsBind()) OdePhysicsBind()->DestroyBodyJoint(m_StirrupJoint);
  m_StirrupJoint = 0;
  if (auto* horse = dynamic_cast<IHorse*>(m_AIData->StirrupJoint)) horse->SetDraggedRider(nullptr);
  m_AIData->StirrupJoint = nullptr;
  m_AIData->StirrupElement = -1;
}

// ---- the rider's pose layers ----

void NewAI::SetTwistTarget(float angle) {
  if (m_HorseRearing) angle = 0.0f;
  // Maps -180..180 degrees onto frames 120..0 of the twist clip: 0 gives frame 60, 90 gives 30. A
  // rearing horse forces the middle frame.
  angle = std::clamp(-angle, -180.0f, 180.0f);
  m_TwistTarget = (angle + 180.0f) * 0.33333334f;
}

void NewAI::FadeLayerOut(AnimPoseBlender& layer) { layer.FadeOut(kLayerFade); }

// A layer is added only when the clip changes, so calling this every step does not restart the
// blend. The frame is set each time, which keeps the clip in the caller's hands.
void NewAI::StartLayerAt(AnimPoseBlender& layer, int animation, float frame, bool loop, float blendTime) {
  const AnimPoseLayer* current = layer.GetCurrentLayer();
  const int playing = current ? current->GetAnimation() : -1;
  if (animation != playing) {
    if (loop)
      layer.AddLayer(animation, true, blendTime, -1);
    else
      layer.AddPoseLayer(animation, frame);
  }
  if (AnimPoseLayer* entry = layer.GetCurrentLayer()) entry->SetPose(animation, frame);
}

void NewAI::UpdateTwistLayer(float step) {
  // The spring runs even without a horse, so the value has no jump to make up when the layer comes
  // back.
  SpringStep(m_TwistSpring, m_TwistValue, m_TwistTarget, kTwistSpringTime, step);
  m_TwistLayer.RemoveFinished(step);
  if (!cHorse || m_HorseRearing) {
    FadeLayerOut(m_TwistLayer);
    return;
  }
  const int twist = AnimIdOf(this, kTwistAnimation);
  if (twist != -1) StartLayerAt(m_TwistLayer, twist, m_TwistValue, false, AnimPoseBlender::kPoseBlendTime);
}

void NewAI::UpdateGaitLayer(float step) {
  m_GaitLayer.RemoveFinished(step);
  if (!cHorse) {
    FadeLayerOut(m_GaitLayer);
    return;
  }
  const int horseClip = cHorse->GetGaitAnimation();
  auto* horseModel = dynamic_cast<IModelObject*>(cHorse->GetHorseControlObject());
  if (horseClip == -1 || !horseModel) return;
  const int gait = AnimIdOf(this, kGaitAnimation);
  if (gait == -1) return;
  const float span = std::fabs(horseModel->GetLastFrame(horseClip) - horseModel->GetFirstFrame(horseClip));
  // The rider's clip is placed by the horse's phase, not by its own clock: frame 10 of a 40-frame
  // span is 0.25, which puts a 60-frame rider clip at frame 15.
  const float phase = span > 0.0f ? horseModel->GetAnimFrame(horseClip) / span : 0.0f;
  const float frames = std::fabs(GetLastFrame(gait) - GetFirstFrame(gait));
  StartLayerAt(m_GaitLayer, gait, phase * frames, true, kGaitBlend);
}

void NewAI::ApplyRiderPoseLayers() {
  const float step = GetTimeDelta();
  UpdateTwistLayer(step);
  UpdateGaitLayer(step);
  for (int bone : m_BodyElements) {
    BoneTransform twist, gait;
    const bool hasTwist = !m_HorseRearing && m_TwistLayer.GetBlendFactor() > 0.0f &&
                          m_TwistLayer.GetElementTransform(bone, twist);
    const bool hasGait = m_GaitLayer.GetBlendFactor() > 0.0f && m_GaitLayer.GetElementTransform(bone, gait);
    if (!hasTwist && !hasGait) continue;
    BoneTransform local;
    // The layers are added to the bone's present matrix and written back, so this must run once
    // per fresh animation pose; a second run on the same pose would add them twice. The twist goes
    // before the gait, and rotations do not commute.
    const mtx43 matrix = GetElementLocalMatrix(bone);
    local.position = matrix.GetRow(3);
    local.rotation = matrix.ToQuaternion();
    if (hasTwist) local = BoneTransform::Multiply(local, BoneTransform::Scale(m_TwistLayer.GetBlendFactor(), twist));
    if (hasGait) local = BoneTransform::Multiply(local, BoneTransform::Scale(m_GaitLayer.GetBlendFactor(), gait));
    SetElementLocalMatrix(bone, BoneTransform::ToMatrix(local));
  }
}
