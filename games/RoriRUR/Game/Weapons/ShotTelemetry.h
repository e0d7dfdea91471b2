#pragma once
// The fire fights' telemetry: a shot an AI pawn starts and a hit it lands
// on its current target. One event of each kind lives for the whole
// process and is refilled for every report; nothing is built or sent
// without a collector that wants the kind.

#include <string>

#include "games/RoriRUR/Game/Game/VardexSpy.h"

class IGSObject;
class Weapon;

namespace VardexSpy {

class SEventShot : public SEventBase {
 public:
  SEventShot() : SEventBase(kEventShot) {}
  void Write(IStreamWriter& stream) const override;
  bool Read(IStreamReader& stream) override;

  std::string shooterName;
  vec3 shooterPosition;
  std::string targetName;
  vec3 targetPosition;
  std::string weaponName;
  int32_t ammoBefore = 0;
  int32_t perShot = 0;
};

class SEventHit : public SEventBase {
 public:
  SEventHit() : SEventBase(kEventHit) {}
  void Write(IStreamWriter& stream) const override;
  bool Read(IStreamReader& stream) override;

  std::string shooterName;
  vec3 shooterPosition;
  std::string targetName;
  vec3 targetPosition;
  float damage = 0.0f;
  float targetHealth = 0.0f;
};

SEventShot& GetShotEvent();
SEventHit& GetHitEvent();

// The AI pawn's reports. Each fills its event and submits it when a
// collector wants the kind; answers whether one was sent. A shot with no
// target, or no weapon, leaves those fields empty and zero.
bool ReportShot(IGSObject* shooter, IGSObject* target, Weapon* weapon, bool alternative, int attackIndex);
bool ReportHit(IGSObject* shooter, IGSObject* target, float damage, float targetHealth);

}  // namespace VardexSpy
