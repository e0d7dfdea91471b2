#pragma once
// Vehicle controllers: a small object through which a level can take a
// racer's quad over. Every quad holds one. The normal controller leaves the
// quad to its rider; the line controller drives it along waypoints while the
// rider's actions only nudge it; the point controller steers toward a
// sensor's points; the air controller only finds placements.

#include <vector>

#include "foundation/Math/MathTypes.h"
#include "games/RoriRUR/Game/Object/GameObject.h"
#include "race/Quad/RaceCarQuad.h"

class RaceCar;
class VehicleWaypoint;

namespace vehicle_control {
// Controller kinds the vehicle compares to reuse its controller.
constexpr int kNormal = 0;
constexpr int kLine = 2;
// Input channels of the quad's driving actions.
constexpr int kAxisSteer = 0;
constexpr int kAxisPressure = 1;
constexpr int kAxisBrake = 2;
constexpr int kAxisThrottle = 5;
// Route searches give up below this depth.
constexpr int kMaxRouteDepth = 20;
constexpr int kRouteTooDeep = 999;
constexpr int kRouteNoBetter = 500;

// Where the target lies relative to the heading, in degrees in [-180, 180).
float HeadingDifference(const vec3& position, const vec3& forward, const vec3& target);
}  // namespace vehicle_control

class VehicleController : public GameObject, public IVehicleInputController {
 public:
  static constexpr int kClassId = 0x28166;
  static CRTTIAbstract<VehicleController> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  virtual void Update() {}
  virtual void SetVehicle(RaceCar* vehicle) { m_Vehicle = vehicle; }
  virtual void Start(IGSObject* sensor) { (void)sensor; }
  virtual void EnableInput();
  virtual void DisableInput();
  virtual void ReservedHook6() {}
  // Answers true when the input is left to the vehicle.
  bool HandleJoyAxis(int device, int axis, float value, bool flag) override;
  virtual bool HandleKey(int key, bool pressed, int extra);
  virtual float GetSteerValue() { return 0.0f; }
  virtual VehicleWaypoint* FindNearestWaypoint();
  virtual VehicleWaypoint* FindNearestWaypointInRadius(float radius);
  virtual void GetPlacement(vec3& position, vec3& direction, vec3& up);
  virtual bool AdvanceWaypoint() { return false; }

  // The engine's own input events, once EnableInput asked for them.
  bool OnInputKey(int key, bool pressed) override { return !HandleKey(key, pressed, 0); }
  bool OnInputJoyAxis(int pad, int axis, float value) override { return !HandleJoyAxis(pad, axis, value, false); }

  int GetControllerType() const { return m_ControllerType; }
  RaceCar* GetVehicle() const { return m_Vehicle; }
  VehicleWaypoint* GetCurrentWaypoint() const { return m_Current; }
  VehicleWaypoint* GetPreviousWaypoint() const { return m_Previous; }

 protected:
  // The controller's own handlers of what HandleJoyAxis and HandleKey pass on.
  virtual void OnJoyAxis(int axis, float value) { (void)axis, (void)value; }
  virtual void OnKey(int key, bool pressed) { (void)key, (void)pressed; }
  // A negative output steers left by its size, anything else right.
  void Steer(float output);

  RaceCar* m_Vehicle = nullptr;
  int m_ControllerType = -1;
  VehicleWaypoint* m_Current = nullptr;
  VehicleWaypoint* m_Previous = nullptr;
};

class VehicleControllerNormal : public VehicleController {
 public:
  static constexpr int kClassId = 0x2816A;
  static CRTTIGameScript<VehicleControllerNormal> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  VehicleControllerNormal() { m_ControllerType = vehicle_control::kNormal; }
  void EnableInput() override {}
  void DisableInput() override {}
  bool HandleJoyAxis(int device, int axis, float value, bool flag) override;
  bool HandleKey(int key, bool pressed, int extra) override;
};

class VehicleControllerLine : public VehicleController {
 public:
  static constexpr int kClassId = 0x28168;
  static constexpr int kSaveChunkId = 1342;
  static CRTTIGameScript<VehicleControllerLine> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  VehicleControllerLine() { m_ControllerType = vehicle_control::kLine; }
  void Start(IGSObject* sensor) override;
  void Update() override;
  bool AdvanceWaypoint() override;
  float GetSteerValue() override { return m_ManualSteer; }

  void Save(ISaveFile* file) override;
  void Load(ISaveFile* file) override;

  // The branch of `waypoint` (reached from `previous`) with the shortest
  // route to the vehicle's target arena gate, and that route's length.
  int FindRoute(VehicleWaypoint* waypoint, VehicleWaypoint* previous, int depth, int& index) const;

  float GetThrottle() const { return m_Throttle; }
  float GetBrake() const { return m_Brake; }
  float m_AutoRatio = 1.0f;
  float m_DriveSoftness = 30.0f;
  float m_TimeLimit = 0.0f;

 protected:
  void OnJoyAxis(int axis, float value) override;
  void OnKey(int key, bool pressed) override;

 private:
  // The links the vehicle follows from `waypoint`: backwards when it came
  // against them.
  static const std::vector<VehicleWaypoint*>& Directions(const VehicleWaypoint* waypoint,
                                                       const VehicleWaypoint* previous);
  bool IsTargetGate(const VehicleWaypoint* waypoint) const;

  float m_ManualSteer = 0.0f;
  float m_Throttle = 0.0f;
  float m_Brake = 0.0f;
  float m_LastDistance = 0.0f;
  float m_DistanceDelta = 10.0f;
  float m_SampleTimer = 0.0f;
  float m_Elapsed = 0.0f;
  VehicleWaypoint* m_First = nullptr;
};

class VehicleControllerPoint : public VehicleController {
 public:
  static constexpr int kClassId = 0x28167;
  static CRTTIGameScript<VehicleControllerPoint> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  void Start(IGSObject* sensor) override;
  void Update() override;
  bool AdvanceWaypoint() override;

  int GetPointIndex() const { return m_PointIndex; }

 private:
  void ChoosePoint();

  std::vector<VehicleWaypoint*> m_Points;
  int m_PointIndex = -1;
};

class VehicleControllerAir : public VehicleController {
 public:
  static constexpr int kClassId = 0x28169;
  static CRTTIGameScript<VehicleControllerAir> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
};
