// After each physics step: the quad's air and ground times, the rating of
// hard landings, holding a resting quad exactly still, the cap on flying
// speed, the engine's power and rev limit, the nitro gauge and the vehicle
// controller. Also what the quad puts right after a respawn and for a new
// race, and the difficult surfaces it rides into.

#include <algorithm>
#include <cmath>
#include <string>

#include "games/GameEngine/EngineServices.h"
#include "games/RoriRUR/Game/Debug/DeveloperOptions.h"
#include "games/RoriRUR/Game/Object/ModelObject.h"
#include "platform/engine/physics/collision_world.h"
#include "platform/engine/level/level.h"
#include "platform/engine/model/model_object.h"
#include "platform/engine/physics/ode_physics_bind.h"
#include "platform/filesystem/crash_log.h"
#include "race/Cameras/CameraHooks.h"
#include "race/Cameras/CamerasManager.h"
#include "race/Cameras/CarCameraOffRoad.h"
#include "race/GameModes/GameModeKelvo.h"
#include "race/Quad/QuadCrashRecord.h"
#include "race/Quad/QuadRatings.h"
#include "race/Quad/Rider/RaceCarDriver.h"
#include "race/Quad/RaceCarQuad.h"
#include "race/Quad/VehicleController.h"
#include "race/RaceCar/Effects/RaceCarFXHelpers.h"
#include "race/RaceCar/RespawnReason.h"
#include "race/Vehicle/Curve.h"
#include "race/Vehicle/Engine.h"
#include "race/Vehicle/Gearbox.h"
#include "race/Vehicle/Wheel.h"

namespace quad_post {
constexpr float kKmh = 27.777779f;
// The engine's rev limits: fourth gear and up, third, and the floor it
// sinks to below third.
constexpr float kLimitHighGear = 4526.0f;
constexpr float kLimitThird = 7833.0f;
constexpr float kLimitFloor = 7500.0f;
constexpr float kLimitWheelie = 3500.0f;
}  // namespace quad_post

int RaceCarQuad::GetLandingRating(const float (&thresholds)[3], float a1, float a2) {
  return quad_rating::GetLandingRating(thresholds, a1, a2);
}

void RaceCarQuad::OnODEPostUpdate() {
  if (HasPhysicsBind() && OdePhysicsBind()->IsAsleep()) return RestingPostUpdate();
  const float now = PhysicsNow();
  const float dt = m_LastPhysicsTime < 0.0f ? 0.0f : std::clamp(now - m_LastPhysicsTime, 0.0f, 0.1f);
  m_LastPhysicsTime = now;
  UpdateAirAndGroundTimes(dt);
  UpdateBalanceReaction(dt);
  UpdateLandingReaction();
  GameModeKelvo* mode = GetRaceMode();
  const bool running = mode && mode->IsRacing();
  if (IsNetOwner() && running) UpdateBadLanding();
  if (IsAirborne()) m_Crash.landingRecordLock = false;
  CarWithSounds::OnODEPostUpdate();
  // The race mode keeps every racer on its springs until the start.
  m_StartHold = mode && mode->IsBeforeStart();
  HoldOrSnapshot();
  CapAirSpeed();
  m_Contact.contactLastStep = m_Contact.contactThisStep;
  m_Contact.contactThisStep = false;
  DriveEngine();
  m_NitroBlend = std::clamp(m_NitroBlend + (IsNitroActive() ? 0.06f : -0.03f), 0.0f, 1.0f);
  UpdateNitroAmount();
  if (GetSoundPlayer()) SetNitroSound(IsNitroActive());
  if (running) {
    if (VehicleController* controller = GetDriveController()) controller->Update();
  }
  GetSoundDetail(true);
  FadeQuietScrape();
  m_SpeedKmhDirty = true;
  AdvanceSurfaceTimers(now);
  ReportPerfectLanding();
  UpdateRest();
}

