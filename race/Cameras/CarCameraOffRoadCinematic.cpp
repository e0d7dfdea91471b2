// The race camera's views that are not the ordinary chase: the network intro
// over the leading racers, the fly-by along the racing line, the roadside
// camera riding a physical body, the crash view's glow and blur schedule, the
// developer orbit and the first-person view with its pitch compensation.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "foundation/Math/MathHelpers.h"
#include "foundation/Random.h"
#include "foundation/RuntimeRand.h"
#include "foundation/ScriptCache.h"
#include "games/GameEngine/EngineServices.h"
#include "games/GameEngine/GameClassLookup.h"
#include "games/RoriRUR/Game/Modules/BrimelModule.h"
#include "games/RoriRUR/Game/Object/ModelObject.h"
#include "platform/engine/level/level.h"
#include "platform/engine/physics/physics_bind.h"
#include "platform/engine/services/tools.h"
#include "platform/filesystem/fs.h"
#include "race/Cameras/CameraMath.h"
#include "race/Cameras/CarCameraOffRoad.h"

namespace {

// Runs the race camera's special views, most of them as a Start method that prepares state and a
// Step method that poses the camera from it. The intro is a small state machine over a list of
// racers; the fly-by and the roadside view share m_Cinematic, which carries eye position,
// velocity, up vector and view clock between steps. The forward vector handed to SetPose points
// from the subject back to the eye, against the line of sight, and the cross products here rely on
// that. When a view loses what it needs it often falls back through ReturnToRaceView.
constexpr float kCinematicRadToDeg = 57.29578f;

void CinematicSet(const char* name, float value) {
  if (g_pTools) g_pTools->SetPostProcessFloat(name, value);
}

}  // namespace

// Appends to the caller's string instead of replacing it. The fixed buffer is enough because
// snprintf cuts off and terminates a longer text.
void CarCameraOffRoad::DescribeState(std::string& out) {
  char line[160];
  std::snprintf(line, sizeof line, "view %d start %d", m_View, m_StartState);
  out += line;
  if (m_View != kIntroView) return;
  std::snprintf(line, sizeof line, " intro racer %d/%d state %d shot %d time %.2f%s", m_IntroRacer,
                static_cast<int>(m_IntroRacers.size()), m_IntroState, m_IntroShotRow,
                static_cast<double>(m_IntroShotTime), m_IntroDone ? " done" : "");
  out += line;
}

void CarCameraOffRoad::PlayIntro() {
  SetView(kIntroView);
  StartIntro();
}

// Reads the shots, then lets the state machine choose the first racer at once. State 4 ends the
// intro, so an empty racer list goes straight there without loading the script.
void CarCameraOffRoad::StartIntro() {
  m_IntroDone = false;
  m_IntroRacer = 0;
  if (m_IntroRacers.empty()) {
    m_IntroState = 4;
    IntroStateMachine();
    return;
  }
  m_IntroSpeed = 0.8f;
  m_IntroPreviousRow = -1;
  ScriptRef script = LoadScript(kIntroFile);
  for (ScriptRef shot = script; shot; shot = shot.Next()) {
    if (!shot.IsKeyword("Camera")) continue;
    IntroShot& added = m_IntroShots.emplace_back();
    for (ScriptRef key = shot.Child(); key; key = key.Next()) {
      const vec3 value(key.GetFloat(0), key.GetFloat(1), key.GetFloat(2));
      // Keys are stored in file order, and that order later becomes their timing. Other keywords
      // inside a shot are ignored.
      if (key.IsKeyword("PositionKey")) added.positionKeys.push_back(value);
      if (key.IsKeyword("TargetKey")) added.targetKeys.push_back(value);
    }
  }
  script.Release();
  // Without a shot no state would ever play one to its end: the intro ends.
  m_IntroState = m_IntroShots.empty() ? 4 : 0;
  IntroStateMachine();
  // The state machine may already have run EndIntro, for example when no racer has a rider. A
  // crowd sound started after that would have missed the StopSound there.
  if (m_IntroDone) return;
  m_IntroSound = PlayWave2D("people_crowd_01.ogg", false, 0.0f, 1.0f, 1.0f, 6);
}

void CarCameraOffRoad::EndIntro() {
  m_IntroRacer = 0;
  m_IntroDone = true;
  HideHUDInfo();
  StopSound(m_IntroSound, 2.0f);
}

