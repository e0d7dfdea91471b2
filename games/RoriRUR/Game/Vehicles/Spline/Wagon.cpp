/*
 * Drives a horse-drawn wagon along its waypoints and keeps up what travels with it: team, harness
 * and reins, wheels, door, sound, camera shake and signals to the driver. InitParts finds or
 * creates the horses, sorts them into rows and then hangs the harness on those rows. While the
 * wagon moves, OnPostUpdate runs the chase, the sound, the movement step and then the checks in
 * front. The blocked, path-end and leader holds share one saved target speed, which a release
 * brings back. Save and Load stream the state in one order, and PostLoad rebuilds sound, effects
 * and back pointers.
 */
#include "games/RoriRUR/Game/Vehicles/Spline/Wagon.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>

#include "foundation/Math/MathHelpers.h"
#include "foundation/Random.h"
#include "foundation/ScriptCache.h"
#include "games/GameEngine/EngineServices.h"
#include "games/RoriRUR/Game/AI/Characters/NewAI.h"
#include "games/RoriRUR/Game/AI/Controllers/AIController.h"
#include "games/RoriRUR/Game/AI/Placed/Waypoint.h"
#include "games/RoriRUR/Game/Debug/CaptureInterfaces.h"
#include "games/RoriRUR/Game/Modules/BrimelModuleSingle.h"
#include "games/RoriRUR/Game/Object/ControlObject.h"
#include "games/RoriRUR/Game/Object/ModelObject.h"
#include "games/RoriRUR/Game/Props/Physics/MeshCloth.h"
#include "games/RoriRUR/Game/Save/SaveGame.h"
#include "games/RoriRUR/Game/Save/SaveHelpers.h"
#include "games/RoriRUR/Game/Vehicles/Spline/HorseWagon.h"
#include "games/RoriRUR/Game/World/EffectFileNames.h"
#include "games/RoriRUR/Game/World/FireResources.h"
#include "platform/engine/core/object_manager.h"
#include "platform/engine/core/rtti.h"
#include "platform/engine/core/rtti_field.h"
#include "platform/engine/level/level.h"
#include "platform/engine/net/net_session.h"
#include "platform/engine/physics/ode_physics_bind.h"
#include "platform/engine/services/tools.h"

CRTTIGameScript<Wagon> Wagon::s_RTTI("Wagon", Wagon::kClassId, &Wagon::RegisterFields,
                                     &ObjectMovedAlongSpline::s_RTTI);

// A const at namespace scope has internal linkage unless it is declared extern first. Each record
// wraps a method so that CallMethodIn can run it later.
extern const CRTTIVoidMethod g_WagonDecreaseTraceLengthMethod;
const CRTTIVoidMethod g_WagonDecreaseTraceLengthMethod(&Wagon::s_RTTI, "DecreaseTraceLength",
                                                       &ScriptMethod<Wagon, &Wagon::DecreaseTraceLength>);
extern const CRTTIVoidMethod g_WagonRestoreCollisionsMethod;
const CRTTIVoidMethod g_WagonRestoreCollisionsMethod(
    &Wagon::s_RTTI, "RestoreCollisionsWithPlayerAndCreatures",
    &ScriptMethod<Wagon, &Wagon::RestoreCollisionsWithPlayerAndCreatures>);

namespace {

// The position of a name is the wheel's index in all the wheel arrays, and its place among the
// radii of a WheelsRadius line.
constexpr const char* kWagonWheelElements[Wagon::kWheelCount] = {"bone_wheel_f_l", "bone_wheel_f_r", "bone_wheel_R_l",
                                                                 "bone_wheel_r_r"};
// Skins and places share an index: 0 and 1 stand in the near row at z 470, 2 and 3 in the front
// row at 740.
constexpr const char* kWagonHorseSkins[4] = {"HorseD_Wagon", "HorseB_Wagon", "HorseB_Wagon", "HorseC_Wagon"};
// Where a created team stands in the wagon's space, two abreast in two rows.
const vec3 kWagonHorsePlaces[4] = {vec3(-75.0f, 0.0f, 470.0f), vec3(75.0f, 0.0f, 470.0f), vec3(-75.0f, 0.0f, 740.0f),
                                   vec3(75.0f, 0.0f, 740.0f)};
constexpr const char* kWagonDirtRain = "StageCoachDirt";
constexpr const char* kWagonDirtDry = "StageCoachSmoke";
constexpr const char* kWagonWater = "StageCoachWater";
constexpr float kWagonDefaultWheelRadius = 120.0f;
// Well below the 270 between the two rows of a created team, yet enough for horses standing
// slightly apart in one row.
constexpr float kWagonRowTolerance = 100.0f;
constexpr float kWagonHorseRearExtension = 85.0f;
constexpr uint32_t kWagonHorseControlFlag = 0x400000;
constexpr uint32_t kWagonHorseCollFlag = 0x200000;
constexpr uint32_t kWagonDummyFlags = 0x10100021;
constexpr uint32_t kWagonNoPlayerCollideMask = 0xFFFFFDEF;
constexpr float kWagonDegreesPerRadian = 57.29578f;
constexpr float kWagonRadiansPerDegree = 0.017453292f;

// Uses 24 bits because a float holds every whole number up to 2^24 exactly, so neither the draw
// nor the division by a power of two rounds.
float WagonDraw01() { return static_cast<float>(RandomInt(1 << 24)) / static_cast<float>(1 << 24); }

void WagonSetCollideMask(IControlObject* object, uint32_t mask) {
  if (!object || !object->HasPhysicsBind()) return;
  object->OdePhysicsBind()->SetCollisionMask(mask);
}

}  // namespace

void Wagon::RegisterFields() {
  RTTIFields<Wagon> fields(s_RTTI);
  fields.Value<CRTTIFieldFloat>(&Wagon::m_CheckForObjectInFrontAngle, "m_CheckForObjectInFrontAngle",
                                "f:EDIT;e:EDIT;c:Wagon;d:Value of an angle in front of the wagon, that will be checked "
                                "if there are any objects;");
  fields.Value<CRTTIFieldFloat>(&Wagon::m_CheckForObjectInFrontDistance, "m_CheckForObjectInFrontDistance",
                                "f:EDIT;e:EDIT;c:Wagon;d:Distance in front of the wagon, that will be checked if there "
                                "are any objects;");
  fields.Pointers<ActionList, Action>(&Wagon::m_OnObjectInFront, Action::s_RTTI, "m_OnObjectInFront",
                                      "f:EDIT;e:EXPANDABLE;c:Wagon;d:Actions run when some objects stand in the way;");
  fields.Pointers<ActionList, Action>(&Wagon::m_OnNoLongerObjectsInFront, Action::s_RTTI, "m_OnNoLongerObjectsInFront",
                                      "f:EDIT;e:EXPANDABLE;c:Wagon;d:Actions run when no objects stand in the way any "
                                      "longer;");
  fields.Pointers<qrv::vector<Wagon*>, Wagon>(&Wagon::m_WagonsGroup, Wagon::s_RTTI, "m_WagonsGroup",
                                              "f:EDIT;e:EXPANDABLE;c:Wagon;d:Wagons riding along with this one;");
  fields.Value<CRTTIFieldFloat>(&Wagon::m_PlayerCamShakeMultipl, "m_PlayerCamShakeMultipl",
                                "f:EDIT;e:EDIT;c:Wagon;d:When player mounted this multiplies the base camera shake "
                                "effects;");
}

