// The garage's camera: the named views of the camera script with their
// orbit limits, the blend between the views of two states, the orbit the
// stick or the mouse drives (springing back when let go), the idle rotation
// along the script's points, and the free camera of the debug mode.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <string>

#include "foundation/Math/MathHelpers.h"
#include "foundation/ScriptCache.h"
#include "platform/engine/ui/ui_element.h"
#include "race/Menus/Garage/KelvoGarageMenu.h"
#include "race/Progression/Garage/GarageDataManager.h"
#include "ui/Widgets/Race/KelvoColorPicker.h"

namespace {

constexpr float kGarageDeadZone = 0.25f;
constexpr float kGarageZoomInput = 0.5f;
constexpr float kGarageZoomIn = 1.015f, kGarageZoomOut = 0.95f;
constexpr float kGarageDamping = 0.97f;
// Orbit speed grows with the cube root of the allowed range: 27 degrees give about 3 and 216 about
// 6. Wide ranges are crossed faster, yet narrow ones stay controllable.
constexpr float kGarageCubeRoot = 0.3333f;
constexpr float kGarageOrbitSpeed = 10.0f;
constexpr float kGarageYawFollow = 4.0f;
constexpr float kGarageFreeTurn = 0.5f;
constexpr float kGarageFreeRoll = 0.2f;
constexpr float kGarageMinDirection = 0.000001f;
const vec3 kGarageCameraUp{0.0f, 1.0f, 0.0f};

// A value of exactly 0.25 still counts as no input.
bool GarageCounts(float value) { return std::fabs(value) > kGarageDeadZone; }

// A range below zero is a data error; it orbits as a range of zero.
float GarageRangeSpeed(float low, float high) { return std::pow(std::max(0.0f, high - low), kGarageCubeRoot); }

// Drops whole turns but keeps the sign: 725 becomes 5 and -725 becomes -5.
float GarageReduceAngle(float angle) { return angle - std::trunc(angle / 360.0f) * 360.0f; }

vec3 GarageTurn(const vec3& v, const vec3& axis, float degrees) {
  mtx43 turn;
  turn.SetRotationAxis(degrees, axis);
  return turn.TransformPoint(v) - turn.GetRow(3);
}

void GarageWriteText(IUIText* text, const std::string& shown) {
  if (!text) return;
  // Characters are widened one by one, which is enough for the plain ASCII readouts written here.
  const std::wstring wide(shown.begin(), shown.end());
  text->SetTextExplicit(wide.c_str());
}

// Arguments beyond those the format uses are ignored, so shorter formats can leave the defaults.
// Text longer than the buffer is cut off.
std::string GarageFormat(const char* format, float a, float b, float c, float d = 0.0f, float e = 0.0f,
                         float f = 0.0f) {
  char buffer[160];
  std::snprintf(buffer, sizeof(buffer), format, a, b, c, d, e, f);
  return buffer;
}

}  // namespace

// ---- the script ---------------------------------------------------------------------------------