// State 0 chooses a shot, 1 plays it, 2 and 3 each let one call pass before the next racer, and
// any other value ends the intro. With three racers and no riders, three passes skip them, the
// third sets state 4 and the fourth ends the intro, all within one call.
void CarCameraOffRoad::IntroStateMachine() {
  // Each racer that cannot be shown is skipped at once, so the loop ends.
  for (int guard = 0; guard <= static_cast<int>(m_IntroRacers.size()) + 1; ++guard) {
    switch (m_IntroState) {
      case 0: {
        const int before = m_IntroRacer;
        ChooseIntroShot();
        if (m_IntroState == 1 || (m_IntroState == 0 && before == m_IntroRacer)) return;
        continue;
      }
      case 1: PlayIntroShot(); return;
      case 2: m_IntroState = 3; return;
      case 3: m_IntroState = 0; return;
      default: EndIntro(); return;
    }
  }
}

// Picks a shot for the current racer and turns its keys into world-space splines, leaving state 1.
// A racer without the needed interfaces or a rider is passed over by raising the index and keeping
// state 0, or setting 4 after the last one.
void CarCameraOffRoad::ChooseIntroShot() {
  IGSObject* racerObject =
      m_IntroRacer < static_cast<int>(m_IntroRacers.size()) ? m_IntroRacers[static_cast<size_t>(m_IntroRacer)] : nullptr;
  ICameraTarget* racer = camera_hooks::AsCameraTarget(racerObject);
  auto* racerControl = dynamic_cast<IControlObject*>(racerObject);
  if (!racer || !racerControl || !racer->HasRider()) {
    ++m_IntroRacer;
    m_IntroState = m_IntroRacer < static_cast<int>(m_IntroRacers.size()) ? 0 : 4;
    return;
  }
  m_IntroTargetSpline.Clear(), m_IntroTargetSpline.tolerance = 0.0f;
  m_IntroOffsetSpline.Clear(), m_IntroOffsetSpline.tolerance = 0.0f;
  m_IntroSplineTime = m_IntroShotTime = 0.0f;
  const int shots = static_cast<int>(m_IntroShots.size());
  int row = shots > 0 ? ViewRandom().Int(shots) : 0;
  // With a single shot a repeat cannot be avoided, so it is accepted.
  while (shots > 1 && row == m_IntroPreviousRow) row = ViewRandom().Int(shots);
  m_IntroShotRow = m_IntroPreviousRow = row;
  if (row < shots) {
    // The matrix is read once, so the shot stays where the racer stood when it was chosen.
    // Normalizing the axes keeps any scale in the matrix out of the key distances.
    const mtx43 m = racerControl->GetWorldMatrix();
    const vec3 ax[3] = {cam::Normalized(m.GetRow(0)), cam::Normalized(m.GetRow(1)), cam::Normalized(m.GetRow(2))};
    const vec3 origin = m.GetRow(3);
    const IntroShot& shot = m_IntroShots[static_cast<size_t>(row)];
    const auto addKeys = [&ax](KeySpline& spline, const std::vector<vec3>& keys, const vec3& base) {
      const size_t n = keys.size();
      for (size_t j = 0; j < n; ++j) {
        // Keys are spread evenly over 0 to 1: three keys land at 0, 0.5 and 1. A single key sits
        // at 0, which also avoids dividing by zero.
        const float t = n < 2 ? 0.0f : static_cast<float>(j) / static_cast<float>(n - 1);
        const vec3 v = base + ax[0] * keys[j].x + ax[1] * keys[j].y + ax[2] * keys[j].z;
        spline.AddKey(t, v.x, v.y, v.z);
      }
      spline.ComputeTangents();
    };
    // Target keys become world points around the racer. Position keys get a zero base, as they are
    // offsets that PlayIntroShot adds to the target.
    addKeys(m_IntroTargetSpline, shot.targetKeys, origin);
    addKeys(m_IntroOffsetSpline, shot.positionKeys, vec3());
  }
  UpdateLanding(vec3(), vec3(), vec3());
  m_IntroState = 1;
}

