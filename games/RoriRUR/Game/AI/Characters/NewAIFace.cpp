// The AI's face and the small hand-overs between body and brain: the mood
// its face shows, what a finished walk reached, what another actor hands
// it, its vehicle seat, a scripted scene's death, the horse it let go, and
// which body its physics detail and joints answer to.
#include "games/RoriRUR/Game/AI/Characters/NewAI.h"
#include "games/RoriRUR/Game/AI/Characters/Human/NewAIHuman.h"
#include "games/RoriRUR/Game/AI/Characters/NewAIData.h"
#include "games/RoriRUR/Game/AI/Controllers/AIController.h"
#include "games/RoriRUR/Game/AI/Controllers/FightData.h"
#include "games/RoriRUR/Game/AI/Placed/FightNode.h"
#include "games/RoriRUR/Game/AI/Tasks/TaskCatalogue.h"
#include "scripting/LevelScript/SharedFaces.h"
#include "scripting/LevelScript/Vehicles/VehicleFaces.h"

extern const CRTTIVoidMethod g_NewAIDisjoinLegMethod;
// The human's scripted scenes call these by name.
const CRTTIVoidMethod g_NewAIHumanMovieDieMethod(&NewAIHuman::s_RTTI, "MovieDie",
                                                 &ScriptMethod<NewAI, &NewAI::MovieDie>);
const CRTTIVoidMethod g_NewAIHumanStartFaceMimicMethod(&NewAIHuman::s_RTTI, "StartFaceMimic",
                                                       &ScriptMethod<NewAI, &NewAI::StartFaceMimic>);

namespace {
// Top speed while seated: the vehicle, not the walk, sets the pace.
constexpr float kSeatedMaxMoveSpeed = 9000.0f;
}  // namespace

// ---- the face ----

void NewAI::SetUseMoodMimic(bool use) {
  bUseMoodMimic = use;
  if (use) {
    UpdateFaceMimic();
  } else {
    StopFaceMimic();
  }
}

void NewAI::UpdateFaceMimic() {
  const AIController* brain = GetBrain();
  if (!bUseMoodMimic || !brain) return StopFaceMimic();
  SetFaceMimicPreset(brain->GetAlarmLevel() != 0 ? "anger" : "neutral");
  IModelObject::StartFaceMimic();
}

void NewAI::StartFaceMimic() { IModelObject::StartFaceMimic(); }
void NewAI::StopFaceMimic() { IModelObject::StopFaceMimic(); }

// ---- what the brain takes over ----

void NewAI::SetControllerTarget(IGSObject* object) {
  AIController* brain = GetBrain();
  if (!brain || !object) return;
  if (auto* node = dynamic_cast<FightNode*>(object)) {
    FightData* fight = brain->GetFightData();
    if (fight && fight->GetFightNode() != node) fight->SetFightNode(node);
    return;
  }
  if (auto* waypoint = dynamic_cast<IWaypoint*>(object); waypoint && waypoint != cWaypoint)
    SetCurrentWaypoint(waypoint);
}

bool NewAI::HandleActorRequest(IGSObject* object, int value) {
  AIController* brain = GetBrain();
  if (!brain) return false;
  brain->StoreActorRequest(object, value);
  brain->OnNotice(AIController::kNoticeActorRequest);
  return true;
}

void NewAI::ExecuteStep(TriggerObject* trigger, ExecutionInfo* step) {
  if (AIController* brain = GetBrain()) {
    brain->HandUseStep(trigger, step);
    return;
  }
  PawnArmed::ExecuteStep(trigger, step);
}

// ---- vehicles ----

void NewAI::GetInVehicle(GameObject* vehicle) {
  PawnArmed::SetVehicle(vehicle);
  // A second seat taken without leaving the first keeps the walking speed.
  if (m_MaxMoveSpeedOutside < 0.0f) m_MaxMoveSpeedOutside = m_MaxMoveSpeed;
  m_MaxMoveSpeed = kSeatedMaxMoveSpeed;
}

void NewAI::GetOutOfVehicle(GameObject* vehicle) {
  PawnArmed::ClearVehicle(vehicle);
  if (m_MaxMoveSpeedOutside < 0.0f) return;
  m_MaxMoveSpeed = m_MaxMoveSpeedOutside;
  m_MaxMoveSpeedOutside = -1.0f;
}

void NewAI::OnMannedGun(bool manning) {
  auto* brain = dynamic_cast<AIController*>(GetAIControllerObject());
  if (!brain || brain->IsOnStationaryGun() == manning) return;
  brain->SetOnStationaryGun(manning);
  if (brain->IsOnStationaryGun() != manning) return;  // a plain brain mans no gun
  // Off the gun, the task that held him there lets go; either way the
  // brain chooses anew.
  if (!manning) brain->OnNotice(TaskCannonControl::kNoticeGetOut);
  brain->RequestEvent(AIController::kEventUndefined, true);
}

void NewAI::OnThrownFromSeat(const vec3& point, const vec3& direction) {
  if (auto* brain = dynamic_cast<AIController*>(GetAIControllerObject())) brain->OnThrownFromVehicle(point, direction);
}

bool NewAI::StandUp() {
  if (!PawnArmed::StandUp()) return false;
  AIController* brain = GetBrain();
  if (brain && brain->IsInVehicle()) {
    brain->SetDrivenVehicle(nullptr);
    brain->GotOut();
  }
  return true;
}

// ---- a scripted scene's death ----

void NewAI::MovieDie() {
  if (IsDead()) return;
  TakeDamage(2.0f * fHealth + 1.0f, 1, nullptr, GetWorldPosition(), vec3(), -1);
}

// ---- horses ----

void NewAI::ClearLeftHorse() {
  if (!m_PreviousHorse) return;
  IHorse* left = m_PreviousHorse;
  m_PreviousHorse = nullptr;
  left->DismountComplete(this);
}

// ---- the engine's physics ----

IControlObject* NewAI::GetPLODSourceObject() {
  if (auto* horse = dynamic_cast<IControlObject*>(cHorse)) return horse;
  return this;
}

void NewAI::OnODEObjectDestroy(int joint) {
  PawnArmed::OnODEObjectDestroy(joint);
  if (joint == 0 || joint != m_StirrupJoint) return;
  // The joint went with the horse's bodies, perhaps with the horse itself:
  // the leg is let go here without a word to the horse.
  m_StirrupJoint = 0;
  DisableCallMethod(&g_NewAIDisjoinLegMethod);
  if (!m_AIData) return;
  m_AIData->StirrupJoint = nullptr;
  m_AIData->StirrupElement = -1;
}
