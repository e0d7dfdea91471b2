#pragma once
// Each level module owns one cameras manager: it creates the level's player
// cameras once, keeps them numbered, shows one of them for a viewed being and
// forwards the HUD's camera requests to it. The race game's manager adds the
// two race follow cameras and hands the level's main view to the race camera.

#include <vector>

#include "games/RoriRUR/Game/Object/Camera.h"
#include "games/RoriRUR/Game/Object/GameObject.h"

class SimpleCamera;
class BrimelModule;

class CamerasManager : public GameObject, public IActiveCameraSource, public ICameraActivation {
 public:
  static constexpr int kClassId = 0x222AE;
  static constexpr uint8_t kFlagDeactivate = 1;
  static CRTTIGameScript<CamerasManager> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  void OnCreate() override;
  void OnDestroy() override { DeleteCameras(); }
  // The numbered cameras go with the manager into a save, so that after a
  // load the numbers name the cameras the save restored.
  static constexpr int kSaveChunkId = 125;
  void Save(ISaveFile* file) override;
  void Load(ISaveFile* file) override;
  void OnFrame() override;
  // The level module calls it after its own post-update: the active camera's
  // per-frame work.
  void OnPostUpdate() override { UpdateActiveCamera(); }

  virtual void ReleaseBeing(IGSObject* being);
  virtual void DeactivateCamera();
  virtual void RequestDeactivate() { m_Flags |= kFlagDeactivate; }
  virtual void ForwardHUDHook1(int value);
  virtual void ForwardHUDHook2(int value);
  virtual void ForwardHUDHook3(int value);
  virtual void ForwardHUDHook4();
  virtual void ForwardHUDHook5();
  virtual int GetActiveIndex() const { return m_ActiveIndex; }
  virtual IGSObject* GetViewedBeing() const { return m_ViewedBeing; }
  virtual SimpleCamera* GetActiveCamera() const { return GetCamera(m_ActiveIndex); }
  // The camera shown for a being, else the one the level's main view shows
  // (the race's camera, which no being owns).
  IBaseCamera* GetActiveBaseCamera() const override;
  virtual void DeleteCameras();
  virtual void ActivateByIndex(int number) { ActivateCamera(number, m_ViewedBeing); }
  void ActivateCamera(int number, IGSObject* being) override;
  virtual void ActivateNextCamera();
  virtual int GetCameraCount() const { return static_cast<int>(m_Cameras.size()); }
  virtual SimpleCamera* GetCamera(int number) const;
  virtual void UpdateActiveCamera();
  virtual void ForwardHUDHook6();
  virtual void ForwardHUDHook7();
  virtual void RefreshAllCameras();

 protected:
  // The camera classes in the order of their numbers.
  virtual std::vector<const char*> CameraClassNames() const;
  SimpleCamera* CreateCamera(const char* className);
  void KeepCamera(SimpleCamera* camera);
  BrimelModule* Module() const;

  std::vector<SimpleCamera*> m_Cameras;
  // Engine identities taken while each camera lived: a camera the level has
  // deleted is compared, never read.
  std::vector<const IGSObject*> m_CameraObjects;
  std::vector<int> m_CameraIds;
  int m_ActiveIndex = -1;
  IGSObject* m_ViewedBeing = nullptr;
  uint8_t m_Flags = 0;
};

class CarCameraOffRoad;

class CamerasManagerKelvo : public CamerasManager {
 public:
  static constexpr int kClassId = 0x28004;
  static constexpr int kRaceCameraNumber = 5;
  static constexpr int kSecondRaceCameraNumber = 6;
  static CRTTIGameScript<CamerasManagerKelvo> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  // The race cameras every race object reaches.
  static CarCameraOffRoad* GetRaceCamera();
  static CarCameraOffRoad* GetSecondRaceCamera();
  // A published camera the engine deletes on its own (at exit, in whatever
  // order) is published no more.
  static void ForgetRaceCamera(const CarCameraOffRoad* camera);
  // The race's own moments to show the race camera: the race starting, the
  // player's quad back after a respawn.
  static void ShowRaceCamera();

  void OnCreate() override;
  // The race camera also runs its frame while it is the level's view camera.
  void OnPostUpdate() override;
  void DeleteCameras() override;
  // A load brings other camera objects: the race pointers follow them.
  void PostLoad() override { Publish(); }
  void ActivateByIndex(int flag) override { SetViewCamera(flag); }
  // Gives the level's main view the race camera; a non-zero flag or the
  // developer's free camera leave the view alone.
  void SetViewCamera(int flag);

 protected:
  std::vector<const char*> CameraClassNames() const override;
  void Publish();
};
