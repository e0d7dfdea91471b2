#pragma once
// Small effect helpers of the race car: the collision-effect templates, the
// landing sequences per terrain surface, the streaks that fly past the camera
// in a fast flight, and a piece of flying litter.

#include <array>
#include <string>
#include <utility>
#include <vector>

#include "foundation/Math/MathTypes.h"
#include "games/RoriRUR/Game/Object/GameObject.h"
#include "games/RoriRUR/Game/Object/ModelObject.h"

class RaceCar;

// The collision-effect templates of one car: per contact material, per
// terrain surface, for terrain in general and for another car.
class CarCollisionFXHelper : public GameObject {
 public:
  // An id of our own: the quad builds this helper itself and no level file
  // or save names it.
  static constexpr int kClassId = 0x281F1;
  static CRTTIGameScript<CarCollisionFXHelper> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  static constexpr int kMaterialCount = 20;
  static constexpr int kTerrainCount = 16;
  static const std::array<const char*, kMaterialCount> kMaterialNames;
  static const std::array<const char*, kTerrainCount> kTerrainNames;

  struct TemplatePair {
    int emitter = 0;
    int particle = 0;
  };

  virtual void Reset();
  virtual void Shutdown();
  virtual void Update();
  virtual void OnCollision1(float a, float b, float c, float d) { (void)a, (void)b, (void)c, (void)d; }
  virtual void StopEffectA();
  virtual void SetEffectASetting(float value) { m_EffectASetting = value; }
  virtual void StopEffectB();
  virtual void SetEffectBSetting(float value) { m_EffectBSetting = value; }
  virtual void Init(const std::string& prefix);
  virtual void ReleaseTemplates();
  virtual void OnCollision2(float a, float b, float c, float d) { (void)a, (void)b, (void)c, (void)d; }
  virtual void OnCollision3(float a, float b, float c, float d) { (void)a, (void)b, (void)c, (void)d; }
  // A one-off impact effect of a surface material (0 .. 19) at a point.
  virtual void PlaySurfaceEffect(int material, const vec3& position, float value, float scale);
  // The dust a terrain surface (0 .. 15) throws up at a point; the generic
  // dust for a surface without its own.
  virtual void PlayDustEffect(int terrain, const vec3& position, float value, float scale);
  int m_DustEffectsPlayed = 0;
  int m_ImpactEffectsPlayed = 0;

  // The emitter and particle file names of an effect, from the prefix.
  static std::pair<std::string, std::string> FileNames(const std::string& stem);

  RaceCar* m_Car = nullptr;
  bool m_EffectAStopped = true;
  bool m_EffectBStopped = true;
  float m_EffectATimer = 0.0f;
  float m_EffectBTimer = 0.0f;
  TemplatePair m_CarTemplates;
  int m_EffectAInstance = -1;
  float m_EffectASetting = 2.0f;
  std::array<TemplatePair, kMaterialCount> m_MaterialTemplates{};
  int m_EffectBInstance = -1;
  float m_EffectBSetting = 2.0f;
  std::array<TemplatePair, kTerrainCount> m_TerrainTemplates{};
  TemplatePair m_GenericTemplates;

 private:
  static void Load(TemplatePair& pair, const std::string& stem);
  static void Release(TemplatePair& pair);
  static void StopInstance(int& instance);
  void PlayAt(const TemplatePair& pair, const vec3& position, float value, float scale);
};

// The landing sequences of a car kind, one per terrain surface.
struct LandingFX {
  std::string carKind;
  RaceCar* car = nullptr;
  std::vector<std::string> sequenceNames;
  std::vector<int> templates;
  std::vector<int> instances;
  std::vector<float> timers;

  void LoadTranslation();
  void LoadSequences();
  void Release();
  void Update();
  void Trigger(int surface, int material);
  void CollectResources(std::vector<std::string>& list) const;
};

// Shared start-up of the two invisible helper objects.
void SetUpInvisibleHelper(ModelObject* helper);

// Emitters on an ellipse around the view, in front of the camera, while
// the car flies fast.
class CarInAirFXHelper : public ModelObject {
 public:
  static constexpr int kClassId = 0x2815E;
  static CRTTIGameScript<CarInAirFXHelper> s_RTTI;
  static void RegisterFields() {}
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  void OnCreate() override;
  void OnDestroy() override;
  void OnPostUpdate() override;
  virtual vec3 GetEllipseOffset(float angle);

  void SpawnRing(RaceCar* car, int emitterTemplate, int particleTemplate, int count);
  void SpawnSpeedStreaks(RaceCar* car, int particleTemplate1, int emitterTemplate, int particleTemplate2);

  std::vector<std::pair<int, float>> m_Instances;
  float m_Distance = 300.0f;
  RaceCar* m_Car = nullptr;
  bool m_Finished = false;

 private:
  // The point the ellipse is centred on: behind the camera's view point.
  bool ReferencePoint(vec3& point) const;
  void PlaceAt(const vec3& centre, float angle);
};

// A leaf or a scrap of paper in the air: thrown, then falling and swaying.
class FlyingLitterHelper : public ModelObject {
 public:
  static constexpr int kClassId = 0x2816F;
  static CRTTIGameScript<FlyingLitterHelper> s_RTTI;
  static void RegisterFields() {}
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  void OnCreate() override;
  void OnDestroy() override;
  void OnPostUpdate() override;

  int m_Instance = 0;
  vec3 m_Displacement;
  vec3 m_Velocity;
  int32_t m_State = 0;
  float m_Drag = 0.0f;
  float m_Radius = 0.0f;
  float m_SpinAngle = 0.0f;
  float m_SpinRate = 0.0f;
  float m_FallingTime = 0.0f;
  float m_SwayAmplitude = 0.0f;
  float m_SwayFrequency = 0.0f;

 private:
  vec3 SpunPoint() const;
  void Finish();
};
