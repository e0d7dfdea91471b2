// The aircraft's turrets: stationary weapons each aimed by its own aiming
// controller, mounted in weapon holders or loose on the airframe. The
// aircraft completes the set so every weapon has a controller, tells them
// all whom to shoot, arms them while alarmed and destroys them with itself.
#include <algorithm>
#include <string>

#include "foundation/Math/MathHelpers.h"
#include "games/RoriRUR/Game/AI/Characters/Aircraft/NewAIAircraft.h"
#include "games/RoriRUR/Game/AI/Controllers/AIController.h"
#include "games/RoriRUR/Game/Object/ModelObject.h"
#include "games/RoriRUR/Game/Weapons/Aiming/AdvancedAimingController.h"
#include "games/RoriRUR/Game/Weapons/Aiming/WeaponHolder.h"
#include "games/RoriRUR/Game/Weapons/Classes/WeaponFire.h"

namespace {

constexpr float kHolderShotTime = 0.2f;
constexpr float kHolderMinPitch = -15.0f;
constexpr float kHolderMaxPitch = 60.0f;
constexpr float kFreshShotMin = 3.0f;
constexpr float kFreshShotMax = 6.0f;
constexpr float kFireCone = 7.0f;

template <class List, class T>
bool Contains(const List& list, const T* item) {
  return std::find(list.begin(), list.end(), item) != list.end();
}

}  // namespace

// An index past the end and an empty slot both come back as null, so callers need just one test
// before they use the result.
AdvancedAimingController* NewAIAircraft::TurretAt(size_t index) const {
  return index < aAimingControllers.size() ? aAimingControllers[index] : nullptr;
}

bool NewAIAircraft::IsTurretAiming(size_t index) const {
  const AdvancedAimingController* turret = TurretAt(index);
  return turret && !IsTurretLost(index) && turret->IsShown() && turret->GetWeapon();
}

int NewAIAircraft::CountTurrets(bool armedOnly) const {
  int count = 0;
  for (size_t i = 0; i < aAimingControllers.size(); ++i) {
    const AdvancedAimingController* turret = TurretAt(i);
    if (!turret || IsTurretLost(i)) continue;
    if (!armedOnly || turret->IsShootingEnabled()) ++count;
  }
  return count;
}

// Ties one controller to one loose weapon in both directions: Init gives the controller its
// weapon, SetController gives the weapon its controller. Only a fresh controller gets the 3 to 6
// pause between shots; one already listed keeps its own timing.
void NewAIAircraft::BindTurret(AdvancedAimingController* controller, WeaponStationary* weapon, bool fresh) {
  controller->Init(weapon, dynamic_cast<IWeaponHolder*>(this), false);
  controller->SetAimToleranceDegrees(kFireCone);
  controller->ActivateOnModule();
  if (fresh) {
    controller->m_fTimeBetweenShotsRandomMin = kFreshShotMin;
    controller->m_fTimeBetweenShotsRandomMax = kFreshShotMax;
  }
  weapon->SetController(controller);
  weapon->ChangePhysicsType(0);
  controller->SetOwner(this, GetConflictSide());
}

// Works in two passes: holders first put their controllers in the list, then loose weapons take
// what is left or get a new one. The second pass tells held controllers from free ones by asking
// the holders, so the order matters.
void NewAIAircraft::CreateTurretControllers() {
  if (aWeapons.empty()) return;
  for (WeaponHolder* holder : aWeaponHolders) {
    if (!holder) continue;
    // True leads to the holder timing and a pitch range of -15 to 60. False falls through to the
    // controller the holder already has, whose settings stay untouched.
    if (holder->CreateController()) {
      auto* made = dynamic_cast<AdvancedAimingController*>(holder->m_pController);
      if (!made) continue;
      made->m_fTimeBetweenShotsRandomMin = made->m_fTimeBetweenShotsRandomMax = kHolderShotTime;
      made->SetMinVAngle(kHolderMinPitch);
      made->SetMaxVAngle(kHolderMaxPitch);
      aAimingControllers.push_back(made);
      continue;
    }
    auto* existing = dynamic_cast<AdvancedAimingController*>(holder->m_pController);
    // The controller may already be in the list, and a second entry would make it count twice as a
    // turret.
    if (existing && !Contains(aAimingControllers, existing)) aAimingControllers.push_back(existing);
  }
  // k runs over the controllers once for all weapons: each loose weapon
  // takes the next controller that no holder owns.
  size_t k = 0;
  // Say holders own controllers 0 and 1, controller 2 is free, and the weapons are the two held
  // ones followed by two loose ones. The held weapons move k to 1 and 2, the first loose weapon
  // binds controller 2 and moves k to 3, and the second finds k at the end and gets a new
  // controller.
  for (WeaponStationary* weapon : aWeapons) {
    if (!weapon) continue;
    const bool atEnd = k >= aAimingControllers.size();
    bool needs = true;
    for (size_t i = k; !atEnd && needs && i < aAimingControllers.size(); ++i) {
      AdvancedAimingController* controller = aAimingControllers[i];
      if (!controller) continue;
      bool heldByHolder = false;
      for (const WeaponHolder* holder : aWeaponHolders) {
        if (!holder) continue;
        if (holder->m_pController == controller) ++k, heldByHolder = true;
        if (holder->m_pWeapon == weapon) needs = false;
      }
      if (needs && !heldByHolder) {
        ++k;
        BindTurret(controller, weapon, false);
        needs = false;
      }
    }
    if (!needs) continue;
    // The suffix is the list size before the push, so it matches the index the new controller
    // takes: with three listed, the fourth is _Gunner3.
    const std::string name = std::string(GetName()) + "_Gunner" + std::to_string(aAimingControllers.size());
    auto* made =
        dynamic_cast<AdvancedAimingController*>(CreateObject(&AdvancedAimingController::s_RTTI, true, name.c_str()));
    if (!made) continue;
    BindTurret(made, weapon, true);
    aAimingControllers.push_back(made);
    ++k;
  }
}