// Samples both splines and places the eye at target plus offset. Time runs at m_IntroSpeed, so at
// 0.8 a shot reaches 1.0 after 1.25 seconds, and then state 2 leads to the next racer or state 4
// to the end.
void CarCameraOffRoad::PlayIntroShot() {
  if (m_IntroShotRow < 0 || m_IntroShotRow >= static_cast<int>(m_IntroShots.size())) return;
  // With fewer than two position keys the shot is a still: both splines are held at time 0, even
  // if there are several target keys.
  const bool moving = m_IntroShots[static_cast<size_t>(m_IntroShotRow)].positionKeys.size() > 1;
  const float dt = FrameStep();
  m_IntroOffsetSpline.Evaluate(moving ? m_IntroSplineTime : 0.0f, m_IntroOffset);
  m_IntroSplineTime += dt * m_IntroSpeed;
  m_IntroTargetSpline.Evaluate(moving ? m_IntroSplineTime : 0.0f, m_IntroTarget);
  m_IntroShotTime += dt * m_IntroSpeed;
  if (m_IntroShotTime >= 1.0f) {
    ++m_IntroRacer;
    m_IntroState = m_IntroRacer < static_cast<int>(m_IntroRacers.size()) ? 2 : 4;
  }
  vec3 element;
  if (auto* model = dynamic_cast<ModelObject*>(m_Target)) {
    const int id = model->GetElementID("anim_cam");
    // A negative ID means the model has no such element, and the extra offset then stays zero.
    // Otherwise a tenth of the element's local position is added to the eye.
    if (id >= 0) element = model->PointWorldToLocal(model->GetElementWorldMatrix(id).GetRow(3));
  }
  SetPose(cam::Normalized(m_IntroOffset), vec3(0, 1, 0), m_IntroTarget + m_IntroOffset + element * 0.1f);
}

// Starts the eye 150 units above the car's projection onto the line between its passed and target
// path points, then takes the first step at once. If either point or the control object is
// missing, the previous cinematic position is kept.
void CarCameraOffRoad::StartFlyBy() {
  m_Cinematic.viewTime = 0.0f;
  m_Cinematic.lastView = 8;
  if (!m_ViewedCar) {
    ReturnToRaceView();
    return;
  }
  ICameraPathPoint* passed = m_ViewedCar->GetPassedPathPoint();
  ICameraPathPoint* target = m_ViewedCar->GetTargetPathPoint();
  m_Cinematic.pathPoint = target;
  IControlObject* control = TargetControl();
  if (passed && target && control) {
    vec3 foot;
    ProjectPointOnLine(control->GetWorldPosition(), passed->GetPathPosition(), target->GetPathPosition(), &foot);
    m_Cinematic.position = foot + vec3(0, 150, 0);
  }
  StepFlyBy();
}

// Flies the eye along the racing line ahead of the car while looking back at it. The stored path
// point is the one the car is heading for, and the eye aims at the point after it.
void CarCameraOffRoad::StepFlyBy() {
  const float dt = FrameStep();
  m_Cinematic.viewTime += dt;
  IControlObject* control = TargetControl();
  if (!m_ViewedCar || !control) return;
  const vec3 car = control->GetWorldPosition();
  if ((car - m_Cinematic.position).Length() > 50000.0f) ReturnToRaceView();
  ICameraPathPoint* point = m_Cinematic.pathPoint;
  if (point) {
    const vec3 d = cam::Normalized(car - point->GetPathPosition());
    // The line's side vector is its direction x up, so side x up points back
    // along the line: a car ahead of the point lies against it.
    const vec3 back = Cross(point->GetSideVector(), point->GetPathUpVector());
    if (Dot(d, back) < 0.0f) {
      // The stored point advances by at most one per step. Without a point, or without one after
      // it, the line has ended and the race view returns.
      point = point->GetNextPathPoint();
      m_Cinematic.pathPoint = point;
    }
  }
  ICameraPathPoint* next = point ? point->GetNextPathPoint() : nullptr;
  if (!point || !next) {
    ReturnToRaceView();
    return;
  }
  const float s = LinearStep(0.0f, 5.0f, m_Cinematic.viewTime);
  const vec3 e = cam::Normalized(next->GetPathPosition() + vec3(0, 150, 0) - m_Cinematic.position);
  // The weight s grows over five seconds from the speed the view started with towards 500. From
  // the fifth second on, s is 1 and the speed is exactly 500, whatever the velocity was.
  const float l = m_Cinematic.velocity.Length() * (1.0f - s) + 500.0f * s;
  m_Cinematic.velocity = cam::Normalized(m_Cinematic.velocity) * l;
  // Velocity supplies just the speed here; the direction of travel comes from e, so the eye turns
  // towards the next point at once.
  const vec3 moved = m_Cinematic.position + e * (l * dt);
  const vec3 forward = cam::Normalized(moved - car);
  SetPose(forward, m_Cinematic.up, moved);
  m_Cinematic.Update(moved, forward, m_Cinematic.up, dt);
}

