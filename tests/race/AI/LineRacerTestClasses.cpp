/*
 * Moves a racer by simple kinematics and closes the loop with a real controller. SetUpRacer
 * creates the controller and ties it to the racer, and OnRaceStart starts it. Each OnPostUpdate
 * then drives the racer with the controls it holds and lets the controller measure the new
 * position and set controls for the next frame. The controller is an engine object that can be
 * deleted separately, so its id is looked up again before use. The recording race notes events and
 * passes them on to the simple race.
 */
#include "LineRacerTestClasses.h"

#include <algorithm>
#include <cmath>

#include "games/GameEngine/GameClassLookup.h"
#include "platform/engine/core/object_manager.h"
#include "race/AI/TarskAIController.h"
#include "race/AI/TarskPathPoint.h"
#include "race/AI/TarskVehicleController.h"

namespace ai_test {

CRTTIGameScript<TestLineRacer> TestLineRacer::s_RTTI("TestLineRacer", 0x7E3101, &NoRTTIFields, &ControlObject::s_RTTI);
CRTTIGameScript<TestRecordingRace> TestRecordingRace::s_RTTI("TestRecordingRace", 0x7E3102, &NoRTTIFields,
                                                             &GameModeKelvoSimpleRace::s_RTTI);
CRTTIGameScript<TestAIRaceInfo> TestAIRaceInfo::s_RTTI("TestAIRaceInfo", 0x7E3103, &NoRTTIFields, &GameObject::s_RTTI);

namespace {
constexpr float kTopSpeed = 4444.0f;     // 160 km/h
constexpr float kThrust = 600.0f;        // cm/s² at full throttle
constexpr float kBrakeDecel = 5000.0f;   // cm/s² at full brake
constexpr float kDrag = 50.0f;           // cm/s² while coasting
constexpr float kYawRate = 1.8f;         // rad/s at full steering
}  // namespace

void TestLineRacer::OnCreate() {
  ControlObject::OnCreate();
  RegisterFrameHandler(0x2000000);
}

void TestLineRacer::OnDestroy() {
  // Compared as engine objects: a controller the engine deleted first is
  // never touched.
  if (IGSObject* live = engine::ObjectManager().FindObjectByID(controllerId); live && live == controllerObject) {
    engine::ObjectManager().DeleteObject(live);
  }
  controller = nullptr;
  ControlObject::OnDestroy();
}

// The id must still be live and belong to the same object, so a deleted controller gives null even
// if its id has been taken by another object.
IRaceModeController* TestLineRacer::GetController() {
  IGSObject* live = engine::ObjectManager().FindObjectByID(controllerId);
  return live && live == controllerObject ? controller : nullptr;
}

// Only the index counts here: 0 and up makes an AI racer ("AI0", "AI1"), a negative one the
// player. The id is stored only once the cast has succeeded.
void TestLineRacer::SetUpRacer(IGSObject*, int, int, int index) {
  aiIndex = index;
  ai = index >= 0;
  name = ai ? L"AI" + std::to_wstring(index) : L"Player";
  CRTTI* record = FindGameClass(ai ? "TarskAIController" : "TarskVehicleController");
  controllerObject = record ? CreateObject(record, true, nullptr) : nullptr;
  controller = dynamic_cast<TarskVehicleController*>(controllerObject);
  if (!controller) return;
  controllerId = controllerObject->GetID();
  controller->SetVehicle(this);
}

void TestLineRacer::OnRaceStart() {
  speed = 0.0f;
  if (GetController()) controller->Start();
}

// The handbrake comes off on each call, even with amount 0, while the brake is released only on
// request.
void TestLineRacer::Accelerate(float amount, bool releaseBrake) {
  throttle = amount;
  if (releaseBrake) brake = 0.0f;
  handbrake = false;
}

void TestLineRacer::Brake(float amount, bool releaseThrottle) {
  brake = amount;
  if (releaseThrottle) throttle = 0.0f;
}

void TestLineRacer::ApplyPreset(const std::string& preset) {
  presetName = preset;
  const TarskAIPreset& values = TarskAIManager::FindPreset(preset);
  GameModeKelvo* mode = CurrentRaceMode();
  const auto* manager = mode ? dynamic_cast<TarskAIManager*>(mode->GetAIManager()) : nullptr;
  // Without a race mode or a manager of this type, the preset's first difficulty entry is used.
  SetDifficulty(values.difficulty[static_cast<size_t>(manager ? manager->GetDifficultyLevel() : 0)]);
  if (GetController()) {
    controller->SetMaxSpeed(values.maxSpeed);
    controller->SetMinSpeed(values.minSpeed);
  }
}

void TestLineRacer::Drive(float dt) {
  vec3 forward = GetForwardVector();
  forward.y = 0.0f;
  forward.Normalize();
  if (!ai) {
    TarskPathPoint* target = controller->GetTargetPoint();
    speed = finishTime > 0.0f ? 0.0f : cruise;
    if (target) {
      vec3 toTarget = target->GetWorldPosition() - GetWorldPosition();
      toTarget.y = 0.0f;
      // Within 1 cm of the target the old heading is kept, which avoids dividing by a length near
      // zero.
      if (toTarget.Length() > 1.0f) forward = toTarget * (1.0f / toTarget.Length());
    }
  } else {
    // Each AI racer's engine is a little weaker than the one before it.
    const float thrust = kThrust * (1.0f - 0.03f * static_cast<float>(aiIndex));
    const float push = throttle * thrust - brake * kBrakeDecel - (throttle == 0.0f ? kDrag : 0.0f) -
                       (handbrake ? kBrakeDecel : 0.0f);
    // The lower bound keeps braking from turning into reverse.
    speed = std::clamp(speed + push * dt, 0.0f, kTopSpeed);
    // Steering right turns the heading away from the left vector.
    const float yaw = -steer * kYawRate * dt * std::min(1.0f, speed / 300.0f);
    const float c = std::cos(yaw), s = std::sin(yaw);
    forward = vec3(forward.x * c + forward.z * s, 0.0f, -forward.x * s + forward.z * c);
  }
  // Up is fixed and the heading is flat, so the racer stays level and keeps its height.
  FromUpForwardPos(vec3(0.0f, 1.0f, 0.0f), forward, GetWorldPosition() + forward * (speed * dt));
}

void TestLineRacer::OnPostUpdate() {
  ControlObject::OnPostUpdate();
  GameModeKelvo* mode = CurrentRaceMode();
  if (!GetController() || !mode) return;
  // A parked quad is left alone; its controller moves it along the line.
  if (controller->IsNoPhysics()) return;
  // These are the controls set by UpdateControls in an earlier frame; this frame's come after the
  // move.
  if (mode->IsRacing() && !controlsFrozen && physicsEnabled) Drive(GetTimeDelta());
  // The race car measures and drives its racer after the physics step.
  controller->UpdateControls();
  vec3 off = GetWorldPosition() - controller->m_PathPosition;
  off.y = 0.0f;
  if (controller->m_PassedPoint && mode->IsRacing()) widest = std::max(widest, off.Length());
  // One tilt beyond about 8 degrees clears this for good, as later frames can only keep it or
  // clear it.
  upright = upright && GetUpVector().y > 0.99f;
}

void TestRecordingRace::OnRacerLap(IRaceModeRacer* racer) {
  // Noted before the base class runs, so events it raises in turn are listed after this one.
  events.push_back("lap " + std::string(racer->IsAIRacer() ? "ai" : "player"));
  GameModeKelvoSimpleRace::OnRacerLap(racer);
}

void TestRecordingRace::OnRacerRespawnRequest(IRaceModeRacer* racer, int reason) {
  events.push_back("respawn request " + std::string(racer->IsAIRacer() ? "ai " : "player ") + std::to_string(reason));
  GameModeKelvoSimpleRace::OnRacerRespawnRequest(racer, reason);
}

void TestRecordingRace::OnRacerFinished(IRaceModeRacer* racer, float time) {
  events.push_back("finish " + std::string(racer->IsAIRacer() ? "ai" : "player"));
  GameModeKelvoSimpleRace::OnRacerFinished(racer, time);
}

}  // namespace ai_test