void KelvoGarageMenu::ReadCameraScript(const char* path) {
  // Everything the script can set returns to its default first, so reading another script keeps
  // nothing from the last. A start time of -1 leaves the automatic rotation off, since UpdateOrbit
  // asks for a value above zero.
  m_Cameras.clear();
  m_AutoRotation.clear();
  m_fTransitionTime = 0.3f;
  m_fAutoRotationStart = -1.0f;
  m_nDebugMode = 0;
  struct NamedLimits {
    std::string name;
    float limits[4];
  };
  // Named limits are gathered here and applied after the loop, so a CameraLimits line may stand
  // before the Camera it refers to.
  std::vector<NamedLimits> named;
  bool hasDefault = false;
  float defaults[4] = {};
  ScriptRef script = LoadScript(path);
  for (ScriptRef keyword = script; keyword; keyword = keyword.Next()) {
    if (keyword.IsKeyword("Camera")) {
      GarageCamera camera;
      camera.name = keyword.GetString(0).c_str();
      camera.view.position = vec3(keyword.GetFloat(1), keyword.GetFloat(2), keyword.GetFloat(3));
      vec3 direction(keyword.GetFloat(4), keyword.GetFloat(5), keyword.GetFloat(6));
      const float length = direction.Length();
      // A direction too short to normalise is stored as it was read.
      if (length > kGarageMinDirection) direction = direction * (1.0f / length);
      camera.view.direction = direction;
      camera.view.roll = keyword.GetFloat(7);
      m_Cameras.push_back(camera);
    } else if (keyword.IsKeyword("AutoRotation")) {
      m_AutoRotation.push_back(vec3(keyword.GetFloat(0), keyword.GetFloat(1), keyword.GetFloat(2)));
    } else if (keyword.IsKeyword("DebugMode")) {
      m_nDebugMode = keyword.GetInt(0);
    } else if (keyword.IsKeyword("DefaultLimits")) {
      hasDefault = true;
      // The four values are the lowest and highest yaw, then the lowest and highest pitch, the
      // order in which UpdateOrbit reads them.
      for (int i = 0; i < 4; ++i) defaults[i] = keyword.GetFloat(i);
    } else if (keyword.IsKeyword("CameraLimits")) {
      NamedLimits entry{keyword.GetString(0).c_str(), {}};
      for (int i = 0; i < 4; ++i) entry.limits[i] = keyword.GetFloat(i + 1);
      named.push_back(entry);
    } else if (keyword.IsKeyword("CameraTransitionTime")) {
      m_fTransitionTime = keyword.GetFloat(0);
    } else if (keyword.IsKeyword("AutoRotationStartTime")) {
      m_fAutoRotationStart = keyword.GetFloat(0);
    }
  }
  script.Release();
  const float unbounded[4] = {std::numeric_limits<float>::lowest(), std::numeric_limits<float>::max(),
                              std::numeric_limits<float>::lowest(), std::numeric_limits<float>::max()};
  for (GarageCamera& camera : m_Cameras) std::copy_n(hasDefault ? defaults : unbounded, 4, camera.limits);
  // This pass follows the defaults so that a camera's own limits replace them. A name no camera
  // has is ignored, and when a name is repeated the later entry wins.
  for (const NamedLimits& entry : named) {
    const auto found = std::find_if(m_Cameras.begin(), m_Cameras.end(),
                                    [&](const GarageCamera& camera) { return camera.name == entry.name; });
    if (found != m_Cameras.end()) std::copy_n(entry.limits, 4, found->limits);
  }
  // The path position refers to the list of points just replaced, so it starts again from the
  // beginning.
  m_nNextPoint = 0;
  m_nPreviousPoint = -1;
  m_fSegmentYaw = m_fSegmentPitch = m_fSegmentTime = 0.0f;
}

// An unknown name gives the default camera instead of failing. The reference points into
// m_Cameras, so it must not be kept across another ReadCameraScript.
const GarageCamera& KelvoGarageMenu::FindCamera(const std::string& name) const {
  for (const GarageCamera& camera : m_Cameras) {
    if (camera.name == name) return camera;
  }
  return m_DefaultCamera;
}

// Avoids the long way round when the angles lie on either side of a full turn: from 350 to 10 the
// start becomes -10, and halfway gives 0 instead of 180. The result may be negative.
float KelvoGarageMenu::LerpAngleDegrees(float from, float to, float t) {
  float start = GarageReduceAngle(from);
  float target = GarageReduceAngle(to);
  if (target - start > 180.0f) target -= 360.0f;
  if (start - target > 180.0f) start -= 360.0f;
  return start + t * (target - start);
}

// ---- every frame --------------------------------------------------------------------------------