// Moves the body by switching its physics type to 0, setting the position and switching back to 4.
// The velocity follows last, once the body is in type 4 again, and needs at least one physics body
// to act on.
void CarCameraOffRoad::PlaceCameraBody(const vec3& position) {
  if (!m_CameraBody) return;
  m_CameraBody->SetPhysicsType(0, nullptr, true);
  m_CameraBody->SetWorldPosition(position);
  m_CameraBody->SetPhysicsType(4, nullptr, true);
  // Slightly less than the car's own speed, so a freshly placed body starts by falling back: a car
  // at 1000 gives 950.
  const vec3 velocity = m_ViewedCar ? m_ViewedCar->GetChassisVelocity() * 0.95f : m_Cinematic.velocity;
  if (IOdePhysicsBind* body = m_CameraBody->OdePhysicsBind(); body && body->GetBodyCount() > 0) {
    body->SetBodyVelocity(0, velocity);
  }
}

// Creates the hidden physical body on first use and reuses it while LiveCameraBody reports it. If
// the class record or the cast fails, m_CameraBody is null, and both PlaceCameraBody and
// StepRoadside return without doing anything.
void CarCameraOffRoad::StartRoadside() {
  if (!LiveCameraBody()) {
    CRTTI* record = FindGameClass("ModelObject");
    m_CameraBody = record ? dynamic_cast<ModelObject*>(CreateObject(record, true, nullptr)) : nullptr;
    if (m_CameraBody) {
      m_CameraBodyId = m_CameraBody->GetID();
      m_CameraBodyObject = m_CameraBody;
      m_CameraBody->SetMeshName("bbox.msh");
      m_CameraBody->LoadMesh();
      m_CameraBody->SetLocalScale(vec3(80, 80, 80));
      m_CameraBody->EnableRendering(false);
      m_CameraBody->ClearFlag(8);
      m_CameraBody->SetWorldPosition(m_Cinematic.position);
      m_CameraBody->SetPhysicsType(4, nullptr, true);
      if (IOdePhysicsBind* body = m_CameraBody->OdePhysicsBind()) {
        // The body must exist before its mass and collision mask are set.
        body->CreateBody();
        body->SetMass(500.0f);
        body->SetCollisionMask(0xFFF98FDEu);
      }
    }
  }
  PlaceCameraBody(m_Cinematic.position);
  SetFOV(60.0f);
  StepRoadside();
  m_Cinematic.lastView = 9;
}

// Lets physics carry the eye: the body is given the car's velocity on each step, while its
// position is read back from the simulation. The body is placed anew when the car is out of sight
// for too long or too far away.
void CarCameraOffRoad::StepRoadside() {
  IControlObject* control = TargetControl();
  if (!m_ViewedCar || !control || !m_CameraBody) return;
  // Runs before the clock advances, so the effects see the view time of the step before.
  ApplyCrashEffects();
  m_Cinematic.viewTime += FrameStep();
  IOdePhysicsBind* body = m_CameraBody->OdePhysicsBind();
  if (body && body->GetBodyCount() > 0) body->SetBodyVelocity(0, m_ViewedCar->GetChassisVelocity());
  const vec3 car = control->GetWorldPosition();
  const vec3 bodyPosition = body && body->GetBodyCount() > 0 ? body->GetBodyPosition(0) : m_CameraBody->GetWorldPosition();
  const vec3 e = bodyPosition + vec3(0, 100, 0);
  const vec3 f = cam::Normalized(e - car);
  const vec3 side = cam::Normalized(Cross(m_Cinematic.up, f));
  // Rebuilds up from its previous value so that it stays perpendicular to the new direction. The
  // result is stored, which carries the camera's roll over to the next step.
  m_Cinematic.up = Cross(f, side);
  SetPose(f, m_Cinematic.up, e);
  const float now = static_cast<float>(GetTime());
  const float distance = (car - e).Length();
  // The sight test is limited to one ray per 0.2 seconds; between rays the last seen time stands.
  if (now - m_Cinematic.lastRaytraceTime >= 0.2f) {
    m_Cinematic.lastRaytraceTime = now;
    SCollision hit;
    vec3 to = car;
    ILevel* level = GetLevel();
    const bool blocked = level && level->Raytrace(255, &hit, e, to, 41, nullptr, 768, 0);
    // A hit within 100 units of the car's position counts as seeing it, since the ray may end on
    // the car itself. At distance 500 a hit at 420 is clear and one at 380 is blocked.
    if (!blocked || hit.distance > distance - 100.0f) {
      m_Cinematic.lastSeenTime = now;
    } else if (now - m_Cinematic.lastSeenTime > 1.0f && distance > 300.0f) {
      PlaceCameraBody(car + vec3(0, 200, 0));
    }
  }
  if (distance > 800.0f) {
    // Both offsets lie between 0 and 49, so repeated placements do not all land on the same spot
    // above the car.
    const float b = static_cast<float>(RuntimeRand() % 50);
    const float a = static_cast<float>(RuntimeRand() % 50);
    PlaceCameraBody(car + vec3(a, 300, b));
  }
}