Wagon::Wagon() {
  m_fSoundRange = 500.0f;
  m_bTraceFlag = true;
  m_ActiveVisibleElementsParam = "bone_case,0,";
}

Wagon::~Wagon() = default;

// ---- engine hooks ----

void Wagon::InitParts() {
  m_CarrierElement = GetElementID(kCarrierElement);
  m_CarrierLocal = m_CarrierElement >= 0 ? GetElementLocalPos(m_CarrierElement) : vec3();
  // The order counts: SetUpHorses creates a team when FindChildHorses found none, CreateHarness
  // needs the rows that SetUpHorses builds, and ReadWheelRadii overwrites the default radii from
  // InitWheels.
  FindChildHorses();
  InitWheels();
  SetUpHorses();
  CreateHarness();
  ReadWheelRadii();
  m_CaseElement = GetElementID(kCaseElement);
  InitCaseBody();
}

void Wagon::ReleaseParts() { RemoveHorses(); }

void Wagon::OnCreate() {
  // The angle is in degrees. Its cosine is taken once here, so changing the angle later does not
  // change the check by itself.
  m_fCheckCos = std::cos(m_CheckForObjectInFrontAngle * kWagonRadiansPerDegree);
  LoadWheelEffects();
  CreateWheelEffects();
  for (vec3& point : m_GroundPoints) point = vec3();
  for (int& line : m_DebugLines) line = 0;
  for (float& speed : m_FallSpeeds) speed = 0.0f;
  ObjectMovedAlongSpline::OnCreate();
  if (!cWaypoint) StopHorses();
  ClearFlag(4);
}

void Wagon::OnDestroy() {
  RemoveWheelEffects();
  ReleaseWheelEffects();
  ReleaseParts();
  ObjectMovedAlongSpline::OnDestroy();
}

void Wagon::OnActivateOnModule() {
  ObjectMovedAlongSpline::OnActivateOnModule();
  m_Module = dynamic_cast<BrimelModuleSingle*>(GetLevel());
  m_fUnusedWagon = 0.0f;
}

void Wagon::OnPostUpdate() {
  BrimelActor::OnPostUpdate();
  const float now = static_cast<float>(GetTime());
  if (!m_bMoving) {
    // The clock runs on while the wagon stands; otherwise the first step after Start would cover
    // the whole halt at once.
    m_fLastMoveTime = now;
    return;
  }
  m_fPrevious = m_fTravelled;
  if (m_ChaseTarget) UpdateChase();
  UpdateMoveSound();
  UpdateMovement();
  UpdateWheelEffects();
  // A blocked wagon has a target speed of 0, so without m_bBlocked in the test it would not look
  // again and would stay blocked.
  if (now - m_fLastFrontCheck > kFrontCheckPeriod && (m_bBlocked || m_fTargetSpeed > 0.0f)) CheckObjectsInFront();
  CheckPlayerInFront();
  UpdateDoor();
  UpdateCameraShake();
}

void Wagon::Appear(IGSObject* reference) {
  ObjectMovedAlongSpline::Appear(reference);
  for (HorseWagon* horse : m_Horses) horse->Appear(reference);
  for (MeshCloth* rein : m_Reins) rein->Appear(reference);
  for (ModelObject* dummy : m_Dummies) dummy->ActivateOnModule();
  if (m_Driver) m_Driver->Appear(reference);
  // Time spent hidden must not count as travel time.
  m_fLastMoveTime = static_cast<float>(GetTime());
  if (!m_bWagonInStep) UpdateMovement();
}

void Wagon::Disappear(IGSObject* reference) {
  ObjectMovedAlongSpline::Disappear(reference);
  for (HorseWagon* horse : m_Horses) horse->Disappear(reference);
  for (MeshCloth* rein : m_Reins) rein->Disappear(reference);
  for (ModelObject* dummy : m_Dummies) dummy->DeactivateOnModule();
  if (m_Driver) m_Driver->Disappear(reference);
  StopMoveSound();
  // With -1 the next sound update runs at once, and the stop that a failed start leaves behind is
  // lifted as well.
  m_fNextSoundTime = -1.0f;
  m_fLastPitchSpeed = -1.0f;
  StopWheelEffects();
}

void Wagon::GetResourcesUsed(qrv::vector<qrv::string>& resources) const {
  AddFireResources(resources);
  for (const HorseWagon* horse : m_Horses)
    resources.push_back(qrv::string((std::string(horse->GetMeshName()) + ";skins=" + horse->GetSkinName()).c_str()));
  for (const char* effect : {kWagonDirtRain, kWagonWater, kWagonDirtDry})
    resources.push_back(qrv::string(GetSequenceFxName(effect).c_str()));
  for (const char* name : {kMoveSound, kReinSound}) resources.push_back(qrv::string(name));
  resources.push_back(qrv::string((std::string(kDummyMesh) + ";skins=default").c_str()));
  resources.push_back(qrv::string((std::string(kReinMesh) + ";skins=default").c_str()));
  resources.push_back(qrv::string(kReinPhysics));
}

// ---- the movement sound: always the attached sound, heard close by ----

void Wagon::UpdateMoveSound() {
  const float now = static_cast<float>(GetTime());
  if (now < m_fNextSoundTime) return;
  m_fNextSoundTime = now + m_fSoundPeriod;
  if (m_MoveSound && m_fCurrentSpeed < m_fSoundStartSpeed) {
    StopMoveSound();
  } else if (!m_MoveSound && m_fCurrentSpeed >= m_fSoundStartSpeed) {
    m_MoveSound = AttachSoundLooping(kMoveSound, true, 1.0f, m_fSoundRange, vec3(), 1.0f, 0);
    // Ends the attempts until Disappear or PostLoad sets the time back to -1.
    if (!m_MoveSound) m_fNextSoundTime = std::numeric_limits<float>::max();
  }
  if (!m_MoveSound) return;
  const float speed = std::clamp(m_fCurrentSpeed, m_fPitchSpeedLow, m_fPitchSpeedHigh);
  if (!(std::fabs(speed - m_fLastPitchSpeed) > m_fPitchThreshold)) return;
  const float s = LinearStep(m_fPitchSpeedLow, m_fPitchSpeedHigh, speed);
  engine::Tools().SetSoundPitch(m_MoveSound, m_fPitchLow + s * (m_fPitchHigh - m_fPitchLow));
  m_fLastPitchSpeed = speed;
}

