/*
 * Builds a gun mount in two stages: creation fills in whichever of the gun and its controller the
 * level left unset, then post-creation seats the gun, attaches it and joins the two. The two
 * pointers are the shared state, and the controller is initialised with the gun before it is
 * activated and handed to it. While a save is loading both stages stand back, since the gun and
 * controller then come from the save. Showing and hiding pass on to the gun, and destruction takes
 * both along.
 */
#include "games/RoriRUR/Game/Weapons/Aiming/WeaponHolder.h"

#include "games/GameEngine/ClassRegistration.h"
#include "games/GameEngine/EngineServices.h"
#include "games/RoriRUR/Game/Save/SgController.h"
#include "games/RoriRUR/Game/Weapons/Aiming/AdvancedAimingController.h"
#include "games/RoriRUR/Game/Weapons/Classes/WeaponFire.h"
#include "platform/engine/core/rtti.h"
#include "platform/engine/core/object_manager.h"
#include "platform/engine/core/rtti_field.h"

CRTTIGameScript<WeaponHolder> WeaponHolder::s_RTTI("WeaponHolder", WeaponHolder::kClassId,
                                                   &WeaponHolder::RegisterFields, &ModelObject::s_RTTI);

void WeaponHolder::RegisterFields() {
  RTTIFields<WeaponHolder> f(s_RTTI);
  f.Interface(IWeaponHolderMount::s_RTTI);
  f.Pointer<AimingController>(&WeaponHolder::m_pController, AimingController::s_RTTI, "m_pController",
                              "f:EDIT;e:BROWSE_OBJECT;c:AimingController;d:Reference to AimingController;")
      .Compress<int>(1, -1, 1000, 0, "int");
  f.Pointer<WeaponStationary>(&WeaponHolder::m_pWeapon, WeaponStationary::s_RTTI, "m_pWeapon",
                              "f:EDIT;e:BROWSE_OBJECT;c:WeaponStationary;d:Reference to Weapon connected to this "
                              "Holder;")
      .Compress<int>(1, -1, 1000, 0, "int");
}

namespace weapon_holder {
// Asked by both creators and by OnPostCreate, so that a loading game neither gets a second gun or
// controller nor has its restored gun moved.
bool Loading() { return SgController::GetInstance().GetState() == SgController::kLoading; }
}  // namespace weapon_holder

bool WeaponHolder::CreateWeapon() {
  if (m_pWeapon || weapon_holder::Loading()) return false;
  m_pWeapon = dynamic_cast<WeaponStationary*>(CreateObject(&WeaponStationary::s_RTTI, true, ""));
  return false;
}

// The controller made here is an AdvancedAimingController, though the field accepts another kind
// of AimingController from the level. In that case GetAimingController, which casts to the
// advanced class, returns null.
bool WeaponHolder::CreateController() {
  if (m_pController || weapon_holder::Loading()) return false;
  m_pController = dynamic_cast<AimingController*>(CreateObject(&AdvancedAimingController::s_RTTI, true, ""));
  return m_pController != nullptr;
}

void WeaponHolder::OnCreate() {
  ModelObject::OnCreate();
  if (!IsFlagSet(1) && IsObjectOnSomeMovie()) SetFlag(1);
  ChangePhysicsType(0);
  SetFlag(kModelControlFlag);
  CreateWeapon();
  CreateController();
}

void WeaponHolder::OnPostCreate() {
  ModelObject::OnPostCreate();
  // A loaded mount finds its gun where the save left it, already seated.
  if (weapon_holder::Loading()) return;
  SeatWeapon();
}

// Needs the gun, but works without a controller. The gun is first put at the world origin with
// upright axes, so that the seat's world matrix read afterwards is its offset within the gun. A
// gun with no "Holder" element keeps that plain pose and hangs by its own origin.
void WeaponHolder::SeatWeapon() {
  if (!m_pWeapon) return;
  const int seat = m_pWeapon->GetElementID("Holder");
  m_pWeapon->FromUpForwardPos(vec3(0.0f, 1.0f, 0.0f), vec3(0.0f, 0.0f, 1.0f), vec3());
  if (seat >= 0) {
    // The weapon stands by the inverse of its seat, so the seat lies at its origin.
    const mtx43 m = m_pWeapon->GetElementWorldMatrix(seat);
    vec3 rows[3] = {m.GetRow(0), m.GetRow(1), m.GetRow(2)};
    // The dot products below invert the rotation only when the rows have unit length, so scale is
    // removed first. For an unrotated seat at (0, 0, 2) the gun is placed at (0, 0, -2), which
    // brings the seat to the origin.
    for (vec3& row : rows) row.Normalize();
    const vec3 p = m.GetRow(3);
    const auto inverse = [&](const vec3& v) { return vec3(Dot(rows[0], v), Dot(rows[1], v), Dot(rows[2], v)); };
    m_pWeapon->FromUpForwardPos(inverse(vec3(0.0f, 1.0f, 0.0f)), inverse(vec3(0.0f, 0.0f, 1.0f)), inverse(p) * -1.0f);
  }
  AttachChildToMeshElement(m_pWeapon, GetElementID("GunHolder"), false);
  m_pWeapon->SetFlag(GetFlags());
  m_pWeapon->ActivateOnModule();
  m_pWeapon->EnableRendering(true);
  m_pWeapon->ChangePhysicsType(0);
  if (m_pController) {
    // Init gives the controller its gun and its mount before activation, so it is already bound
    // when it becomes active.
    m_pController->Init(m_pWeapon, this, true);
    m_pController->ActivateOnModule();
  }
  m_pWeapon->SetController(m_pController);
  m_pWeapon->SetCarrier(this);
  if (m_Hidden && m_pController) m_pController->Hide(true);
}

void WeaponHolder::OnDestroy() {
  // Both go with their mount; the level may have deleted either first.
  IObjectManager* manager = g_pObjectManager;
  for (IGSObject* owned : {static_cast<IGSObject*>(m_pWeapon), static_cast<IGSObject*>(m_pController)}) {
    if (!owned) continue;
    const int id = owned->GetID();
    if (manager && manager->FindObjectByID(id) == owned) owned->DeleteThis();
  }
  m_pWeapon = nullptr;
  m_pController = nullptr;
  ModelObject::OnDestroy();
}

// The controller is not told here or in Disappear; the change reaches the mount and its gun.
void WeaponHolder::Appear(IGSObject* reference) {
  ModelObject::Appear(reference);
  EnableRendering(true);
  if (m_pWeapon) m_pWeapon->Appear(reference);
}

void WeaponHolder::Disappear(IGSObject* reference) {
  ModelObject::Disappear(reference);
  EnableRendering(false);
  if (m_pWeapon) m_pWeapon->Disappear(reference);
}

IAdvancedAimingController* WeaponHolder::GetAimingController() const {
  return dynamic_cast<AdvancedAimingController*>(m_pController);
}

void WeaponHolder::DescribeState(std::string& out) {
  out += "weapon=";
  out += m_pWeapon ? m_pWeapon->GetName() : "none";
  out += " controller=";
  out += m_pController ? m_pController->GetName() : "none";
  out += IsRenderingEnabled() ? " shown" : " hidden";
}
