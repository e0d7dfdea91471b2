/*
 * Runs a match objective that can be carried off, dropped and sent back to the pose it had when it
 * was created. After each physics update the server measures how far the uncarried object lies
 * from that pose and either schedules the return or withdraws it; a pickup withdraws it too, and
 * touching something lethal asks for it at once. These paths meet in one scheduled script call and
 * one due time, which have to change together. Pickups and drops are passed on to a skirmish mode.
 * Pose and velocity travel in replicated fields.
 */
#include "games/RoriRUR/Game/Objectives/BrimelASPNetMission.h"

#include <algorithm>
#include <cstdio>

#include "games/RoriRUR/Game/Modules/BrimelModule.h"
#include "platform/engine/core/scheduler.h"
#include "platform/engine/physics/ode_physics_bind.h"

CRTTIGameScript<BrimelASPNetMission> BrimelASPNetMission::s_RTTI("BrimelASPNetMission", BrimelASPNetMission::kClassId,
                                                                 &BrimelASPNetMission::RegisterFields,
                                                                 &BrimelASP::s_RTTI);

// Scheduling and cancelling both go through this descriptor, so a pending return can be withdrawn
// by naming it again.
const CRTTIVoidMethod g_BrimelASPNetMissionMoveBackMethod(
    &BrimelASPNetMission::s_RTTI, "MoveBack", &ScriptMethod<BrimelASPNetMission, &BrimelASPNetMission::MoveBack>);

namespace {

constexpr const char* kReplicated = "F:S_NOTOWNER_REPLICATE|C_OWNER_REPLICATE;";
// What the collision word of a mission object never carries.
constexpr uint32_t kClearedCollisionBits = 0x10u | 0x200u;
constexpr int kVectorRangeType = 6;
constexpr int kRotationRangeType = 7;

}  // namespace

void BrimelASPNetMission::RegisterFields() {
  RTTIFields<BrimelASPNetMission> fields(s_RTTI);
  fields.Value<CRTTIFieldBool>(&BrimelASPNetMission::m_bCanBeCarriedByRed, "m_bCanBeCarriedByRed",
                               "f:EDIT;c:NET;d:Enables carrying object by red team;")
      .Compress<bool>(4, false, true, 2, "bool");
  fields.Value<CRTTIFieldBool>(&BrimelASPNetMission::m_bCanBeCarriedByBlue, "m_bCanBeCarriedByBlue",
                               "f:EDIT;c:NET;d:Enables carrying object by blue team;")
      .Compress<bool>(4, false, true, 2, "bool");
  fields.Value<CRTTIFieldFloat>(&BrimelASPNetMission::fMoveBackRadius, "fMoveBackRadius", "f:EDIT;c:NET;d:;");
  fields.Value<CRTTIFieldFloat>(&BrimelASPNetMission::fMoveBackTime, "fMoveBackTime", "f:EDIT;c:NET;d:;");
  // The x and z ranges span 150100 units over 100000 steps, about 1.5 units each; y spans 51100
  // over 50000, about 1.
  fields.Value<CRTTIFieldVec3>(&BrimelASPNetMission::m_ReplicatedPos, "m_ReplicatedPos", kReplicated)
      .Compress<vec3>(kVectorRangeType, vec3(-100.0f, -100.0f, -100.0f), vec3(150000.0f, 51000.0f, 150000.0f), 0,
                      "vec3")
      .ComponentSteps(100000, 50000, 100000);
  fields.Value<CRTTIFieldVec4>(&BrimelASPNetMission::m_ReplicatedRotation, "m_ReplicatedRotation", kReplicated)
      .Compress<vec4>(kRotationRangeType, vec4(-1.0f, -1.0f, -1.0f, -1.0f), vec4(1.0f, 1.0f, 1.0f, 1.0f), 0, "vec4")
      .ComponentSteps(1001, 1001, 1001, 1001);
  fields.Value<CRTTIFieldVec3>(&BrimelASPNetMission::m_ReplicatedLinearVel, "m_ReplicatedLinearVel", kReplicated)
      .Compress<vec3>(kVectorRangeType, vec3(-2048.0f, -2048.0f, -2048.0f), vec3(2048.0f, 2048.0f, 2048.0f), 0,
                      "vec3")
      .ComponentSteps(2049, 2049, 2049);
}

void BrimelASPNetMission::OnCreate() {
  m_Module = dynamic_cast<BrimelModule*>(GetLevel());
  // The home pose is read before the base class runs its own creation, so nothing done there can
  // shift it.
  m_StartPosition = GetWorldPosition();
  m_StartForward = GetForwardVector();
  m_StartUp = GetUpVector();
  BrimelASP::OnCreate();
}

void BrimelASPNetMission::RecreatePhysics() {
  m_fMass = kMass;
  if (HasPhysicsBind()) OdePhysicsBind()->SetMass(kMass);
  BrimelASP::RecreatePhysics();
  // Cleared after the base class has rebuilt the physics, so that bits set during the rebuild go
  // as well.
  ClearCollFlags(kClearedCollisionBits);
}

// Null when the level is no BrimelModule, no mode runs, or the mode is not a skirmish; callers
// test the result before they notify.
IMissionObjectCarrying* BrimelASPNetMission::SkirmishMode() const {
  IGSObject* mode = m_Module ? m_Module->GetCurrentGameMode() : nullptr;
  if (!mode || !mode->GetRTTI()->FromClass("GameModeSkirmish")) return nullptr;
  return dynamic_cast<IMissionObjectCarrying*>(mode);
}

void BrimelASPNetMission::InvokeOnCarryActions(IGSObject* by) {
  BrimelASP::InvokeOnCarryActions(by);
  m_LastCarrier = by;
  if (IMissionObjectCarrying* mode = SkirmishMode()) mode->OnMissionObjectPickedUp(by, this);
  // MoveBack does not ask whether the object is carried, so a return left pending here could pull
  // it away from its carrier. After the drop the wait starts over.
  CancelMoveBack();
}

