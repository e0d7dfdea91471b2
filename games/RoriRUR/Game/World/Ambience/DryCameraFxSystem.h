#pragma once
// Dry weather seen from the camera: now and then a puff of dust rises from
// the ground somewhere ahead of the view, near ones at 0.5 a second and far
// ones at 0.75, each within 23 degrees of where the camera looks.

#include <string>
#include <vector>

#include "foundation/Math/MathTypes.h"
#include "foundation/Random.h"
#include "games/RoriRUR/Game/Object/ControlObject.h"
#include "games/RoriRUR/Game/Object/ResourceUser.h"

class FXDefsManager;

class DryCameraFxSystem : public ControlObject, public IResourceUser {
 public:
  static constexpr int kClassId = 140726;
  static constexpr float kNearRate = 0.5f;
  static constexpr float kFarRate = 0.75f;
  static constexpr float kLongestFrame = 1.0f / 30.0f;
  static constexpr float kViewCone = 23.0f;
  static constexpr uint32_t kTraceMask = 30;

  static CRTTIGameScript<DryCameraFxSystem> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  void OnCreate() override;
  void OnActivateOnModule() override;
  void OnFrame() override;
  void OnDestroy() override { UnloadEffects(); }
  void PostLoad() override;
  void GetResourcesUsed(qrv::vector<qrv::string>& resources) const override;
  void DescribeState(std::string& out) override;

  virtual void LoadEffects();
  virtual void UnloadEffects();
  virtual bool FindSpawnPoint(bool nearEffect, vec3& point);
  virtual bool SpawnEffect(bool nearEffect);

  // The two name texts (names apart by semicolons, commas or blanks), read
  // into the lists; the effects load with them.
  void SetEffectNames(const std::string& nearNames, const std::string& farNames);
  bool HasEffectNames() const { return !m_NearNames.empty() || !m_FarNames.empty(); }

  float GetNearAccumulator() const { return m_NearAccumulator; }
  float GetFarAccumulator() const { return m_FarAccumulator; }
  int GetSpawnedNear() const { return m_SpawnedNear; }
  int GetSpawnedFar() const { return m_SpawnedFar; }
  const std::vector<int>& GetSpawnedEffects() const { return m_Spawned; }

 private:
  void SpawnDue(float& accumulator, float rate, float dt, bool nearEffect);

  std::string m_NearText, m_FarText;
  std::vector<std::string> m_NearNames, m_FarNames;
  std::vector<int> m_NearEmitters, m_NearParticles, m_FarEmitters, m_FarParticles;
  float m_NearAccumulator = 0.0f;
  float m_FarAccumulator = 0.0f;
  int m_SpawnedNear = 0;
  int m_SpawnedFar = 0;
  std::vector<int> m_Spawned;
  RandomStream m_Random;
};

// The names of both texts, split at semicolons, commas and blanks.
std::vector<std::string> SplitDryEffectNames(const std::string& text);
// Every name's emitter ("_emiter.fx") and particle ("_particle.fx") file
// handed to the level's definition cache, for the nature of a dry level.
void RegisterEffectNameLists(FXDefsManager& sink, const std::string& nearNames, const std::string& farNames);
