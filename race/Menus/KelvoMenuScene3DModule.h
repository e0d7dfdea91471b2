#pragma once
// The race game's 3D menu scene: the garage behind the menu screens. It holds
// the camera's pose that the garage presenter sets, the models the presenter
// made in it, and names the garage's meshes and skins as what it uses.

#include <string>
#include <vector>

#include "games/RoriRUR/Game/Menu/Modules/MenuScene3DModule.h"

class IModuleTimeAndWeather;

class KelvoMenuScene3DModule : public MenuScene3DModule {
 public:
  static constexpr int kClassId = 0x28086;
  // Scene models carry these control flags once built.
  static constexpr uint32_t kSceneModelFlags = 0x9000;

  static CRTTIGameScript<KelvoMenuScene3DModule> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  ~KelvoMenuScene3DModule() override;

  void OnCreate() override;
  void OnFrame() override;
  void OnActivate() override;
  void OnDeactivate() override;
  void GetResourcesUsed(std::vector<std::string>& list) override;

  // Own operations.
  void UpdateCamera() override;
  virtual ModelMenuScene3D* CreateSceneModel();
  virtual void AddScenePoint(const vec3& point) { m_Points.push_back(point); }
  virtual void ClearScene();
  // A model its maker deleted itself leaves the list.
  void ForgetSceneModel(const ModelMenuScene3D* model) { std::erase(m_SceneModels, model); }

  void SetCameraPose(const vec3& position, const vec3& direction, float roll) {
    m_vCameraPos = position, m_vCameraDir = direction, m_fCameraRoll = roll;
  }
  const vec3& GetCameraPos() const { return m_vCameraPos; }
  const vec3& GetCameraDir() const { return m_vCameraDir; }
  float GetCameraRoll() const { return m_fCameraRoll; }
  const std::vector<ModelMenuScene3D*>& GetSceneModels() const { return m_SceneModels; }
  const std::vector<vec3>& GetScenePoints() const { return m_Points; }

 private:
  IModuleTimeAndWeather* GetTimeAndWeather() const;

  std::vector<ModelMenuScene3D*> m_SceneModels;
  vec3 m_vCameraPos{0.0f, 250.0f, 700.0f};
  vec3 m_vCameraDir{0.0f, 5.0f, 25.0f};
  float m_fCameraRoll = 0.0f;
  std::vector<vec3> m_Points;
  int m_TimeAndWeatherId = 0;
};

// The process-wide scene module when it is the race's; null otherwise.
KelvoMenuScene3DModule* GetKelvoMenuScene3DModule();