// A scrape that has not been fed for a moment fades out instead of ringing on.
void RaceCarQuad::FadeQuietScrape() {
  const int index = m_SurfaceSoundIndex;
  if (index < 0 || index >= kSurfaceMaterialCount || !(m_SurfaceTimers[index] > 0.2f)) return;
  if (CarSoundsHelper* sounds = GetSoundPlayer()) sounds->StopCategorySound(CSC_SCRAPE, 0.3f);
}

// Four wheels down together after a real flight, soon after the flight's
// speed was last remembered: a perfect landing, at most one in 2 s.
void RaceCarQuad::ReportPerfectLanding() {
  if (!IsNetOwner()) return;
  const float now = PhysicsNow();
  if (!(static_cast<float>(GetTime()) - m_LandingVelocityTime < 0.5f) || !(m_LastFlightTime > 1.0f)) return;
  if (!(now - m_Crash.perfectLandingTime > 2.0f) || !AllWheelsLandedTogether()) return;
  m_Crash.perfectLandingTime = now;
  if (IBoostFeatManagerCalls* manager = GetFeatManager()) manager->InvokeFeat(this, PERFECT_LANDING, -1.0f);
  GameModeKelvo* mode = GetRaceMode();
  if (!mode || !mode->IsPlayerVehicle(this) || IsReplayPlayingBack()) return;
  if (IRaceStatistics* statistics = mode->GetRaceStatistics()) statistics->AddStatistic("PERFECT_LANDING", 1.0f);
}

void RaceCarQuad::UpdateAirAndGroundTimes(float dt) {
  if (CountWheelContacts() > 0) {
    if (m_LastFlightTimeQuad <= 0.0f) m_LastFlightTimeQuad = m_AirTime;
    m_InOdeTimeOnGround += dt;
    m_AirTime = 0.0f;
    return;
  }
  // Hops shorter than half a second keep the time on the ground.
  if (m_AirTime > 0.5f) m_InOdeTimeOnGround = 0.0f;
  m_AirTime += dt;
  m_LastFlightTimeQuad = 0.0f;
}

void RaceCarQuad::HoldOrSnapshot() {
  if (!HasPhysicsBind()) return;
  IOdePhysicsBind* bind = OdePhysicsBind();
  const vec3 chassis = bind->GetBodyPosition(m_hChassisBody);
  const bool settled = static_cast<float>(GetTime()) - m_RespawnTime > 0.2f && !IsDead();
  const bool held = settled && (chassis - m_ChassisRestPosition).Length() < 0.02f * m_SnapshotScale;
  const bool owner = IsNetOwner();
  if ((owner && m_OwnerHold) || m_PositionHold || m_StartHold || held) {
    for (int i = 0; i < 4; ++i) {
      if (!m_apWheels[i]) continue;
      const int body = m_ahWheelBody[i];
      if (m_PositionHold || held) {
        bind->SetBodyPosition(body, m_WheelRestPosition[i]);
        bind->SetBodyTransform(body, m_WheelRestTransform[i]);
      }
      if (m_StartHold || held) {
        bind->SetBodyVelocity(body, vec3());
        bind->SetBodyAngularVelocity(body, vec3());
      }
    }
    if (m_PositionHold || held) {
      bind->SetBodyPosition(m_hChassisBody, m_ChassisRestPosition);
      bind->SetBodyTransform(m_hChassisBody, m_ChassisRestTransform);
    }
    if (m_StartHold || held) {
      bind->SetBodyVelocity(m_hChassisBody, vec3());
      bind->SetBodyAngularVelocity(m_hChassisBody, vec3());
    }
  }
  if ((owner && !m_OwnerHold && !m_PositionHold && !held) || (m_StartHold && !m_PositionHold)) SnapshotRestPose();
}