void KelvoGarageMenu::OnPostUpdate() {
  const float step = GetTimeDelta();
  // The lower bound keeps the divisions by dt finite, and the upper one limits the jump after a
  // long stall. Delayed frames and camera transitions use the unclamped step.
  const float dt = std::clamp(step, 0.00001f, 0.5f);
  UpdateCamera(dt, static_cast<float>(GetTime()));
  if (m_State == GarageState::Colour) UpdateColourPreview();
  // The last argument works out to 60 times dt, the number of frames at 60 a second that this step
  // covers; a step of 1/30 gives 2.
  UpdateListScroll(dt, (60.0f - 1.0f / dt) * dt + 1.0f);
  if (!m_DelayedFrames.empty()) RunDelayedFrames(step);
  UpdateFocusBackground(dt);
  UpdateHoverOpacities();
  UIMainMenuScreen::OnPostUpdate();
}

// A transition advances and finishes even without a scene, because the change of state must not
// wait for one; hence the separate null checks before the early return.
void KelvoGarageMenu::UpdateCamera(float dt, float now) {
  if (m_State == GarageState::CameraMove || m_State == GarageState::PartCameraMove) {
    m_fTransitionElapsed += GetTimeDelta();
    // After 0.15 of a 0.3 second transition the blend is 0.5. A transition time of zero counts as
    // complete at once.
    const float blend = m_fTransitionTime > 0.0f ? m_fTransitionElapsed / m_fTransitionTime : 1.0f;
    if (m_pScene) m_pScene->SetCameraBlend(std::clamp(blend, 0.0f, 1.0f));
    if (m_fTransitionTime <= m_fTransitionElapsed) {
      // A move to a part ends in the parts state, any other move in the state stored when it was
      // asked for.
      m_State = m_State == GarageState::PartCameraMove ? GarageState::Parts : m_TargetState;
      m_fTransitionElapsed = m_fTransitionTime;
      if (m_pScene) m_pScene->SettleCamera();
    }
  } else if (m_pScene) {
    m_pScene->SetCameraBlend(1.0f);
  }
  if (!m_pScene) return;
  if (m_nDebugMode & kDebugFreeCamera) {
    UpdateFreeCamera();
  } else {
    UpdateOrbit(dt, now);
  }
  WriteDebugReadouts();
  // Comes last so that the orbit or free camera pose set above is shown in this same frame.
  m_pScene->Update();
}

void KelvoGarageMenu::UpdateOrbit(float dt, float now) {
  const float f60 = (60.0f - 1.0f / dt) * dt + 1.0f;
  // Raising the factor to the number of 60 Hz frames makes the spring-back independent of frame
  // rate: one step of 1/30 gives 0.97 squared, about 0.94, the same as two steps of 1/60.
  const float damping = std::pow(kGarageDamping, f60);
  const float yawInput = m_aInput[kYaw], pitchInput = m_aInput[kPitch];
  const bool yawCounts = GarageCounts(yawInput), pitchCounts = GarageCounts(pitchInput);
  const float pitchSpeed = GarageRangeSpeed(m_Limits[2], m_Limits[3]) * m_fZoom * kGarageOrbitSpeed;
  float zoomBase = kGarageZoomOut;
  bool automatic = false;
  // During camera moves and while a colour is being picked, the stick does not turn the orbit.
  if (m_State != GarageState::CameraMove && m_State != GarageState::PartCameraMove && m_State != GarageState::Colour) {
    if (yawCounts) m_fOrbitYaw += GarageRangeSpeed(m_Limits[0], m_Limits[1]) * m_fZoom * kGarageOrbitSpeed * dt * yawInput;
    if (pitchCounts) m_fOrbitPitch += pitchInput * pitchSpeed * dt;
    if (std::fabs(yawInput) > kGarageZoomInput || std::fabs(pitchInput) > kGarageZoomInput) zoomBase = kGarageZoomIn;
    // Without points there is no path to follow.
    automatic = now - m_fLastInputTime > m_fAutoRotationStart && m_fAutoRotationStart > 0.0f && !m_AutoRotation.empty();
  }
  // Any counted input, or any state other than Vehicles, restarts the idle clock, so the waiting
  // time for the automatic rotation builds up only on the vehicle view.
  if (yawCounts || pitchCounts || GarageCounts(m_aInput[kStickX]) || GarageCounts(m_aInput[kStickY]) ||
      m_State != GarageState::Vehicles) {
    m_fLastInputTime = now;
  }
  if (automatic) {
    UpdateAutoRotation(dt);
  } else {
    // While the rotation is off, its path is kept at the start and its first segment at the
    // present angles, so that it sets off from where the camera is without a jump.
    m_nNextPoint = 0;
    m_nPreviousPoint = -1;
    m_fSegmentYaw = m_fOrbitYaw;
    m_fSegmentPitch = m_fOrbitPitch;
    m_fSegmentTime = 0.0f;
    // The yaw springs back towards 0, except on the vehicle view while the stick is held. The
    // pitch is damped further down regardless of the stick.
    if (m_State != GarageState::Vehicles || (!yawCounts && !pitchCounts)) m_fOrbitYaw *= damping;
  }
  // This factor speeds up the orbit while the stick is pushed past half: at 1.015 per 60 Hz frame
  // it goes from 1 to 2 in about 47 frames, and it falls back towards 1 once let go.
  m_fZoom = std::clamp(m_fZoom * std::pow(zoomBase, f60), 1.0f, 2.0f);
  // The limits are left out during the automatic rotation, whose points may lie outside those of
  // the current camera.
  if (!automatic) m_fOrbitYaw = std::clamp(m_fOrbitYaw, m_Limits[0], m_Limits[1]);
  // The displayed yaw follows the wanted one with a lag, covering about 6.7 percent of the gap in
  // a step of 1/60.
  float shownYaw = LerpAngleDegrees(m_pScene->GetOrbitYaw(), m_fOrbitYaw, dt * kGarageYawFollow);
  if (!automatic) {
    m_fOrbitPitch = std::clamp(m_fOrbitPitch * damping, m_Limits[2], m_Limits[3]);
    shownYaw = std::clamp(shownYaw, m_Limits[0], m_Limits[1]);
  }
  m_pScene->SetOrbit(shownYaw, m_fOrbitPitch);
}

