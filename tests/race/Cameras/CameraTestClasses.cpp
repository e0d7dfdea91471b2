#include "tests/race/Cameras/CameraTestClasses.h"

#include "race/Cameras/CamerasManager.h"
#include "race/Cameras/CarCameraOffRoad.h"

namespace camera_test {

CRTTIGameScript<TestCameraQuad> TestCameraQuad::s_RTTI("TestCameraQuad", 0x2F9C1, &NoRTTIFields, &ModelObject::s_RTTI);
CRTTIGameScript<TestCameraPawn> TestCameraPawn::s_RTTI("TestCameraPawn", 0x2F9C4, &NoRTTIFields, &ModelObject::s_RTTI);
CRTTIGameScript<CameraPlayerPawn> CameraPlayerPawn::s_RTTI("CameraPlayerPawn", 0x2F9C5, &NoRTTIFields, &Pawn::s_RTTI);
CRTTIGameScript<TestCameraRaceMode> TestCameraRaceMode::s_RTTI("TestCameraRaceMode", 0x2F9C2, &NoRTTIFields,
                                                               &GameObject::s_RTTI);
CRTTIGameScript<TestCameraReplay> TestCameraReplay::s_RTTI("TestCameraReplay", 0x2F9C3, &NoRTTIFields,
                                                           &GameObject::s_RTTI);

bool TestCameraQuad::SwitchToFirstPersonView() {
  if (!allowFirstPerson) return false;
  // As the race car does when it allows the switch.
  if (CarCameraOffRoad* camera = CamerasManagerKelvo::GetRaceCamera()) {
    // Sets the view to return to as well as the one in force, so a later ReturnToRaceView lands in
    // 13 too.
    camera->m_ReturnView = 13;
    camera->SetView(13);
  }
  return true;
}

void TestCameraQuad::GetCrashPostProcess(float glow[6], float motionBlur[6]) const {
  for (int i = 0; i < 6; ++i) glow[i] = crash[i], motionBlur[i] = crash[6 + i];
}

void TestCameraQuad::DriveTo(const vec3& position, const vec3& forward, float dt) {
  // Needs the old position, so it comes before the move: 40 cm in 0.02 s gives 2000 cm/s. With dt
  // at zero or below the quad still moves but keeps its last velocity.
  if (dt > 0.0f) velocity = (position - GetWorldPosition()) * (1.0f / dt);
  FromUpForwardPos(vec3(0, 1, 0), forward, position);
}

}  // namespace camera_test