// In the air the quad loses half its excess over the limit a second, at
// most a quarter a step, and never drops below the limit this way.
void RaceCarQuad::CapAirSpeed() {
  if (!IsNetOwner() || !IsAirborne() || !HasPhysicsBind()) return;
  IOdePhysicsBind* bind = OdePhysicsBind();
  const vec3 v = bind->GetBodyVelocity(m_hChassisBody);
  const float s = v.Length();
  const vec3 n = s > 1e-6f ? v * (1.0f / s) : v;
  const float limit = m_ObstacleSpeedLimit * quad_post::kKmh;
  if (!(s > limit)) return;
  const float f = std::clamp(1.0f - GetTimeDelta() * m_ObstacleSpeedFactor, 0.75f, 1.0f);
  bind->SetBodyVelocity(m_hChassisBody, n * std::max(f * s, limit));
}

float RaceCarQuad::GetDrivePower() {
  const GameModeKelvo* mode = GetRaceMode();
  const float bonus = mode && mode->GetGameModeType() == 8 ? m_ArenaPowerBonus : 0.0f;
  return GetAccelerationMod() * (Power + 500.0f * bonus);
}

float RaceCarQuad::GetNitroDrivePower() {
  const GameModeKelvo* mode = GetRaceMode();
  const float bonus = mode && mode->GetGameModeType() == 8 ? m_ArenaPowerBonus : 0.0f;
  return m_NitroAcceleration[0] * (NitroPower + 500.0f * bonus);
}

// The quad's gearbox stops at third: above it the engine is held low, in
// third it may rev to 7833, below it the limit sinks by 10 a step to 7500
// (3500 while the quad rides a wheelie).
void RaceCarQuad::DriveEngine() {
  Engine* engine = GetEngine();
  if (engine) engine->SetPower(IsDead() ? 0.0f : IsNitroActive() ? GetNitroDrivePower() : GetDrivePower());
  if (m_bHandbrake) {
    m_DriveInput = 0.0f;
    m_fBrake = 0.0f;
  }
  if (IsAI()) return;
  Accelerate(m_DriveInput, false);
  if (IsDead() || !engine || !GetGearbox()) return;
  const float r = engine->GetMaxRPM();
  const int g = GetGearbox()->GetCurrentGear();
  float limit = 0.0f;
  if (IsNitroActive() && m_DriveInput > 0.05f) {
    limit = g >= 4 ? quad_post::kLimitHighGear : g == 3 ? quad_post::kLimitThird : std::max(r - 10.0f, quad_post::kLimitFloor);
  } else if (g >= 4) {
    limit = quad_post::kLimitHighGear;
  } else if (g == 3) {
    limit = std::clamp(r - 10.0f, quad_post::kLimitFloor, quad_post::kLimitThird);
  } else {
    limit = IsSlidingOnRearWheels() ? quad_post::kLimitWheelie : std::max(r - 10.0f, quad_post::kLimitFloor);
  }
  engine->SetMaxRPM(limit);
}

// Nitro burns while the button is held and grows back by itself only for
// a vehicle of the special kind; everything else comes from rewards.
void RaceCarQuad::UpdateNitroAmount() {
  if (!IsNetOwner()) {
    // A copy shows what its owner's record says it holds.
    if (const IRacerReplicatedValues* record = GetReplicatedValues()) m_Nitro = record->GetRepliNitroLevel();
    return;
  }
  UpdateOwnNitroAmount();
  CheckBoostManiac();
}

void RaceCarQuad::UpdateOwnNitroAmount() {
  const GameModeKelvo* mode = GetRaceMode();
  if (g_pGame && g_pGame->IsNetGame() && !(mode && mode->IsRacing())) return;
  float c = 0.0f;
  if ((m_NitroRequested[0] || m_FreeBoostTime > 0.0f) && m_NitroAllowed) {
    c = -UseCoef;
  } else if (m_VehicleKind) {
    c = 2.0f * m_NitroRegeneration;
  }
  const float before = m_Nitro;
  m_Nitro = std::clamp(m_Nitro + c, 0.0f, m_NitroCapacity);
  if (m_Nitro < before) m_LastNitroUse = static_cast<float>(GetTime());
}

