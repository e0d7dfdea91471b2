#pragma once
// The framework's physical projectile: a single body that a weapon or a
// thrower launches, that flies under physics, burns a fuse and explodes
// (light, effects, sound, a noise the AI hears, a direct hit on its target
// and a radius blast). It keeps its owner weapon and pawn for blame and so
// as not to collide with them, and in a network game replicates its launch
// and its owners with four messages of its own.

#include <cstdint>
#include <string>

#include "foundation/Math/MathTypes.h"
#include "foundation/qrv_string.h"
#include "games/RoriRUR/Game/Actors/BrimelASP.h"

class Pawn;
class Weapon;
class LightObject;

class Bullet : public BrimelASP {
 public:
  static constexpr int kClassId = 0x22457;
  static constexpr int kSaveChunkId = 1032;
  // Network messages: owners, a client's launch, the server's launch with
  // its owner pawn, a position.
  static constexpr int kMessageOwners = 30;
  static constexpr int kMessageLaunch = 31;
  static constexpr int kMessageLaunchWithOwner = 32;
  static constexpr int kMessagePosition = 33;
  static constexpr float kOwnerRetry = 0.1f;
  static constexpr float kUnregisteredLife = 6.0f;
  static constexpr float kDeleteAfterExplosion = 5.0f;
  static constexpr int kExplosionNoiseKind = 7;

  static CRTTIGameScript<Bullet> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  Bullet();

  virtual void SetOwners(Weapon* weapon, IControlObject* holder);
  virtual void SetOwnerWeapon(Weapon* weapon);
  virtual void UpdateOwnerInteraction();
  virtual void TransferToObjectModule(IGSObject* object);
  virtual void LaunchNow(float speed, const vec3& position, const vec3& direction);
  virtual void NotifyOwner(int first, int second, float value);
  virtual void StartFuse();
  virtual void PlayExplosionEffects();
  // A negative delay damages at once at the position; else the position is
  // kept and MakeDamage runs after the delay.
  virtual void ScheduleDamage(float delay, const vec3& position);
  virtual void ApplyDamageAt(const vec3& position);
  // Script method "MakeDamage": the damage at the kept position.
  virtual void MakeDamage();
  // Script method "Explode": once only.
  virtual void Explode();
  virtual void DamageTarget(IGSObject* object);
  // Network launch and its messages.
  virtual void SendLaunchFromServer(float speed, const vec3& position, const vec3& direction, float time);
  virtual void SendCurrentPosition();
  virtual void LaunchNetworked(Weapon* weapon, float speed, const vec3& position, const vec3& direction);
  virtual void SendOwnersIfOwner();
  virtual void SendOwners();
  virtual void ReceiveOwners();
  virtual void SendLaunch(float speed, const vec3& position, const vec3& direction, float time);
  virtual void ReceiveLaunch();
  virtual void SendLaunchWithOwner(float speed, const vec3& position, const vec3& direction, float time);
  virtual void ReceiveLaunchWithOwner();
  // A time of this machine on the server's clock and back (a client's view;
  // the same on the server).
  float ServerToLocalTime(float serverTime) const;
  float LocalToServerTime(float localTime) const;
  virtual void SendPosition(const vec3& position, const vec3& second, float time);
  virtual void ReceivePosition();
  // Script methods: resolve the owners named by network id, retrying every
  // 0.1 s while the id names nothing (yet).
  virtual void CheckOwnerWeapon();
  virtual void CheckOwnerPawn();
  virtual void AttachToOwnerCarrier() {}
  virtual void CheckExtents() {}
  virtual bool IsRegistered() const { return m_Registered; }
  // The level's clearing of its projectiles: hidden now, deleted 5 s later.
  virtual void Remove();
  virtual void Register();
  virtual void ScheduleDeleteIfUnregistered();
  // Script method "ScheduledDelete".
  virtual void ScheduledDelete();
  virtual void OnLaunched(bool launched) { (void)launched; }
  virtual void CreateExplosionFx();
  virtual void ReleaseExplosionFx();
  virtual void SpawnExplosionFx();
  // The owners by network id; an object of another class is no owner.
  virtual Weapon* FindWeaponByNetID(int netId) const;
  virtual Pawn* FindPawnByNetID(int netId) const;