void Wagon::StopMoveSound() {
  if (!m_MoveSound) return;
  DetachSound(m_MoveSound);
  m_MoveSound = 0;
}

// ---- script orders and holds ----

void Wagon::SetTargetSpeed(float speed) {
  // A held wagon keeps the wanted speed for when the hold ends.
  if (m_bBlocked || m_bHeldByLeader) {
    m_fSavedTargetSpeed = speed;
    return;
  }
  m_fTargetSpeed = speed;
  // UpdateChase can set a speed on every update; from here the driver hears of it at most once a
  // second.
  if (static_cast<float>(GetTime()) - m_fLastDriverSignal >= 1.0f) SignalDriver();
}

void Wagon::Start() {
  m_bMoving = true;
  SignalDriver();
}

// Neither speed is changed, so Start goes on at the old pace. The sound has to end here, because
// OnPostUpdate does not reach UpdateMoveSound while the wagon stands.
void Wagon::Stop() {
  m_bMoving = false;
  StopMoveSound();
  StopHorses();
  SignalDriver();
}

void Wagon::ChangeWaypoint(Waypoint* waypoint, bool teleport) {
  cWaypoint = waypoint;
  const bool hasNext = waypoint && waypoint->cNext;
  if (hasNext) LeavePathEnd();
  // The direction comes from the next waypoint, so without one there is no teleport. The wagon is
  // set back by the lead-in: a waypoint at z 1000 on a path along +z, with a lead-in of 200, puts
  // it at 800.
  if (teleport && hasNext) {
    vec3 direction = waypoint->cNext->GetWorldPosition() - waypoint->GetWorldPosition();
    direction.Normalize();
    m_bPoseValid = false;
    ApplyPose(waypoint->GetWorldPosition() - direction * m_fTeleportLeadIn, direction);
    AlignCaseBody(false);
    RestartWheelEffects();
  }
  // Builds the new segment from the wagon's own position, so it must follow the teleport.
  StartFromCurrentPosition();
  // Set last, since ObjectMovedAlongSpline::UpdateMovement clears m_bAbort when it begins. If an
  // action calls this in the middle of a step, the flag makes that step drop its own result and
  // leave the new path alone.
  m_bWagonAbort = true;
  m_bAbort = true;
}

void Wagon::OnPlayerMounted(IGSObject* object) {
  (void)object;
  // Gives 1 to 4 seconds until the first jolt; a draw of 0.5 gives 2.5.
  m_fShakeTimer = 1.0f + 3.0f * WagonDraw01();
  m_bShaking = false;
}

void Wagon::OnPlayerDismounted(IGSObject* object) {
  if (auto* look = dynamic_cast<IPlayerLook*>(object)) look->RemoveFinishedShakes();
  m_fShakeTimer = 0.0f;
  m_bShaking = false;
}

IPlayerLook* Wagon::GetRiderLook() const {
  iact_PlatformMountedObject* mounted = GetMountedPlayer();
  return mounted ? dynamic_cast<IPlayerLook*>(mounted->GetMountedObject()) : nullptr;
}

// The rattle goes to the rider's look: one looped shake while the wagon runs
// faster than a walk, and now and then a jolt on top of it.
void Wagon::UpdateCameraShake() {
  if (!IsPlayerMounted()) return;
  IPlayerLook* look = GetRiderLook();
  if (!(m_fCurrentSpeed > kShakeSpeed)) {
    m_bShaking = false;
    if (look) look->RemoveFinishedShakes();
    return;
  }
  if (!m_bShaking && look) look->AddLoopedShake(m_PlayerCamShakeMultipl * 0.1f, 0.5f);
  m_bShaking = true;
  m_fShakeTimer -= GetTimeDelta();
  if (m_fShakeTimer >= 0.0f) return;
  m_fShakeTimer = 1.0f + 3.0f * WagonDraw01();
  // With a multiplier of 2 and both draws at 0.5, the jolt has an amplitude of 0.3 and lasts 0.6
  // seconds.
  const float amplitude = m_PlayerCamShakeMultipl * (0.1f + 0.1f * WagonDraw01());
  const float duration = 0.5f + 0.2f * WagonDraw01();
  if (look) look->AddTimedShake(amplitude, duration, 0.1f, false, 0.25f);
}

void Wagon::SignalDriver() {
  if (m_Driver) {
    if (auto* controller = dynamic_cast<AIController*>(m_Driver->GetAIControllerObject()))
      controller->RequestEvent(0, true);
  }
  // The time is noted even without a driver, as SetTargetSpeed measures its one-second gap from
  // it.
  m_fLastDriverSignal = static_cast<float>(GetTime());
}

void Wagon::HoldGroup(bool hold) {
  for (Wagon* member : m_WagonsGroup) {
    if (!member || member == this) continue;
    // A member with a hold of its own already has its wanted speed saved and its target at 0.
    // Saving again would overwrite that speed with 0, and a release would start it while its own
    // hold lasts.
    if (!member->m_bBlocked && !member->m_bAtPathEnd) {
      if (hold) {
        member->m_fSavedTargetSpeed = member->m_fTargetSpeed;
        member->m_fTargetSpeed = 0.0f;
      } else {
        member->m_fTargetSpeed = member->m_fSavedTargetSpeed;
      }
      member->SignalDriver();
    }
    // Set for the skipped members as well: it stops them from starting again when their own way
    // clears while the leader still holds them.
    member->m_bHeldByLeader = hold;
  }
}

// Groups are listed on the leader's side, so finding the leader means searching the wagons of the
// level. With several leaders the first one found wins.
Wagon* Wagon::FindGroupLeader() const {
  CRTTI* record = &Wagon::s_RTTI;
  ILevel* level = GetLevel();
  if (!level) return nullptr;
  for (IGSObject* object : level->GetObjectsOfClass(record)) {
    auto* wagon = dynamic_cast<Wagon*>(object);
    if (wagon && wagon != this &&
        std::find(wagon->m_WagonsGroup.begin(), wagon->m_WagonsGroup.end(), this) != wagon->m_WagonsGroup.end())
      return wagon;
  }
  return nullptr;
}