// A return already due stays due: dropping the object again does not put
// it off.
void BrimelASPNetMission::InvokeOnCarryStopActions(IGSObject* by) {
  BrimelASP::InvokeOnCarryStopActions(by);
  // Put down, it lies where it was left as a body of the physics.
  if (!HasPhysicsBind() || OdePhysicsBind()->GetBodyCount() == 0) CreatePhysics(true);
  m_LastCarrier = by;
  if (IMissionObjectCarrying* mode = SkirmishMode()) mode->OnMissionObjectDropped(by, this);
}

void BrimelASPNetMission::OnODEPostUpdate() {
  BrimelASP::OnODEPostUpdate();
  if (m_CheckMoveBack) CheckMoveBack();
}

void BrimelASPNetMission::CheckMoveBack() {
  if (!IsServerSide() || IsCarried()) return;
  const vec3 away = GetWorldPosition() - m_StartPosition;
  // Squared lengths are compared to spare a root: with the default radius of 500 the limit is
  // 250000, and an object exactly on it counts as home.
  if (Dot(away, away) > fMoveBackRadius * fMoveBackRadius) {
    ScheduleMoveBack(fMoveBackTime);
  } else {
    CancelMoveBack();
  }
}

// One return pending at a time: asked again every physics step while the
// object lies away, the first request keeps its due time.
double BrimelASPNetMission::GetClockNow() const { return CScheduler::ClockTime(CScheduler::ClockOf(this), GetTime()); }

void BrimelASPNetMission::ScheduleMoveBack(float seconds) {
  const double due = GetClockNow() + static_cast<double>(std::max(seconds, 0.0f));
  // The earlier due time wins. At clock 100 a wait of 40 gives 140; the next request at 101 would
  // give 141 and is ignored, while a lethal touch at 110 gives 110 and replaces it.
  if (m_MoveBackDue >= 0.0 && m_MoveBackDue <= due) return;
  DisableCallMethod(&g_BrimelASPNetMissionMoveBackMethod);
  CallMethodIn(&g_BrimelASPNetMissionMoveBackMethod, seconds);
  m_MoveBackDue = due;
}

void BrimelASPNetMission::CancelMoveBack() {
  DisableCallMethod(&g_BrimelASPNetMissionMoveBackMethod);
  // Any negative value means that nothing is pending; zero is a valid due time.
  m_MoveBackDue = -1.0;
}

void BrimelASPNetMission::MoveBack() {
  // Cleared before the role check, so the due time is also reset when a script calls this
  // directly.
  CancelMoveBack();
  if (!IsServerSide()) return;
  mtx43 start;
  start.SetFromDirectionUp(m_StartForward, m_StartUp, m_StartPosition);
  SetWorldXform(start);
  // Placed with its bodies, it comes to rest there.
  if (!HasPhysicsBind()) return;
  IOdePhysicsBind* body = OdePhysicsBind();
  for (int i = 0; i < body->GetBodyCount(); ++i) {
    // Without this the bodies would keep the speed they had before the move and leave the start
    // again.
    body->SetBodyVelocity(i, vec3(0.0f, 0.0f, 0.0f));
    body->SetBodyAngularVelocity(i, vec3(0.0f, 0.0f, 0.0f));
  }
}

void BrimelASPNetMission::OnODECollision(const vec3& position, const vec3& normal, float speed, IControlObject* other,
                                         int first, int second, int material, int third) {
  BrimelASP::OnODECollision(position, normal, speed, other, first, second, material, third);
  const auto* placed = dynamic_cast<const ControlObject*>(other);
  // A zero wait overrides a later return already pending. The cast yields null for a null or
  // unrelated object, which is then ignored.
  if (IsServerSide() && placed && placed->IsLethal()) ScheduleMoveBack(0.0f);
}

void BrimelASPNetMission::OnReplicatePrepare() {
  BrimelASP::OnReplicatePrepare();
  const mtx43 world = GetWorldMatrix();
  m_ReplicatedPos = world.GetRow(3);
  m_ReplicatedRotation = world.ToQuaternion();
  m_ReplicatedLinearVel = HasPhysicsBind() ? OdePhysicsBind()->GetBodyVelocity(0) : vec3(0.0f, 0.0f, 0.0f);
}

void BrimelASPNetMission::OnReplicateResolve() {
  BrimelASP::OnReplicateResolve();
  mtx43 world;
  world.FromQuaternion(m_ReplicatedRotation);
  // Set after the rotation, so row 3 ends up holding the position whatever the conversion left
  // there.
  world.SetRow(3, m_ReplicatedPos);
  SetWorldXform(world);
  if (HasPhysicsBind()) OdePhysicsBind()->SetBodyVelocity(0, m_ReplicatedLinearVel);
}

void BrimelASPNetMission::PostLoad() {
  BrimelASP::PostLoad();
  ResetImpactTimes(0.0f);
  // A return pending before the load is dropped; if the object still lies too far away, the next
  // physics update on the server schedules a new one with the full wait.
  CancelMoveBack();
}

void BrimelASPNetMission::DescribeState(std::string& out) {
  BrimelASP::DescribeState(out);
  const IGSObject* carrier = GetCarrier();
  const vec3 away = GetWorldPosition() - m_StartPosition;
  char text[160];
  std::snprintf(text, sizeof text, " mission carried_by=%s home=%.0f move_back=", carrier ? carrier->GetName() : "none",
                away.Length());
  out += text;
  out += m_MoveBackDue < 0.0 ? std::string("none") : std::to_string(m_MoveBackDue).substr(0, 6);
}
