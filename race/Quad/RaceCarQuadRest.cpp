// A quad standing still on its four wheels with nobody at its controls
// rests: its bodies leave the solver and the collision pass, and its tyres
// and suspension are not worked out step after step for nothing. The
// solver's own rest test never sees such a quad still, since the tyre and
// spring forces it gets every step keep it trembling, so the quad judges
// for itself. It wakes when its rider or its AI touches a control, when a
// boost, a start speed or a push asks it to move, and when the engine wakes
// its bodies (something moving hits it, a script moves it or pushes it).

#include <algorithm>
#include <cmath>

#include "platform/engine/physics/ode_physics_bind.h"
#include "race/GameModes/GameModeKelvo.h"
#include "race/Quad/RaceCarQuad.h"
#include "race/Quad/VehicleController.h"

namespace quad_rest {
// Half a second still before it rests: a quad rocking to a halt on its
// springs has stopped by then.
constexpr int kRestSteps = 25;
constexpr float kStillSpeed = 2.0f;  // cm/s, every body
constexpr float kStillSpin = 0.1f;   // rad/s, every body (wheels too)
constexpr float kSteerCentred = 1e-3f;
}  // namespace quad_rest

// The rider's (or the AI's) controls as pressed, before the pre-step turns
// them into throttle and steering, and what the quad itself still does.
bool RaceCarQuad::WantsToMove() {
  const bool pressed = ForwardInput > 0.0f || BackwardInput > 0.0f || TurnLeftInput > 0.0f || TurnRightInput > 0.0f ||
                       PressureInput != 0.0f || PressureUpInput > 0.0f || PressureDownInput > 0.0f || BoostHeld ||
                       BoostPressed || RespawnHeld;
  const bool steering = m_fSteerInput != 0.0f || m_fSteerTarget != 0.0f || std::fabs(m_fSteer) > quad_rest::kSteerCentred;
  return pressed || m_fThrottle > 0.0f || m_fBrake > 0.0f || steering || m_StartSpeedRequest || AcceleratorPushes() ||
         IsNitroActive() || m_NitroKick > 0.0f || m_SlideYawAssist != 0.0f || m_TiltActive;
}

bool RaceCarQuad::BodiesStill() const {
  const IOdePhysicsBind* bind = const_cast<RaceCarQuad*>(this)->OdePhysicsBind();
  for (int i = 0; i < bind->GetBodyCount(); ++i) {
    if (bind->GetBodyVelocity(i).Length() > quad_rest::kStillSpeed) return false;
    if (bind->GetBodyAngularVelocity(i).Length() > quad_rest::kStillSpin) return false;
  }
  return true;
}

// After the step, while awake: still long enough, it rests. Before the
// start the race holds every quad on its springs anyway.
void RaceCarQuad::UpdateRest() {
  if (!HasPhysicsBind()) return;
  const GameModeKelvo* mode = GetRaceMode();
  const bool racing = !mode || mode->IsRacing();
  const bool resting = racing && IsNetOwner() && !IsDead() && !m_PhysicsHeld && CountWheelContacts() == 4 &&
                       !WantsToMove() && BodiesStill();
  IOdePhysicsBind* bind = OdePhysicsBind();
  if (bind->NoteStillStep(resting) >= quad_rest::kRestSteps) bind->Sleep();
}

bool RaceCarQuad::WakeForStep() {
  IOdePhysicsBind* bind = OdePhysicsBind();
  if (!bind->IsAsleep()) return true;
  // A replica follows its owner's word, never a rest of its own.
  if (IsNetOwner() && !WantsToMove()) return false;
  bind->Wake();
  return true;
}

// What goes on while the quad rests: its clocks (on the ground, the surface
// and impact timers, the scrape fading) and its controller, which is what
// decides to drive off again.
void RaceCarQuad::RestingPostUpdate() {
  const float now = PhysicsNow();
  const float dt = m_LastPhysicsTime < 0.0f ? 0.0f : std::clamp(now - m_LastPhysicsTime, 0.0f, 0.1f);
  m_LastPhysicsTime = now;
  UpdateAirAndGroundTimes(dt);
  AdvanceSurfaceTimers(now);
  FadeQuietScrape();
  GameModeKelvo* mode = GetRaceMode();
  m_StartHold = mode && mode->IsBeforeStart();
  if (mode && mode->IsRacing()) {
    if (VehicleController* controller = GetDriveController()) controller->Update();
  }
}
