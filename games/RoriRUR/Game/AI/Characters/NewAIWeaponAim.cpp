// How an AI character aims the weapon it holds: the lead a moving target
// needs for the round to meet it, and where a point of its body ends up once
// it has turned to face what it shoots at.
#include <algorithm>
#include <cmath>

#include "games/RoriRUR/Game/AI/Characters/NewAI.h"
#include "games/RoriRUR/Game/Actors/Pawn.h"
#include "games/RoriRUR/Game/Object/ControlObject.h"
#include "games/RoriRUR/Game/Weapons/Cannons/CannonMath.h"
#include "games/RoriRUR/Game/Weapons/Params/WpnAttackFire.h"
#include "games/RoriRUR/Game/Weapons/Weapon.h"
#include "platform/engine/level/control_object.h"

namespace {

constexpr float kNoMissileSpeed = 10000.0f;
constexpr float kDegreesPerRadian = 57.29578f;

// The point a target is aimed at: a pawn's eyes, else its reference point.
vec3 AimPointOf(IGSObject* target) {
  if (const auto* pawn = dynamic_cast<const Pawn*>(target)) return pawn->GetEyePosition();
  if (const auto* control = dynamic_cast<const ControlObject*>(target)) return control->GetReferencePosition(false);
  return vec3();
}

}  // namespace

float NewAI::GetMissileSpeed(int hand) const {
  const Weapon* weapon = GetHandWeapon(hand);
  if (!weapon) return kNoMissileSpeed;
  const auto* attack = dynamic_cast<const WpnAttackFire*>(
      weapon->GetAttack(weapon->GetLastAttackKind(), std::max(0, weapon->GetLastAttackIndex())));
  return attack && attack->IsFireAttack() ? attack->GetMissileSpeed() : kNoMissileSpeed;
}

vec3& NewAI::PredictTargetPosition(vec3& out, IGSObject* target) const {
  out = AimPointOf(target);
  if (!target) return out;
  Weapon* weapon = GetHandWeapon(0);
  const vec3 origin = weapon ? const_cast<NewAI*>(this)->GetMuzzlePosition(weapon) : GetWorldPosition();
  float speed = GetMissileSpeed(0);
  if (speed == 0.0f) speed = kNoMissileSpeed;
  const float flight = (origin - out).Length() / speed;
  vec3 velocity;
  auto* control = dynamic_cast<IControlObject*>(target);
  if (control && control->HasPhysicsBind()) {
    velocity = cannon_fire::BodyVelocity(control);
  } else if (const auto* pawn = dynamic_cast<const Pawn*>(target)) {
    velocity = pawn->GetAverageBodyVelocity();
  }
  out += velocity * flight;
  return out;
}

vec3& NewAI::RotatePointTowards(vec3& out, const vec3& point, const vec3& pivot, const vec3& target) const {
  const vec3 level(pivot.x, point.y, pivot.z);
  const vec3 forward = GetForwardVector();
  const float side = forward.z * (target.x - pivot.x) - forward.x * (target.z - pivot.z) > 0.0f ? 1.0f : -1.0f;
  // The turn is measured on the level: a target above or below tips the
  // point by the pitch alone, not by a wider turn as well.
  vec3 towards(target.x - level.x, 0.0f, target.z - level.z);
  vec3 ahead(forward.x, 0.0f, forward.z);
  float cosine = 1.0f;
  if (towards.Length() > 0.0f && ahead.Length() > 0.0f) {
    const float lengths = towards.Length() * ahead.Length();
    cosine = std::clamp(Dot(towards, ahead) / lengths, -1.0f, 1.0f);
  }
  const float yaw = side * std::acos(cosine) * kDegreesPerRadian;
  const vec3 up = GetUpVector();
  vec3 turned = cannon_math::Rotate(point - level, cannon_math::Unit(up), yaw);
  vec3 flat(target.x - level.x, 0.0f, target.z - level.z);
  const float across = flat.Length();
  if (across > 0.0f) {
    const float pitch = -std::atan((target.y - level.y) / across) * kDegreesPerRadian;
    const vec3 axis = cannon_math::Unit(Cross(up, flat));
    if (axis.Length() > 0.0f) turned = cannon_math::Rotate(turned, axis, pitch);
  }
  out = level + turned;
  return out;
}
