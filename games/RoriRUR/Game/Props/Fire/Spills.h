#pragma once
// Pools on the ground: oil from a broken lamp, which catches fire easily in
// its first minute and a half and then burns until its fuel is spent, and
// its twin for water, which burns the same way but shows no fire and tells
// nobody. A water surface is a plain marker model the levels place.

#include <string>

#include "games/RoriRUR/Game/Actors/Actor.h"
#include "games/RoriRUR/Game/Object/ModelObject.h"

class OilSpill : public Actor {
 public:
  static constexpr int kClassId = 139588;
  static constexpr int kSaveChunkId = 1004;
  // Seconds after its creation during which a spill can still be lit.
  static constexpr float kIgnitableSeconds = 90.0f;

  static CRTTIGameScript<OilSpill> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  virtual void ReleaseFX();

  // The actor's fire model, burning at full rate from the first tick.
  void UpdateFire() override;
  void Ignite(int value) override;
  void StartBurning(int value, int emitterValue, int element) override;
  void AddFireEmitter(int emitterValue, int element) override { (void)element, StartFireFX(emitterValue); }
  void AddWholeFireEmitter(int emitterValue) override { StartFireFX(emitterValue); }
  void Extinguish(bool withEffect) override;

  void OnCreate() override;
  void OnDestroy() override;
  void OnDeactivateOnModule() override;
  void Save(ISaveFile* file) override;
  void Load(ISaveFile* file) override;
  void PostLoad() override;
  void DescribeState(std::string& out) override;

  float GetCreationTime() const { return m_CreationTime; }
  float GetAge() const;
  bool IsIgnitable() const { return GetAge() < kIgnitableSeconds; }
  int GetFireFXInstance() const { return m_FxInstance; }

  qrv::string sFXFireExplosion{"OilExplosionFire"};

 protected:
  // The spill's own fire: emitters and the explosion pair (none on water).
  virtual void StartFireFX(int emitterValue);
  virtual bool ShowsFire() const { return true; }
  void LoadFX();

  float m_CreationTime = 0.0f;
  int m_FxEmitter = 0;
  int m_FxParticle = 0;
  int m_FxInstance = 0;
};

class WaterSpill : public OilSpill {
 public:
  static constexpr int kClassId = 139616;
  static CRTTIGameScript<WaterSpill> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  // Water puts nothing out for the module and shows no flames.
  void Extinguish(bool withEffect) override { Actor::Extinguish(withEffect); }

 protected:
  void StartFireFX(int emitterValue) override { (void)emitterValue; }
  bool ShowsFire() const override { return false; }
};

class WaterSurface : public ModelObject {
 public:
  static constexpr int kClassId = 139617;
  static CRTTIGameScript<WaterSurface> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
};