// Follows two schedules supplied by the car, both measured on m_Cinematic.viewTime. A start time
// of -1 switches the schedule off.
void CarCameraOffRoad::ApplyCrashEffects() {
  if (!m_ViewedCar || !g_pTools) return;
  float g[6];
  float mb[6];
  m_ViewedCar->GetCrashPostProcess(g, mb);
  const float t = m_Cinematic.viewTime;
  g_pTools->SetPostProcessInt("i_disable_blurmask", 1);
  if (!m_Cinematic.effectsActive) {
    m_Cinematic.effectsActive = true;
    if (ICameraRaceMode* mode = camera_hooks::FindRaceMode()) mode->SetCinematicFlag(true);
  }
  if (g[0] != -1.0f) {
    // A saved threshold of -1 means that nothing is saved, and it stands for the factor as well.
    // Saving just in that state keeps altered values from overwriting the originals.
    if (m_Cinematic.savedGlowThreshold == -1.0f) {
      m_Cinematic.savedGlowThreshold = g_pTools->GetPostProcessFloat("f_glow_threshold");
      m_Cinematic.savedGlowFactor = g_pTools->GetPostProcessFloat("f_glow_factor");
    }
    if ((t < g[0] || t >= g[0] + g[1] + g[2] + g[3]) && m_Cinematic.savedGlowThreshold != -1.0f) {
      CinematicSet("f_glow_threshold", m_Cinematic.savedGlowThreshold);
      CinematicSet("f_glow_factor", m_Cinematic.savedGlowFactor);
      m_Cinematic.savedGlowThreshold = m_Cinematic.savedGlowFactor = -1.0f;
    }
  }
  if (mb[0] == -1.0f) return;
  float power = mb[5];
  // mb[0] is the start, mb[2] the rise, mb[1] the hold and mb[3] the fade; mb[4] is the peak and
  // mb[5] the level outside the window. With start 1, hold 2, rise 0.5, fade 1, peak 0.8 and rest
  // 0.1, time 1.25 gives 0.4, time 2 gives 0.8 and time 4 gives 0.45.
  if (t >= mb[0] && t < mb[0] + mb[1] + mb[2] + mb[3]) {
    if (t < mb[0] + mb[2]) {
      power = LinearStep(mb[0], mb[0] + mb[2], t) * mb[4];
    } else if (t < mb[0] + mb[2] + mb[1]) {
      power = mb[4];
    } else {
      const float s = LinearStep(mb[0] + mb[2] + mb[1], mb[0] + mb[2] + mb[1] + mb[3], t);
      power = (1.0f - s) * mb[4] + s * mb[5];
    }
  }
  CinematicSet("fMotionBlur_Power", power);
}

// Undoes ApplyCrashEffects: clears the race mode's flag, puts back saved glow values if there are
// any, and resets blur and blur mask. Marking the values as unsaved lets the next crash view save
// afresh.
void CarCameraOffRoad::RestoreCrashEffects() {
  if (auto* module = dynamic_cast<BrimelModule*>(GetLevel())) module->ShowBlackBelts(false, 0.4f, 0.0f);
  m_Cinematic.effectsActive = false;
  if (ICameraRaceMode* mode = camera_hooks::FindRaceMode()) mode->SetCinematicFlag(false);
  if (m_Cinematic.savedGlowThreshold != -1.0f) {
    CinematicSet("f_glow_threshold", m_Cinematic.savedGlowThreshold);
    CinematicSet("f_glow_factor", m_Cinematic.savedGlowFactor);
    m_Cinematic.savedGlowThreshold = m_Cinematic.savedGlowFactor = -1.0f;
  }
  CinematicSet("fMotionBlur_Power", 0.0f);
  if (g_pTools) g_pTools->SetPostProcessInt("i_disable_blurmask", 0);
}

