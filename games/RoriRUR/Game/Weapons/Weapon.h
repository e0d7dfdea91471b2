#pragma once
// The base of every weapon of the action framework. A weapon is an
// inventory item whose parameters are not fields of its own but shared
// parameter components of the level: logic, visual and AI components, one
// attack component per attack kind and index, one ammunition component per
// index. What a weapon's definition lacks comes from the level module's
// default component of the class the weapon names for that role.

#include <cstdint>

#include "foundation/Math/MathTypes.h"
#include "foundation/qrv_string.h"
#include "games/RoriRUR/Game/Inventory/InvObjectItems.h"
#include "games/RoriRUR/Game/Weapons/WeaponController.h"
#include "games/RoriRUR/Game/Weapons/WpnParam.h"

// The values a weapon reads from its logic component; the logic component
// classes implement it.
class IWpnLogicParams {
 public:
  virtual ~IWpnLogicParams() = default;
  virtual int GetWeaponType() const = 0;
  virtual bool IsSingleHanded() const = 0;
  virtual int GetWeaponAnimType() const = 0;
  virtual int GetInvIndex() const = 0;
  virtual int GetCost() const = 0;
  virtual bool IsTakeUseType(int useType) const = 0;
  virtual qrv::string GetPhysicsScript() const = 0;
  virtual float GetMass() const = 0;
  virtual vec3 GetMassTranslation() const = 0;
  virtual float GetHealth() const = 0;
  virtual float GetFlammability() const = 0;
  virtual float GetDamageThreshold() const = 0;
  virtual uint32_t GetODECollideBits() const = 0;
  virtual int GetTraceCollisionType() const = 0;
  virtual qrv::string GetActiveVisibleElementsParam() const = 0;
  virtual vec3 GetExtentsInflate() const = 0;
};

// The values a weapon reads from its visual component.
class IWpnVisualParams {
 public:
  virtual ~IWpnVisualParams() = default;
  virtual qrv::string GetMeshFileName() const = 0;
  virtual qrv::string GetIconTextureName() const = 0;
  virtual bool GetBurnWithFireFX() const = 0;
  virtual int GetQualityIcon() const = 0;
  virtual float GetSoundZTranslation() const = 0;
  virtual qrv::string GetAmmoSkin() const = 0;
  virtual qrv::string GetNoAmmoSkin() const = 0;
  virtual bool IsAnimated() const = 0;
};

class ParamWeaponParams;

// Parameters level scripts hand to weapons.
class ipar_WeaponParams {
 public:
  static CRTTIInterface s_RTTI;
  virtual ~ipar_WeaponParams() = default;
  // A multiplier of 0 or more overrides the weapon's damage.
  virtual void SetWeaponDamageMultiplier(float multiplier) = 0;
  // Level scripts hand the whole parameter object over; a target takes
  // what it understands of it (a weapon: the damage multiplier).
  virtual void ApplyWeaponParams(const ParamWeaponParams* params);
};

class Weapon : public InvObjectInst, public ipar_WeaponParams {
 public:
  static constexpr int kClassId = 0x223EF;
  static constexpr int kSaveChunkId = 1030;
  // The weapon type whose weapon bone is bone 17 of its holder.
  static constexpr int kWeaponTypeBone17 = 4;

  static CRTTIAbstract<Weapon> s_RTTI;
  static void RegisterFields();

  Weapon();
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  // One switch for the whole process: while it is set, weapons and items
  // picked up or drawn stay silent (a script handing out kit at a cut).
  // Returns the value it replaced.
  static bool SetSoundsMuted(bool muted);
  static bool AreSoundsMuted();

  // The weapon name, else the class name.
  virtual qrv::string GetWeaponName() const;
  void SetWeaponName(const char* name) { weaponName = name ? name : ""; }
  virtual CRTTI* GetDefaultLogicClass() const;
  virtual CRTTI* GetDefaultVisualClass() const;
  virtual CRTTI* GetDefaultAIClass() const;
  virtual CRTTI* GetDefaultAttackClass(int kind, int index) const { return (void)kind, (void)index, nullptr; }
  virtual CRTTI* GetDefaultAmmoClass(int index) const { return (void)index, nullptr; }
  virtual void SetInstigator(GameObject* object) { instigator = object; }
  virtual void SetCarrier(IWeaponHolder* holder) { carrier = holder; }
  virtual void SetController(IWeaponController* object) { controller = object; }
  virtual GameObject* GetInstigator() const { return instigator; }
  virtual IWeaponHolder* GetCarrier() const { return carrier; }
  virtual IWeaponController* GetController() const { return controller; }

