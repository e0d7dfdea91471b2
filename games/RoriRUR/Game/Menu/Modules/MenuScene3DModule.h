#pragma once
// The small 3D scene behind some menu screens: a level of its own whose
// camera draws into one view, a fixed rectangle of the screen, with its own
// render script. The scene's objects: a model that shows an idle animation
// and turns slowly once left alone, and the scene's lights.

#include <string>
#include <vector>

#include "games/RoriRUR/Game/Levels/Level.h"
#include "games/RoriRUR/Game/Object/LightObject.h"
#include "games/RoriRUR/Game/Object/ModelObject.h"

class IBaseCamera;
class LightMenuScene3D;
class ModelMenuScene3D;

class MenuScene3DModule : public Level {
 public:
  static constexpr int kClassId = 0x22103;
  static constexpr const char* kViewName = "Model3D";
  static constexpr const char* kRenderScript = "clear_z.ppfx";
  // The aspect a 4:3 screen has, and how far a wider screen widens the view
  // and moves the default camera per unit of aspect beyond it.
  static constexpr float kBaseAspect = 1.3333334f;
  static constexpr float kFovPerAspect = 15.000001f;
  static constexpr float kCameraXPerAspect = -40.0f;
  static constexpr float kBaseFov = 25.0f;

  static CRTTIGameScript<MenuScene3DModule> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  MenuScene3DModule();

  void OnCreate() override;
  void OnDestroy() override;
  void OnActivate() override;
  void OnDeactivate() override;

  // Own operations.
  virtual bool IsActive() const { return m_bActive; }
  virtual void SetSceneModel(const char* mesh, const char* skin);
  virtual void AddSceneView();
  virtual void CreateCamera();
  virtual float GetFovOffset() const;
  virtual float GetCameraXOffset() const;
  virtual void RecreateView();
  virtual void UpdateCamera();

  int GetViewId() const { return m_nViewId; }
  IBaseCamera* GetCamera() const { return m_pCamera; }

 protected:
  static float ScreenAspect();

  int m_nViewId = -1;
  IBaseCamera* m_pCamera = nullptr;
  bool m_bActive = false;
  std::vector<LightMenuScene3D*> m_Lights;
  ModelMenuScene3D* m_pModel = nullptr;
  vec3 m_vDefaultCameraPos{-55.0f, 255.0f, 610.0f};
  vec3 m_vDefaultCameraDir{0.0f, 0.25f, 1.0f};
};

class ModelMenuScene3D : public ModelObject {
 public:
  static constexpr int kClassId = 0x22104;
  static constexpr uint32_t kMenuModelFlag = 0x40;
  static constexpr uint32_t kClearedFlag = 4;

  static CRTTIGameScript<ModelMenuScene3D> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  void OnCreate() override;
  void OnFrame() override;

  // Own operations.
  virtual void SetModel(const char* mesh, const char* skin);
  virtual void OnModelChanged();
  virtual int GetScreenWidth() const;
  // Script method "RotateOn".
  virtual void RotateOn();
  virtual void SetIdleAnimName(const char* name) { m_IdleAnimName = name ? name : ""; }

  bool IsRotating() const { return m_bRotating; }

  bool m_bFaceForward = true;
  bool m_bAutoRotate = false;
  float m_fRotateSpeed = 75.0f;
  vec3 m_vRotateAxis{0.0f, 1.0f, 0.0f};
  float m_fRotateDelay = 3.0f;

 private:
  bool m_bRotating = false;
  float m_fLastRotateTime = 0.0f;
  std::string m_IdleAnimName = "Driver_MENU_IDLE_stand";
};

extern const CRTTIVoidMethod g_ModelMenuScene3DRotateOnMethod;

class LightMenuScene3D : public LightObject {
 public:
  static constexpr int kClassId = 0x22105;
  static CRTTIGameScript<LightMenuScene3D> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  void OnCreate() override;
  // The scene's lights go with the scene; the engine's own teardown is not run.
  void OnDestroy() override {}
};

class LightMenuScene3DEnvProbe : public LightMenuScene3D {
 public:
  static constexpr int kClassId = 0x22106;
  static constexpr const char* kCubemap = "DefaultCubemap.dds";
  static CRTTIGameScript<LightMenuScene3DEnvProbe> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  void OnCreate() override;
};
