// A race car going back onto the track: the request with its delay, the
// search for the place on the racing line, and the state the car starts
// its new life with.
#include <algorithm>
#include <cmath>
#include <unordered_set>

#include "foundation/Random.h"
#include "foundation/TextUtils.h"
#include "games/RoriRUR/Game/Debug/DeveloperOptions.h"
#include "games/GameEngine/EngineServices.h"
#include "platform/engine/physics/collision_world.h"
#include "platform/engine/level/level.h"
#include "platform/engine/physics/ode_physics_bind.h"
#include "platform/filesystem/crash_log.h"
#include "race/HUD/Widgets/Status/HUDKelvoBlackScreen.h"
#include "race/HUD/HUDManager.h"
#include "race/HUD/Widgets/Boost/HUDKelvoBoostFeat.h"
#include "race/AI/TarskPathPoint.h"
#include "race/AI/TarskVehicleController.h"
#include "race/GameModes/GameModeKelvo.h"
#include "race/GameModes/ModeWidgetFaces.h"
#include "race/Quad/Rider/RaceCarDriver.h"
#include "race/Cameras/CamerasManager.h"
#include "race/RaceCar/RaceCar.h"
#include "race/Vehicle/Wheel.h"

namespace race_car_respawn {
// Takes a car from a respawn request to its new start on the track. Respawn filters the request,
// works out place and delay, and schedules OnPostRespawn, which moves the car and has
// ResetAfterRespawn restore its state; a reset, or an AI car off the physics, skips the wait. The
// m_Respawn members carry the placement between these steps, and a reason other than NONE marks a
// respawn as under way. They must stay intact until ClearRespawnState wipes them, so whatever
// reads them has to run before that.
constexpr const char* kReasonNames[kRespawnReasonCount] = {
    "NONE",        "UNKNOWN",   "STUCK",     "WRONGAWAY",           "USER",
    "BLOWNUP",     "OUTOFTRACK", "ONEDGEHANG", "DAMAGE",             "DETONATION",
    "FORCEFALL",   "FALLFROMMODELOBJECT", "FALLFROMSIMPLEOBJECT", "FALLFROMHIGH", "BADLANDING",
    "CRASHWITHCAR", "SURFACE",  "BARRIER",   "UPSIDEDOWN",          "RESET",
    "NITRO",       "NITRO_LOOP", "FLY",      "DESTROY"};
// One km/h is 100000 cm in 3600 s, so speeds here come out in centimetres per second and distances
// are in centimetres.
constexpr float kKmhToCms = 27.7778f;
// Reach of a ground probe above and below its point, so each ray covers twice this height.
constexpr float kLineSpan = 300.0f;
// How far ahead, behind and to each side of the place the ground is probed.
constexpr float kFitReach = 100.0f;
constexpr float kPlacementLift = 50.0f;
// A zero forward can only change through the random choice among branches;
// a line that never gives one is not searched for ever.
constexpr int kPlacementAttempts = 8;
// Upper bound on the points visited in one walk along the line, on top of the check for points
// already seen.
constexpr int kLineWalkLimit = 4096;
constexpr float kZeroLength = 1e-4f;

// Adapter for the delayed call, which hands over a plain object; anything that is not a RaceCar is
// ignored.
void OnPostRespawnEntry(CRTTIObject* object) {
  if (auto* car = dynamic_cast<RaceCar*>(object)) car->OnPostRespawn();
}

// The horizontal direction from a to b, unit length; zero when there is none.
vec3 FlatDirection(const vec3& a, const vec3& b) {
  vec3 d = b - a;
  d.y = 0.0f;
  // Points straight above one another have no horizontal direction, and normalising such a vector
  // would divide by nearly zero.
  if (d.Length() < kZeroLength) return vec3();
  d.Normalize();
  return d;
}

bool IsZero(const vec3& v) { return v.Length() < kZeroLength; }
}  // namespace race_car_respawn

// The same object is used to schedule the delayed call and to cancel it, so both must name this
// one.
const CRTTIVoidMethod g_RaceCarOnPostRespawnMethod(&RaceCar::s_RTTI, "OnPostRespawn",
                                                   &race_car_respawn::OnPostRespawnEntry);

