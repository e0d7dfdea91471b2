/*
 * Fills and sends the telemetry records for shots and hits, and defines how both are written to
 * and read from a stream. ReportShot and ReportHit first ask for a collector and stop if there is
 * none. Otherwise they overwrite the one shared record of their type and send it at once, so a
 * record holds its values only until the next report of that type.
 */
#include "games/RoriRUR/Game/Weapons/ShotTelemetry.h"

#include "games/RoriRUR/Game/Weapons/Weapon.h"
#include "platform/engine/level/control_object.h"

namespace VardexSpy {
namespace {

void ShotWriteVec(IStreamWriter& stream, const vec3& v) { stream.WriteVec3(v.x, v.y, v.z); }
bool ShotReadVec(IStreamReader& stream, vec3& v) { return stream.ReadVec3(v.x, v.y, v.z); }

// Both a missing object and a null name become an empty string, since building a std::string from
// a null pointer is undefined.
std::string ShotNameOf(const IGSObject* object) {
  const char* name = object ? object->GetName() : nullptr;
  return name ? name : "";
}
// An object that is null or not a control object has no position to give and yields a default
// vector.
vec3 ShotPositionOf(const IGSObject* object) {
  const auto* control = dynamic_cast<const IControlObject*>(object);
  return control ? control->GetWorldPosition() : vec3();
}

// Every attack fires one missile a shot.
constexpr int32_t kShotPerShot = 1;

}  // namespace

void SEventShot::Write(IStreamWriter& stream) const {
  SEventBase::Write(stream);
  stream.WriteText(shooterName.c_str());
  ShotWriteVec(stream, shooterPosition);
  stream.WriteText(targetName.c_str());
  ShotWriteVec(stream, targetPosition);
  stream.WriteText(weaponName.c_str());
  stream.WriteInt(ammoBefore);
  stream.WriteInt(perShot);
}

// The && chain reads from left to right in the order Write uses, and stops at the first failure.
// Fields read before that point keep their new values, so the record is complete only when this
// returns true.
bool SEventShot::Read(IStreamReader& stream) {
  return SEventBase::Read(stream) && stream.ReadText(shooterName) && ShotReadVec(stream, shooterPosition) &&
         stream.ReadText(targetName) && ShotReadVec(stream, targetPosition) && stream.ReadText(weaponName) &&
         stream.ReadInt(ammoBefore) && stream.ReadInt(perShot);
}

void SEventHit::Write(IStreamWriter& stream) const {
  SEventBase::Write(stream);
  stream.WriteText(shooterName.c_str());
  ShotWriteVec(stream, shooterPosition);
  stream.WriteText(targetName.c_str());
  ShotWriteVec(stream, targetPosition);
  stream.WriteFloat(damage);
  stream.WriteFloat(targetHealth);
}

bool SEventHit::Read(IStreamReader& stream) {
  return SEventBase::Read(stream) && stream.ReadText(shooterName) && ShotReadVec(stream, shooterPosition) &&
         stream.ReadText(targetName) && ShotReadVec(stream, targetPosition) && stream.ReadFloat(damage) &&
         stream.ReadFloat(targetHealth);
}

// The record is built on the first call and handed out by reference, so every caller sees the same
// one.
SEventShot& GetShotEvent() {
  static SEventShot event;
  return event;
}

SEventHit& GetHitEvent() {
  static SEventHit event;
  return event;
}

bool ReportShot(IGSObject* shooter, IGSObject* target, Weapon* weapon, bool alternative, int attackIndex) {
  IDataCollector* collector = GetCollectorFor(kEventShot);
  // Without a collector the shared record stays as the last report left it.
  if (!collector) return false;
  SEventShot& event = GetShotEvent();
  event.Stamp(shooter);
  event.shooterName = ShotNameOf(shooter);
  event.shooterPosition = ShotPositionOf(shooter);
  event.targetName = ShotNameOf(target);
  event.targetPosition = ShotPositionOf(target);
  // A missing weapon must still clear the name, or the one from the previous shot would be sent
  // again.
  event.weaponName = weapon ? std::string(weapon->GetItemDisplayName().c_str()) : std::string();
  event.perShot = kShotPerShot;
  // The ammo count is taken as read after the round has left: 29 remaining is reported as 30.
  // Without a weapon, -1 plus 1 gives 0.
  event.ammoBefore = (weapon ? weapon->GetAttackAmmo(alternative, attackIndex) : -1) + kShotPerShot;
  SendNow(*collector, event);
  return true;
}

// Damage and health are passed on exactly as the caller gives them; whether the health is from
// before or after the hit is the caller's choice.
bool ReportHit(IGSObject* shooter, IGSObject* target, float damage, float targetHealth) {
  IDataCollector* collector = GetCollectorFor(kEventHit);
  if (!collector) return false;
  SEventHit& event = GetHitEvent();
  event.Stamp(shooter);
  event.shooterName = ShotNameOf(shooter);
  event.shooterPosition = ShotPositionOf(shooter);
  event.targetName = ShotNameOf(target);
  event.targetPosition = ShotPositionOf(target);
  event.damage = damage;
  event.targetHealth = targetHealth;
  SendNow(*collector, event);
  return true;
}

}  // namespace VardexSpy
