#pragma once
// The quad's memory of its contacts, crashes and landings between physics
// steps: what the collision callback recorded, what the contact handling and
// the crash check decided, and the bad-landing accumulation.

#include "foundation/Math/MathTypes.h"
#include "race/Quad/QuadContact.h"

class IGSObject;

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
  // Upright-contact flags: cleared by a contact from below the quad's side.
  bool uprightContact[2] = {true, true};
  bool contactThisStep = false;
  bool contactLastStep = false;
  float frontalHitThreshold = 0.7f;
  bool frontalHit = false;
  // Side barriers (the flag, normal and time are the pre-step's).
  vec3 barrierPosition;
  int barrierHits = 0;
  // The material of the last side barrier met; -1 before any.
  int barrierMaterial = -1;
  float barrierReferenceTime = 0.0f;
  float damageEffect = 0.0f;
  float landingTime = 0.0f;
  bool airFlag = false;
  float groundContactTime = 0.0f;
  bool bodyLanding = false;
  // A fall the next contact handling turns into a respawn.
  vec3 fallVelocity;
  int fallType = quad_fall::kNone;
  // The last obstacle impact the rider's quad bounced off.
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
  // Game time the damage effect last grew; the crash shake reads the time
  // since then as the quad's damage timer.
  float lastDamageTime = -10.0f;
  // Respawn guards of the race car: no crash while immune or locked.
  float crashImmunityTime = 0.0f;
  bool respawnLock = false;
  // Bad landing.
  float airAccumulator = 0.0f;
  bool accumulatedThisFlight = true;
  bool accumulatorReset = false;
  float perfectLandingTime = -1000.0f;
};
