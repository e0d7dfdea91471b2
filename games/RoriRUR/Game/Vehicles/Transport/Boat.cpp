/*
 * Puts an armed pawn in charge of a floating hull. HandleUse admits or releases the driver through
 * GetIn and GetOut, which undo each other: the pawn is told, the level's view and the key request
 * change hands, and the HUD is aimed or cleared. m_Driver is the shared state: use requests test
 * it, and the chase camera moves after a physics step only while it is set. The HUD is optional,
 * and calls to it are skipped when there is none.
 */
#include "games/RoriRUR/Game/Vehicles/Transport/Boat.h"

#include <cstdio>

#include "games/GameEngine/GameClassLookup.h"
#include "games/RoriRUR/Game/Actors/PawnArmed.h"
#include "games/RoriRUR/Game/Modules/BrimelModule.h"
#include "platform/engine/core/object_manager.h"
#include "platform/engine/core/rtti.h"
#include "platform/engine/level/base_camera.h"
#include "platform/engine/level/level.h"
#include "platform/engine/physics/ode_physics_bind.h"

CRTTIGameScript<Boat> Boat::s_RTTI("Boat", Boat::kClassId, &Boat::RegisterFields, &ODEBoat::s_RTTI);

// The race's vehicles register the interface; a game without them has none.
void Boat::RegisterFields() {
  RTTIFields<Boat> fields(s_RTTI);
  if (CRTTI* face = engine::rtti::FindClassByName("IControllableVehicle")) fields.Interface(*face);
}

Boat::Boat() {
  eIconUse = EIconUse::GET_IN;
  ActiveElement = qrv::string("");
}

void Boat::OnCreate() {
  ODEBoat::OnCreate();
  bActiveTrigger = true;
  // A level that runs a HUD of its own keeps it: a second HUD manager would
  // take over as the level's current one.
  const auto* module = dynamic_cast<const BrimelModule*>(GetLevel());
  // m_HUD stays empty on this path, and the HUD calls further down are skipped.
  if (module && module->GetHUDManager()) return;
  CRTTI* hud = FindGameClass(kHudClass);
  m_HUD = hud ? CreateObject(hud, true, nullptr) : nullptr;
}

void Boat::OnDestroy() {
  // Comes before the base class tears down, since GetOut still has the view and the key request to
  // give back.
  if (m_Driver.Get()) GetOut();
  ODEBoat::OnDestroy();
  if (IGSObject* hud = m_HUD.Get()) engine::ObjectManager().DeleteObject(hud);
  m_HUD = nullptr;
}

void Boat::OnActivateOnModule() {
  ODEBoat::OnActivateOnModule();
  RegisterFrameHandler(kFrameHandlerMask);
}

void Boat::OnPostUpdate() {
  ODEBoat::OnPostUpdate();
  auto* hud = dynamic_cast<IBoatHud*>(m_HUD.Get());
  if (hud && hud->WantsBoatHudUpdate()) hud->UpdateBoatHud();
}

// ---- use ----

bool Boat::CanDrive(IUsingActor* user) {
  auto* object = dynamic_cast<GameObject*>(user);
  return object && object->IsPawn() && dynamic_cast<PawnArmed*>(user);
}

int Boat::GetUseType(IUsingActor* user) { return !m_Driver.Get() && CanDrive(user) ? kUseGetIn : -2; }

bool Boat::HandleUse(IUsingActor* user, int type, bool checkOnly) {
  if (type == kUseGetIn) {
    if (m_Driver.Get() || !CanDrive(user)) return false;
    if (!checkOnly) GetIn(dynamic_cast<PawnArmed*>(user));
    return true;
  }
  if (type == kUseGetOut) {
    // The empty seat is tested first: a user who is no PawnArmed casts to null, which would
    // otherwise match a null driver.
    if (!m_Driver.Get() || dynamic_cast<PawnArmed*>(user) != m_Driver.Get()) return false;
    if (!checkOnly) GetOut();
    return true;
  }
  return ODEBoat::HandleUse(user, type, checkOnly);
}

void Boat::GetIn(PawnArmed* pawn) {
  if (!pawn) return;
  if (auto* driver = dynamic_cast<IBoatDriver*>(pawn)) driver->SetDrivenBoat(this);
  TakeLevelView();
  RegisterKeyRequest(0);
  m_Driver = pawn;
  if (auto* hud = dynamic_cast<IBoatHud*>(m_HUD.Get())) {
    hud->SetBoatTarget(pawn, 0, GetCamera());
    hud->ShowBoatHud(true);
  }
}

void Boat::GetOut() {
  // Has to precede the clearing of m_Driver below, or the pawn would not hear that it left.
  if (auto* driver = dynamic_cast<IBoatDriver*>(m_Driver.Get())) driver->SetDrivenBoat(nullptr);
  GiveBackLevelView();
  UnregisterKeyRequest();
  m_Driver = nullptr;
  if (auto* hud = dynamic_cast<IBoatHud*>(m_HUD.Get())) {
    hud->SetBoatTarget(nullptr, 0, nullptr);
    hud->ShowBoatHud(false);
  }
}

// ---- the chase camera ----

void Boat::OnODEPostUpdate() {
  ODEBoat::OnODEPostUpdate();
  UpdateChaseCamera();
}

// Every physics step the level's first view's camera closes on a place
// behind and above the hull; the first step after boarding puts it there.
void Boat::UpdateChaseCamera() {
  if (!m_Driver.Get()) {
    m_bCameraReset = true;
    return;
  }
  // Weights of 0 drop the camera's old pose, so the first step jumps straight to its place. After
  // that 0.7 of the position is kept: toward a fixed goal, a gap of 100 shrinks to 70, then 49.
  const float a = m_bCameraReset ? 0.0f : kKeepDirection;
  const float b = m_bCameraReset ? 0.0f : kKeepPosition;
  m_bCameraReset = false;
  ILevel* level = GetLevel();
  IBaseCamera* camera = level ? level->GetViewCamera(0) : nullptr;
  if (!camera || !HasPhysicsBind() || OdePhysicsBind()->GetBodyCount() == 0) return;
  IOdePhysicsBind* bind = OdePhysicsBind();
  const vec3 p = bind->GetBodyPosition(0);
  const vec3 v = bind->GetBodyTransform(0).GetRow(2);
  const vec3 up(0.0f, 1.0f, 0.0f);
  // The hull's row 2 is negated, so d runs from the hull out to the camera. Mixing two directions
  // shortens the result, hence the Normalize.
  vec3 d = v * -(1.0f - a) + camera->GetForwardVector() * a;
  d.Normalize();
  const vec3 q = (up * kCameraHeight + p + d * kCameraDistance) * (1.0f - b) + camera->GetPosition() * b;
  camera->FromForwardUpPos(d, up, q);
  m_vChasePosition = q;
  m_vChaseDirection = d;
  ++m_ChaseSteps;
}

void Boat::DescribeState(std::string& out) {
  ODEBoat::DescribeState(out);
  out += " driver=";
  const PawnArmed* driver = m_Driver.Get();
  out += driver && *driver->GetName() ? driver->GetName() : "none";
}