void NewAIAircraft::InitTurrets() {
  if (aAimingControllers.empty()) return;
  for (uint32_t i = 0; i < aAimingControllers.size();) {
    if (aAimingControllers[i]) {
      ++i;
    } else {
      // i stays put here, since the removal brings another entry into this slot or shortens the
      // list and ends the loop.
      aAimingControllers.remove_at(i);
    }
  }
  // Sized only after the empty slots are gone, so that mark i belongs to controller i. It also
  // clears earlier marks.
  m_TurretLost.assign(aAimingControllers.size(), false);
  for (AdvancedAimingController* turret : aAimingControllers) turret->SetOwner(this, GetConflictSide());
  for (WeaponHolder* holder : aWeaponHolders) {
    if (holder && holder->m_pController) holder->m_Hidden = bDisappearOnStart;
  }
}

void NewAIAircraft::ArmTurrets() {
  for (size_t i = 0; i < aAimingControllers.size(); ++i)
    if (AdvancedAimingController* turret = TurretAt(i); turret && !IsTurretLost(i)) turret->EnableShooting();
}

void NewAIAircraft::DisarmTurrets() {
  for (size_t i = 0; i < aAimingControllers.size(); ++i)
    if (AdvancedAimingController* turret = TurretAt(i); turret && !IsTurretLost(i)) turret->DisableShooting();
}

void NewAIAircraft::ReleaseTurretTargets() {
  for (size_t i = 0; i < aAimingControllers.size(); ++i)
    if (AdvancedAimingController* turret = TurretAt(i); turret && !IsTurretLost(i)) turret->SetTarget(nullptr);
}

void NewAIAircraft::DistributeTargetsAmongTurrets() {
  const AIController* brain = GetBrain();
  // Without a brain or an active enemy this is null, and the loop then clears the targets just as
  // ReleaseTurretTargets does.
  IGSObject* enemy = brain ? brain->GetActiveEnemy() : nullptr;
  for (size_t i = 0; i < aAimingControllers.size(); ++i)
    if (AdvancedAimingController* turret = TurretAt(i); turret && !IsTurretLost(i)) turret->SetTarget(enemy);
}

AdvancedAimingController* NewAIAircraft::FindTurretFacing(const vec3& point) const {
  vec3 to = point - GetWorldPosition();
  to.Normalize();
  AdvancedAimingController* best = nullptr;
  // Lower than any cosine, so the first remaining turret is taken whatever way it points. Later
  // ones must be strictly better: 0.2, 0.9, 0.9 picks the second. With no turret left the result
  // is null.
  float bestCos = -10.0f;
  for (size_t i = 0; i < aAimingControllers.size(); ++i) {
    AdvancedAimingController* turret = TurretAt(i);
    if (!turret || IsTurretLost(i)) continue;
    const float cosine = CosAngleXZ(to, turret->BarrelDirection());
    if (cosine > bestCos) best = turret, bestCos = cosine;
  }
  return best;
}

void NewAIAircraft::ShowTurret(size_t index, bool show) {
  AdvancedAimingController* turret = TurretAt(index);
  if (!turret) return;
  // The holder is tried first so that the mount is switched rather than just its weapon; a loose
  // weapon is switched itself.
  ModelObject* shown = dynamic_cast<WeaponHolder*>(turret->GetHolder());
  if (!shown) shown = dynamic_cast<ModelObject*>(turret->GetWeapon());
  if (!shown) return;
  show ? shown->Appear(nullptr) : shown->Disappear(nullptr);
}

void NewAIAircraft::DestroyTurrets() {
  for (size_t i = 0; i < aAimingControllers.size(); ++i) {
    AdvancedAimingController* turret = TurretAt(i);
    if (!turret || IsTurretLost(i)) continue;
    // Shot off with the airframe: it fires no more and is gone from view.
    turret->DisableShooting();
    turret->SetTarget(nullptr);
    turret->Deactivate();
    ShowTurret(i, false);
    // The controller stays in the list, so the other indexes still hold; the mark is what makes a
    // second call skip this turret.
    m_TurretLost[i] = true;
  }
}