// Row 2 of the matrix is the forward axis, normalized because the matrix may carry scale. A mesh
// without the carrier element falls back on the wagon's own matrix.
vec3 Wagon::CarrierForward() const {
  const mtx43 world = m_CarrierElement >= 0 ? GetElementWorldMatrix(m_CarrierElement) : GetWorldMatrix();
  vec3 forward = world.GetRow(2);
  forward.Normalize();
  return forward;
}

void Wagon::CheckObjectsInFront() {
  m_fLastFrontCheck = static_cast<float>(GetTime());
  bool inFront = false;
  // A distance of 0 turns the search off; inFront then stays false and a blocked wagon is let go.
  if (m_Module && m_CheckForObjectInFrontDistance > 0.0f) {
    const vec3 carrier = m_CarrierElement >= 0 ? GetElementWorldPos(m_CarrierElement) : GetWorldPosition();
    const vec3 forward = CarrierForward();
    for (IGSObject* listed : m_Module->GetListedObjects()) {
      auto* object = dynamic_cast<ControlObject*>(listed);
      if (!object || object == this) continue;
      bool child = false;
      // Climbs the parents, so a part of the wagon is left out at any depth.
      for (const IControlObject* parent = object->GetParent(); parent && !child; parent = parent->GetParent())
        child = parent == this;
      if (child) continue;
      const vec3 toObject = object->GetWorldPosition() - carrier;
      // A smaller angle has a larger cosine: at 30 degrees the limit is 0.866, and an object 20
      // degrees off, at 0.94, counts. The angle is seen from the carrier, the distance from the
      // wagon's origin.
      if (CosAngleXZ(forward, toObject) > m_fCheckCos &&
          (object->GetWorldPosition() - GetWorldPosition()).Length() <= m_CheckForObjectInFrontDistance) {
        inFront = true;
        break;
      }
    }
  }
  if (m_bAtPathEnd) return;
  // The actions run when the state changes, not on every check. m_bBlocked is set before they run,
  // so a speed that one of them orders through SetTargetSpeed goes to the saved speed.
  if (inFront && !m_bBlocked) {
    m_bBlocked = true;
    // Under a leader's hold the wanted speed is saved already, and saving the target of 0 would
    // lose it.
    if (!m_bHeldByLeader) {
      m_fSavedTargetSpeed = m_fTargetSpeed;
      m_fTargetSpeed = 0.0f;
      SignalDriver();
    }
    RunActionChain(m_OnObjectInFront);
    HoldGroup(true);
  } else if (!inFront && m_bBlocked) {
    m_bBlocked = false;
    if (!m_bHeldByLeader) {
      m_fTargetSpeed = m_fSavedTargetSpeed;
      SignalDriver();
    }
    RunActionChain(m_OnNoLongerObjectsInFront);
    HoldGroup(false);
  }
}

void Wagon::EnterPathEnd() {
  // A second call would save the target of 0 over the wanted speed.
  if (m_bAtPathEnd) return;
  m_bAtPathEnd = true;
  StopHorses();
  if (!m_bHeldByLeader) {
    m_fSavedTargetSpeed = m_fTargetSpeed;
    m_fTargetSpeed = 0.0f;
    SignalDriver();
  }
  HoldGroup(true);
}

void Wagon::LeavePathEnd() {
  if (!m_bAtPathEnd) return;
  m_bAtPathEnd = false;
  if (!m_bHeldByLeader) {
    m_fTargetSpeed = m_fSavedTargetSpeed;
    SignalDriver();
  }
  HoldGroup(false);
}

// A player standing in the way of a fast wagon is shoved aside, to the side
// of the wagon he stands on.
void Wagon::CheckPlayerInFront() {
  if (!(m_fCurrentSpeed > kPushSpeed) || !m_Module) return;
  auto* player = dynamic_cast<ControlObject*>(m_Module->GetPlayer());
  if (!player || GetMountedPlayer()) return;
  vec3 minimum, maximum;
  GetMeshExtentsLocal(minimum, maximum);
  // In the wagon's own space the mesh box can be compared axis by axis, whichever way the wagon
  // faces. It is grown by 20 on each side and by 80 ahead: a box reaching z 300 catches a player
  // up to 380.
  const vec3 local = PointWorldToLocal(player->GetWorldPosition());
  if (local.x < minimum.x - 20.0f || local.x > maximum.x + 20.0f || local.y < minimum.y - 20.0f ||
      local.y > maximum.y + 20.0f || local.z < minimum.z - 20.0f || local.z > maximum.z + 80.0f)
    return;
  DisableCollisionsWithPlayerAndCreatures();
  if (player->GetWorkingPhysicsType() != 3 || !player->HasPhysicsBind()) return;
  IOdePhysicsBind* bind = player->OdePhysicsBind();
  if (!bind->IsEnabled()) return;
  // Flattened so that the shove has no vertical part. It is turned round when the player is below
  // the box's middle in x, as at x = -40 for a box from -100 to 100.
  vec3 away = GetLeftVector();
  away.y = 0.0f;
  away.Normalize();
  if (local.x < (minimum.x + maximum.x) * 0.5f) away = away * -1.0f;
  const vec3 velocity = bind->GetBodyLinearVelocity(0);
  bind->SetBodyVelocity(0, away * (kPushSpeed - Dot(velocity, away)));
}

void Wagon::DisableCollisionsWithPlayerAndCreatures() {
  WagonSetCollideMask(this, kWagonNoPlayerCollideMask);
  for (HorseWagon* horse : m_Horses) WagonSetCollideMask(horse, kWagonNoPlayerCollideMask);
  // Cancelling the pending restore first makes the half second count from the latest call; an
  // earlier timer would bring the collisions back too soon.
  DisableCallMethod(&g_WagonRestoreCollisionsMethod);
  CallMethodIn(&g_WagonRestoreCollisionsMethod, 0.5f);
}

// Sets every collision bit rather than the masks from before, so a narrower mask that these
// objects had is not kept.
void Wagon::RestoreCollisionsWithPlayerAndCreatures() {
  WagonSetCollideMask(this, IOdePhysicsBind::kAllCollisionBits);
  for (HorseWagon* horse : m_Horses) WagonSetCollideMask(horse, IOdePhysicsBind::kAllCollisionBits);
}

// ---- the door ----

