// A weapon's holder that stands at a point and aims along a direction, with
// no pawn and no sounds: the booted Frontier's guns fired by hand.
#pragma once

#include "games/RoriRUR/Game/Weapons/WeaponController.h"

namespace frontier_test {

class AimedHolder : public IWeaponController {
 public:
  vec3 from;
  vec3 direction{1.0f, 0.0f, 0.0f};
  int GetWeaponControllerKind() const override { return 3; }
  bool IsNetOwner() const override { return true; }
  vec3 GetCarrierVelocity() const override { return vec3(); }
  Pawn* GetHolderPawn() override { return nullptr; }
  vec3 GetWeaponBonePosition(InvObject*) override { return from; }
  vec3 GetAimDirection() override { return direction; }
  vec3 GetMuzzlePosition(InvObject*) override { return from; }
  vec3 GetMuzzleDirection() override { return direction; }
  vec3 GetAimTarget(InvObject*, const vec3& wanted) override { return wanted; }
  void PlayWeaponSound(InvObject*, const char*, float, float, bool) override {}
  void PlayWeaponSound3D(const vec3&, const char*, float, float, float) override {}
  void PlayWeaponSound2D(InvObject*, const char*, float, bool) override {}
  void OnWeaponAttack(int, int) override {}
};

}  // namespace frontier_test