// Each point holds yaw in x, pitch in y and the seconds to reach it in z. The curve runs from p1
// to p2, with p0 and p3 shaping its ends. On the first segment there is no previous point, so p1
// is the orbit at which the rotation began.
void KelvoGarageMenu::UpdateAutoRotation(float dt) {
  const int count = static_cast<int>(m_AutoRotation.size());
  if (m_nNextPoint >= count) m_nNextPoint = 0;
  const vec3 p0(m_fSegmentYaw, m_fSegmentPitch, 0.0f);
  const vec3 p1 = m_nPreviousPoint >= 0 && m_nPreviousPoint < count ? m_AutoRotation[static_cast<size_t>(m_nPreviousPoint)] : p0;
  const vec3& p2 = m_AutoRotation[static_cast<size_t>(m_nNextPoint)];
  // The list is treated as a loop: with four points and the last one next, p3 is point 0.
  const vec3& p3 = m_AutoRotation[static_cast<size_t>((m_nNextPoint + 1) % count)];
  // A point of no duration is reached at once.
  const float t = p2.z > 0.0f ? m_fSegmentTime / p2.z : 1.0f;
  m_fOrbitYaw = CatmullRom(t, p0.x, p1.x, p2.x, p3.x);
  m_fOrbitPitch = CatmullRom(t, p0.y, p1.y, p2.y, p3.y);
  m_fSegmentTime += dt;
  if (m_fSegmentTime <= p2.z) return;
  m_fSegmentTime = 0.0f;
  // The point just left becomes p0 of the next segment and the point just reached becomes its p1,
  // so the curve continues from the same place.
  m_fSegmentYaw = p1.x;
  m_fSegmentPitch = p1.y;
  m_nPreviousPoint = m_nNextPoint;
  m_nNextPoint = (m_nNextPoint + 1) % count;
}

