#pragma once
// An oil lamp: hung on a joint or standing, it gives a flickering light,
// swings in the wind while it hangs, is picked up and thrown like any
// thrown weapon, and breaks on a hard knock or a shot, spraying glass and
// oil: two to four pools of oil along its flight, burning when it was lit.

#include <string>

#include "foundation/Math/MathTypes.h"
#include "foundation/Random.h"
#include "games/RoriRUR/Game/Weapons/Classes/WeaponThrow.h"

class LightObject;
class OilSpill;

// The lamps' effect files and meshes, for every class that throws lamps.
void AddLampResources(qrv::vector<qrv::string>& resources);

// The light of a lamp or a torch: a jittering position and a flickering
// colour, each on a loop of its own that stops when the light is off.
struct SFlickerLight {
  LightObject* m_pLight = nullptr;
  vec3 m_vLightBasePos;
  vec3 m_vLightBaseColor;
  RandomStream random;

  // The next jitter delay (seconds) after moving the light; < 0 stops the loop.
  float Jitter();
  // The next flicker delay after starting a fade; < 0 stops the loop.
  float Flicker();
};

class Lamp : public WeaponThrow {
 public:
  static constexpr int kClassId = 0x2230A;
  static constexpr int kSaveChunkId = 1004;
  static constexpr const char* kLampMeshList =
      "lamp_b.msh;skins=Default,Default_light,Default_no_glass,No_Plate,No_Plate_light,No_Plate_no_glass,Standard,"
      "Standard_light,Standard_no_glass";

  static CRTTIGameScript<Lamp> s_RTTI;
  static void RegisterFields();
  Lamp();
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  virtual void SetupLight();
  virtual void UpdateLightPos();
  virtual void UpdateLightColor();
  virtual void ApplyLitSkin();
  virtual void ApplyUnlitSkin();
  virtual void LightOn();
  virtual void LightOff();
  virtual void BreakGlass(const vec3& direction);
  // The actor's fire-from-outside entry stays reachable beside the lamp's own.
  using WeaponThrow::Ignite;
  virtual void Ignite(const vec3& point, bool withImpact);
  virtual bool CanSpreadOilTo(float dx, float dz, OilSpill* stain, const vec3& probe);
  virtual bool HasJoint() const { return m_eJointType != EODESingleJointType::NONE; }
  virtual void Swing();
  virtual bool CanSwing() const;
  virtual void MakeOilStains(const vec3& position, const vec3& probeDir, const vec3& spreadDir);
  virtual vec3 GetVelocityAt(const vec3& point) const { return GetPointVelocity(point); }
  virtual void ReleaseEffects();
  virtual void SetThrower(IGSObject* object) { m_PendingThrowerId = object ? object->GetID() : 0; }

  // The impact of the glass on something hard (velocity, point, normal).
  void LampImpact(const vec3& velocity, const vec3& point, const vec3& normal);
  // One pool along the probe; the pool made, or null.
  OilSpill* PlaceOilStain(const vec3& from, const vec3& to);

  // Skin names of the lamp's mesh: base, lit and broken.
  static qrv::string BaseSkinOf(const char* skin);
  qrv::string GetBaseSkinName() const { return BaseSkinOf(GetSkin()); }

  // The lamp wears the mesh its level or its thrower gave it, never a
  // weapon component's.
  qrv::string GetMeshFileName() const override { return m_sMeshName; }

  void OnCreate() override;
  void OnDestroy() override;
  void OnPostUpdate() override;
  void OnODEPreStep(float step) override;
  void OnODECollision(const vec3& position, const vec3& normal, float speed, IControlObject* other, int first,
                      int second, int material, int third) override;
  void OnTakeDamage(float amount, int damageType, IGSObject* attacker, const vec3& point, const vec3& direction,
                    int element) override;
  void GetResourcesUsed(qrv::vector<qrv::string>& resources) const override;
  void Validate() override;
  void Die() override;
  void UpdateFire() override;
  void AddFireEmitter(int emitterValue, int element) override;
  // Fire reaching the lamp from outside lights it as Ignite does, with its impact.
  void StartBurning(int value, int emitterValue, int element) override;
  void StopBurning() override;
  bool IsUsableBy(IUsingActor* player) override;
  bool UseTypeTwoBy(IUsingActor* user) override;
  void RecreatePhysics() override;
  void PutIntoWorld(bool enablePhysics) override;
  void SetDropPhysics(bool enable) override;
  void PutAway(int side) override;
  void PullOut() override;
  void Anihilate() override;
  void Save(ISaveFile* file) override;
  void Load(ISaveFile* file) override;
  void PostLoad() override;
  void DescribeState(std::string& out) override;

  bool IsBroken() const { return m_bBroken; }
  bool IsLightOn() const;
  LightObject* GetLight() const { return m_Flicker.m_pLight; }
  int GetOilSpills() const { return m_nOilSpills; }
  bool IsSwinging() const { return m_SwingStarted; }
  const vec3& GetBreakDir() const { return m_vBreakDir; }
  int GetStainsMade() const { return m_StainsMade; }

  // Registered fields.
  qrv::string sFXDestruction{"LampGlass"};
  qrv::string sFXSplashName{"LampOilSpring"};
  qrv::string sGlassBreakSound{"lamp_hit.wav"};
  bool bSwingOnWind = true;
  bool bLighted = false;
  bool bCanBeThrownByAI = true;
  ActionList aOnExplode;

  bool m_bBroken = false;
  bool m_bHitByShotOrFire = false;
  int m_nOilSpills = 0;
  int m_nMaxOilSpills = 1;
  float m_fMinSpillDistance = 50.0f;
  vec3 m_vLastSpillPos;
  vec3 m_vBreakDir;
  float m_fGlassSoundValue = 320.0f;
  float m_fPhysicsPair = 800.0f;
  float m_fOilFadeOutCoeff = 1.0f;

 protected:
  struct SEffectPair {
    int emitter = 0;
    int particle = 0;
    int instance = 0;
  };
  void LoadEffects();
  void StartEffect(SEffectPair& pair, const vec3& position, const vec3& direction);
  void ApplySkinAndLight(bool afterLoad);

  SFlickerLight m_Flicker;
  bool m_HadSpill = false;
  int m_SavedInt = 0;
  // Swing: the pivot in the world and its offset in the lamp's own axes,
  // the axes and place the swing started from, and its phase.
  bool m_SwingStarted = false;
  vec3 m_SwingPivot;
  vec3 m_SwingPivotOffset;
  vec3 m_SwingLeft, m_SwingUp, m_SwingForward;
  vec3 m_SwingPosition;
  float m_SwingPhase = 0.0f;
  float m_fLastFlightNoise = -100.0f;
  float m_fLastCollisionNoise = -1.0f;
  int m_PendingThrowerId = 0;
  vec3 m_IncomingVelocity;
  bool m_Igniting = false;
  int m_StainsMade = 0;
  SEffectPair m_Destruction;
  SEffectPair m_Splash;
};
