#pragma once
// The thrown dynamite stick: a projectile with a grenade mesh, a spinning
// throw, a burning fuse (sparks, smoke, a fade when it is put out), a light
// of its own, a fuse noise the AI hears, a push on what lies near while the
// fuse burns and a stronger blast than a plain projectile's. Throwers and
// the grenade-throwing AI make it, set its owner and throw it; both add the
// dynamite's files to their precache lists.

#include <string>

#include "foundation/qrv_string.h"
#include "foundation/qrv_vector.h"
#include "games/RoriRUR/Game/Weapons/Projectiles/Bullet.h"
#include "games/RoriRUR/Game/World/DynamicLight.h"

class DynamiteDynLight : public DynamicLight {
 public:
  static constexpr int kClassId = 0x22458;
  static CRTTIGameScript<DynamiteDynLight> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  DynamiteDynLight();
  void DescribeState(std::string& out) override;
};

class BulletDynamiteStick : public Bullet {
 public:
  static constexpr int kClassId = 0x22456;
  static constexpr int kSaveChunkId = 1190;
  static constexpr int kFuseNoiseKind = 5;
  static constexpr uint32_t kFrameHandlerMask = 0x200000;

  static CRTTIGameScript<BulletDynamiteStick> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  BulletDynamiteStick();

  // Script method "FlyingNoiseUpdate": the fuse's noise, every m_FuseNoisePeriod.
  virtual void FlyingNoiseUpdate();
  virtual void ActivateFuse();
  virtual void OnFuseHook() {}
  virtual void StopFuse();
  virtual void StartFuseEffects();
  virtual void StartFuseEffectsAtStick();
  virtual void StopFuseEmitting();
  virtual void StartFade();
  virtual void StoreMeshExtents();
  // Grows the stored extents by the mode's growth, on a registered stick;
  // the mode is recorded for every stick either way.
  virtual void UpdateExtents(bool mode);
  virtual void ReapplyExtents();

  void Launch(float speed, const vec3& position, const vec3& direction, double time) override;
  void StartFuse() override;
  void PlayExplosionEffects() override;
  void Explode() override;
  void CreateExplosionFx() override;
  void ReleaseExplosionFx() override;
  void SpawnExplosionFx() override;
  void OnCreate() override;
  void OnDestroy() override;
  void OnFrame() override;
  void OnGuardedObjectDestroy(IGSObject* object) override;
  void Save(ISaveFile* file) override;
  void Load(ISaveFile* file) override;
  void PostLoad() override;
  void DescribeState(std::string& out) override;

  // The explosion time the fuse was lit for (game time), -1 while unlit.
  double GetExplodeDue() const { return m_ExplodeDue; }
  DynamiteDynLight* GetLight() const { return m_DynLight; }
  int GetPushCount() const { return m_PushCount; }
  static bool GetExtentMode() { return s_ExtentMode; }
  static void SetExtentMode(bool mode) { s_ExtentMode = mode; }
  // The fuse sound the sticks attach; nothing in the game names one.
  static std::string& FuseSoundName();

  float m_FuseDelay = 3.0f;
  float m_UnusedSpeed = 100.0f;
  float m_FuseNoiseRadius = 1000.0f;
  float m_FuseNoisePeriod = 0.5f;
  float m_ThrowSpeed = 0.0f;
  float m_UnusedA = 0.0f;
  float m_UnusedB = 0.0f;
  float m_FuseSoundDistance = 125.0f;
  float m_FuseSoundVolume = 1.0f;
  int m_FuseSound = 0;
  float m_SavedFloat = 0.0f;
  float m_CreationValue = 0.0f;
  float m_SpinFactor = 4.0f;
  vec3 m_ExtentGrowth{24.0f, 12.0f, 24.0f};
  vec3 m_ExtentGrowthMode{12.0f, 6.0f, 12.0f};
  vec3 m_MeshMin;
  vec3 m_MeshMax;
  DynamiteDynLight* m_DynLight = nullptr;
  float m_PushStrength = 12.5f;
  float m_PushRadius = 100.0f;
  float m_PushTime = 0.1f;
  qrv::string m_SparkFx;
  qrv::string m_SmokeFx;
  qrv::string m_FadeFx;

 private:
  struct SFuseFx {
    int emitter = 0;
    int particle = 0;
    int live = 0;
  };
  void CreateLight();
  void RestartFuseFx(SFuseFx& fx, const char* element);

  SFuseFx m_Spark;
  SFuseFx m_Smoke;
  SFuseFx m_Fade;
  double m_ExplodeDue = -1.0;
  int m_PushCount = 0;
  static bool s_ExtentMode;
};

// The dynamite's files, for the precache list of whatever throws sticks.
void AddDynamiteResources(qrv::vector<qrv::string>& resources);

extern const CRTTIVoidMethod g_BulletDynamiteStickFlyingNoiseMethod;
extern const CRTTIVoidMethod g_BulletDynamiteStickExplodeMethod;
