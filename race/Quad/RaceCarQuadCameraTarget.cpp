// How the race cameras see a quad: the quad's own state read through the
// camera's target interface, made for each quad the cameras follow.

#include <cmath>
#include <map>
#include <memory>

#include "platform/engine/physics/ode_physics_bind.h"
#include "race/AI/TarskPathPoint.h"
#include "race/AI/TarskVehicleController.h"
#include "race/Cameras/CameraHooks.h"
#include "race/Quad/RaceCarQuad.h"
#include "race/Vehicle/Wheel.h"

namespace {

class RaceCarQuadCameraTarget;

// A point of the racing line as the fly-by walks it. The camera keeps the
// point from frame to frame, so each view lives as long as the quad's and
// answers nothing once the level has deleted its point.
class QuadPathPointView final : public ICameraPathPoint {
 public:
  QuadPathPointView(TarskPathPoint* point, const RaceCarQuadCameraTarget& owner)
      : m_Point(point), m_PointId(point->GetID()), m_Owner(owner) {}

  vec3 GetPathPosition() const override { return Live() ? m_Point->GetWorldPosition() : vec3(); }
  vec3 GetSideVector() const override { return Live() ? m_Point->m_Side : vec3(); }
  vec3 GetPathUpVector() const override { return Live() ? m_Point->GetUpVector() : vec3(0.0f, 1.0f, 0.0f); }
  ICameraPathPoint* GetNextPathPoint() const override;

 private:
  bool Live() const { return camera_hooks::IsLive(m_Point, m_PointId); }

  TarskPathPoint* m_Point;
  int m_PointId;
  const RaceCarQuadCameraTarget& m_Owner;
  // The way on is chosen once: asked again every frame at a fork, the line
  // would point the camera down one branch and then the other.
  mutable bool m_NextChosen = false;
  mutable ICameraPathPoint* m_Next = nullptr;
};

class RaceCarQuadCameraTarget final : public ICameraTarget {
 public:
  explicit RaceCarQuadCameraTarget(RaceCarQuad* quad) : m_Quad(quad) {}

  int GetVehicleType() const override { return 0; }
  vec3 GetChassisVelocity() const override {
    IOdePhysicsBind* body = m_Quad->HasPhysicsBind() ? m_Quad->OdePhysicsBind() : nullptr;
    return body && body->GetBodyCount() > 0 ? body->GetBodyVelocity(m_Quad->m_hChassisBody) : vec3();
  }
  float GetSpeed() const override { return GetChassisVelocity().Length() * 0.036f; }
  bool IsAirborne() const override { return m_Quad->m_bAirborne; }
  bool IsDead() const override { return static_cast<const RaceCar*>(m_Quad)->IsDead(); }
  int GetBoostState() const override { return m_Quad->GetBoostState(); }
  bool IsNitroActive() const override { return m_Quad->IsNitroActive(); }
  bool IsNitroEffectOn() const override { return m_Quad->m_NitroEffectTime > 0.0f; }
  bool IsNitroInputOn() const override { return m_Quad->m_NitroEngaged; }
  int GetTrickState() const override { return m_Quad->m_StuntState; }
  float GetThrottle() const override { return m_Quad->GetThrottle(); }
  float GetBrake() const override { return m_Quad->GetBrake(); }
  float GetSteering() const override { return m_Quad->m_fSteer; }
  float GetPressure() const override { return m_Quad->PressureInput; }
  float GetAirValue() const override { return m_Quad->GetAirValue(); }
  float GetExtraKickValue() const override { return 0.0f; }
  int GetWheelsOnGround() const override {
    int count = 0;
    for (int i = 0; i < 4; ++i) count += m_Quad->GetWheel(i) && m_Quad->GetWheel(i)->m_bContactFlag ? 1 : 0;
    return count;
  }
  bool GetWheelSurface(int wheel, float& roughness, bool& contact) const override {
    Wheel* w = m_Quad->GetWheel(wheel);
    roughness = m_Quad->GetWheelRoughness(wheel);
    contact = w && w->m_bContactFlag;
    return w != nullptr;
  }
  bool GetWheelWorldPosition(int wheel, vec3& position) const override {
    Wheel* w = m_Quad->GetWheel(wheel);
    if (w) position = w->GetWorldPosition();
    return w != nullptr;
  }
  bool IsSlidingEnabled() const override { return m_Quad->SlidingEnabled; }
  vec3 GetCameraForward() const override { return m_Quad->GetForwardVector(); }
  bool GetRiderMotion(vec3& position, vec3& velocity) const override {
    auto* rider = dynamic_cast<IControlObject*>(m_Quad->GetDriver());
    if (!rider) return false;
    position = rider->GetWorldPosition();
    velocity = GetChassisVelocity();
    return true;
  }
  bool HasRider() const override { return m_Quad->GetDriver() != nullptr; }
  bool SwitchToFirstPersonView() override { return m_Quad->SwitchToFirstPersonView(); }
  void ReseatRiderForCamera() override { m_Quad->ResetDriverForCamera(); }
  float GetRecordedSpeed() const override { return m_Quad->m_RecordedSpeedKmh; }
  IGSObject* GetAttachedObject() const override { return m_Quad->GetAttachedObject(); }
  ICameraPathPoint* GetPassedPathPoint() const override {
    const TarskVehicleController* controller = RacingController();
    return controller ? ViewOf(controller->m_PassedPoint) : nullptr;
  }
  ICameraPathPoint* GetTargetPathPoint() const override {
    const TarskVehicleController* controller = RacingController();
    return controller ? ViewOf(controller->m_TargetPoint) : nullptr;
  }
  void GetCrashPostProcess(float glow[6], float motionBlur[6]) const override {
    m_Quad->GetCrashPostProcess(glow, motionBlur);
  }

  RaceCarQuad* Quad() const { return m_Quad; }
  ICameraPathPoint* ViewOf(TarskPathPoint* point) const {
    if (!point) return nullptr;
    std::unique_ptr<QuadPathPointView>& view = m_PathViews[point];
    if (!view) view = std::make_unique<QuadPathPointView>(point, *this);
    return view.get();
  }

 private:
  // The controller that follows the quad along the racing line, the player's
  // as well as an AI rider's.
  const TarskVehicleController* RacingController() const {
    return dynamic_cast<const TarskVehicleController*>(m_Quad->GetController());
  }

  RaceCarQuad* m_Quad;
  mutable std::map<const TarskPathPoint*, std::unique_ptr<QuadPathPointView>> m_PathViews;
};

ICameraPathPoint* QuadPathPointView::GetNextPathPoint() const {
  if (m_NextChosen || !Live()) return m_NextChosen ? m_Next : nullptr;
  m_NextChosen = true;
  // One way on is taken without asking the line: its choice draws from the
  // race's shared generator, and looking at the race must not change it.
  TarskPathPoint* next = nullptr;
  if (m_Point->m_Next.size() == 1) {
    next = m_Point->m_Next.front();
  } else if (!m_Point->m_Next.empty()) {
    next = m_Point->GetNextPathPoint(m_Owner.Quad(), false);
  }
  m_Next = m_Owner.ViewOf(next);
  return m_Next;
}

ICameraTarget* MakeQuadCameraTarget(IGSObject* object) {
  auto* quad = dynamic_cast<RaceCarQuad*>(object);
  return quad ? new RaceCarQuadCameraTarget(quad) : nullptr;
}

[[maybe_unused]] const bool kQuadCameraTargetRegistered =
    (camera_hooks::AddCameraTargetViewFactory(&MakeQuadCameraTarget), true);

}  // namespace