void KelvoGarageMenu::UpdateFreeCamera() {
  GarageView& view = m_DebugView;
  const auto counted = [](float value) { return GarageCounts(value) ? value : 0.0f; };
  const float sideways = counted(m_aInput[kSideways]), forward = counted(m_aInput[kForward]);
  // The sideways axis is the view direction turned a quarter in the ground plane: looking along
  // (0, 0, 1) it is (1, 0, 0). Height does not change here.
  view.position = view.position + vec3(view.direction.z, 0.0f, -view.direction.x) * sideways;
  // A positive value moves the camera backwards, against the view direction.
  view.position = view.position - view.direction * forward;
  view.position.y += counted(m_aInput[kStickY]);
  vec3 direction = view.direction;
  if (GarageCounts(m_aInput[kYaw])) direction = GarageTurn(direction, kGarageCameraUp, m_aInput[kYaw] * -kGarageFreeTurn);
  if (GarageCounts(m_aInput[kPitch])) {
    vec3 axis = Cross(direction, kGarageCameraUp);
    const float length = axis.Length();
    // Looking straight up or down leaves no axis to pitch about, so the turn is skipped.
    if (length > kGarageMinDirection) direction = GarageTurn(direction, axis * (1.0f / length), m_aInput[kPitch] * kGarageFreeTurn);
  }
  const float length = direction.Length();
  // Brought back to unit length each time, so rounding from many small turns does not build up and
  // alter the speed of movement.
  if (length > kGarageMinDirection) view.direction = direction * (1.0f / length);
  if (std::fabs(m_aInput[kStickX]) > kGarageZoomInput) view.roll += m_aInput[kStickX] * kGarageFreeRoll;
  GarageWriteText(m_pDebugText,
                  GarageFormat("Cam pos: (%.0f, %.0f, %.0f)\n", view.position.x, view.position.y, view.position.z) +
                      GarageFormat("Cam fwd: (%.4f, %.4f, %.4f)\n", view.direction.x, view.direction.y,
                                   view.direction.z) +
                      GarageFormat("Cam rot: %.2f\nRotation: %.2f\n", view.roll, m_pScene->GetOrbitYaw(), 0.0f));
  // Pushed without a blend, so the free view shows at the scene update that follows.
  m_pScene->PushCameraPose(view, false);
  const float yaw = std::clamp(m_pScene->GetOrbitYaw() + m_aInput[kYawNudge], m_Limits[0], m_Limits[1]);
  m_pScene->SetOrbit(yaw, m_pScene->GetOrbitPitch());
}

// The readouts share one text element with the free camera's, and yaw and pitch are written last.
void KelvoGarageMenu::WriteDebugReadouts() {
  if ((m_nDebugMode & kDebugColour) && m_pData) {
    const VehicleSetup& shown = m_pScene->GetQuad().m_Setup;
    const std::array<float, 3> rgb = shown.GetPartColour(static_cast<size_t>(std::max(0, m_nSelectedSlot - 1)));
    GarageWriteText(m_pDebugText, GarageFormat("Color: %.3f, %.3f, %.3f\n", rgb[0], rgb[1], rgb[2]));
  }
  if (m_nDebugMode & kDebugYawPitch) {
    GarageWriteText(m_pDebugText, GarageFormat("Yaw: %.2f (%.2f : %.2f)\nPitch: %.2f (%.2f : %.2f)\n",
                                               m_pScene->GetOrbitYaw(), m_Limits[0], m_Limits[1],
                                               m_pScene->GetOrbitPitch(), m_Limits[2], m_Limits[3]));
    if (m_pDebugText) m_pDebugText->SetVisible(true);
  }
}

void KelvoGarageMenu::UpdateColourPreview() {
  if (!m_pColourPicker || !m_pScene || m_nSelectedSlot < 0) return;
  m_pColourPicker->UpdatePicker();
  const VehicleSetup* setup = SelectedSetup();
  if (!setup) return;
  // The picked colour goes into a copy, so the selected setup stays unchanged while the player
  // tries colours. SetQuadSetup finds that only a colour differs and repaints the parts without
  // rebuilding the quad.
  VehicleSetup preview = *setup;
  const vec3 rgb = m_pColourPicker->GetColorRGB();
  preview.SetPartColour(static_cast<size_t>(m_nSelectedSlot), rgb.x, rgb.y, rgb.z);
  m_pScene->SetQuadSetup(preview);
}
