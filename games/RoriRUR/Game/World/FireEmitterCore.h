#pragma once
// A fire: an effect emitter with flames, smoke, sparks and, once doused,
// steam, a looped burning sound, and a heat tick that damages and ignites the
// actors within its radius. Placed in levels or made on a burning object by
// FireEmitterCore::Create, sized to its mesh.

#include "foundation/Math/MathTypes.h"
#include "foundation/qrv_string.h"
#include "games/RoriRUR/Game/Object/LiveObjectRef.h"
#include "games/RoriRUR/Game/World/FXEmitter.h"
#include "scripting/LevelScript/Control/ControlFaces.h"

class Actor;
class ControlObject;

class FireEmitterCore : public FXEmitter, public IFireEmitter {
 public:
  static constexpr int kClassId = 0x2003C;
  static constexpr int kSaveChunkId = 142;
  // The default effect prefixes of a burning object.
  static constexpr const char* kDefaultFlames = "ActorFire";
  static constexpr const char* kDefaultSmoke = "ActorSmoke";
  static constexpr const char* kDefaultSparks = "ActorSparks";
  static constexpr const char* kDefaultSteam = "ActorSteam";

  static CRTTIGameScript<FireEmitterCore> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  // A fire on the object (the whole mesh with element -1); null without one.
  static FireEmitterCore* Create(ControlObject* object, int element, const char* flames, const char* smoke,
                                 const char* sparks, const char* steam, bool createsLight);
  static FireEmitterCore* CreateDefault(ControlObject* object, int element, bool createsLight);

  virtual void SetAttachedObject(ControlObject* object) { m_AttachedObject.Set(object); }
  virtual ControlObject* GetAttachedObject() const { return m_AttachedObject.Get(); }
  virtual void ApplyFireDamage(Actor* actor, float amount, const vec3& position, bool direct);
  virtual void UpdateDynLightMan();
  virtual void Sizzle();
  virtual bool DoesNotDamageAI() const { return false; }
  virtual void SetBurningActor(Actor* actor) { m_BurningActor.Set(actor); }
  virtual Actor* GetBurningActor() const { return m_BurningActor.Get(); }
  // Grows the box minimum..maximum on each axis to hold the point.
  virtual void ExpandBounds(vec3& minimum, vec3& maximum, const vec3& point) const;
  virtual void UpdateBurning();
  bool IsBurning() const override { return m_Running && m_fFireForce > 0.0f; }
  virtual void SetupFromExtents(const vec3& centre, const vec3& up, const vec3& forward, const vec3& left,
                                const vec3& minimum, const vec3& maximum);
  virtual void SetIntensity(float x);
  virtual void StartBurningSound();
  virtual void RestartBurningSound();
  virtual void StopBurningSound();
  virtual void SetSmouldering() { m_Smouldering = true; }
  virtual void StartSoundAfterSGUpdate();

  void LoadEffectDefs() override;
  void ReleaseEffectDefs() override;
  void DeleteEffectInstance() override;
  void Start() override;
  void Stop() override;
  void OnCreate() override;
  void OnDestroy() override;
  void OnDeactivateOnModule() override;
  void GetResourcesUsed(qrv::vector<qrv::string>& resources) const override;
  void Save(ISaveFile* file) override;
  void Load(ISaveFile* file) override;
  void PostLoad() override;

  const qrv::string& GetBurningSoundName() const { return m_BurningSound; }
  int GetBurningSoundHandle() const { return m_SoundHandle; }
  float GetIntensity() const { return m_Intensity; }
  float GetFlameRateScale() const { return m_FlameRateScale; }
  float GetFlameSizeScale() const { return m_FlameSizeScale; }
  const vec3& GetEffectHalfSize() const { return m_HalfSize; }

  float m_fFireForce = 1.0f;
  float m_fFireRadius = 200.0f;
  qrv::string sSmokeFXNamePrefix;
  qrv::string sSparksFXNamePrefix;
  qrv::string sSteamFXNamePrefix;
  qrv::string m_sSteamSound = "frizzle_fire_small.wav";
  bool bMaxDamageInAllRadius = false;
  bool bDontUseForLightCreation = false;
  float m_fSoundMin = 500.0f;
  float m_fSoundVol = 0.6f;

 protected:
  // One of the three extra parts (smoke, sparks, steam): definitions and instance.
  struct SPart {
    int emitter = 0;
    int particle = 0;
    int instance = 0;
  };
  void ChooseBurningSound();
  void ApplyHalfSize();
  void EnsureInstance(SPart& part, bool switchOn);

  qrv::string m_BurningSound = "small_fire.wav";
  int m_SoundHandle = 0;
  bool m_Smouldering = false;
  SPart m_Smoke, m_Sparks, m_Steam;
  float m_FlameRateScale = 1.0f;
  float m_FlameSizeScale = 1.0f;
  float m_SmokeRateScale = 1.0f;
  float m_SmokeSizeScale = 1.0f;
  float m_Intensity = 0.8f;
  vec3 m_HalfSize;
  vec3 m_SavedLeft, m_SavedUp, m_SavedForward, m_SavedPosition;
  float m_FlameAlphaMultiplier = 1.0f;
  float m_SmokeAlphaMultiplier = 1.0f;
  LiveObjectRef<ControlObject> m_AttachedObject;
  bool m_CreatesLight = true;
  LiveObjectRef<Actor> m_BurningActor;
  bool m_SoundWasPlaying = false;
  bool m_DerivedFlag = false;
  bool m_SoundDeferred = false;
};