// A keyword absent from the file leaves its speed as it was, and the last entry wins if one is
// repeated.
void CarCameraOffRoad::ReadOrbitSpeeds() {
  ScriptRef script = LoadScript(kOrbitFile);
  for (ScriptRef k = script; k; k = k.Next()) {
    if (k.IsKeyword("SetXSpeed")) m_OrbitYawSpeed = k.GetFloat(0);
    if (k.IsKeyword("SetYSpeed")) m_OrbitHeightSpeed = k.GetFloat(0);
    if (k.IsKeyword("SetZSpeed")) m_OrbitDistanceSpeed = k.GetFloat(0);
    if (k.IsKeyword("SetTargetXSpeed")) m_OrbitPanSpeed[0] = k.GetFloat(0);
    if (k.IsKeyword("SetTargetYSpeed")) m_OrbitPanSpeed[1] = k.GetFloat(0);
    if (k.IsKeyword("SetTargetZSpeed")) m_OrbitPanSpeed[2] = k.GetFloat(0);
  }
  script.Release();
}

void CarCameraOffRoad::StartOrbit() {
  ReadOrbitSpeeds();
  StepOrbit();
  m_Cinematic.lastView = 12;
}

// Turns the held inputs into orbit height, yaw, distance and pan, then places the eye around the
// panned target. With speed 1, input 1 and a step of 0.02, height grows by 20.
void CarCameraOffRoad::StepOrbit() {
  IControlObject* control = TargetControl();
  if (!control) return;
  const float dt = FrameStep();
  m_OrbitHeight += dt * m_OrbitHeightSpeed * m_OrbitHeightInput * 1000.0f;
  m_OrbitYaw += dt * m_OrbitYawSpeed * m_OrbitYawInput * 1000.0f;
  m_OrbitDistance += dt * m_OrbitDistanceSpeed * m_OrbitDistanceInput * 1000.0f;
  // Pan inputs up to 0.5 in size are ignored. Input 2 moves along the view with speed slot 0,
  // input 0 sideways with slot 1, and input 1 vertically with slot 2.
  if (std::fabs(m_OrbitPanInput[2]) > 0.5f) m_OrbitPan += GetForwardVector() * (dt * m_OrbitPanInput[2] * m_OrbitPanSpeed[0] * 1000.0f);
  if (std::fabs(m_OrbitPanInput[0]) > 0.5f) m_OrbitPan += GetLeftVector() * (dt * m_OrbitPanInput[0] * m_OrbitPanSpeed[1] * 1000.0f);
  if (std::fabs(m_OrbitPanInput[1]) > 0.5f) m_OrbitPan.y += dt * m_OrbitPanSpeed[2] * m_OrbitPanInput[1] * 1000.0f;
  const vec3 l = control->GetWorldPosition() + m_OrbitPan;
  vec3 h = m_OrbitFollowTarget ? control->GetForwardVector() : m_OrbitForward;
  // Dropping the vertical part keeps the orbit level when the car pitches on a slope.
  h.y = 0.0f;
  h = cam::Rotate(cam::Normalized(h), m_OrbitYaw, vec3(0, 1, 0));
  const vec3 e(l.x - h.x * m_OrbitDistance, l.y + m_OrbitHeight, l.z - h.z * m_OrbitDistance);
  vec3 b = l - e;
  b.y = 0.0f;
  // The side vector comes from the flattened direction, so the camera can look down or up at the
  // target without rolling.
  const vec3 side = cam::Normalized(Cross(cam::Normalized(b), vec3(0, 1, 0)));
  const vec3 f = cam::Normalized(e - l);
  SetPose(f, Cross(f, side), e);
}