const char* RespawnReasonName(int reason) {
  // The table is indexed by the reason's value, so its order must follow the enum. Values outside
  // it give "UNKNOWN".
  return reason >= 0 && reason < kRespawnReasonCount ? race_car_respawn::kReasonNames[reason] : "UNKNOWN";
}

TarskVehicleController* RaceCar::GetTarskController() {
  return dynamic_cast<TarskVehicleController*>(GetController());
}

// A request can be dropped at several tests, and their order matters: a reset is served before the
// tests for ownership, the mode's permission and a respawn already waiting, so those cannot hold
// it back.
void RaceCar::Respawn(int reason, bool wreckFirst, bool explode) {
  m_NitroKick = 0.0f;
  GameModeKelvo* mode = GetRaceMode();
  if (!mode || mode->IsRespawnOverride()) return;
  const bool viewed = mode->IsViewedRacer(this);
  if (m_IsGhostCar || m_ParkedBelowTerrain) return;
  if (reason == kRespawnReason_RESET) {
    // Cancels a respawn still waiting; otherwise its delayed call would fire after the reset and
    // move the car again.
    DisableCallMethod(&g_RaceCarOnPostRespawnMethod);
    m_RespawnPosition = m_LastValidGroundPos;
    m_RespawnForward = m_LastValidGroundForward;
    m_RespawnReason = reason;
    OnPostRespawn();
    return;
  }
  // Another machine's quad is respawned by its owner, who tells the others;
  // judged here from its replicated pose it would be respawned twice.
  if (!IsNetOwner()) return;
  if (viewed && !mode->IsRespawnAllowedFor(this)) return;
  // One respawn at a time: further requests are ignored until ClearRespawnState sets the reason
  // back to NONE.
  if (m_RespawnReason != kRespawnReason_NONE) return;
  m_RespawnReason = reason;
  if (IsAI() && !race_car_net::InNetworkGame()) {
    // A racer the AI has parked off the physics comes back at once.
    TarskVehicleController* controller = GetTarskController();
    // No placement is worked out on this path. OnPostRespawn finds the position still zero and
    // computes it itself.
    if (!controller || controller->IsNoPhysics()) {
      OnPostRespawn();
      mode->OnRacerRespawnRequest(this, reason);
      return;
    }
  }
  HUDKelvoBlackScreen* screen = GetBlackScreenHud();
  ResetHudShake();
  if (wreckFirst) Wreck(explode);
  if (const CRTTIVoidMethod* show = s_RTTI.FindMethod("ShowBlackScreenAndSpeedUpTime")) DisableCallMethod(show);
  if (screen && screen->IsShown()) screen->Hide();
  // Needs the reason set above, and must precede the delay, which can depend on the distance found
  // here.
  ComputeRespawnPlacement();
  if (IsAI() && !race_car_net::InNetworkGame()) Vanish();
  const float delay = ComputeRespawnDelay(mode);
  SetBlackScreen(true, delay, 0.0f);
  CallMethodIn(&g_RaceCarOnPostRespawnMethod, delay);
  if (IRacerNetRecord* record = IsAI() ? nullptr : GetNetRecord()) {
    record->SendRespawn(delay, m_RespawnDistance, m_RespawnUp, m_RespawnForward, m_RespawnPosition);
    // The others count it when they hear of it, not when the quad lands: a
    // race ending while it waits must leave the same count on every machine.
    mode->CountRacerRespawn(this);
  }
  mode->OnRacerRespawnRequest(this, reason);
}

// Tells ResetAfterRespawn that Respawn has already counted this one when it was sent, so that
// landing does not count it a second time.
bool RaceCar::RespawnCountedWhenAnnounced() {
  return race_car_net::InNetworkGame() && !IsAI() && GetNetRecord();
}

