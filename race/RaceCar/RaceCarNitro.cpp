// The race car's boost economy: the nitro gauge, when the boost engages and
// how long it counts as burning, the player's request each frame, the kick's
// feedback, power play and the gate counter of the gate modes.

#include <algorithm>
#include <cmath>

#include "games/GameEngine/EngineServices.h"
#include "platform/engine/core/object_manager.h"
#include "platform/engine/core/run_report.h"
#include "platform/engine/physics/ode_physics_bind.h"
#include "games/RoriRUR/Game/Sound/SoundSystem.h"
#include "race/Cameras/CarCameraOffRoad.h"
#include "race/Game/KelvoForceFeedbackManager.h"
#include "race/GameModes/GameModeKelvo.h"
#include "race/GameModes/Multiplayer/GameModeKelvoArena.h"
#include "race/RaceCar/RaceCar.h"
#include "race/Track/Sensors/ArenaGateSensor.h"

namespace race_car_nitro {
// The share of the gauge an engagement needs.
constexpr float kEngageShare = 0.05f;
constexpr float kKickSeconds = 1.0f;
constexpr float kFreeBoostLimit = 10.0f;
constexpr float kRumbleStrength = 30.0f;
constexpr float kKickAmplitude = 0.25f;
constexpr float kMinRequestSpeedKmh = 35.0f;
constexpr int kPowerPlayMax = 3;
}  // namespace race_car_nitro

// ---- the gauge ----

void RaceCar::SetNitroFraction(float fraction) {
  // The gauge is kept in absolute units, not as a share: with a capacity of 4, a fraction of 0.5
  // stores 2. The upper bound passes through std::max because std::clamp needs its low bound at or
  // below its high one, which a negative capacity would break.
  m_Nitro = std::clamp(fraction * m_NitroCapacity, 0.0f, std::max(m_NitroCapacity, 0.0f));
}

void RaceCar::AddNitroFraction(float fraction) {
  // A negative fraction drains the gauge. With a capacity of 2 and 1.9 in the gauge, adding 0.1
  // gives 2.1, which is cut to 2.
  m_Nitro = std::clamp(m_Nitro + fraction * m_NitroCapacity, 0.0f, std::max(m_NitroCapacity, 0.0f));
}

bool RaceCar::IsNetworkRace() const { return g_pGame && g_pGame->IsNetGame(); }

IRacerReplicatedValues* RaceCar::GetReplicatedValues() const {
  // Null outside a network race, and also when the net player does not carry the interface; the
  // getters then fall back on the car's own fields.
  if (!IsNetworkRace()) return nullptr;
  return dynamic_cast<IRacerReplicatedValues*>(const_cast<RaceCar*>(this)->GetNetPlayer());
}

float RaceCar::GetNitro() const {
  const IRacerReplicatedValues* record = GetReplicatedValues();
  return record ? record->GetRepliNitroLevel() : m_Nitro;
}

float RaceCar::GetNitroCapacity() const {
  const IRacerReplicatedValues* record = GetReplicatedValues();
  return record ? record->GetReplicatedNitroCapacity() : m_NitroCapacity;
}

// Empties the gauge as well as choosing the rates, so a call in mid-race costs the rider the
// stored boost.
void RaceCar::ApplyNitroDefaults() {
  m_Nitro = 0.0f;
  if (IsAI()) {
    m_NitroRegeneration = 0.001f;
    m_NitroConsumption = 0.01f;
    m_NitroCapacity = 1.0f;
  } else {
    m_NitroConsumption = 0.01f;
    IGSObject* record =
        m_SelectedCarInfoId > 0 ? engine::ObjectManager().FindObjectByID(m_SelectedCarInfoId) : nullptr;
    // The cast of a null record is null too, so a missing record and one of another type both end
    // on the small gauge.
    const auto* levels = dynamic_cast<const IVehicleNitroLevels*>(record);
    // Without a vehicle record the car rides on a small gauge at the base rate.
    m_NitroCapacity = levels ? m_NitroCapacityBase + m_NitroCapacityPerLevel * levels->GetNitroCapacityLevel() : 1.0f;
    m_NitroRegeneration =
        m_NitroRegenerationBase + (levels ? m_NitroRegenerationPerLevel * levels->GetNitroRegenerationLevel() : 0.0f);
  }
  // Has to come last, since it overrides the regeneration and consumption just set with those from
  // the parameter file.
  ApplyNitroFileRates();
}

