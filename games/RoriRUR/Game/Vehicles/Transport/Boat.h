#pragma once
// A boat on the buoyant hull physics that a pawn takes over: the pawn
// becomes its driver, the view goes over to the boat's camera, a HUD of its
// own shows, and the chase camera follows the boat on every physics step.

#include <string>

#include "games/RoriRUR/Game/Object/LiveObjectRef.h"
#include "games/RoriRUR/Game/World/ODEBoat.h"

class Boat;
class PawnArmed;

// A pawn that steers boats hears which one it drives, and when it leaves.
class IBoatDriver {
 public:
  virtual ~IBoatDriver() = default;
  virtual void SetDrivenBoat(Boat* boat) = 0;
};

// What the boat asks of its HUD; the HUD manager of the action framework
// offers it once it comes, until then the boat runs without a HUD.
class IBoatHud {
 public:
  virtual ~IBoatHud() = default;
  virtual void SetBoatTarget(IGSObject* driver, int mode, IGSObject* camera) = 0;
  virtual void ShowBoatHud(bool shown) = 0;
  virtual bool WantsBoatHudUpdate() const = 0;
  virtual void UpdateBoatHud() = 0;
};

class Boat : public ODEBoat {
 public:
  static constexpr int kClassId = 140027;
  static constexpr int kUseGetIn = 27;
  static constexpr int kUseGetOut = 28;
  static constexpr uint32_t kFrameHandlerMask = 0x2000000;
  static constexpr const char* kHudClass = "HUDManager";
  // The chase camera's smoothing: how much of the last direction and place it keeps.
  static constexpr float kKeepDirection = 0.9f;
  static constexpr float kKeepPosition = 0.7f;
  static constexpr float kCameraHeight = 300.0f;
  static constexpr float kCameraDistance = 200.0f;
  static CRTTIGameScript<Boat> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  Boat();

  virtual void GetIn(PawnArmed* pawn);
  virtual void GetOut();

  void OnCreate() override;
  void OnDestroy() override;
  void OnActivateOnModule() override;
  void OnPostUpdate() override;
  void OnODEPostUpdate() override;
  int GetUseType(IUsingActor* user) override;
  bool HandleUse(IUsingActor* user, int type, bool checkOnly) override;
  void DescribeState(std::string& out) override;

  // The controllable-vehicle face the race's vehicles share.
  bool IsControllableVehicle() const { return false; }
  float GetControllableValue() const { return 5.0f; }

  PawnArmed* GetDriver() const { return m_Driver.Get(); }
  // Where the chase camera was put last, and how many steps it has taken.
  const vec3& GetChasePosition() const { return m_vChasePosition; }
  const vec3& GetChaseDirection() const { return m_vChaseDirection; }
  int GetChaseSteps() const { return m_ChaseSteps; }

 private:
  void UpdateChaseCamera();
  static bool CanDrive(IUsingActor* user);

  // A driver deleted while aboard (a level goes newest first) is no driver.
  LiveObjectRef<PawnArmed> m_Driver;
  LiveObjectRef<IGSObject> m_HUD;
  bool m_bCameraReset = true;
  vec3 m_vChasePosition;
  vec3 m_vChaseDirection;
  int m_ChaseSteps = 0;
};