float RaceCar::ComputeRespawnDelay(GameModeKelvo* mode) {
  const GameModeKelvo::RespawnTuning& tuning = mode->GetRespawnTuning();
  // The player outside a network game waits a fixed time, whatever the distance.
  if (!IsAI() && !race_car_net::InNetworkGame()) return tuning.delayAdd + tuning.delayMin;
  // The factor 0.01 turns centimetres into metres. With a penalty of 0.1 per metre, 5000 cm and a
  // delayAdd of 1, this gives 0.1 * 50 + 1 = 6.
  const float byDistance = mode->GetRespawnPenaltyPerMetre(false) * m_RespawnDistance * 0.01f + tuning.delayAdd;
  // The lower bound is applied last and wins if the two cross. With delayMax 4 and delayAdd 1, the
  // 6 above is cut to 5.
  float delay = std::max(tuning.delayMin, std::min(byDistance, tuning.delayMax + tuning.delayAdd));
  // Taken after the clamp, so an arena delay may be shorter than delayMin.
  if (mode->GetGameModeType() == race_mode::kModeArena) delay *= 0.25f;
  return delay;
}

// Schedules a respawn whose placement and delay are already decided by the caller.
void RaceCar::RespawnAt(float delay, float distance, const vec3& up, const vec3& forward, const vec3& position) {
  m_RespawnPosition = position;
  m_RespawnForward = forward;
  m_RespawnUp = up;
  m_RespawnDistance = distance;
  // Any reason but NONE makes Respawn ignore further ordinary requests meanwhile, and any but
  // RESET lets OnPostRespawn keep the given position instead of computing a new one.
  m_RespawnReason = kRespawnReason_NITRO;
  SetBlackScreen(true, delay, 0.0f);
  CallMethodIn(&g_RaceCarOnPostRespawnMethod, delay);
}

// Works by moving the last valid ground pose, which the reset then copies as its target. The pose
// stays changed even if Respawn turns the request down.
void RaceCar::RespawnAt(const vec3& position, const vec3& forward) {
  m_LastValidGroundPos = position;
  m_LastValidGroundForward = forward;
  Respawn(kRespawnReason_RESET, false, false);
}

// Chooses between three sources: the given pose for a reset, the racing line when the controller
// has a target point, and otherwise the last valid ground pose. The result is left in the
// m_Respawn members.
void RaceCar::ComputeRespawnPlacement() {
  using namespace race_car_respawn;
  ILevel* level = GetLevel();
  vec3 position = m_LastValidGroundPos;
  vec3 forward = m_LastValidGroundForward;
  vec3 up(0.0f, 1.0f, 0.0f);
  m_RespawnFitted = false;
  m_RespawnDistance = 0.0f;
  if (m_RespawnReason == kRespawnReason_RESET) {
    position = m_RespawnPosition;
    forward = m_RespawnForward;
    float height = 0.0f;
    vec3 normal;
    if (level && level->HasTerrain() && level->TerrainHeightNormal(position.x, position.z, height, normal)) {
      position.y = height;
      up = normal;
    }
  } else if (TarskVehicleController* controller = GetTarskController(); controller && controller->m_TargetPoint) {
    for (int attempt = 0; attempt < kPlacementAttempts; ++attempt) {
      m_RespawnPosition = position = m_LastValidGroundPos;
      m_RespawnForward = m_LastValidGroundForward;
      m_RespawnUp = up = vec3(0.0f, 1.0f, 0.0f);
      PlaceOnRacingLine(controller);
      position = m_RespawnPosition;
      forward = m_RespawnForward;
      up = m_RespawnUp;
      // A usable heading ends the search; a zero one calls for another try, which may draw a
      // different branch.
      if (!IsZero(forward)) break;
    }
    // Still no way along the line: the car keeps the heading it last had.
    if (IsZero(forward)) forward = m_LastValidGroundForward;
  }
  // Only ever raises the place. With terrain at 120, a point at 80 moves to 120, while one at 400,
  // on a bridge say, stays there.
  if (level && level->HasTerrain()) position.y = std::max(level->TerrainHeight(position.x, position.z), position.y);
  // The lift follows the ground's up direction, so on a slope the car is moved away from the
  // surface and not merely higher.
  m_RespawnPosition = position + up * kPlacementLift;
  m_RespawnForward = forward;
  m_RespawnUp = up;
}

