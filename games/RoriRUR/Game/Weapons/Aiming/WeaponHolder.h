#pragma once
// The mount of a stationary gun (a tripod, a carriage): a placed mesh that
// carries the gun on its "GunHolder" element and the aiming controller that
// turns it. It makes whichever of the two the level did not give it, seats
// the gun by the gun's "Holder" element and owns both.

#include <string>

#include "games/RoriRUR/Game/Object/ModelObject.h"
#include "games/RoriRUR/Game/Weapons/WeaponController.h"
#include "scripting/LevelScript/Vehicles/VehicleFaces.h"

class AimingController;
class WeaponStationary;

class WeaponHolder : public ModelObject, public IWeaponHolder, public IWeaponHolderMount {
 public:
  static constexpr int kClassId = 0x2231B;
  static CRTTIGameScript<WeaponHolder> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  virtual bool CreateWeapon();
  virtual bool CreateController();

  void OnCreate() override;
  void OnPostCreate() override;
  void OnDestroy() override;
  void Appear(IGSObject* reference) override;
  void Disappear(IGSObject* reference) override;
  void DescribeState(std::string& out) override;

  // IWeaponHolder: a mount stands still and has no pawn behind it.
  vec3 GetCarrierVelocity() const override { return vec3(); }
  Pawn* GetHolderPawn() override { return nullptr; }
  WeaponHolder* GetHolderObject() { return this; }

  // IWeaponHolderMount.
  IAdvancedAimingController* GetAimingController() const override;

  AimingController* m_pController = nullptr;
  WeaponStationary* m_pWeapon = nullptr;
  bool m_Hidden = false;

 private:
  void SeatWeapon();
};