bool RaceCarQuad::AllWheelsLandedTogether() {
  float lowest = 1e9f;
  float highest = -1e9f;
  for (Wheel* wheel : m_apWheels) {
    if (!wheel) return false;
    const float t = wheel->GetContactTime();
    if (t < -0.1f) return false;
    lowest = std::min(lowest, t);
    highest = std::max(highest, t);
  }
  return highest - lowest < 0.025f;
}

// Drag by the car's air-resistance curve, scaled by how the quad moves: full
// drag on the ground, none under nitro, and a cut when the rider pulls back
// at the start of a jump so the quad carries its speed into the air.
void RaceCarQuad::ApplyAirDrag() {
  if (!HasPhysicsBind()) return;
  const vec3 v = GetChassisVelocity();
  const float s = v.Length();
  float k = 4.5f;
  m_DragCut = false;
  const bool trick = m_StuntState >= 1 && m_StuntState <= 4;
  if (s > 2000.0f && !trick) {
    k = m_fAirDragScale;
    const bool pulledBack = GetLeanInput() < -0.5f;
    if (m_bAirborne) {
      if (pulledBack && m_FlightTime < 0.2f) {
        k = 4.5f;
        m_DragCut = true;
      } else {
        k = 4.5f + (75.0f - 4.5f) * std::clamp(m_WreckSlideFactor, 0.0f, 1.0f);
      }
    } else if (m_Hop) {
      if (pulledBack) {
        k = 1.0f;
        m_DragCut = true;
      } else {
        k = 35.25f;
      }
    }
  }
  if (!m_bAirborne && !m_Hop) k = IsNitroActive() ? 0.0f : 10.0f;
  if (!(s > 1.0f) || !m_bApplyForces) return;
  const float curve = m_pCurveAirResistance ? m_pCurveAirResistance->GetValue(s) : 1.0f;
  OdePhysicsBind()->AddBodyForce(m_hChassisBody, v * (-curve * k / s));
}

void RaceCarQuad::UpdateWheelContacts(float dt) {
  RaceCarNet::UpdateWheelContacts(dt);
  bool off = !m_bAirborne;
  bool any = false;
  for (int i = 0; i < 4 && off; ++i) {
    const Wheel* wheel = m_apWheels[i];
    if (!wheel) continue;
    any = true;
    off = wheel->m_fAirTime >= (i < 2 ? 0.15f : 0.07f);
  }
  m_Hop = off && any;
}

void RaceCarQuad::EnterDifficultSurface(int index) {
  if (index < 0 || index >= kDifficultSurfaceCount) return;
  DifficultEntry& entry = m_DifficultEntries[index];
  if (!entry.inside) {
    entry.inside = true;
    Power *= entry.powerFactor;
  }
  m_GripScale = entry.handlingFactor;
}

void RaceCarQuad::LeaveDifficultSurface(int index) {
  if (index < 0 || index >= kDifficultSurfaceCount) return;
  DifficultEntry& entry = m_DifficultEntries[index];
  if (entry.inside) {
    entry.inside = false;
    if (entry.powerFactor != 0.0f) Power /= entry.powerFactor;
  }
  m_GripScale = 1.0f;
}

namespace quad_post {
}  // namespace quad_post