void Wagon::OpenDoor() {
  if (std::strcmp(GetMeshName(), kDoorMesh) != 0) return;
  m_DoorElement = GetElementID(kDoorElement);
  const int animation = GetAnimID(kDoorAnimation);
  if (m_DoorElement < 0 || animation < 0) return;
  m_fDoorLength = GetAnimLength(animation);
  // A start time of 0 or more is what tells UpdateDoor that the door is moving.
  m_fDoorStart = static_cast<float>(GetTime());
  mtx43 pose;
  if (GetBoneTransformAtFrame(animation, GetElementName(m_DoorElement), 0.0f, pose))
    SetElementLocalMatrix(m_DoorElement, pose);
}

void Wagon::UpdateDoor() {
  if (m_fDoorStart < 0.0f || m_DoorElement < 0) return;
  const float elapsed = static_cast<float>(GetTime()) - m_fDoorStart;
  const int animation = GetAnimID(kDoorAnimation);
  mtx43 pose;
  // The animation is read at 30 frames a second: after 0.5 seconds frame 15 is shown. The pose
  // comes before the end test, so the last update still places the door, and it then stays there.
  if (animation >= 0 && GetBoneTransformAtFrame(animation, GetElementName(m_DoorElement), elapsed * 30.0f, pose))
    SetElementLocalMatrix(m_DoorElement, pose);
  if (elapsed > m_fDoorLength) m_fDoorStart = -1.0f;
}

// ---- horses ----

void Wagon::FindChildHorses() {
  m_Horses.clear();
  // The children are copied and the horses gathered before any is detached, because detaching
  // changes the list of children.
  const std::vector<IControlObject*> children = GetChildren();
  for (IControlObject* child : children) {
    if (auto* horse = dynamic_cast<HorseWagon*>(child)) m_Horses.push_back(horse);
  }
  // Horses placed as children are not deleted by RemoveHorses, and their rows go into the save.
  m_bHorsesAreChildren = !m_Horses.empty();
  for (HorseWagon* horse : m_Horses) horse->DetachFromParent();
}

void Wagon::SetUpHorses() {
  CRTTI* horseClass = &HorseWagon::s_RTTI;
  if (m_Horses.empty()) {
    for (int i = 0; i < 4; ++i) {
      auto* horse = dynamic_cast<HorseWagon*>(CreateObjectUncreated(horseClass, nullptr));
      if (!horse) continue;
      // The horse is created unfinished so that its mesh and skin are in place before
      // CompleteCreation runs.
      horse->m_sMeshName = kHorseMesh;
      horse->m_sSkinName = kWagonHorseSkins[i];
      horse->FromUpForwardPos(GetUpVector(), GetForwardVector(), GetWorldPosition());
      horse->CompleteCreation(false);
      // The horse put itself on the module in its creation, before it could
      // be told: it hears of it now.
      horse->FinishActivationSetup(true);
      horse->m_fFlammability = m_fFlammability;
      m_Horses.push_back(horse);
      // RemoveHorses deletes by these ids, so placed horses, which get none, are spared.
      m_CreatedHorseIds.push_back(horse->GetID());
    }
  }
  CRTTI* modelClass = engine::rtti::FindClassByName("ModelObject");
  for (size_t i = 0; i < m_Horses.size(); ++i) {
    HorseWagon* horse = m_Horses[i];
    horse->SetFlag(kWagonHorseControlFlag);
    horse->SetVisibilityRange(GetVisibilityRange());
    // Placed horses are moved to the four places too; a fifth or later one stays where it is.
    if (i < 4) horse->FromUpForwardPos(GetUpVector(), GetForwardVector(), PointLocalToWorld(kWagonHorsePlaces[i]));
    vec3 minimum, maximum;
    horse->GetMeshExtentsLocal(minimum, maximum);
    // Lengthens the box behind the horse: a rear at z -100 becomes -185. The dummy's scale below
    // comes from the same box, so a length of 300 gives 3.
    minimum.z -= kWagonHorseRearExtension;
    horse->SetBoxExtents(minimum, maximum);
    horse->ClearCollFlags(kWagonHorseCollFlag);
    if (!engine::Network().IsNetGame()) {
      // Each horse names the wagon and the other horses, so a pair of horses is set from both
      // sides. Net games skip this.
      horse->NativeModifyInteraction(this, 1);
      for (HorseWagon* other : m_Horses)
        if (other != horse) horse->NativeModifyInteraction(other, 1);
    }
    horse->m_Wagon = this;
    auto* dummy = modelClass ? dynamic_cast<ModelObject*>(CreateObjectUncreated(modelClass, nullptr)) : nullptr;
    if (!dummy) continue;
    char name[40];
    std::snprintf(name, sizeof name, "horse_col_dummy_%zu", i);
    dummy->SetName(name);
    dummy->m_sMeshName = kDummyMesh;
    dummy->CompleteCreation(false);
    // The dummy sits 10 units towards the outer side of the pair; horses past the fourth get no
    // offset.
    const float side = i >= 4 ? 0.0f : (kWagonHorsePlaces[i].x > 0.0f ? 10.0f : -10.0f);
    dummy->FromUpForwardPos(horse->GetUpVector(), horse->GetForwardVector(),
                            horse->PointLocalToWorld(vec3(side, 0.0f, -15.0f)));
    dummy->SetLocalScale((maximum - minimum) * 0.01f);
    horse->AttachChild(dummy);
    dummy->ActivateOnModule();
    dummy->EnableRendering(false);
    dummy->ClearFlag(8);
    dummy->SetFlag(kWagonDummyFlags);
    m_Dummies.push_back(dummy);
  }
  BuildHorseRows();
}

void Wagon::BuildHorseRows() {
  m_Rows.clear();
  for (HorseWagon* horse : m_Horses) {
    const vec3 local = PointWorldToLocal(horse->GetWorldPosition());
    SHorseItem item;
    item.localPosition = local;
    item.horse = horse;
    item.up = horse->GetUpVector();
    // A horse joins a row whose key, the z of its first horse, is less than 100 away. Otherwise a
    // new row goes in before the first one with a smaller z, so m_Rows runs from front to back.
    // The created team at 470, 470, 740 and 740 gives rows 740 and 470 with two horses each.
    auto row = std::find_if(m_Rows.begin(), m_Rows.end(),
                            [&](const SHorseRow& r) { return std::fabs(r.key - local.z) < kWagonRowTolerance; });
    if (row == m_Rows.end()) {
      row = std::find_if(m_Rows.begin(), m_Rows.end(), [&](const SHorseRow& r) { return r.key < local.z; });
      row = m_Rows.insert(row, SHorseRow{local.z, {}});
    }
    row->items.push_back(item);
  }
}