// Walks forward from the controller's target to the first point that allows a respawn, and takes
// position, heading and up from there. If the walk ends without one, the last point reached is
// used.
void RaceCar::PlaceOnRacingLine(TarskVehicleController* controller) {
  using namespace race_car_respawn;
  TarskPathPoint* point = controller->m_TargetPoint;
  float distance = 0.0f;
  std::unordered_set<const TarskPathPoint*> walked;
  for (int step = 0; step < kLineWalkLimit && !point->m_CanRespawn; ++step) {
    walked.insert(point);
    TarskPathPoint* next = point->GetNextPathPoint(this, false);
    // The line may close into a loop; meeting a point again means no new ones lie ahead.
    if (!next || walked.count(next)) break;
    // Sums the straight stretches between points: two of 300 and 400 make 700, or 7 metres, for
    // the delay or the time penalty.
    distance += (next->GetWorldPosition() - point->GetWorldPosition()).Length();
    point = next;
  }
  m_RespawnDistance = distance;
  TarskPathPoint* next = point->GetNextPathPoint(this, false);
  // With no next point offered, one of the branches is drawn at random, just to get a heading.
  if (!next && !point->m_Next.empty()) next = point->m_Next[static_cast<size_t>(RaceRandom().Int(static_cast<int>(point->m_Next.size())))];
  vec3 position = point->GetWorldPosition();
  vec3 forward = point->GetForwardVector();
  vec3 up = point->GetUpVector();
  // Heads for the next point where there is one at another position. If that point lies directly
  // above or below, the heading is zero and ComputeRespawnPlacement tries again.
  if (next && !(next->GetWorldPosition() == position)) forward = FlatDirection(position, next->GetWorldPosition());
  if (ILevel* level = GetLevel(); level && level->HasTerrain()) {
    position.y = std::max(level->TerrainHeight(position.x, position.z), position.y);
  }
  FitRespawnGround(position, forward, up, kLineSpan);
  m_RespawnPosition = position;
  m_RespawnForward = forward;
  m_RespawnUp = up;
  m_RespawnPathPoint = point;
  // The controller goes on from the chosen point, with its first predecessor as the point passed,
  // so it does not steer back to the old target.
  controller->SetTargetPoint(point);
  controller->m_PassedPoint = point->m_Prev.empty() ? nullptr : point->m_Prev.front();
}

// Tilts the heading and up direction to the ground with four probes. A miss in the first pair
// changes neither; a miss in the second leaves the new heading but the old up. The position is not
// changed.
void RaceCar::FitRespawnGround(vec3& position, vec3& forward, vec3& up, float span) {
  using namespace race_car_respawn;
  ILevel* level = GetLevel();
  if (!level) return;
  const auto ground = [&](const vec3& at, vec3& hit) {
    // The trace takes this as the ray's end and leaves the hit point in it, which is why it is
    // read back below.
    vec3 to = at - vec3(0.0f, span, 0.0f);
    if (!level->Raytrace(255, nullptr, at + vec3(0.0f, span, 0.0f), to, kTraceControlObjects | kTraceStatic, this, 41,
                         768)) {
      return false;
    }
    hit = to;
    return true;
  };
  vec3 ahead, behind;
  if (!ground(position + forward * kFitReach, ahead) || !ground(position - forward * kFitReach, behind)) return;
  // The slope between the two hits becomes the heading. On flat forward (0,0,1) with ground 30
  // higher ahead, the difference (0,30,200) normalises to about (0, 0.15, 0.99).
  forward = ahead - behind;
  if (IsZero(forward)) {
    forward = vec3();
  } else {
    forward.Normalize();
  }
  vec3 side = Cross(up, forward);
  // Keeps the sideways offset level, so both side probes start from the same height.
  side.y = 0.0f;
  side.Normalize();
  vec3 left, right;
  if (!ground(position + side * kFitReach, left) || !ground(position - side * kFitReach, right)) return;
  // The order of the operands decides the sign: with forward (0,0,1) and a level difference along
  // +x, the product points to +y.
  up = Cross(forward, left - right);
  up.Normalize();
  m_RespawnFitted = m_RespawnReason != kRespawnReason_RESET;
}