  void Launch(float speed, const vec3& position, const vec3& direction, double time) override;
  void OnCreate() override;
  void OnDestroy() override;
  void OnMessage() override;
  void OnTakeDamage(float amount, int damageType, IGSObject* attacker, const vec3& point, const vec3& direction,
                    int element) override;
  void Save(ISaveFile* file) override;
  void Load(ISaveFile* file) override;
  void DescribeState(std::string& out) override;

  bool HasExploded() const { return m_Exploded; }
  bool IsFuseBurning() const { return m_FuseBurning; }
  bool IsLaunchDone() const { return m_LaunchDone; }
  bool InWaterAtExplosion() const { return m_ExplodedInWater; }
  int GetExplosionCount() const { return m_ExplosionCount; }
  int GetDamageCount() const { return m_DamageCount; }
  const vec3& GetLastDamagePosition() const { return m_LastDamagePosition; }
  Pawn* GetOwnerPawn() const { return m_OwnerPawn; }
  Weapon* GetOwnerWeapon() const { return m_OwnerWeapon; }
  bool HasOwnerBit() const { return m_OwnerBit; }

  bool m_NoLight = true;
  LightObject* m_Light = nullptr;
  float m_LightDeleteDelay = 0.1f;
  float m_LightScale = 300.0f;
  float m_LightFlashScale = 2000.0f;
  vec3 m_LightColour{141.0f / 255.0f, 93.0f / 255.0f, 35.0f / 255.0f};
  Pawn* m_OwnerPawn = nullptr;
  float m_LaunchSpeedScale = 1000.0f;
  float m_FuseTime = 25.0f;
  float m_BlastDamage = 1000.0f;
  float m_BlastFactor = 1.0f;
  float m_DirectHitDamage = 1000.0f;
  float m_BlastRadius = 100.0f;
  float m_SavedValue = 10000000.0f;
  Weapon* m_OwnerWeapon = nullptr;
  IControlObject* m_Holder = nullptr;
  bool m_Exploded = false;
  qrv::string m_ExplosionFx;
  qrv::string m_WaterExplosionFx;
  qrv::string m_ExplosionSound;
  float m_ExplosionSoundDistance = 650.0f;
  float m_ExplosionSoundVolume = 1.0f;
  IControlObject* m_Target = nullptr;
  bool m_LaunchDone = false;
  float m_NoiseRadius = 1000.0f;
  bool m_Registered = false;
  float m_BlastHeightOffset = 0.0f;
  bool m_UseWorldPosition = true;
  bool m_KeepOwnerCollision = false;
  bool m_FuseBurning = false;
  float m_DamageDelay = -1.0f;
  vec3 m_DamagePosition;
  int32_t m_OwnerWeaponNetID = -1;
  int32_t m_OwnerPawnNetID = -1;

 protected:
  // One effect of a set: its emitter and particle definitions.
  struct SFxPair {
    int emitter = 0;
    int particle = 0;
  };
  static constexpr int kSubEffects = 4;
  static const char* const kSubEffectNames[kSubEffects];
  // Places the bullet (world or local per m_UseWorldPosition) facing along the direction.
  void PlaceForLaunch(const vec3& position, const vec3& direction);
  bool IsPositionInWater(const vec3& position) const;
  void HideAndScheduleDelete();

  SFxPair m_LandFx[kSubEffects];
  SFxPair m_WaterFx[kSubEffects];
  int m_LiveFx[kSubEffects] = {0, 0, 0, 0};
  // Bit 0 of the flag word: the bullet stands for its owner (outside network
  // games) and so stays out of its owner's way.
  bool m_OwnerBit = false;
  bool m_ExplodedInWater = false;
  int m_ExplosionCount = 0;
  int m_DamageCount = 0;
  vec3 m_LastDamagePosition;
};

extern const CRTTIVoidMethod g_BulletScheduledDeleteMethod;
extern const CRTTIVoidMethod g_BulletMakeDamageMethod;
extern const CRTTIVoidMethod g_BulletExplodeMethod;
extern const CRTTIVoidMethod g_BulletCheckOwnerWeaponMethod;
extern const CRTTIVoidMethod g_BulletCheckOwnerPawnMethod;
extern const CRTTIVoidMethod g_BulletCheckExtentsMethod;