// A landing is rated once, 0.1 to 0.2 s after touch-down, when the flights
// since the quad last stood firmly add up to more than 0.85 s.
void RaceCarQuad::UpdateBadLanding() {
  QuadCrashState& c = m_Crash;
  const float ratio = c.impactDirection != 0.0f ? c.highestImpact / c.impactDirection : 0.0f;
  if (IsAirborne()) {
    c.accumulatedThisFlight = false;
  } else if (!c.accumulatedThisFlight) {
    c.airAccumulator += m_LastFlightTimeQuad + (c.airAccumulator == 0.0f ? 0.3f : 0.0f);
    if (c.accumulatorReset) {
      c.accumulatorReset = false;
      c.airAccumulator = m_LastFlightTimeQuad;
    }
    c.accumulatedThisFlight = true;
  }
  const bool front = WheelTouches(0) && WheelTouches(1);
  const bool rear = WheelTouches(2) && WheelTouches(3);
  if (front && !rear && c.landingTilt < -0.99f && m_InOdeTimeOnGround > 0.1f && m_InOdeTimeOnGround < 0.4f) {
    SetForceFall("BADLANDING");
    DieInfo("[RaceCarQuad::OnODECollision] m_ForceFall UpdateBadLanding m_InOdeTimeOnGround = " +
                       std::to_string(m_InOdeTimeOnGround));
  }
  if (c.airAccumulator > 0.85f && m_InOdeTimeOnGround > 0.1f && m_InOdeTimeOnGround < 0.2f && !IsDead() &&
      !c.landingRecordLock && ratio > 500.0f && (front || rear)) {
    RateLanding(ratio);
    c.landingRecordLock = true;
    c.highestImpact = -1.0f;
    c.impactDirection = 0.0f;
    c.landingTilt = 0.0f;
  }
  if (c.airAccumulator > 0.0f && !IsAirborne() && (m_InOdeTimeOnGround > 0.4f || CountWheelContacts() > 2)) {
    c.accumulatorReset = true;
  }
}

void RaceCarQuad::RateLanding(float ratio) {
  QuadCrashState& c = m_Crash;
  ILevel* level = GetLevel();
  const vec3 base = GetWorldPosition();
  const vec3 from = base + vec3(0.0f, 50.0f, 0.0f);
  vec3 to = base - vec3(0.0f, 150.0f, 0.0f);
  SCollision hit;
  if (!level || !level->Raytrace(&hit, from, to, 255u, this, 41u | 768u) || hit.distance > 195.0f) return;
  c.accumulatorReset = true;
  c.airAccumulator = 0.0f;
  constexpr float kHalfPi = 1.5707964f;
  const float a1 = (kHalfPi - std::acos(std::min(1.0f, std::fabs(c.impactDirection)))) / kHalfPi;
  const float a2 = (kHalfPi - std::acos(std::min(1.0f, std::fabs(c.landingTilt)))) / kHalfPi;
  const VehicleParams& params = GetVehicleParams();
  const float thresholds[3] = {params.BadLandingSlowdown[2], params.BadLandingSlowdown[3], params.BadLandingSlowdown[4]};
  const int rating = GetLandingRating(thresholds, a1, a2);
  (void)ratio;
  auto* rider = dynamic_cast<RaceCarDriver*>(GetDriver());
  if (rating == 0) {
    m_Nitro = std::min(m_NitroCapacity, m_Nitro + 0.1f * m_NitroCapacity);
  } else if (rating == 1) {
    if (rider) rider->PlayLandingAnim(0);
  } else if (rating == 2) {
    if (rider) rider->PlayLandingAnim(GetLandingRating(thresholds, a1 + 0.1f, a2 + 0.1f) == 3 ? 2 : 1);
  } else if (!IsAI()) {
    DieInfo("[RaceCarQuad::UpdateBadLanding] Vehicle crashed on landing! Rating: 3\n");
    RequestRespawn(kRespawnReason_BADLANDING, true, false);
  }
}