void Wagon::RemoveHorses() {
  // By id: the level going down may have deleted them before the wagon.
  for (int id : m_CreatedHorseIds) {
    auto* horse = g_pObjectManager ? dynamic_cast<HorseWagon*>(g_pObjectManager->FindObjectByID(id)) : nullptr;
    // An id may by now find nothing, or a horse that is not in this team; neither is deleted.
    if (!horse || std::find(m_Horses.begin(), m_Horses.end(), horse) == m_Horses.end()) continue;
    horse->DetachFromParent();
    horse->DeactivateOnModule();
    g_pObjectManager->DeleteObject(horse);
  }
  m_CreatedHorseIds.clear();
  m_Horses.clear();
  m_Rows.clear();
}

bool Wagon::IsFirstInRow(const HorseWagon* horse) const {
  // Places 0 and 2 in a row count as first, 1 and 3 do not. A horse in no row, or null, counts as
  // first, which for SetReinHand means the right hand.
  for (const SHorseRow& row : m_Rows)
    for (size_t k = 0; k < row.items.size(); ++k)
      if (row.items[k].horse == horse) return k % 2 == 0;
  return true;
}

bool Wagon::IsFrontRowHorse(const HorseWagon* horse) const {
  if (m_Rows.empty()) return false;
  for (const SHorseItem& item : m_Rows.front().items)
    if (item.horse == horse) return true;
  return false;
}

void Wagon::StopHorses() {
  for (SHorseRow& row : m_Rows)
    for (SHorseItem& item : row.items)
      if (item.horse) item.horse->SetRunSpeed(0.0f);
}

// ---- harness and reins ----

void Wagon::CreateHarness() {
  if (GetElementID(kReinHookElement) < 0) return;
  const size_t rows = m_Rows.size();
  for (size_t r = 0; r < rows; ++r) {
    // Front horses are tied to the pair behind them when there are exactly two rows; otherwise
    // their reins run to the wagon.
    const bool frontOfTwo = r == 0 && rows == 2;
    for (size_t k = 0; k < m_Rows[r].items.size(); ++k) {
      HorseWagon* h = m_Rows[r].items[k].horse;
      const std::string side = k % 2 ? "right" : "left";
      const std::string other = k % 2 ? "left" : "right";
      HorseWagon* behind = r + 1 < rows && k < m_Rows[r + 1].items.size() ? m_Rows[r + 1].items[k].horse : nullptr;
      // The front one of several rows gets no top rein. A team of two pairs ends up with 16 reins,
      // four for each horse.
      if (r != 0 || rows == 1) CreateRein(h, "link_top", this, kReinHookElement, 0.1f);
      if (MeshCloth* rein = CreateRein(h, ("link_a_" + side).c_str(), this, "link_thill", 0.1f))
        rein->m_fFlammability = m_fFlammability;
      if (frontOfTwo && behind)
        CreateRein(h, ("link_a_" + other).c_str(), behind, ("link_a_" + other).c_str(), 0.1f);
      MeshCloth* b = frontOfTwo && behind
                         ? CreateRein(h, ("link_b_" + side).c_str(), behind, ("link_b_" + side).c_str(), 0.05f)
                         : CreateRein(h, ("link_b_" + side).c_str(), this, ("link_cart_" + other).c_str(), 0.05f);
      if (b) b->m_fFlammability = m_fFlammability;
      if (frontOfTwo && behind) CreateRein(h, ("link_b_" + other).c_str(), behind, ("link_b_" + other).c_str(), 0.05f);
      else CreateRein(h, ("link_b_" + other).c_str(), this, ("link_cart_" + other).c_str(), 0.05f);
    }
  }
}

MeshCloth* Wagon::CreateRein(ModelObject* objectA, const char* elementA, ModelObject* objectB, const char* elementB,
                             float parameter) {
  auto* rein = dynamic_cast<MeshCloth*>(CreateObjectUncreated(&MeshCloth::s_RTTI, nullptr));
  if (!rein) return nullptr;
  rein->m_sMeshName = kReinMesh;
  rein->m_MpcScript = kReinPhysics;
  // End 0 hangs on objectA and end 1 on objectB; the methods that pass the reins about change end
  // 1 alone. Both ends are set before CompleteCreation.
  rein->JointElem(0) = "bone01";
  rein->Parent(0) = objectA;
  rein->ParentElem(0) = elementA;
  rein->JointElem(1) = "bone34";
  rein->Parent(1) = objectB;
  rein->ParentElem(1) = elementB;
  rein->m_StretchMul = parameter;
  rein->bEnableMPCOnStart = true;
  rein->CompleteCreation(false);
  rein->ActivateOnModule();
  rein->EnableRendering(true);
  m_Reins.push_back(rein);
  return rein;
}

namespace {

// A rein's second end is held by an AI character when it hangs on one.
NewAI* WagonReinHolder(MeshCloth* rein) { return dynamic_cast<NewAI*>(rein->Parent(1)); }

void WagonReattach(MeshCloth* rein, ModelObject* holder, const char* element) {
  rein->Parent(1) = holder;
  rein->ParentElem(1) = element;
  rein->SetupMeshPartClothes(true, true);
}

}  // namespace

void Wagon::GiveReinsToDriver(NewAI* driver) {
  if (!driver) return;
  for (MeshCloth* rein : m_Reins) {
    NewAI* holder = WagonReinHolder(rein);
    // Takes the reins on the hook and those another character holds. Harness links at other
    // elements stay, and a rein already with this driver keeps its hand.
    const bool onHook = rein->Parent(1) == this && rein->ParentElem(1) == kReinHookElement;
    if (onHook || (holder && holder != driver)) WagonReattach(rein, driver, "right_hand");
  }
}

void Wagon::ReturnReinsToHook() {
  for (MeshCloth* rein : m_Reins)
    if (WagonReinHolder(rein)) WagonReattach(rein, this, kReinHookElement);
}

void Wagon::SetReinHand(NewAI* driver, bool right, bool force) {
  for (MeshCloth* rein : m_Reins) {
    if (!driver || WagonReinHolder(rein) != driver) continue;
    // With force all the driver's reins go to one hand. Without it the right hand takes those of
    // the first horses in the rows and the left hand the others, so two calls split them.
    if (force) {
      WagonReattach(rein, driver, right ? "right_hand" : "left_hand");
      continue;
    }
    const bool first = IsFirstInRow(dynamic_cast<HorseWagon*>(rein->Parent(0)));
    if (right && first) WagonReattach(rein, driver, "right_hand");
    else if (!right && !first) WagonReattach(rein, driver, "left_hand");
  }
}

// ---- wheels ----