// Stores the value until the next call for the same axis; StepOrbit applies it on each step in
// between. Without pan, axes 0, 1 and 2 are yaw, height and distance, and distance is negated, so
// with a positive speed a positive value brings the eye closer.
void CarCameraOffRoad::SetDeveloperViewInput(int axis, bool pan, float value) {
  if (axis < 0 || axis > 2) return;
  if (pan) {
    m_OrbitPanInput[axis] = value;
    return;
  }
  float* inputs[] = {&m_OrbitYawInput, &m_OrbitHeightInput, &m_OrbitDistanceInput};
  *inputs[axis] = axis == 2 ? -value : value;
}

void CarCameraOffRoad::ToggleDeveloperViewHeading() {
  if (m_OrbitFollowTarget) {
    // The heading is taken before following stops, so the view does not jump as StepOrbit changes
    // over to the stored vector.
    if (IControlObject* control = TargetControl()) m_OrbitForward = control->GetForwardVector();
  }
  m_OrbitFollowTarget = !m_OrbitFollowTarget;
}

// Eye and look point share the height 150 and differ by 80 units forward, which gives a level view
// in the car's space before any compensation.
void CarCameraOffRoad::StartFirstPerson() {
  m_FppLookOffset = vec3(0, 150, 100);
  m_FppEyeOffset = vec3(0, 150, 20);
  m_FppLookAirOffset = m_FppEyeAirOffset = vec3();
  m_SpeedFOV[0] = 70, m_SpeedFOV[1] = 80, m_SpeedFOV[2] = 90;
  StepFirstPerson();
}

// Builds the wanted eye and direction from the car, corrects them for pitch, blends them with last
// step's pose and adds the boost offset. Blending reads the camera's own vectors, so SetPose has
// to come after it.
void CarCameraOffRoad::StepFirstPerson() {
  ICameraTarget* q = TargetVehicle();
  IControlObject* control = TargetControl();
  if (!q || !control || !q->HasRider()) {
    if (m_ReturnView != kFirstPersonView) {
      ReturnToRaceView();
      return;
    }
    // The race view is this one (forced, or chosen by the rider): asked
    // again, the two would hand each other on for ever. The chase needs no
    // rider.
    m_HeadingTime = 0.0f;
    m_View = 0;
    AttachToTarget();
    return;
  }
  const float dt = FrameStep();
  const bool boosting = m_TargetBoosting && !m_FppBoostLookDisabled;
  const bool airborne = q->IsAirborne();
  // With the boost look disabled, boosting also suppresses the airborne offsets, and they ease
  // back to zero.
  const bool airLook = airborne && !(m_TargetBoosting && m_FppBoostLookDisabled);
  m_FppLookAirOffset = cam::Ease(m_FppLookAirOffset, airLook ? vec3(0, -30, 70) : vec3(), 0.9f, dt);
  m_FppEyeAirOffset = cam::Ease(m_FppEyeAirOffset, airLook ? vec3(0, 50, 70) : vec3(), 0.9f, dt);
  vec3 l = control->PointLocalToWorld(m_FppLookOffset + m_FppLookAirOffset);
  vec3 e = control->PointLocalToWorld(m_FppEyeOffset + m_FppEyeAirOffset);
  vec3 v = q->GetChassisVelocity();
  v.y = 0.0f;
  // During a boost the view follows the direction of travel instead of the car's nose. Below a
  // horizontal speed of 1 that direction is unreliable, so the ordinary offsets stay.
  if (boosting && v.Length() > 1.0f) e = control->GetWorldPosition(), l = e + cam::Normalized(v);
  vec3 f = cam::Normalized(e - l);
  const auto upFrom = [&](const vec3& forward) {
    return boosting ? vec3(0, 1, 0) : cam::Normalized(Cross(control->GetLeftVector(), forward));
  };
  vec3 u = upFrom(f);
  PitchCompensation(e, f, u);
  vec3 spring;
  vec3 dv = q->GetChassisVelocity();
  dv.y = -0.3f;
  // The target offset is 350 units behind the motion, which pulls the eye out of the car. The
  // small downward part in dv tilts the view slightly down.
  if (boosting && dv.Length() > 1.0f) spring = cam::Normalized(dv) * -350.0f, f = -cam::Normalized(dv);
  const float k = DampingPow(0.8f, dt);
  // k is the share of the old direction that is kept: at 0.8 the view moves a fifth of the way to
  // the new one.
  f = cam::Normalized(f + (GetForwardVector() - f) * k);
  u = upFrom(f);
  u = cam::Normalized(u + (GetUpVector() - u) * k);
  // The easing base falls as the offset grows: 0.96 at 0, 0.92 at 175 and 0.88 from 350 on.
  const float springBase = MapRangeClamped(0.96f, 0.88f, m_FppSpringOffset.Length(), 0.0f, 350.0f);
  m_FppSpringOffset = cam::Ease(m_FppSpringOffset, spring, springBase, dt);
  const float springLength = m_FppSpringOffset.Length();
  // While the boost pulls the eye back, an offset between 1 and 100 is stretched to 100, so the
  // eye skips that range. On the way back the spring is zero and the offset shrinks through it
  // smoothly.
  if (spring != vec3() && springLength > 1.0f && springLength < 100.0f) m_FppSpringOffset *= 100.0f / springLength;
  e += m_FppSpringOffset;
  SetPose(f, u, e);
  vec3 riderPosition;
  if (!q->GetRiderMotion(riderPosition, m_RiderVelocity)) m_RiderVelocity = q->GetChassisVelocity();
  m_RiderSpeed = m_RiderVelocity.Length();
  // A mid speed of zero or less counts as reached, which avoids the division.
  const float mid = m_MidSpeed > 0.0f ? std::min(m_RiderSpeed, m_MidSpeed) / m_MidSpeed : 1.0f;
  // Half the mid speed at full throttle gives 0.4 + 0.3 = 0.7, raised to about 0.73; the cap at 1
  // holds when both are full, as their sum is 1.1.
  const float uf = std::pow(std::min(mid * 0.8f + m_ThrottleBlend * 0.3f, 1.0f), 0.9f);
  const float m = UpdateFovBlend(dt, GetSpeedFactor(), uf);
  if (m_StopFOV.target == 0.0f || m_DriveFOV.target == 0.0f || m_BoostFOV.target == 0.0f || m_InAirFOV.target == 0.0f) {
    SetFOV(m_Fov * m);
  }
  UpdateRadialBlur(dt, q);
  ResetMotionBlur();
}

