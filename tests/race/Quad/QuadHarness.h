#pragma once
// The quad drive harness: the race game booted through the engine on a flat
// race level, the race mode's racers and a quad of the level file made as
// real quads by class name, the shipped quad data mounted. The level's quad
// stands apart from the grid; the harness drives it as a computer rider
// would, through the car's throttle, brake and steering.

#include <cmath>
#include <string>

#include "platform/engine/physics/ode_physics_bind.h"
#include "race/Cameras/CamerasManager.h"
#include "race/Cameras/CarCameraOffRoad.h"
#include "race/Quad/RaceCarQuad.h"
#include "race/Vehicle/Gearbox.h"
#include "race/Vehicle/Wheel.h"
#include "tests/race/RaceCar/RaceCarFixture.h"

namespace kelvo_test {

inline constexpr float kKmhToCms = 27.777779f;
// Where the level file puts the harness quad, far from the grid.
inline const vec3 kHarnessSpot(50000.0f, 0.0f, 5000.0f);

class QuadHarness : public RaceCarFixture {
 protected:
  void SetUp() override {
    RaceCarFixture::SetUp();
    names.names["RaceCarQuad"] = &RaceCarQuad::s_RTTI;
    names.names["TarskAI"] = &RaceCarQuad::s_RTTI;
  }
  // The race level with the player's quad on the grid and one quad of the
  // level file on open flat ground.
  RaceCarQuad* BootQuad(const std::string& extra = "") {
    source.race.loops = 1;
    source.race.opponents = 0;
    const std::string spawner = "object(\"Spawner\", \"Start0\") {\n  int(\"m_SpawnerID\", 0)\n"
                                "  position([2000, 0, 2000])\n}\n";
    const std::string mesh = harnessMesh.empty() ? "" : "  text(\"m_sMeshName\", \"" + harnessMesh + "\")\n";
    const std::string quad = "object(\"RaceCarQuad\", \"Harness\") {\n" + mesh + "  position([50000, 0, 5000])\n}\n";
    mode = BootRace(0, FlatTerrain(100000.0f) + spawner + quad + extra);
    if (!mode) return nullptr;
    for (IGSObject* object : Module()->GetObjects()) {
      auto* candidate = dynamic_cast<RaceCarQuad*>(object);
      if (candidate && candidate != Player(mode)) harness = candidate;
    }
    // Flat ground has no racing line to make progress along: the race's
    // no-progress respawn stays out of the harness.
    if (harness) harness->m_NoProgressEnabled = false;
    // The race's preparation sent every racer to its start; the harness quad
    // goes back to its open ground.
    if (harness) harness->FromUpForwardPos(vec3(0.0f, 1.0f, 0.0f), vec3(0.0f, 0.0f, 1.0f), kHarnessSpot);
    return harness;
  }
  // The harness quad ridden by a computer rider, the race running.
  RaceCarQuad* BootAIQuad(int raceState = race_mode::kRunning) {
    if (!BootQuad()) return nullptr;
    harness->SetUpRacer(nullptr, -1, 0, 0);
    mode->SetRaceState(raceState);
    return harness;
  }
  // The race camera as the level's view, following what is given.
  CarCameraOffRoad* FollowWithRaceCamera(IGSObject* target) {
    if (!CamerasManagerKelvo::GetRaceCamera()) {
      harness->GetLevel()->CreateObject(&CamerasManagerKelvo::s_RTTI, true, nullptr);
    }
    CarCameraOffRoad* camera = CamerasManagerKelvo::GetRaceCamera();
    if (!camera) return nullptr;
    Module()->SetViewCamera(camera);
    camera->SetTarget(target);
    return camera;
  }
  IOdePhysicsBind* Bind() const { return harness->OdePhysicsBind(); }
  vec3 Velocity() const { return Bind()->GetBodyVelocity(harness->m_hChassisBody); }
  float SpeedKmh() const { return Velocity().Length() * 0.036f; }
  int Contacts() const {
    int n = 0;
    for (int i = 0; i < 4; ++i) n += harness->GetWheel(i) && harness->GetWheel(i)->m_bContactFlag ? 1 : 0;
    return n;
  }
  // Frames with the throttle, brake and steering held as a controller would
  // hold them, set again before every frame.
  void Drive(int frames, float throttle, float brake = 0.0f, float steer = 0.0f) {
    for (int i = 0; i < frames; ++i) {
      Hold(throttle, brake, steer);
      Frames(1);
    }
  }
  void Hold(float throttle, float brake, float steer) {
    if (throttle > 0.0f) harness->Accelerate(throttle, true);
    else harness->ReleaseThrottle(false);
    if (brake > 0.0f) harness->Brake(brake, false);
    else harness->ReleaseBrake(false);
    harness->ReleaseSteerLeft();
    harness->ReleaseSteerRight();
    if (steer > 0.0f) harness->SteerRight(steer);
    if (steer < 0.0f) harness->SteerLeft(-steer);
  }

  GameModeKelvoSimpleRace* mode = nullptr;
  RaceCarQuad* harness = nullptr;
  // The body mesh the level's quad wears; none when empty.
  std::string harnessMesh;
};

}  // namespace kelvo_test