void Wagon::InitWheels() {
  const float scale = GetLocalScale().y;
  for (int i = 0; i < kWheelCount; ++i) {
    m_WheelElements[i] = GetElementID(kWagonWheelElements[i]);
    m_WheelLocal[i] = m_WheelElements[i] >= 0 ? GetElementLocalPos(m_WheelElements[i]) : vec3();
    // Stands unless ReadWheelRadii finds an entry for the mesh; at a scale of 0.5 it is 60.
    m_WheelRadii[i] = kWagonDefaultWheelRadius * scale;
  }
}

void Wagon::ReadWheelRadii() {
  ScriptRef root = LoadScript(kPropertiesScript);
  std::string mesh = GetMeshName();
  // std::tolower is undefined for most negative values, which a plain char can have, hence the
  // unsigned char.
  std::transform(mesh.begin(), mesh.end(), mesh.begin(), [](unsigned char c) { return std::tolower(c); });
  const float scale = GetLocalScale().y;
  for (ScriptRef keyword = root; keyword; keyword = keyword.Next()) {
    if (!keyword.IsKeyword("WheelsRadius")) continue;
    std::string name = keyword.GetString(0).c_str();
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
    if (name != mesh) continue;
    // Argument 0 is the mesh name, 1 to 4 are the radii. The search goes on after a match, so the
    // last matching line wins.
    for (int i = 0; i < kWheelCount; ++i) m_WheelRadii[i] = scale * keyword.GetFloat(i + 1);
  }
  root.Release();
}

// ---- trace length ----

void Wagon::IncreaseTraceLength() {
  // Each call asks for its own decrease a second later. Three quick calls go from 1 to 4 and come
  // back in three steps; a fourth stays at 4, and the floor of 1 takes up its extra decrease.
  m_fTraceLengthFactor = std::min(4.0f, m_fTraceLengthFactor + 1.0f);
  CallMethodIn(&g_WagonDecreaseTraceLengthMethod, 1.0f);
}

void Wagon::DecreaseTraceLength() { m_fTraceLengthFactor = std::max(1.0f, m_fTraceLengthFactor - 1.0f); }

// ---- save ----

namespace {

void WagonWriteRef(FileChunk& chunk, IGSObject* object) { SgSaveObjectRef(&chunk, dynamic_cast<ISaveGame*>(object)); }

}  // namespace

// Load reads in exactly this order, so a value added or moved here needs the same change there.
void Wagon::Save(ISaveFile* file) {
  FileChunk chunk(SgCreateChunk(file, kSaveChunkId));
  if (!chunk) return;
  ObjectMovedAlongSpline::Save(&chunk);
  ISGChunk* out = chunk.GetChunk();
  out->WriteFloat(m_fCarrierAngle);
  out->WriteInt(kWheelCount);
  for (int id : m_WheelElements) out->WriteInt(id);
  out->WriteInt(kWheelCount);
  for (float radius : m_WheelRadii) out->WriteFloat(radius);
  out->WriteInt(kWheelCount);
  for (const vec3& v : m_WheelLocal) out->WriteVec3(v);
  out->WriteInt(kWheelCount);
  for (const vec3& v : m_WheelPrevious) out->WriteVec3(v);
  out->WriteInt(m_CarrierElement);
  out->WriteVec3(m_CarrierLocal);
  // A count of -1 stands for no horses; the loop in WagonReadRefs then does not run, just as with
  // 0.
  out->WriteInt(m_Horses.empty() ? -1 : static_cast<int32_t>(m_Horses.size()));
  for (HorseWagon* horse : m_Horses) WagonWriteRef(chunk, horse);
  out->WriteInt(m_CaseElement);
  out->WriteFloat(m_fNextBump);
  out->WriteBool(m_bHorsesAreChildren);
  // Rows are written for placed horses alone, and Load tests the same flag to know whether they
  // follow.
  if (m_bHorsesAreChildren) {
    out->WriteInt(static_cast<int32_t>(m_Rows.size()));
    for (const SHorseRow& row : m_Rows) {
      out->WriteFloat(row.key);
      out->WriteInt(static_cast<int32_t>(row.items.size()));
      for (const SHorseItem& item : row.items) {
        out->WriteVec3(item.localPosition);
        WagonWriteRef(chunk, item.horse);
        for (const vec3& v : {item.up, item.lastPlaced, item.lastLocal, item.lastCurvePoint}) out->WriteVec3(v);
        out->WriteFloat(item.lastLocalDistance);
      }
    }
  }
  out->WriteInt(static_cast<int32_t>(m_Dummies.size()));
  for (ModelObject* dummy : m_Dummies) WagonWriteRef(chunk, dummy);
  out->WriteFloat(m_fSavedTargetSpeed);
  out->WriteBool(m_bBlocked);
  out->WriteFloat(m_fLastFrontCheck);
  out->WriteBool(m_bHeldByLeader);
  out->WriteFloat(m_CheckForObjectInFrontAngle);
  out->WriteFloat(m_fCheckCos);
  out->WriteFloat(m_CheckForObjectInFrontDistance);
  WagonWriteRef(chunk, m_Driver);
  out->WriteFloat(m_fUnusedWagon);
  out->WriteInt(static_cast<int32_t>(m_Reins.size()));
  for (MeshCloth* rein : m_Reins) WagonWriteRef(chunk, rein);
  out->WriteBool(m_bAtPathEnd);
  out->WriteBool(m_bPoseValid);
  out->WriteInt(kDebugLineCount);
  for (int line : m_DebugLines) out->WriteInt(line);
  out->WriteInt(kWheelCount);
  for (const vec3& v : m_GroundPoints) out->WriteVec3(v);
  out->WriteInt(kWheelCount);
  for (float v : m_FallSpeeds) out->WriteFloat(v);
  for (float v : {m_fTraceLengthFactor, m_fLastNoise, m_fLastDriverSignal}) out->WriteFloat(v);
  out->WriteBool(m_ShowWheelEffects);
  out->WriteFloat(m_fDoorStart);
  out->WriteInt(m_DoorElement);
  out->WriteFloat(m_fDoorLength);
  out->WriteFloat(m_fShakeTimer);
  out->WriteBool(m_bShaking);
  // The case's bump as it stands and where its stream is, so a loaded coach
  // rocks on as it would have.
  out->WriteVec3(m_vBumpForce);
  out->WriteVec3(m_vBumpOffset);
  out->WriteInt64(static_cast<int64_t>(m_BumpRandom.GetState()));
}