void RaceCar::OnPostRespawn() {
  GameModeKelvo* mode = GetRaceMode();
  if (!mode) return;
  // Copied because ResetAfterRespawn clears the member, while the badges at the end still need the
  // reason.
  const int reason = m_RespawnReason;
  if (!race_car_net::InNetworkGame() && mode->IsViewedRacer(this) && reason != kRespawnReason_RESET) {
    // The distance skipped along the line costs the time it takes to ride it.
    const float reference = (GetVehicleType() == 5 ? 130.0f : 100.0f) * race_car_respawn::kKmhToCms;
    mode->AddRaceTime(m_RespawnDistance / reference);
  }
  for (ContactSlot& slot : m_ContactCars) slot = ContactSlot{};
  // The car has moved far: who is near the camera is asked again at once.
  ResetNearestRacerSort();
  if (const CRTTIVoidMethod* show = s_RTTI.FindMethod("ShowBlackScreenAndSpeedUpTime")) DisableCallMethod(show);
  SetAmbientDebrisActive(false);
  // A zero position means no place has been worked out yet. A reset always goes through here,
  // since Respawn gave it only the raw ground pose.
  if (race_car_respawn::IsZero(m_RespawnPosition) || reason == kRespawnReason_RESET) ComputeRespawnPlacement();
  if (race_car_respawn::IsZero(m_RespawnUp)) m_RespawnUp = vec3(0.0f, 1.0f, 0.0f);
  // Turns a downward up vector over, so the car is not set on its roof.
  if (m_RespawnUp.y < 0.0f) m_RespawnUp = m_RespawnUp * -1.0f;
  if (race_car_respawn::IsZero(m_RespawnForward)) m_RespawnForward = m_LastValidGroundForward;
  LogRespawn(mode, reason);
  FromUpForwardPos(m_RespawnUp, m_RespawnForward, m_RespawnPosition);
  // Relies on the enum's order: the range takes in BLOWNUP, OUTOFTRACK, ONEDGEHANG and DAMAGE.
  if (mode->IsPlayerVehicle(this) && !m_Finished && reason >= kRespawnReason_BLOWNUP &&
      reason <= kRespawnReason_DAMAGE) {
    ++m_CrashRespawnCount;
  }
  if (mode->IsPlayerVehicle(this)) DeleteAirHelpers();
  // Read before ResetAfterRespawn clears the flag, for the crash badge below.
  const bool crashed = m_Crashed;
  ResetAfterRespawn(mode, reason);
  if (!mode->IsPlayerVehicle(this)) return;
  CamerasManagerKelvo::ShowRaceCamera();
  if (IRaceExperienceBadges* badges = mode->GetExperienceBadges()) {
    badges->OnBadgeRespawn(reason);
    if (crashed) badges->OnBadgeCrash();
  }
  // The combo the rider was building ended in this respawn.
  if (HUDManagerKelvo* hud = mode->GetHUDManager()) {
    if (HUDKelvoBoostFeat* panel = hud->GetBoostFeat()) panel->OnComboCrashed();
  }
}

// A developer set-up traces every respawn, the player's alone unless the
// trace is asked for every racer.
void RaceCar::LogRespawn(GameModeKelvo* mode, int reason) {
  const DeveloperOptions& options = g_DeveloperOptions;
  if (!options.RestartInfo || (options.RestartInfoSecond && !mode->IsPlayerVehicle(this))) return;
  CrashLog("[RaceCar::OnPostRespawn] reason = %s, position = %s\n", RespawnReasonName(reason),
           Vec3ToString(m_RespawnPosition).c_str());
}

