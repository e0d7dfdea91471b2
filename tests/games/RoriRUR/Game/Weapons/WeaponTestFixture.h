#pragma once
// A level that is a weapon-parameter module, parameter components that answer
// the weapon's queries, and a creatable weapon, for the weapon tests.

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "tests/games/RoriRUR/Game/Save/SaveTestFixture.h"
#include "games/RoriRUR/Game/Weapons/Params/WeaponsParams.h"
#include "games/RoriRUR/Game/Weapons/Classes/WeaponThrow.h"
#include "games/RoriRUR/Game/Weapons/Weapon.h"
#include "games/RoriRUR/Game/Weapons/WpnParam.h"

namespace rorirur_test {

// Both the level and the parameter module in one object, so a component can be created in the
// level and then initialised with that same object as its module.
class WpnTestLevel : public TestLevel, public IWpnParamModule {
 public:
  static CRTTIGameScript<WpnTestLevel> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  FXDefsManager* GetFXDefsManager() override { return nullptr; }
  // Gives one shared component per class record: the first call creates and caches it, later calls
  // return the same pointer. Null comes back for a null record or for a class that is not a
  // WpnParam. That second case is not cached, so asking again creates another object.
  WpnParam* GetParamOfClass(CRTTI* record) override {
    if (!record) return nullptr;
    auto found = defaults.find(record);
    if (found != defaults.end()) return found->second;
    auto* component = dynamic_cast<WpnParam*>(CreateObject(record, true, record->GetClassNameA()));
    if (!component) return nullptr;
    // The null second argument is the weapons database. It marks the component as a class default,
    // so a saved reference to it goes by class and not by name.
    component->Init(this, nullptr);
    defaults[record] = component;
    return component;
  }
  // Looks only at what a test has put into named. The key is compared as a std::string, so letter
  // case counts, and name must not be null.
  WpnParam* FindParam(const char* name) override {
    auto found = named.find(name);
    return found == named.end() ? nullptr : found->second;
  }
  // Without a database every lookup gives null, so a test has to set the field before it expects a
  // definition.
  const WeaponDefinition* FindWeapon(const char* name) override {
    return database ? database->FindWeapon(name) : nullptr;
  }
  // The weapon definitions weapons of this level find theirs in.
  const WeaponsParams* database = nullptr;
  // Filled by GetParamOfClass and keyed by the record's address. The map holds plain pointers and
  // deletes nothing.
  std::map<CRTTI*, WpnParam*> defaults;
  std::map<std::string, WpnParam*> named;
};

// Logic answers with fixed, mostly non-zero and distinct values, so a test can tell a value copied
// from here from a field left at zero. Changing a number changes what the tests using this
// component must expect.
class WpnTestLogic : public WpnParam, public IWpnLogicParams {
 public:
  static CRTTIGameScript<WpnTestLogic> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  int GetWeaponType() const override { return 4; }
  bool IsSingleHanded() const override { return true; }
  int GetWeaponAnimType() const override { return 7; }
  int GetInvIndex() const override { return 3; }
  int GetCost() const override { return 120; }
  // Two use types are accepted, 8 and 10; 9 between them is refused, so this is a pair of values
  // and not a range.
  bool IsTakeUseType(int useType) const override { return useType == 10 || useType == 8; }
  qrv::string GetPhysicsScript() const override { return qrv::string("gun.scr"); }
  float GetMass() const override { return 6.5f; }
  vec3 GetMassTranslation() const override { return vec3(0, 0.5f, 0); }
  float GetHealth() const override { return 250.0f; }
  float GetFlammability() const override { return 0.1f; }
  float GetDamageThreshold() const override { return 2.0f; }
  uint32_t GetODECollideBits() const override { return 0x30; }
  int GetTraceCollisionType() const override { return 2; }
  qrv::string GetActiveVisibleElementsParam() const override { return qrv::string("-1,40,"); }
  vec3 GetExtentsInflate() const override { return vec3(); }
};

// Visual answers, fixed except for the quality icon, which a test sets through the public quality
// field.
class WpnTestVisual : public WpnParam, public IWpnVisualParams {
 public:
  static CRTTIGameScript<WpnTestVisual> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  qrv::string GetMeshFileName() const override { return qrv::string("item.msh"); }
  qrv::string GetIconTextureName() const override { return qrv::string("rifle"); }
  bool GetBurnWithFireFX() const override { return true; }
  int GetQualityIcon() const override { return quality; }
  float GetSoundZTranslation() const override { return 35.0f; }
  qrv::string GetAmmoSkin() const override { return qrv::string("open"); }
  qrv::string GetNoAmmoSkin() const override { return qrv::string(); }
  bool IsAnimated() const override { return false; }
  int quality = 0;
};

// The plainest weapon here: its logic and visual come from the fixed-answer components above, and
// it adds no default attack class of its own.
class WpnTestGun : public Weapon {
 public:
  static CRTTIGameScript<WpnTestGun> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  CRTTI* GetDefaultLogicClass() const override { return &WpnTestLogic::s_RTTI; }
  CRTTI* GetDefaultVisualClass() const override { return &WpnTestVisual::s_RTTI; }
};

// A gun with the game's own logic and visual components and one plain
// attack per kind at index 0 and 1, from the module's defaults.
class WpnTestAttackGun : public Weapon {
 public:
  static CRTTIGameScript<WpnTestAttackGun> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  CRTTI* GetDefaultLogicClass() const override;
  CRTTI* GetDefaultVisualClass() const override;
  CRTTI* GetDefaultAttackClass(int kind, int index) const override;
};

// A thrown weapon with one throw attack (kind 0, index 0) from the module's defaults.
class WpnTestThrowGun : public WeaponThrow {
 public:
  static CRTTIGameScript<WpnTestThrowGun> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  CRTTI* GetDefaultLogicClass() const override { return &WpnTestLogic::s_RTTI; }
  CRTTI* GetDefaultVisualClass() const override { return &WpnTestVisual::s_RTTI; }
  CRTTI* GetDefaultAttackClass(int kind, int index) const override;
};

// A holder that answers the weapon's questions with a chosen kind.
class WpnTestController : public IWeaponController {
 public:
  // The kind can also be changed later through the public field, since GetWeaponControllerKind
  // reads it on each call.
  explicit WpnTestController(int kind = 0) : kind(kind) {}
  int GetWeaponControllerKind() const override { return kind; }
  bool SkipsAttackTime(const InvObject* weapon) const override { return (void)weapon, skipsTime; }
  float GetAttackTimeMultiplier() const override { return multiplier; }
  // Keeps (attackKind, index) pairs in call order, so a test can check how many attacks were
  // reported as well as which.
  void OnWeaponAttack(int attackKind, int index) override { attacks.emplace_back(attackKind, index); }
  bool IsNetOwner() const override { return true; }
  // Hands the wanted point back unchanged, so aiming is not corrected by the holder.
  vec3 GetAimTarget(InvObject* item, const vec3& wanted) override { return (void)item, wanted; }
  // Positional and 3D sounds share the sounds list in call order, while 2D sounds go to sounds2D.
  // The name is copied into a std::string, so it must not be null but need not outlive the call.
  void PlayWeaponSound(InvObject* item, const char* name, float a, float b, bool flat) override {
    (void)item, (void)a, (void)b, (void)flat;
    sounds.push_back(name);
  }
  void PlayWeaponSound3D(const vec3& position, const char* name, float a, float b, float c) override {
    (void)position, (void)a, (void)b, (void)c;
    sounds.push_back(name);
  }
  void PlayWeaponSound2D(InvObject* item, const char* name, float volume, bool loop) override {
    (void)item, (void)volume, (void)loop;
    sounds2D.push_back(name);
  }
  vec3 GetCarrierVelocity() const override { return vec3(); }
  Pawn* GetHolderPawn() override { return nullptr; }

  int kind = 0;
  bool skipsTime = false;
  float multiplier = 1.0f;
  std::vector<std::pair<int, int>> attacks;
  std::vector<std::string> sounds;
  std::vector<std::string> sounds2D;
};

}  // namespace rorirur_test
