#pragma once
// The garage's scene presenter: the player's quad built from the garage data
// (base mesh, parts hung on the body's dummies, paint), the rider with idle
// animations and blinks, the trophies and the television at the scene
// level's spawners, and a camera blended between two poses with orbit
// angles. The garage screen owns one while it is shown.

#include <string>
#include <unordered_map>
#include <vector>

#include "foundation/Math/MathTypes.h"
#include "race/Progression/Garage/VehicleSetup.h"

class GarageDataManager;
class KelvoMenuScene3DModule;
class ModelMenuScene3D;
class ModelObject;
struct DriverDefinition;

class GarageScene3D {
 public:
  struct Trophy {
    const char* skin;
    const char* spawnerPart;
  };
  static constexpr Trophy kTrophies[4] = {
      {"Bronze", "trophy_c"}, {"Silver", "trophy_b"}, {"Default", "trophy_a"}, {"Platinum", "trophy_d"}};
  static constexpr const char* kTrophyMesh = "trophy_a.msh";
  static constexpr const char* kTVMesh = "led_tv.msh";
  static constexpr const char* kCameraSettingsPath = "Menu/Garage/MenuCamera.scr";
  static constexpr const char* kMirrorSkin = "mirror";
  // Focus targets beside the part slots.
  static constexpr int kFocusDriver = -2;
  static constexpr int kFocusTV = -3;
  // The camera never goes below this height over the scene's floor.
  static constexpr float kMinCameraHeight = 10.0f;

  struct CameraPose {
    vec3 position;
    vec3 direction{0.0f, 0.0f, 1.0f};
    vec3 centre;
    float roll = 0.0f;
  };

  struct Quad {
    ModelMenuScene3D* m_pModel = nullptr;
    std::vector<ModelObject*> m_Parts;
    std::vector<int> m_PartSlots;
    VehicleSetup m_Setup;
  };

  // A part's ':'-separated mesh list, empty names dropped.
  static std::vector<std::string> SplitMeshList(const std::string& list);

  // On the scene module the game keeps (loaded first when it is not there).
  GarageScene3D();
  explicit GarageScene3D(KelvoMenuScene3DModule* module);
  GarageScene3D(const GarageScene3D&) = delete;
  GarageScene3D& operator=(const GarageScene3D&) = delete;
  ~GarageScene3D();

  void LoadCameraSettings();
  void SetDriver(int index);
  void SetQuadSetup(const VehicleSetup& setup);
  void BuildQuad(const VehicleSetup& setup);
  void PushCameraPose(const CameraPose& pose, bool startFromPrevious);
  void SetCameraBlend(float blend);
  void SettleCamera();
  void SetOrbit(float yaw, float pitch) { m_fOrbitYaw = yaw, m_fOrbitPitch = pitch; }
  float GetOrbitYaw() const { return m_fOrbitYaw; }
  float GetOrbitPitch() const { return m_fOrbitPitch; }
  void Update();
  vec3 GetFocusPoint(int target);
  bool GetTVScreenCorners(vec3 corners[4]) const;
  void NextTVSkin(const char* suffix);

  // Read by the garage screen and tests.
  const Quad& GetQuad() const { return m_Quad; }
  ModelMenuScene3D* GetDriverModel() const { return m_pDriver; }
  ModelMenuScene3D* GetTV() const { return m_pTV; }
  const std::vector<ModelMenuScene3D*>& GetTrophies() const { return m_Trophies; }
  const mtx43& GetBase() const { return m_mBase; }
  const mtx43& GetDriverTransform() const { return m_mDriver; }
  float GetCameraBlend() const { return m_fBlend; }
  float GetDriverScale() const { return m_fDriverScale; }
  int GetDriverAnimIndex() const { return m_nDriverAnimIndex; }
  void SetAllAnimations(bool all) { m_bAllAnimations = all; }
  int GetBlinkCount() const { return m_nBlinks; }

 private:
  ModelMenuScene3D* CreateSceneModel();
  // Deletes a model made by CreateSceneModel and clears the pointer.
  void ReleaseSceneModel(ModelMenuScene3D*& model);
  // The engine's teardown deletes objects newest first, so the models made
  // for the scene may be gone before the screen that holds the scene: a
  // model is looked up by the id it was made with before it is touched.
  bool IsSceneModelLive(const ModelMenuScene3D* model) const;
  bool AnySceneModelGone() const;
  void PlaceAtSpawners();
  void PlayDriverAnimation(bool restart);
  void Blink();
  void UpdateDriver(float now);
  const DriverDefinition* DriverEntry() const;
  float SceneTime() const;
  void DestroyQuad();
  ModelObject* CreatePartModel(const std::string& mesh);
  bool AttachToElements(ModelObject* model, const std::string& mesh, int slot, const std::string& prefix,
                        int dummy, bool rotate, bool mirror);
  void ApplyPaint();
  CameraPose OrbitPose(const CameraPose& pose) const;
  vec3 MeasureModel(const ModelObject* model) const;

  mtx43 m_mBase;
  mtx43 m_mDriver;
  ModelMenuScene3D* m_pDriver = nullptr;
  ModelMenuScene3D* m_pTV = nullptr;
  std::vector<ModelMenuScene3D*> m_Trophies;
  std::unordered_map<const ModelMenuScene3D*, int> m_SceneModelIds;
  int m_nDriver = -1;
  Quad m_Quad;
  KelvoMenuScene3DModule* m_pModule = nullptr;
  GarageDataManager* m_pGarage = nullptr;
  float m_fOrbitYaw = 0.0f;
  float m_fOrbitPitch = 0.0f;
  CameraPose m_CurrentPose;
  CameraPose m_PreviousPose;
  float m_fBlend = 1.0f;
  int m_nDriverAnim = -1;
  int m_nDriverAnimIndex = 0;
  float m_fDriverAnimLength = 0.0f;
  float m_fDriverAnimStart = 0.0f;
  float m_fDriverAnimFrame = 0.0f;
  bool m_bAllAnimations = false;
  bool m_bBlinks = true;
  float m_fBlinkLength = 0.0f;
  float m_fBlinkStart = 0.0f;
  float m_fBlinkDelay = 0.0f;
  float m_fDriverScale = 1.0f;
  int m_nBlinkSlot = -1;
  int m_nBlinks = 0;
};
