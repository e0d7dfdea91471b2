#pragma once
// Rain seen from the camera: splashes on the ground ahead of the view, 30
// to 60 a second, each 1 to 15 m away within 30 degrees of where the camera
// looks, set down on whatever stands there.

#include <string>
#include <vector>

#include "foundation/Math/MathTypes.h"
#include "foundation/Random.h"
#include "games/RoriRUR/Game/Object/ControlObject.h"
#include "games/RoriRUR/Game/Object/ResourceUser.h"

class RainCameraFxSystem : public ControlObject, public IResourceUser {
 public:
  static constexpr int kClassId = 0x225B5;
  static constexpr float kLongestFrame = 0.033333335f;
  static constexpr float kMinRate = 30.0f;
  static constexpr float kMaxRate = 60.0f;
  static constexpr float kViewCone = 30.0f;
  static constexpr uint32_t kTraceMask = 20;

  static CRTTIGameScript<RainCameraFxSystem> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  void OnCreate() override;
  void OnActivateOnModule() override;
  void OnFrame() override;
  void OnDestroy() override;
  void PostLoad() override;
  void GetResourcesUsed(qrv::vector<qrv::string>& resources) const override;
  void DescribeState(std::string& out) override;

  virtual void LoadEffects();
  virtual void ReleaseEffects();
  virtual void SpawnDrop();
  virtual bool FindDropPosition(vec3& position);

  // The splashes' base names; they load with the next PostLoad.
  void SetEffectNames(const std::vector<std::string>& names) { m_Names = names; }
  const std::vector<std::string>& GetEffectNames() const { return m_Names; }
  size_t GetLoadedCount() const { return m_Emitters.size(); }
  float GetAccumulator() const { return m_Accumulator; }
  int GetSpawned() const { return m_Spawned; }
  // Splashes started in the frames so far and the live ones held.
  const std::vector<int>& GetLiveSplashes() const { return m_Live; }
  // Steps the spawning for a frame of the given length.
  void Step(float timeDelta);

 private:
  void ReloadEffects();

  std::vector<std::string> m_Names;
  std::vector<int> m_Emitters;
  std::vector<int> m_Particles;
  float m_Accumulator = 0.0f;
  int m_Spawned = 0;
  std::vector<int> m_Live;
  RandomStream m_Random;
};