bool RaceCar::IsNitroActive() {
  const GameModeKelvo* mode = GetRaceMode();
  if (!mode || !mode->IsRacing() || IsDead()) return false;
  const float n = GetNitro();
  // The kick burns on any gauge above zero, while a held boost needs more than one step's
  // consumption. At a consumption of 0.01, a gauge of 0.005 keeps a kick alive but not a held
  // boost.
  return (m_NitroKick > 0.0f && n > 0.0f) || (m_NitroEngaged && n > m_NitroConsumption);
}

int RaceCar::GetBoostState() {
  if (!IsNitroActive()) return kBoostNone;
  // Free boost holds the button down for the rider, so it outranks the rest.
  if (m_FreeBoostTime > 0.0f) return kBoostFree;
  // Still active but no longer engaged means the button was released while the kick was running.
  if (!m_NitroEngaged) return kBoostAfterburn;
  return m_NitroKick > 0.0f ? kBoostKick : kBoostHeld;
}

bool RaceCar::CanUseBoost() {
  // With a capacity of 4 the gauge must hold at least 0.2.
  return m_NitroAllowed && ::IsSkillAvailable(this, 0) && m_Nitro >= race_car_nitro::kEngageShare * m_NitroCapacity;
}

// ---- engaging ----

void RaceCar::SetNitroEngaged(bool want) {
  // Stops a request to engage but lets a release through, so a boost already burning can still be
  // switched off.
  if (!m_NitroAllowed && want) return;
  bool forced = false;
  // Free boost turns even a release into a request. The skill test follows it and can therefore
  // still switch the boost off.
  if (m_FreeBoostTime > 0.0f) want = forced = true;
  if (!::IsSkillAvailable(this, 0)) want = false;
  // Once engaged, the flag is all that changes: speed and gauge are not tested again and the kick
  // is not restarted. A release leaves the kick's remaining time running.
  if (m_NitroEngaged) {
    m_NitroEngaged = want;
    return;
  }
  if (!want) return;
  const vec3 velocity = HasPhysicsBind() ? OdePhysicsBind()->GetBodyVelocity(m_hChassisBody) : vec3();
  // The car must roll forwards. Written as negated comparisons, the tests also turn away a NaN
  // speed or velocity.
  if (!(GetSpeedKmh() > 0.0f) || !(Dot(velocity, GetForwardVector()) > 0.1f)) return;
  if (!forced && m_Nitro < race_car_nitro::kEngageShare * m_NitroCapacity) return;
  // A tap during a running kick engages again without repeating the rumble and the shake, unless
  // free boost forces it.
  if (IsLocalPlayerCar() && (m_NitroKick <= 0.0f || forced)) {
    if (auto* feedback = dynamic_cast<KelvoForceFeedbackManager*>(GetForceFeedbackManager())) {
      feedback->PlayImpactRumble(race_car_nitro::kRumbleStrength);
    }
    if (auto* camera = dynamic_cast<CarCameraOffRoad*>(GetCamera())) {
      const float a = race_car_nitro::kKickAmplitude;
      camera->AddLightImpactShake(a, a, a);
    }
  }
  m_NitroEngaged = true;
  m_NitroKick = race_car_nitro::kKickSeconds;
}

void RaceCar::PlayBoostKick(float duration) {
  if (!IsLocalPlayerCar()) return;
  if (auto* feedback = dynamic_cast<KelvoForceFeedbackManager*>(GetForceFeedbackManager())) {
    feedback->PlayImpactRumble(race_car_nitro::kRumbleStrength);
  }
  if (auto* camera = dynamic_cast<CarCameraOffRoad*>(GetCamera())) {
    const float a = race_car_nitro::kKickAmplitude;
    camera->AddImpactShake(a, a, a, duration);
  }
}

// ---- every frame and every physics step ----

void RaceCar::UpdateNitroRequest(float frameTime) {
  m_FreeBoostTime -= frameTime;
  if (IsDead()) m_FreeBoostTime = 0.0f;
  // Comes after the countdown and the death reset, so the timer never stays negative and no grant
  // lasts beyond 10 seconds.
  m_FreeBoostTime = std::clamp(m_FreeBoostTime, 0.0f, race_car_nitro::kFreeBoostLimit);
  if (!IsAI()) {
    m_NitroCooldown = std::max(m_NitroCooldown - frameTime, 0.0f);
    m_NitroRequested[0] = BoostPressed;
    bool request = m_NitroRequested[0];
    // Each of these drops the request while the button is still down: under half throttle, more
    // than a touch of brake, a running cooldown or too little speed.
    if (ForwardInput < 0.5f || BackwardInput > 0.1f || m_NitroCooldown > 0.0f ||
        GetSpeedKmh() < race_car_nitro::kMinRequestSpeedKmh) {
      request = false;
    }
    // Placed after the throttle and speed tests to override them. The top-up of 1% of the capacity
    // keeps the gauge above zero, without which IsNitroActive would report no boost.
    if (m_FreeBoostTime > 0.0f) {
      request = true;
      if (GetNitro() < 0.01f) AddNitroFraction(0.01f);
    }
    // A refused engagement leaves the flag false, so a held button tries again next frame.
    if (request != m_NitroEngaged) SetNitroEngaged(request);
  }
  // May run below zero, which is harmless to its readers because they compare it against zero. It
  // counts down for computer riders too.
  m_NitroKick -= frameTime;
}