void RaceCarQuad::OnPostRespawn() {
  RaceCarNet::OnPostRespawn();
  // The camera watching this quad leaves any special view it took meanwhile.
  CarCameraOffRoad* camera = CamerasManagerKelvo::GetRaceCamera();
  if (camera && camera->GetViewedCar() == camera_hooks::AsCameraTarget(this)) camera->ReturnToRaceView();
  m_Crash.contactSurfaceRefresh = 0.0f;
  SetupContactSurfaces();
  if (HasPhysicsBind()) {
    OdePhysicsBind()->SetMass(1000.0f, vec3(1.0f, 1.0f, 1.0f), vec3());
    OdePhysicsBind()->SetSpeedLimit(6944.4448f);
  }
  if (auto* fx = dynamic_cast<CarCollisionFXHelper*>(m_CollisionFX)) fx->StopEffectB();
  QuadCrashRecord& record = GetQuadCrashRecord();
  record.rollCounter = 0;
  record.rollLatch = false;
  m_Crash.landingTilt = m_Crash.impactDirection = 0.0f;
  m_fDownForceAllWheels = 40.0f;
  m_fDownForceFewWheels = 20.0f;
  // Shakes and kicks of the crash do not follow the player to the new place.
  if (camera && IsLocalPlayerCar()) {
    camera->m_Shakes.reset();
    camera->m_PushKicks.reset();
  }
  m_WheelieTime = 0.0f;
  m_Contact.fallType = quad_fall::kNone;
  m_ContactTables = ContactTables{};
  m_Crash.edgeHangTime = -1.0f;
  m_DriveInput = m_FreeBoostTime > 0.0f ? 1.0f : m_ForwardValue;
  if (m_EngineRestart) {
    m_EngineRestart = false;
    if (Engine* engine = GetEngine()) engine->Reset();
  }
  m_EngineSoundRPM = 1000.0f;
  RepairWreck();
  SnapshotRestPose();
  m_Crash.accumulatedThisFlight = m_Crash.accumulatorReset = m_Crash.landingRecordLock = true;
  m_Crash.airAccumulator = 0.0f;
  m_Crash.highestImpact = -1.0f;
  m_AirSpin = 0.0f;
  m_AirSpinTime = -1.0f;
  m_PushTargetId = 0;
  m_PushTargetTime = -1.0f;
  m_AirYaw = 0.0f;
  m_LandingVelocity = vec3();
  m_LandingVelocityTime = -1.0f;
  m_LandingAssistStart = -1.0f;
}

void RaceCarQuad::ResetForRace() {
  RaceCarNet::ResetForRace();
  m_Slider.brakeTime = -1.0f;
  m_EngineRestart = true;
  GetQuadCrashRecord().lastCrashPhysicsTime = 0.0f;
  m_WheelSmoke.CleanupStartingWheelFx(true);
  m_DragCut = false;
  m_InPlay = true;
  OnControlChanged();
}

// The landing that follows a takedown is the victim's doing, not a jump to
// rate.
void RaceCarQuad::OnTakedownDone(RaceCar* victim, int kind) {
  RaceCarNet::OnTakedownDone(victim, kind);
  m_Crash.airAccumulator = 0.0f;
  m_Crash.landingRecordLock = true;
}

void RaceCarQuad::OnControlChanged() {
  const bool active = IsControlled();
  m_WasControlled = active;
  if (HasPhysicsBind()) {
    IOdePhysicsBind* bind = OdePhysicsBind();
    const uint32_t category = bind->GetCollisionCategory();
    bind->SetCollisionCategory(active ? category | kCategoryControlled : category & ~kCategoryControlled);
  }
  // A parked racer is neither drawn nor met; its rider goes with it.
  EnableRendering(active);
  if (auto* rider = dynamic_cast<IModelObject*>(GetDriver())) rider->EnableRendering(active);
  if (auto* rider = dynamic_cast<IControlObject*>(GetDriver())) {
    if (active) rider->SetFlag(kVisibleFlags);
    else rider->ClearFlag(kVisibleFlags);
  }
  const auto* driver = dynamic_cast<RaceCarDriver*>(GetDriver());
  if (ModelObject* shadow = driver ? driver->GetShadowCaster() : nullptr) {
    shadow->EnableRendering(active);
    if (active) shadow->SetFlag(kVisibleFlags);
    else shadow->ClearFlag(kVisibleFlags);
  }
  if (active) {
    SetFlag(kVisibleFlags);
  } else {
    ClearFlag(kVisibleFlags);
    m_WheelSmoke.StopStartingWheelFx();
  }
}
