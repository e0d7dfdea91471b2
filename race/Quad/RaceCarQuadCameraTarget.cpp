// How the race cameras see a quad: the quad's own state read through the
// camera's target interface, made for each quad the cameras follow.

#include <cmath>

#include "platform/engine/physics/ode_physics_bind.h"
#include "race/Cameras/CameraHooks.h"
#include "race/Quad/RaceCarQuad.h"
#include "race/Vehicle/Wheel.h"

namespace {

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
  int GetBoostState() const override { return 0; }
  bool IsNitroActive() const override { return m_Quad->IsNitroActive(); }
  bool IsNitroEffectOn() const override { return m_Quad->m_NitroEffectTime > 0.0f; }
  bool IsNitroInputOn() const override { return m_Quad->m_NitroEngaged; }
  int GetTrickState() const override { return m_Quad->m_StuntState; }
  float GetThrottle() const override { return m_Quad->GetThrottle(); }
  float GetBrake() const override { return m_Quad->GetBrake(); }
  float GetSteering() const override { return m_Quad->m_fSteer; }
  float GetPressure() const override { return m_Quad->PressureInput; }
  float GetAirValue() const override { return 0.0f; }
  float GetExtraKickValue() const override { return 0.0f; }
  int GetWheelsOnGround() const override {
    int count = 0;
    for (int i = 0; i < 4; ++i) count += m_Quad->GetWheel(i) && m_Quad->GetWheel(i)->m_bContactFlag ? 1 : 0;
    return count;
  }
  bool GetWheelSurface(int wheel, float& roughness, bool& contact) const override {
    Wheel* w = m_Quad->GetWheel(wheel);
    roughness = 0.0f;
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
  // The quad offers no first-person seat to the forced first-person rule.
  bool SwitchToFirstPersonView() override { return false; }
  void ReseatRiderForCamera() override {}
  float GetRecordedSpeed() const override { return m_Quad->m_RecordedSpeedKmh; }
  IGSObject* GetAttachedObject() const override { return m_Quad->GetAttachedObject(); }
  ICameraPathPoint* GetPassedPathPoint() const override { return nullptr; }
  ICameraPathPoint* GetTargetPathPoint() const override { return nullptr; }
  void GetCrashPostProcess(float glow[6], float motionBlur[6]) const override {
    for (int i = 0; i < 6; ++i) glow[i] = motionBlur[i] = 0.0f;
    glow[0] = motionBlur[0] = -1.0f;
  }

 private:
  RaceCarQuad* m_Quad;
};

ICameraTarget* MakeQuadCameraTarget(IGSObject* object) {
  auto* quad = dynamic_cast<RaceCarQuad*>(object);
  return quad ? new RaceCarQuadCameraTarget(quad) : nullptr;
}

[[maybe_unused]] const bool kQuadCameraTargetRegistered =
    (camera_hooks::AddCameraTargetViewFactory(&MakeQuadCameraTarget), true);

}  // namespace
