#pragma once
// The remote bomb a pawn carries and plants on a surface: planted, it shows
// "&BOMB_PLANTED&", beeps, and blows when its timer runs out or a level
// script sets it off, hurting every actor in its range less the farther it
// stands. The special bomb goes only on a marked bomb place, which runs the
// level's actions when one is planted on it; the one without a timer waits
// for the script. The time bomb is an inert item carrying a damage value.

#include <string>

#include "games/RoriRUR/Game/Actors/Actor.h"
#include "games/RoriRUR/Game/Inventory/InvObjectItems.h"
#include "games/RoriRUR/Game/Object/TriggerObject.h"
#include "platform/engine/physics/collision_world.h"

class ExplosiveSpecialPlace;

class Explosive : public InvObjectInst {
 public:
  static constexpr int kClassId = 0x22479;
  static constexpr int kSaveChunkId = 1170;
  static constexpr const char* kPlantedText = "&BOMB_PLANTED&";
  static constexpr const char* kCannotPlantText = "&BOMB_CANNOT_PLANTED_POSITION&";
  static CRTTIGameScript<Explosive> s_RTTI;
  static void RegisterFields();
  Explosive();
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  // Plants from the level player's view; false (and the holder told why)
  // when nothing fit, and in a module without a player.
  virtual bool TryPlant();
  virtual void Plant();
  virtual void Arm(float seconds);
  virtual void Detach();
  virtual void Place();
  virtual void OnArmed();
  virtual void StartTimer();
  void Explode();
  virtual void ApplyBlastDamage();
  virtual void PlayExplosionSound();
  virtual void ForwardDamage(float amount, int damageType);

  void Die() override;
  void OnCreate() override;
  void Appear(IGSObject* reference) override;
  void Disappear(IGSObject* reference) override;
  void DescribeState(std::string& out) override;
  void Save(ISaveFile* file) override;
  void Load(ISaveFile* file) override;

  bool IsArmed() const { return beepHandle != 0; }
  bool HasExploded() const { return exploded; }
  const std::string& GetLastMessage() const { return lastMessage; }
  // Where the next plant goes, as a trace found it.
  void SetPlantHit(const SCollision& hit);

  float fBlastRange = 500.0f;
  float fBlastDamage = 300.0f;
  bool bUseDefaultTimer = false;
  bool bAttachToTarget = true;
  EDamageType eDamageType = EDamageType::BLAST;

  float timerSeconds = 20.0f;
  qrv::string explosionSound{"Data/Sounds/Weapon/GrenadeExplosion.wav"};
  qrv::string beepSound{"Data/Sounds/BombBeep.wav"};
  float beepDistance = 100.0f;
  float beepVolume = 1.0f;
  float plantReach = 350.0f;
  float defaultTimerSeconds = 15.0f;

 protected:
  // The message the holder (else the level's player) is shown.
  void TellHolder(const char* key);
  void AttachBeep();
  void StopBeep();
  // The trace start and end from the module player's eye; false without one.
  bool PlayerView(vec3& eye, vec3& end) const;

  int beepHandle = 0;
  SCollision plantHit;
  bool plantPointFound = false;
  vec3 plantPoint;
  bool hidden = false;
  bool exploded = false;
  std::string lastMessage;
  std::string plantedOn;
  // The holder the bomb was taken from when armed, for its messages.
  ModelObject* planter = nullptr;
};

class ExplosiveSpecial : public Explosive {
 public:
  static constexpr int kClassId = 0x2247A;
  static CRTTIGameScript<ExplosiveSpecial> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  bool TryPlant() override;
  void Place() override;
  void OnArmed() override;
  void OnCreate() override;
  // A level places the bomb straight onto its place.
  void SetPlace(ExplosiveSpecialPlace* place);
  // Kept by id: a place the level deleted meanwhile reads as none.
  ExplosiveSpecialPlace* GetPlace() const;

 protected:
  int bombPlaceId = 0;
};

class ExplosiveSpecialNoTimer : public ExplosiveSpecial {
 public:
  static constexpr int kClassId = 0x2247B;
  static CRTTIGameScript<ExplosiveSpecialNoTimer> s_RTTI;
  static void RegisterFields();
  ExplosiveSpecialNoTimer();
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  void StartTimer() override {}
  void OnCreate() override;
  // Level field: the place the level plants the bomb on at the start.
  qrv::string sPlantOnPlace;
};

class ExplosiveSpecialPlace : public TriggerObject {
 public:
  static constexpr int kClassId = 0x2247C;
  static constexpr int kUseIconPlantBomb = 17;
  static CRTTIGameScript<ExplosiveSpecialPlace> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  virtual bool HasInteraction() const { return true; }
  bool IsUsableBy(IUsingActor* user) override { return (void)user, false; }
  void OnCreate() override;
  virtual void RunOnBombPlanted();

  ActionList OnBombPlanted;
};

class TimeBomb : public InvObjectInst {
 public:
  static constexpr int kClassId = 0x2247E;
  static CRTTIGameScript<TimeBomb> s_RTTI;
  static void RegisterFields();
  TimeBomb();
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  virtual void TimeBombHook() {}
  float fDamage = 100.0f;
};

extern const CRTTIVoidMethod g_ExplosiveExplodeMethod;
