#pragma once
// A point beside the track where a fast drive-by is heard: woken by the
// player's vehicle, it watches the camera for a moment and plays the pass
// sound once the camera has begun to move away, louder the faster the
// vehicle goes.

#include "games/RoriRUR/Game/Object/ControlObject.h"
#include "race/RaceCar/RaceCarServiceFaces.h"
#include "race/RaceCar/ResourceUser.h"

class BrimelModule;
class RaceCar;

class SpeedSoundObject : public EditorRenderableObject, public ISpeedSoundObject, public IResourceUser {
 public:
  static constexpr int kClassId = 0x28184;
  static constexpr int kSaveChunkId = 1348;
  static constexpr const char* kSoundName = "speedpass.wav";
  static constexpr float kWatchPeriod = 0.05f;
  // Farther from the camera than this, nobody would hear the pass.
  static constexpr float kHearingReach = 1000.0f;
  static constexpr float kNoCameraDistance = 100000.0f;

  static CRTTIGameScript<SpeedSoundObject> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  SpeedSoundObject();

  // ISpeedSoundObject: the vehicle that passes by.
  void Start(IGSObject* vehicle) override;
  virtual void Activate();
  virtual void Deactivate();
  // Script method "Update", every 0.05 s while active.
  virtual void Update();
  virtual void Measure();

  void OnCreate() override;
  void OnCreateEditor() override { OnCreate(); }
  void GetResourcesUsed(qrv::vector<qrv::string>& resources) const override;
  void Save(ISaveFile* file) override;
  void Load(ISaveFile* file) override;

  bool IsActive() const { return m_Active; }
  float GetCameraDistance() const { return m_CameraDistance; }
  int GetMovingAwayCount() const { return m_MovingAwayCount; }
  RaceCar* GetVehicle() const { return m_Vehicle; }

  float m_MinSpeed = 50.0f;
  float m_MaxSpeed = 120.0f;

 private:
  BrimelModule* m_Module = nullptr;
  float m_CameraDistance = kNoCameraDistance;
  bool m_Active = false;
  int m_MovingAwayCount = 0;
  RaceCar* m_Vehicle = nullptr;
  int m_VehicleId = 0;
};

extern const CRTTIVoidMethod g_SpeedSoundObjectUpdateMethod;
