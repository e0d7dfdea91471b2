#pragma once
// Who is hitting what, while a hit is being applied: one record for the
// whole process, filled by weapon code before damage is handed out and put
// back after, so that whatever the damage sets off (an actor dying, a prop
// breaking, a blast going off inside another weapon's hit) can ask which
// attack, weapon and attacker caused it.

#include "games/RoriRUR/Game/Weapons/WeaponController.h"

class BrimelActor;
class GameObject;
class ISaveFile;
class IWpnParamModule;
class ILevel;
class Weapon;
class WpnParam;

// What kind of hit a context stands for.
enum EWeaponHitKind : int {
  kWeaponHitNone = 0,
  kWeaponHitMelee = 1,
  kWeaponHitProjectile = 2,
  kWeaponHitThrown = 3,
  kWeaponHitExplosion = 4,
};

struct SWeaponHitContext {
  static constexpr float kDefaultRange = 10.0f;

  int kind = kWeaponHitNone;
  WpnParam* attack = nullptr;
  Weapon* weapon = nullptr;
  IWeaponController* controller = nullptr;
  IWeaponHolder* holder = nullptr;
  GameObject* owner = nullptr;
  bool flag = false;
  // The hit killed its target.
  bool killed = false;
  float range = kDefaultRange;
  bool further = true;
  float secondRange = kDefaultRange;
  int last = 0;

  bool IsActive() const { return kind != kWeaponHitNone; }
  // Stores who hits and resets the rest.
  void Set(int hitKind, WpnParam* hitAttack, Weapon* hitWeapon, IWeaponController* hitController,
           IWeaponHolder* hitHolder, GameObject* hitOwner);
  void Clear();
  // The save chunk's order: kind, attack, weapon, controller, holder, owner,
  // the two flags, range, further flag, second range, last integer.
  void Write(ISaveFile* file) const;
  void Read(ISaveFile* file, IWpnParamModule* module);
};

// The process-wide record, made on first use.
SWeaponHitContext& GetCurrentAttackInfo();

// Sets the process-wide context for a hit and gives the one it replaced
// back when it goes out of scope, however the hit ends: a target destroyed
// by its damage must not leave a stale context behind.
class WeaponHitScope {
 public:
  WeaponHitScope(int kind, WpnParam* attack, Weapon* weapon, IWeaponController* controller, IWeaponHolder* holder,
                 GameObject* owner);
  // Takes a whole context (a blast's own).
  explicit WeaponHitScope(const SWeaponHitContext& context);
  ~WeaponHitScope();
  WeaponHitScope(const WeaponHitScope&) = delete;
  WeaponHitScope& operator=(const WeaponHitScope&) = delete;

 private:
  SWeaponHitContext saved_;
};
