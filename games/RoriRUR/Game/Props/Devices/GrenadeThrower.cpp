/*
 * Throws a dynamite stick or a lamp at a target along an arc whose height the level sets. Start
 * decides whether this machine makes the throw and picks the ammunition; ThrowGrenade or ThrowLamp
 * then creates the object and launches it with the speed and direction from ComputeThrow. A speed
 * of 0 from ComputeThrow means no arc, and both throwers then log the failure and throw nothing.
 * The stick has to exist before the arc is worked out because its mass is read from it, while the
 * lamp's mass is a constant here. Successful throws are counted, and the last object is remembered
 * by its id.
 */
#include "games/RoriRUR/Game/Props/Devices/GrenadeThrower.h"

#include <cmath>
#include <cstdio>

#include "games/GameEngine/EngineServices.h"
#include "games/RoriRUR/Game/Actors/Pawn.h"
#include "games/RoriRUR/Game/Object/ControlObject.h"
#include "games/RoriRUR/Game/Props/Fire/Lamp.h"
#include "games/RoriRUR/Game/Weapons/Projectiles/BulletDynamiteExtension.h"
#include "games/RoriRUR/Game/Weapons/Projectiles/BulletDynamiteStick.h"
#include "platform/engine/core/object_manager.h"
#include "platform/engine/level/level.h"
#include "platform/engine/net/net_session.h"
#include "platform/filesystem/crash_log.h"

CRTTIGameScript<GrenadeThrower> GrenadeThrower::s_RTTI("GrenadeThrower", GrenadeThrower::kClassId,
                                                       &GrenadeThrower::RegisterFields, &ModelObject::s_RTTI);

namespace {

constexpr uint32_t kThrowerControlFlag = 0x40;
constexpr uint32_t kThrowerClearedFlags = 0x40002029u;
// This mask and the one used in play share only the bits 0x29, so neither can stand in for the
// other.
constexpr uint32_t kThrowerEditorClearedFlags = 0xB9029u;
// The thrower's arcs reckon the fall with this much per unit of the thrown mass.
constexpr float kThrowerFallPerMass = 10.0f;
// The throw-now speed unit per unit of arc velocity.
constexpr float kThrowerSpeedUnit = 0.04f;
// Used both to work out the arc and as the created lamp's mass; the two must agree, as the launch
// speed depends on the mass.
constexpr float kThrownLampMass = 6.0f;
constexpr const char* kThrownLampMesh = "lamp_a.msh";
constexpr float kThrownLampPhysicsPair = 300.0f;
constexpr uint32_t kThrownLampFlags = 0xB9000u;

}  // namespace

void GrenadeThrower::RegisterFields() {
  RTTIFields<GrenadeThrower> fields(s_RTTI);
  fields.Interface(iact_StartStop::s_RTTI);
  fields.Pointer<ControlObject>(&GrenadeThrower::cOwner, ControlObject::s_RTTI, "cOwner",
                                "f:EDIT;e:BROWSE_OBJECT;c:GrenadeThrower;d:Owner of this thrower;")
      .Compress<int>(1, -1, 1000, 0, "int");
  fields.Pointer<ControlObject>(&GrenadeThrower::cTarget, ControlObject::s_RTTI, "cTarget",
                                "f:EDIT;e:BROWSE_OBJECT;c:GrenadeThrower;d:Target to hit;")
      .Compress<int>(1, -1, 1000, 0, "int");
  fields.Value<CRTTIFieldFloat>(&GrenadeThrower::fMaxHeight, "fMaxHeight",
                                "f:EDIT;c:GrenadeThrower;d:Trajectory maximum height;");
  fields.EnumValue<EThrowerAmmoType>(&GrenadeThrower::cAmmoType, "cAmmoType",
                                     "f:EDIT;e:COMBO;c:GrenadeThrower;d:Type of throwed objects;",
                                     {{1, "EThrowerAmmoType::GRENADE", ""},
                                      {2, "EThrowerAmmoType::LAMP", ""},
                                      {3, "EThrowerAmmoType::LAMP_LIGHTED", ""}});
}

void GrenadeThrower::OnCreate() {
  ModelObject::OnCreate();
  if (IsObjectOnSomeMovie()) SetGSOFlags(1);
  SetPhysicsType(0, "", false);
  SetFlag(kThrowerControlFlag);
  // The device is hidden in play. OnCreateEditor makes no such call.
  EnableRendering(false);
  ClearFlag(kThrowerClearedFlags);
}

void GrenadeThrower::OnCreateEditor() {
  ModelObject::OnCreateEditor();
  ClearFlag(kThrowerEditorClearedFlags);
}

float GrenadeThrower::ComputeThrow(const vec3& from, const vec3& to, float height, float mass,
                                   vec3& direction) const {
  const float g = kThrowerFallPerMass * mass;
  // No fall or no rise makes no arc: nothing is thrown rather than a throw at
  // an endless speed.
  if (!(g > 0.0f) || !(height > 0.0f)) return 0.0f;
  vec3 flat(to.x - from.x, 0.0f, to.z - from.z);
  const float distance = flat.Length();
  // A target straight above or below has no horizontal direction, and dividing by its distance
  // would blow up. The vector is then left as it is, close to zero, and the throw goes practically
  // straight up.
  if (distance > 1e-6f) flat = flat * (1.0f / distance);
  const float dy = to.y - from.y;
  const float up = std::sqrt(2.0f * height / g);
  float flight = 0.0f;
  if (dy >= 0.0f) {
    // A target above the apex is out of reach.
    if (dy > height) return 0.0f;
    flight = 2.0f * up - std::sqrt(2.0f * dy / g);
  } else {
    // For a lower target the fall starts at the apex and covers the height plus the drop. With g
    // 60, height 120 and a target 360 below, that is 2 s up and sqrt(960 / 60) = 4 s down.
    flight = up + std::sqrt(2.0f * (height - dy) / g);
  }
  if (!(flight > 0.0f)) return 0.0f;
  const float speed = distance / flight;
  const vec3 velocity(flat.x * speed, g * up, flat.z * speed);
  const float length = velocity.Length();
  if (!(length > 0.0f)) return 0.0f;
  direction = velocity * (1.0f / length);
  return length * kThrowerSpeedUnit;
}

