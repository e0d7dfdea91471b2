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
  // One reload step fills every slot to its capacity, not a round at a time.
  virtual bool IsReloadWholeClipAtOnce() const { return false; }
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
class WpnAttack;
class WpnAmmo;
class WpnFX;
class SoundFileSetRef;
struct SShotHit;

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
  static constexpr int kLastAttackIndex = 98;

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
  // Lets the parameters of the present definition go and takes those of the
  // named one (none: the class's own).
  void UseDefinition(const char* name) {
    SetWeaponName(name);
    FindModule();
    PrefetchComponents();
  }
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

  // ---- components and definition ----
  WpnAttack* GetAttack(bool alternative, int index) const;
  WpnAmmo* GetAmmoComponent(int index) const;
  // Makes sure every component the weapon may ask for exists.
  virtual void PrefetchComponents();
  int GetAttackKindFor(IWeaponController* holder) const { return ChooseFireKind(holder); }
  int GetAttackIndexFor(IWeaponController* holder, bool alternative) const;
  virtual void ApplyAnimProperties();
  virtual int GetHandStateMachineClass() const;
  virtual bool IsBurst(bool alternative, int index) const;
  virtual bool IsAutomatic(bool alternative, int index) const;
  virtual float GetAnihilateDelay() const { return 1.0f; }
  // The logic's values (neutral without a logic component).
  virtual float GetZoom() const;
  virtual float GetScopeZoom() const;
  virtual int GetDefaultHand() const;
  virtual int GetWeaponTypeForStat() const;
  virtual float GetAimDirDev(bool alternative, int index) const;
  // World place and forward (x axis) of the barrel element, else of the weapon.
  virtual vec3 GetBarrelPosition();
  virtual vec3 GetBarrelDirection();
  // Who makes the noise of the weapon: the holder while held.
  IGSObject* GetRealNoisy() { return holder ? static_cast<IGSObject*>(holder) : static_cast<IGSObject*>(this); }
  // Script method "SetCannotStick": the weapons that stick where they hit stop sticking.
  virtual void SetCannotStick() {}
  WpnParam* GetLogicParams() const { return GetLogicComponent(); }
  // How an AI uses the gun: its shot delays and scatter.
  WpnParam* GetAIParams() const { return GetAIComponent(); }
  virtual bool ThrowsAwayOnDie() const;

  // ---- attacks and their timer ----
  float GetAttackTimer() const { return attackTimer < 0.0f ? 0.0f : attackTimer; }
  float GetRawAttackTimer() const { return attackTimer; }
  virtual float GetAttackDelay(bool alternative, int index) const;
  virtual bool CanStartAttack(bool alternative, int index, bool force) const;
  virtual void StartAttack(bool alternative, int index, bool silent);
  // What an attack does once started: the base weapon plays its effects.
  virtual void PerformAttack(bool alternative, int index, bool silent) { PlayAttackEffects(alternative, index, silent); }
  // The controller's request: its attack kind and index, started at once.
  virtual void AttackNow();
  virtual void OnAttackStart(bool alternative, int index, bool silent);
  virtual void PlayAttackEffects(bool alternative, int index, bool silent);
  virtual void UpdateAttackFX(bool alternative, int index);
  virtual void PlayAttackEndSound(bool alternative, int index, bool silent);
  virtual void RotateOnAttack();
  virtual void RotateOnReload();
  virtual void RotateBackOnReload();
  float GetRotatingAngle() const { return rotatingAngle; }
  float GetLastAttackTime() const { return lastAttackTime; }
  bool GetLastAttackKind() const { return lastAttackKind; }
  int GetLastAttackIndex() const { return lastAttackIndex; }

  // ---- ammunition ----
  virtual int GetMaxAmmo(int index) const { return (void)index, 0; }
  int GetTotalAmmo() const;
  int GetTotalMaxAmmo() const;
  virtual int AddAmmo(int index, int amount);
  virtual int RemoveAmmo(int index, int amount);
  // The base weapon counts nothing: only the skin follows.
  virtual void SetAmmo(int index, int amount) { (void)index, (void)amount, UpdateAmmoSkin(); }
  virtual void UpdateAmmoSkin();
  // The reload of one ammunition slot, as a gun hand's reload states run it:
  // begun, stepped once per round (or once for the whole clip), finished, and
  // ended when the reload is cut short.
  virtual void BeginReload(int slot);
  virtual void StepReload(int slot);
  virtual void FinishReload(int slot);
  virtual void EndReload(int slot);
  // Whether one step refills a slot whole (the logic's whole-clip switch).
  bool RefillsWholeClip() const;
  void PlayStartAltSound();
  void PlayStartNormalSound();

  // ---- sounds, through the controller when there is one ----
  void AttachWeaponSound(const char* name, float a, float b, float c);
  void PlayWeaponSound2D(const char* name);
  void PlayWeaponSound3D(const char* name);
  void AttachSoundFromSet(SoundFileSetRef& set, bool flag);
  void PlaySound2DFromSet(SoundFileSetRef& set, bool flag);
  void PlaySound3DFromSet(SoundFileSetRef& set, bool flag);
  // The variant of the controller's kind (1 or 2) in 2D, else the default attached.
  void PlaySoundSet(SoundFileSetRef& fallback, SoundFileSetRef& kind1, SoundFileSetRef& kind2);

  // ---- muzzle light ----
  virtual void CreateMuzzleLight();
  virtual void DeleteMuzzleLight();
  void ShowMuzzleLight(int element, float scale, const vec3& colour, float first, float second);
  GameObject* GetMuzzleLight() const { return muzzleLight; }

  // ---- hands, holster, world ----
  void PutAway(int side) override;
  void PullOut() override;
  void PlaceInWorld(bool enablePhysics) override;
  void SetHolder(ModelObject* pawn) override;
  bool TakeSpecial(IUsingActor* user, bool flag) override;
  bool TryAutoUse(ModelObject* pawn, int hand) override;
  bool IsAnimated() const override;
  bool AttachesByRoot() const override { return IsAnimated(); }
  bool IsUsableBy(IUsingActor* player) override;
  void HideForRespawn() override;
  void ShowAfterRespawn() override;

  // ---- fire and death ----
  void StartBurning(int value, int emitterValue, int element) override;
  // The chance that a shot jams; no weapon of ours ever jams.
  virtual float GetJamChance() const { return 0.0f; }
  // A weapon an AI drops at its death takes a wear of its own; the base
  // weapon keeps none.
  virtual void RandomizeCondition(int lowerBound) { (void)lowerBound; }
  void Die() override;
  // Script method "DieOnFrameEnd".
  virtual void DieOnFrameEnd();
  virtual void ScheduleAnihilate();
  virtual void PlayDeathFX(WpnParam* damageFX);
  // 0 or 1 from the module or the network game; 2 without a controller of kind 1.
  virtual int GetControllerKindState() const;
  // A trace that reports tells the network game mode once per shot.
  void ReportShot(const vec3& start, const vec3& end);
  void CompleteShotReport();
  bool IsShotReportPending() const { return shotReportPending; }

  // ---- shots, hits and blasts (WeaponHits.cpp) ----
  // The attack's table for a hit type: the response (0 ricochet, 1
  // penetrate, 2 stop, 3 slow down; others pass) and the speed factor; and
  // the share of its speed below which a shot dies. Attacks without tables
  // stop every shot.
  static int GetMaterialResponse(int hitType, const WpnParam* attack);
  static float GetMaterialFactor(int hitType, const WpnParam* attack);
  static float GetMinSpeed(const WpnParam* attack);
  // Hands one hit to what was hit: multipliers, the damage, the killing
  // mark of the hit context, then the hit's effects.
  virtual void ApplyHit(float damage, float impulse, int damageType, IControlObject* object, int part,
                        const vec3& position, const vec3& direction, const vec3& normal, int hitType, int flags,
                        WpnParam* effect, bool applyDamage, bool playEffects);
  virtual void OnHitEffects(int hitType, const vec3& position, const vec3& normal, const vec3& direction,
                            IControlObject* object, int element, int flags, WpnParam* effect, int value);
  virtual void PlayHitFX(const vec3& position, WpnParam* effect, int response);
  // The weapon's blast (server only for the damage): its effects, then a
  // damager that hands every target's damage back through ApplyHit.
  virtual void CreateExplosion(float radius, float damage, float physicsRatio, float impulse, GameObject* instigator,
                               const vec3& position, WpnParam* effect, bool create, bool playEffects, int response);
  // Hooks of the shot trace, for every segment and after every hit; the
  // firearms apply their damage there.
  // `hit` is null for a segment that met nothing.
  virtual void OnShotSegment(const SShotHit* hit, int response, const vec3& from, const vec3& to, WpnParam* attack,
                             bool applyDamage, bool noEffects) {
    (void)hit, (void)response, (void)from, (void)to, (void)attack, (void)applyDamage, (void)noEffects;
  }
  virtual void OnShotHit(const vec3& position) { (void)position; }
  // A hit the weapon's owner must not deal: the player's own side in a
  // single-player game, unless the logic lets the weapon fire at allies.
  virtual bool IsFriendlyHit(IGSObject* target, GameObject* owner, int material) const;
  // What the weapon's hits showed so far (the world dump's line).
  struct SHitEffectsLog {
    int hits = 0;
    int lastType = -1;
    vec3 lastPosition;
    int sounds = 0;
    int effects = 0;
    int blasts = 0;
  };
  const SHitEffectsLog& GetHitEffectsLog() const { return hitEffects; }

  void OnFrame() override;
  void OnPostUpdate() override;
  void OnActivateOnModule() override;
  void OnDestroy() override;
  void OnReplicatePrepare() override;
  void OnReplicateResolve() override;
  void GetResourcesUsed(qrv::vector<qrv::string>& resources) const override;
  void DescribeState(std::string& out) override;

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
  // The logic component's collide bits and trace type, handed to the engine.
  void ApplyLogicCollision();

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
  int rotateElement = -2;
  int barrelElement = -2;
  float appliedRotation = 0.0f;
  bool shotReportPending = false;
  vec3 shotReportStart;
  vec3 shotReportEnd;
  SHitEffectsLog hitEffects;

 private:
  const class WpnVisual* VisualComponent() const;
  int ControllerKind() const { return controller ? controller->GetWeaponControllerKind() : 0; }
};

extern const CRTTIVoidMethod g_WeaponDieOnFrameEndMethod;
extern const CRTTIVoidMethod g_WeaponSetCannotStickMethod;
