#pragma once
// A boat on the engine's boat physics: its hull floats on the level's water,
// the arrow keys run its engine ahead or astern and swing its rudder, and it
// can take over a view of its level with a chase camera of its own. The
// vehicles' boat is built on it.

#include <string>

#include "foundation/qrv_string.h"
#include "games/RoriRUR/Game/Actors/Actor.h"

class ILevel;

class ODEBoat : public Actor {
 public:
  static constexpr int kClassId = 0x20079;
  static constexpr int kPhysicsTypeBoat = 7;
  static constexpr const char* kDefaultPhysicsScript = "Data/Physics/Generic/ODEPhysicsBoat.scr";
  static constexpr const char* kCameraClassName = "CarCamera";
  static constexpr const char* kFreeCameraClassName = "FreeCamera";
  // What the keys ask of the engine and the rudder.
  static constexpr float kThrustAhead = 8000.0f;
  static constexpr float kThrustAstern = -3000.0f;
  static constexpr float kRudder = 60.0f;
  static CRTTIGameScript<ODEBoat> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  void OnCreate() override;
  void OnCreateEditor() override;
  bool OnInputKey(int key, bool pressed) override;
  void OnODEPostUpdate() override;
  bool IsNoiseReceiver() const override { return true; }
  qrv::string GetGrabInfo() const override;
  void DescribeState(std::string& out) override;

  virtual void CreatePhysics();
  virtual void EnterView(ILevel* level, int viewId);
  virtual void LeaveView();
  virtual IGSObject* GetCamera() const { return m_pCamera; }

  // Script methods, so that a level script can put the player aboard: the
  // first shown view of the boat's level goes over to the boat's camera, and
  // comes back.
  void TakeLevelView();
  void GiveBackLevelView() { LeaveView(); }

  int GetOwnViewId() const { return m_iOwnViewId; }

  qrv::string m_sPhysicsScript = kDefaultPhysicsScript;

 private:
  IGSObject* EnsureCamera();
  void FollowWithFreeCamera();

  int m_iOwnViewId = -1;
  int m_iPrevViewId = -1;
  ILevel* m_pPrevViewLevel = nullptr;
  IGSObject* m_pCamera = nullptr;
  int m_iCameraId = 0;
};