namespace {

// A counted list of which only the first `capacity` entries are kept.
template <typename T, typename Read>
void WagonReadCounted(ISGChunk* in, T* values, int capacity, Read read) {
  // Reads past the capacity without storing, to keep the stream in step: a count of 6 with room
  // for 4 makes six reads. With a smaller count the remaining entries keep their values.
  const int count = in->ReadInt();
  for (int i = 0; i < count && !in->Failed(); ++i) {
    auto value = read();
    if (i < capacity) values[i] = value;
  }
}

// A reference that does not give a T is read and dropped, so the list can end up shorter than
// count.
template <typename T>
void WagonReadRefs(FileChunk& chunk, int count, std::vector<T*>& list) {
  list.clear();
  for (int i = 0; i < count && !chunk.GetChunk()->Failed(); ++i)
    if (auto* object = dynamic_cast<T*>(SgLoadObjectRef(&chunk))) list.push_back(object);
}

}  // namespace

void Wagon::Load(ISaveFile* file) {
  FileChunk chunk(SgOpenChunk(file));
  if (chunk.GetID() != kSaveChunkId) return;
  ObjectMovedAlongSpline::Load(&chunk);
  ISGChunk* in = chunk.GetChunk();
  m_fCarrierAngle = in->ReadFloat();
  WagonReadCounted(in, m_WheelElements, kWheelCount, [in] { return in->ReadInt(); });
  WagonReadCounted(in, m_WheelRadii, kWheelCount, [in] { return in->ReadFloat(); });
  WagonReadCounted(in, m_WheelLocal, kWheelCount, [in] { return in->ReadVec3(); });
  WagonReadCounted(in, m_WheelPrevious, kWheelCount, [in] { return in->ReadVec3(); });
  m_CarrierElement = in->ReadInt();
  m_CarrierLocal = in->ReadVec3();
  WagonReadRefs(chunk, in->ReadInt(), m_Horses);
  m_CreatedHorseIds.clear();
  m_CaseElement = in->ReadInt();
  m_fNextBump = in->ReadFloat();
  m_bHorsesAreChildren = in->ReadBool();
  // The ids are not in the stream; taking them from the loaded horses lets RemoveHorses delete a
  // created team after a load.
  if (!m_bHorsesAreChildren)
    for (HorseWagon* horse : m_Horses) m_CreatedHorseIds.push_back(horse->GetID());
  if (m_bHorsesAreChildren) {
    m_Rows.clear();
    const int rows = in->ReadInt();
    for (int r = 0; r < rows && !in->Failed(); ++r) {
      SHorseRow row;
      row.key = in->ReadFloat();
      const int items = in->ReadInt();
      for (int k = 0; k < items && !in->Failed(); ++k) {
        SHorseItem item;
        item.localPosition = in->ReadVec3();
        item.horse = dynamic_cast<HorseWagon*>(SgLoadObjectRef(&chunk));
        for (vec3* v : {&item.up, &item.lastPlaced, &item.lastLocal, &item.lastCurvePoint}) *v = in->ReadVec3();
        item.lastLocalDistance = in->ReadFloat();
        // The item is read to its end before it is dropped, or the next one would start in the
        // wrong place.
        if (item.horse) row.items.push_back(item);
      }
      m_Rows.push_back(row);
    }
  }
  WagonReadRefs(chunk, in->ReadInt(), m_Dummies);
  m_fSavedTargetSpeed = in->ReadFloat();
  m_bBlocked = in->ReadBool();
  m_fLastFrontCheck = in->ReadFloat();
  m_bHeldByLeader = in->ReadBool();
  m_CheckForObjectInFrontAngle = in->ReadFloat();
  m_fCheckCos = in->ReadFloat();
  m_CheckForObjectInFrontDistance = in->ReadFloat();
  m_Driver = dynamic_cast<NewAI*>(SgLoadObjectRef(&chunk));
  m_fUnusedWagon = in->ReadFloat();
  WagonReadRefs(chunk, in->ReadInt(), m_Reins);
  m_bAtPathEnd = in->ReadBool();
  m_bPoseValid = in->ReadBool();
  WagonReadCounted(in, m_DebugLines, kDebugLineCount, [in] { return in->ReadInt(); });
  WagonReadCounted(in, m_GroundPoints, kWheelCount, [in] { return in->ReadVec3(); });
  WagonReadCounted(in, m_FallSpeeds, kWheelCount, [in] { return in->ReadFloat(); });
  // Held to the range that IncreaseTraceLength and DecreaseTraceLength keep.
  m_fTraceLengthFactor = std::clamp(in->ReadFloat(), 1.0f, 4.0f);
  m_fLastNoise = in->ReadFloat();
  m_fLastDriverSignal = in->ReadFloat();
  m_ShowWheelEffects = in->ReadBool();
  m_fDoorStart = in->ReadFloat();
  m_DoorElement = in->ReadInt();
  m_fDoorLength = in->ReadFloat();
  m_fShakeTimer = in->ReadFloat();
  m_bShaking = in->ReadBool();
  m_vBumpForce = in->ReadVec3();
  m_vBumpOffset = in->ReadVec3();
  m_BumpRandom = RandomStream(static_cast<uint64_t>(in->ReadInt64()));
}

void Wagon::PostLoad() {
  ObjectMovedAlongSpline::PostLoad();
  ChangePhysicsType(0);
  if (HasPhysicsBind()) OdePhysicsBind()->SetObjectFollowsBodies(false);
  InitCaseBody();
  // Save writes no wheel effects apart from the flag that shows them, so the present ones are
  // taken down and built anew.
  RemoveWheelEffects();
  ReleaseWheelEffects();
  LoadWheelEffects();
  CreateWheelEffects();
  StopMoveSound();
  // The back pointer is not among the values Save writes here and has to be set again.
  for (HorseWagon* horse : m_Horses) horse->m_Wagon = this;
  m_fNextSoundTime = -1.0f;
  m_fLastPitchSpeed = -1.0f;
}

// ---- what the world dump shows ----

void Wagon::DescribeState(std::string& out) {
  DescribeMotion(out);
  const Wagon* leader = FindGroupLeader();
  char text[320];
  // One hold is named even if several apply: blocked comes before path end, and path end before
  // the leader's. snprintf cuts off what passes 319 characters.
  std::snprintf(text, sizeof text, " way=%s horses=%zu rows=%zu leader=%s group=%zu driver=%s case=%.2f wheels=%s",
                m_bBlocked ? "blocked" : (m_bAtPathEnd ? "end" : (m_bHeldByLeader ? "held" : "clear")),
                m_Horses.size(), m_Rows.size(), leader && *leader->GetName() ? leader->GetName() : "none",
                static_cast<size_t>(m_WagonsGroup.size()), m_Driver && *m_Driver->GetName() ? m_Driver->GetName() : "none",
                static_cast<double>(GetCaseTilt()),
                m_bWaterOn ? "water" : (m_bDirtOn ? "dust" : "still"));
  out += text;
}