void RaceCar::UpdateNitroGauge() {
  const GameModeKelvo* mode = GetRaceMode();
  // A released boost goes on draining until the kick ends.
  const bool burning = mode && mode->IsRacing() && (m_NitroEngaged || m_NitroKick > 0.0f);
  // Before the start and after the finish the gauge only refills.
  float delta = burning ? -m_NitroConsumption : m_NitroRegeneration;
  // Free boost freezes the gauge: it neither burns nor refills.
  if (m_FreeBoostTime > 0.0f) delta = 0.0f;
  // The rates apply per call, not per second: a gauge of 1 at a consumption of 0.01 lasts about
  // 100 calls.
  m_Nitro = std::clamp(m_Nitro + delta, 0.0f, std::max(m_NitroCapacity, 0.0f));
}

void RaceCar::UpdateNitroHeldTime() {
  if (!IsNitroActive()) {
    m_NitroHeldTime = 0.0f;
    return;
  }
  const GameModeKelvo* mode = GetRaceMode();
  // Time in the air is left out, but does not reset what was counted before the jump.
  if (!m_bAirborne && mode) m_NitroHeldTime += mode->GetRaceStep();
}

// Headless, the rider cannot see the boost burn: the run's report says how
// often the key lit it and how long it burnt.
void RaceCar::ReportPlayerBoost(float frameTime) {
  if (!IsLocalPlayerCar()) return;
  // True just for the frame in which the flag rises, so holding the button counts as one lighting.
  const bool lit = m_NitroEngaged && !m_BoostReported;
  const bool burning = IsNitroActive();
  if (lit || burning) engine::run_report::AddSpan("boost spent", lit, burning ? frameTime : 0.0f);
  m_BoostReported = m_NitroEngaged;
}

void RaceCar::UpdateBoostFrame(float frameTime) {
  // Runs first so that the held time and the report below see this frame's boost state, not the
  // last one's.
  UpdateNitroRequest(frameTime);
  UpdateNitroHeldTime();
  ReportPlayerBoost(frameTime);
  UpdateStunts(frameTime);
  UpdateZones(frameTime);
  UpdateAreas(frameTime);
  UpdateHillCollider();
}

// ---- power play and gates ----

void RaceCar::AddPowerPlayLevel(int amount, bool set) {
  // With the level at 2, adding 2 gives 3, not 4; with set, the amount replaces the level.
  m_PowerPlayLevel = std::clamp(set ? amount : m_PowerPlayLevel + amount, 0, race_car_nitro::kPowerPlayMax);
  // Depends on the amount and not on the change, so the sound also plays at the full level.
  if (IsLocalPlayerCar() && amount > 0) SoundPlaySound2D(this, "KELVO_EXPERT.wav", false, 1.0f, 6, 0);
}

int RaceCar::GetPowerPlayLevel() const {
  const IRacerReplicatedValues* record = GetReplicatedValues();
  return record ? record->GetReplPowerPoints() : m_PowerPlayLevel;
}

void RaceCar::SetGateCount(int count) {
  m_GateCount = count;
  // The car's own count is written in every case; a network race also gets it into the record,
  // which is where GetGateCount reads it.
  if (IRacerReplicatedValues* record = GetReplicatedValues()) record->SetPassedGates(count);
}

int RaceCar::GetGateCount() const {
  const IRacerReplicatedValues* record = GetReplicatedValues();
  return record ? record->GetPassedGates() : m_GateCount;
}

float RaceCar::GetDistanceToNextGate() const {
  const auto* arena = dynamic_cast<const GameModeKelvoArena*>(GetRaceMode());
  if (!arena) return -1.0f;
  const int count = GetGateCount();
  const auto& gates = arena->GetGates();
  // The gate count doubles as the index of the next gate: after two gates, gates[2] is next. The
  // negative test must precede the cast to size_t, and the range tests must precede the access to
  // the entry.
  if (count < 0 || count >= arena->GetGateCount() || static_cast<size_t>(count) >= gates.size() || !gates[count]) {
    return -1.0f;
  }
  return (gates[count]->GetWorldPosition() - GetWorldPosition()).Length();
}
