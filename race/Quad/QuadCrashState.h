#pragma once
// The quad's memory of its contacts, crashes and landings between physics
// steps: what the collision callback recorded, what the contact handling and
// the crash check decided, and the bad-landing accumulation.

#include "foundation/MathTypes.h"
#include "race/Quad/QuadContact.h"

namespace quad_fall {
// How the quad is falling over; kNone when it is not.
constexpr int kBackward = 0;
constexpr int kForward = 1;
constexpr int kLeft = 2;
constexpr int kRight = 3;
constexpr int kNone = 4;
}  // namespace quad_fall

struct QuadContactState {
  QuadContactList contacts;
  vec3 lastContactNormal;
  bool onTerrain = false;
  // Side barriers.
  bool barrierContact = false;
  vec3 barrierNormal;
  vec3 barrierPosition;
  float lastBarrierTime = -1.0f;
  int barrierHits = 0;
  // A fall the next contact handling turns into a respawn.
  vec3 fallVelocity;
  int fallType = quad_fall::kNone;
  // The yaw kick of an obstacle hit, which the pre-step applies and decays.
  float impactSpin = 0.0f;
  float impactSpinTime = -1.0f;
  float impactTime = -1000.0f;
  // Physics time until which a head-on bounce keeps the drive off.
  float bounceDeadline = 0.0f;
  float lastWheelLandingTime = 0.0f;
  // Engine flag 8 of the rider, the quad and its parts around line traces.
  bool savedTraceFlags[3] = {false, false, false};
};

struct QuadCrashState {
  // The landing record the bad-landing check rates (-1: none).
  float highestImpact = -1.0f;
  float impactDirection = -1.0f;
  float landingTilt = -1.0f;
  bool landingRecordLock = true;
  int edgeHangCount = 0;
  float edgeHangTime = -1.0f;
  float forceFallSearchTimer = 0.0f;
  float crashShakeCooldown = 0.0f;
  float heavyCrashCooldown = 0.0f;
  float thirdCooldown = 0.0f;
  float contactSurfaceRefresh = 0.0f;
  // Bad landing.
  float airAccumulator = 0.0f;
  bool accumulatedThisFlight = true;
  bool accumulatorReset = false;
  float perfectLandingTime = -1000.0f;
};