  // Components: the definition's, else the module's default of the class
  // the weapon names; null when the weapon has neither.
  WpnParam* GetLogicComponent() const;
  WpnParam* GetVisualComponent() const;
  WpnParam* GetAIComponent() const;
  IWpnParamModule* GetModule() const { return module; }
  // The definition of the weapon's name in the module's database.
  const WeaponDefinition* GetDefinition() const { return definition; }
  // Whether an attack stands for the pair: the definition's table, else the
  // module's default of the class the weapon names for it.
  bool HasAttack(bool alternative, int index) const;
  // Rounds left for the attack; -1 for weapons without ammunition.
  virtual int GetAttackAmmo(bool alternative, int index) const { return (void)alternative, (void)index, -1; }
  // The logic's choices for a request of this holder.
  int ChooseFireKind(IWeaponController* holder) const;
  int ChooseAttackIndex(IWeaponController* holder, bool alternative, int reserved, int requestedKind) const;

  virtual void ApplyMesh();
  virtual qrv::string GetMeshFileName() const;
  virtual qrv::string GetIconTextureName() const;
  virtual int GetInvIndex() const;
  // The kind value of the weapon's animations (logic `WeaponAnimType`).
  virtual int GetWeaponAnimType() const;
  // Whether the weapon can share the hands with another (logic `SingleHanded`).
  virtual bool IsSingleHanded() const;
  // Height of the weapon's sounds above it (visual `SoundZTranslation`).
  virtual float GetSoundZTranslation() const;
  // Ammunition loaded in a slot; the base weapon has no slots.
  virtual int GetAmmoSlotCount() const { return 0; }
  virtual int GetAmmo(int index) const { return (void)index, 0; }
  virtual bool IsSameWeaponType(const Weapon* other) const;
  virtual void UpdateDisplayName();
  virtual void SaveExtents();
  virtual void RestoreExtents();
  virtual void InflateExtents();

  // InvObject.
  int GetQualityIcon() const override;
  qrv::string GetHudIconName() const override { return qrv::string("hud_icon_idle_") + GetItemName(); }
  bool IsWeapon() const override { return true; }
  bool IsTakeUseType(int useType) const override;
  int GetWeaponType() const override;
  int GetCost() const override;
  void OnCreate() override;
  void OnPostCreate() override;
  void OnCreateEditor() override;
  void OnGuardedObjectDestroy(IGSObject* object) override;
  void OnODECollision(const vec3& position, const vec3& normal, float speed, IControlObject* other, int first,
                      int second, int material, int third) override;
  void Save(ISaveFile* file) override;
  void Load(ISaveFile* file) override;
  void PostLoad() override;
  void SetWeaponDamageMultiplier(float multiplier) override;

  float GetDamageMultiplierOverride() const { return damageMultiplierOverride; }
  int GetLastCollisionMaterial() const { return lastCollisionMaterial; }
  bool IsInHand() const { return inHand; }

  // Registered fields.
  vec3 m_ReplicatedPos;
  vec4 m_ReplicatedRotation;
  vec3 m_ReplicatedLinearVel;
  bool m_bCanThrowAttack = false;
  float m_fThrowAttackMul = 1.0f;

 protected:
  void FindModule();
  WpnParam* DefaultComponent(CRTTI* record) const;
  const IWpnLogicParams* Logic() const;
  const IWpnVisualParams* Visual() const;
  void CopyComponentParameters();

  IWeaponController* controller = nullptr;
  IWeaponHolder* carrier = nullptr;
  GameObject* instigator = nullptr;
  IWpnParamModule* module = nullptr;
  const WeaponDefinition* definition = nullptr;
  qrv::string weaponName;
  float attackTimer = 0.0f;
  float lastAttackTime = -1000.0f;
  bool lastAttackKind = false;
  int lastAttackIndex = -1;
  bool inHand = false;
  float rotatingAngle = 0.0f;
  GameObject* muzzleLight = nullptr;
  vec3 savedExtentsMin;
  vec3 savedExtentsMax;
  float damageMultiplierOverride = -1.0f;
  int lastCollisionMaterial = -1;
};