// Brings the car's state back to that of a fresh start once it stands in its new place. The lines
// up to ClearRespawnState may read the placement; after it the reason survives only as the
// parameter.
void RaceCar::ResetAfterRespawn(GameModeKelvo* mode, int reason) {
  for (int i = 0; i < 4; ++i) {
    if (Wheel* wheel = GetWheel(i)) wheel->m_bNoTraction = wheel->m_bStuck = false;
  }
  m_StartPosition = m_RespawnPosition;
  // The whole history is overwritten, so no position from before the respawn remains in it.
  for (vec3& position : m_ValidGroundPositions) position = m_RespawnPosition;
  m_Stuck = false;
  m_StuckTimer = 0.0f;
  m_StuckDistance = 0.0f;
  // What the detectors gathered while the car waited is not the new life's.
  m_NoProgress = false;
  m_NoProgressTimer = m_ProgressChange = 0.0f;
  m_LastPlacementPosition = m_RespawnPosition;
  m_LastPlacementForward = m_RespawnForward;
  Revive();
  Reset();
  dead = false;
  m_Crashed = false;
  if (auto* rider = dynamic_cast<RaceCarDriver*>(m_Driver)) {
    rider->AttachToVehicle();
    rider->ResetPose();
  }
  m_ContactStateCounter = 5;
  ResetPhysicsAfterRespawn();
  RequestEffectsReset();
  m_RespawnTime = static_cast<float>(GetTime());
  if (reason != kRespawnReason_RESET) SetGhostMode(true, true);
  m_RespawnKeyFlag = false;
  m_LandingTimer = 10.0f;
  // Must come before ClearRespawnState, which resets m_RespawnFitted.
  if (m_RespawnFitted && mode->IsRacing()) m_PostRespawnFlag = true;
  ClearRespawnState();
  // The second argument is false for a reset and for a respawn already counted when it was
  // announced.
  mode->OnRacerRespawn(this, reason != kRespawnReason_RESET && !RespawnCountedWhenAnnounced());
  SetAmbientDebrisActive(true);
  // Rebuilt from the keys still held: forward alone at 1 gives 1, and both at 1 cancel to 0.
  ThrottleAmount = ForwardInput - BackwardInput;
  RestoreSkin();
  m_ParkedBelowTerrain = false;
  ReapplyHeldSteering();
  SetBlackScreen(false, 1.0f, 0.0f);
  if (!IsInPlay()) ReservedHook173();
  // Taken at the new place, so the jump from the old one does not look like distance driven.
  m_PreviousPosition = GetWorldPosition();
  if (g_pGame) g_pGame->SetEngineVariable("TimeScale", 1.0f);
}

// Takes all motion out of the chassis and the four wheel bodies, so speed from before the respawn
// is not carried over.
void RaceCar::ResetPhysicsAfterRespawn() {
  if (!HasPhysicsBind()) return;
  IOdePhysicsBind* bind = OdePhysicsBind();
  bind->SetBodyVelocity(m_hChassisBody, vec3());
  bind->SetBodyAngularVelocity(m_hChassisBody, vec3());
  bind->Enable(true);
  for (int i = 0; i < 4; ++i) {
    if (Wheel* wheel = GetWheel(i)) {
      wheel->SetAngularVelocity(0.0f);
      wheel->SetRollingSpeed(0.0f);
    }
    bind->SetBodyVelocity(m_ahWheelBody[i], vec3());
    bind->SetBodyAngularVelocity(m_ahWheelBody[i], vec3());
  }
}

// Steers again in the direction still held, letting go of the opposite one first. If both are
// held, right wins; if neither is, the steering is centred.
void RaceCar::ReapplyHeldSteering() {
  if (TurnRightInput > 0.0f) {
    ReleaseSteerLeft();
    SteerRight(TurnRightInput);
  } else if (TurnLeftInput > 0.0f) {
    ReleaseSteerRight();
    SteerLeft(TurnLeftInput);
  } else {
    ReleaseSteerLeft();
    ReleaseSteerRight();
    m_fSteer = 0.0f;
    m_fSteerInput = 0.0f;
  }
}

void RaceCar::ClearRespawnState() {
  // Opens the way for the next request in Respawn.
  m_RespawnReason = kRespawnReason_NONE;
  // Zero stands for "no place yet" and makes OnPostRespawn compute one.
  m_RespawnPosition = vec3();
  m_RespawnForward = vec3();
  m_RespawnUp = vec3(0.0f, 1.0f, 0.0f);
  m_RespawnFitted = false;
  m_RespawnPathPoint = nullptr;
  m_RespawnDistance = 0.0f;
}

// Without a race mode the answer is no. The test for a recent respawn is made here and not in
// Respawn itself.
bool RaceCar::CanRespawnByRule() {
  GameModeKelvo* mode = GetRaceMode();
  return mode && mode->IsRespawnAllowedFor(this) && !WasRespawnedRecently();
}

void RaceCar::PlaceAtLastValidPosition() { PlaceOnGround(m_LastValidGroundPos, m_LastValidGroundForward); }

// The race mode has put the car on its start place: a reset brings it back
// there.
void RaceCar::OnPlaced() {
  // This pair is what a reset copies as its target.
  m_LastValidGroundPos = GetWorldPosition();
  m_LastValidGroundForward = GetForwardVector();
}