// Toggle comes here too and Stop does nothing, so there is no running state: a call makes at most
// one throw. An ammo value outside the three cases throws nothing.
void GrenadeThrower::Start() {
  if (!cTarget) return;
  // Where the game is decided the throw is made; the clients follow its launch.
  if (engine::Network().IsNetGame() && !engine::Network().IsServer()) return;
  switch (cAmmoType) {
    case EThrowerAmmoType::GRENADE:
      ThrowGrenade();
      return;
    case EThrowerAmmoType::LAMP:
    case EThrowerAmmoType::LAMP_LIGHTED:
      ThrowLamp();
      return;
  }
}

void GrenadeThrower::ThrowGrenade() {
  ILevel* level = GetLevel();
  if (!level) return;
  const vec3 from = GetWorldPosition();
  IGSObject* made = engine::Network().IsNetGame() ? CreateObjectNet(&BulletDynamiteStick::s_RTTI, net::kServerOwnerID, "")
                                : CreateObject(&BulletDynamiteStick::s_RTTI, true, "");
  auto* stick = dynamic_cast<BulletDynamiteStick*>(made);
  if (!stick) return;
  stick->SetOwnerWeapon(nullptr);
  // The cast gives null when the owner is unset or is not a pawn, so the stick then has no owner
  // pawn.
  stick->m_OwnerPawn = dynamic_cast<Pawn*>(cOwner);
  stick->SetWorldPosition(from);
  vec3 direction;
  const float speed = ComputeThrow(from, cTarget->GetWorldPosition(), fMaxHeight, stick->m_fMass, direction);
  if (!(speed > 0.0f)) {
    CrashLog("GrenadeThrower \"%s\": no arc reaches \"%s\"\n", GetName(), cTarget->GetName());
    // The stick was created only to learn its mass; without an arc it must be disposed of, or it
    // would be left at the thrower.
    stick->ScheduleDeleteIfUnregistered();
    return;
  }
  ++m_Throws;
  m_LastThrownId = stick->GetID();
  // The stick is too thin to hit in flight; the wider shape riding on it
  // is what a shot meets, here where the game is decided.
  if (auto* extension = dynamic_cast<BulletDynamiteExtension*>(CreateObject(&BulletDynamiteExtension::s_RTTI, true, ""))) {
    extension->SetStick(stick);
  }
  if (engine::Network().IsNetGame()) {
    stick->LaunchNetworked(nullptr, speed, from, direction);
  } else {
    stick->ThrowNow(speed, direction);
  }
}

void GrenadeThrower::ThrowLamp() {
  if (!GetLevel()) return;
  const vec3 from = GetWorldPosition();
  // The lamp's mass is known before it exists: no arc, no lamp.
  vec3 direction;
  const float speed = ComputeThrow(from, cTarget->GetWorldPosition(), fMaxHeight, kThrownLampMass, direction);
  if (!(speed > 0.0f)) {
    CrashLog("GrenadeThrower \"%s\": no arc reaches \"%s\"\n", GetName(), cTarget->GetName());
    return;
  }
  // The lamp is made in two steps so that its mass, light, mesh and breaking value are in place
  // before CompleteCreation runs. The flags and position are set after that, and the launch comes
  // last.
  auto* lamp = dynamic_cast<Lamp*>(CreateObjectUncreated(&Lamp::s_RTTI, ""));
  if (!lamp) return;
  lamp->m_fMass = kThrownLampMass;
  lamp->bLighted = cAmmoType == EThrowerAmmoType::LAMP_LIGHTED;
  lamp->m_sMeshName = kThrownLampMesh;
  // A thrown lamp breaks at a lower speed than one hanging in its place.
  lamp->m_fPhysicsPair = kThrownLampPhysicsPair;
  lamp->CompleteCreation(true);
  lamp->SetFlag(kThrownLampFlags);
  lamp->SetWorldPosition(from);
  ++m_Throws;
  m_LastThrownId = lamp->GetID();
  lamp->ThrowNow(speed, direction);
}

IGSObject* GrenadeThrower::GetLastThrown() const {
  // Looking the object up by id on each call avoids holding a pointer to something that may have
  // been deleted since. An id of 0 means nothing has been thrown yet.
  return m_LastThrownId != 0 ? engine::ObjectManager().FindObjectByID(m_LastThrownId) : nullptr;
}

void GrenadeThrower::GetResourcesUsed(qrv::vector<qrv::string>& resources) const {
  if (cAmmoType == EThrowerAmmoType::GRENADE) {
    AddDynamiteResources(resources);
  } else {
    AddLampResources(resources);
    // The mesh name repeats kThrownLampMesh, so the two must be changed together. One entry with
    // both skins serves the lit and the unlit lamp.
    resources.push_back("lamp_a.msh;skins=Standard,Standard_light");
  }
}

void GrenadeThrower::DescribeState(std::string& out) {
  char text[160];
  const IGSObject* last = GetLastThrown();
  std::snprintf(text, sizeof text, "target=%s height=%.0f ammo=%d throws=%d last=%s", cTarget ? cTarget->GetName() : "none",
                static_cast<double>(fMaxHeight), static_cast<int>(cAmmoType), m_Throws, last ? last->GetName() : "none");
  out += text;
}