// Adjusts tilt, height and push of the eye by the car's pitch, easing all three so that a change
// of slope does not jerk the view. Eye, forward and up are changed in place.
void CarCameraOffRoad::PitchCompensation(vec3& eye, vec3& forward, vec3& up) {
  ICameraTarget* q = TargetVehicle();
  IControlObject* control = TargetControl();
  if (!q || !control) return;
  const float dt = FrameStep();
  const vec3 qf = control->GetForwardVector();
  // Pitch is 90 degrees less the angle to world up: a nose raised by 30 degrees is 60 from up and
  // gives 30. The clamp keeps rounding from pushing the dot product outside the range of acos.
  float pitch = 90.0f - std::acos(std::clamp(Dot(qf, vec3(0, 1, 0)), -1.0f, 1.0f)) * kCinematicRadToDeg;
  // In the air the pitch counts as level, so the corrections ease out instead of following the
  // car's rotation.
  if (q->IsAirborne()) pitch = 0.0f;
  const float tilt = pitch <= 0.0f ? MapRangeClamped(m_FppTiltDown, 0.0f, pitch, -90.0f, 0.0f)
                                   : MapRangeClamped(0.0f, m_FppTiltUp, pitch, 0.0f, 90.0f);
  m_FppTilt = cam::Ease(m_FppTilt, tilt, 0.97f, dt);
  float lift = 0.0f;
  // View 13 keeps the tilt but has neither lift nor push, so its eye settles on the position it
  // was given.
  if (m_View != 13) {
    lift = pitch > 0.0f ? MapRangeClamped(0.0f, m_FppLiftUp, pitch, 0.0f, 90.0f)
                        : MapRangeClamped(m_FppLiftDown, 0.0f, pitch, -90.0f, 0.0f);
  }
  m_FppLift = cam::Ease(m_FppLift, lift, 0.97f, dt);
  const float r = m_View == 13 ? 0.0f : m_FppPushRange;
  // The push runs from -r at 90 degrees down through 0 when level to r at 90 degrees up, so a
  // climb of 45 degrees aims for half of r.
  m_FppPush = cam::Ease(m_FppPush, MapRangeClamped(-r, r, pitch, -90.0f, 90.0f), 0.97f, dt);
  forward = cam::Rotate(forward, m_FppTilt, control->GetLeftVector());
  up = cam::Rotate(up, m_FppTilt, control->GetLeftVector());
  eye += qf * m_FppPush + control->GetUpVector() * m_FppLift;
}
