// The quad's small replacements of vehicle-base and race-car answers: the
// friction its bodies meet the ground with, the engine note's wobble on
// loose ground, the weight shift during a front flip, its steering limits,
// and the developer's crash lines with the debug gizmos.

#include <algorithm>
#include <cfloat>
#include <cstdio>
#include <string>

#include "foundation/ConfigScriptParser.h"
#include "foundation/Random.h"
#include "games/GameEngine/EngineServices.h"
#include "games/RoriRUR/Game/Sound/SoundSystem.h"
#include "games/RoriRUR/Game/Debug/DeveloperOptions.h"
#include "platform/engine/level/control_object.h"
#include "platform/engine/physics/ode_physics_bind.h"
#include "platform/engine/services/tools.h"
#include "platform/filesystem/crash_log.h"
#include "games/RoriRUR/Game/World/Barriers/Barriers.h"
#include "race/Quad/QuadContact.h"
#include "race/GameModes/RaceModeFaces.h"
#include "race/Quad/RaceCarQuad.h"
#include "race/RaceCar/RaceCarParams.h"
#include "race/Vehicle/Wheel.h"

namespace quad_overrides {
// From a at x = d to b at x = e, held at the ends.
float Ramp(float a, float b, float x, float d, float e) {
  // An empty range would divide by zero below, so it yields a outright. d may also lie above e;
  // the ramp then runs the other way.
  if (d == e) return a;
  const float t = std::clamp((x - d) / (e - d), 0.0f, 1.0f);
  return a + (b - a) * t;
}
}  // namespace quad_overrides

// ---- friction ----

void RaceCarQuad::ApplyPhysicsFriction() {
  if (!HasPhysicsBind()) return;
  IOdePhysicsBind* bind = OdePhysicsBind();
  const VehicleParams& params = GetVehicleParams();
  const int bodies = bind->GetBodyCount();
  for (int b = 0; b < bodies; ++b) {
    // Entry 0 is the friction for wheel bodies, entry 1 for all the others.
    const float friction = params.PhysicsFriction[IsWheelBody(b) ? 0 : 1];
    for (int channel = 0; channel < kFrictionChannels; ++channel) {
      // The skipped channel keeps whatever friction it already had.
      if (channel != kFrictionSkippedChannel) bind->SetSurfaceFriction(channel, b, friction);
    }
  }
}

// ---- engine-sound wobble ----

RaceCarQuad::EngineWobble& RaceCarQuad::SharedEngineWobble() {
  // One static instance serves all quads, so each caller moves the same offset on from where the
  // last one left it.
  static EngineWobble wobble;
  return wobble;
}

// The offset slides to its target at a set rate. On arrival the target flips between zero and a
// fresh random dip, so the note sags and recovers in turn.
float RaceCarQuad::StepEngineWobble(float speed, float dt) {
  EngineWobble& wobble = SharedEngineWobble();
  // Full strength at standstill, gone at 3000 cm/s (108 km/h).
  const float g = quad_overrides::Ramp(1.0f, 0.0f, speed, 0.0f, 3000.0f);
  const float move = wobble.rate * dt;
  if (wobble.offset < wobble.target) {
    // Stopping exactly on the target is what lets the equality test below succeed; an overshoot
    // would swing about it without ever drawing a new one.
    wobble.offset = std::min(wobble.target, wobble.offset + move);
  } else if (wobble.offset > wobble.target) {
    wobble.offset = std::max(wobble.target, wobble.offset - move);
  }
  // At full speed only the target is cleared, so the offset glides back to zero instead of
  // jumping.
  if (!(g > 0.0f)) {
    wobble.target = 0.0f;
  } else if (wobble.offset == wobble.target) {
    const float w = quad_overrides::Ramp(0.4f, 1.0f, g, 0.0f, 1.0f);
    RandomStream& random = SoundRandom();
    // Faster driving makes the wobble quicker and shallower. At 1500 cm/s g is 0.5 and w 0.7, so
    // the dip is 700 to 1400 and the rate about 7143 to 11429 a second.
    wobble.rate = random.FloatInRange(5000.0f, 8000.0f) / w;
    wobble.target = wobble.target != 0.0f ? 0.0f : -2.0f * random.FloatInRange(500.0f * w, 1000.0f * w);
  }
  return wobble.offset;
}

bool RaceCarQuad::RearWheelOnLooseGround() const {
  for (int i = 2; i < 4; ++i) {
    const Wheel* wheel = m_apWheels[i];
    const int material = wheel ? wheel->m_iContactMaterial : -1;
    // A range test on the enum's order: a material inserted between WATER and GRAVEL would count
    // as loose too.
    if (material >= static_cast<int>(EMaterialType::WATER) && material <= static_cast<int>(EMaterialType::GRAVEL)) {
      return true;
    }
  }
  return false;
}

float RaceCarQuad::DisplayEngineSpeedScaled(float& load) {
  // The base call comes first because it also handles load, which the wobble leaves alone.
  const float value = RaceCarNet::DisplayEngineSpeedScaled(load);
  if (!GetEngineSounds() || IsAirborne() || !HasPhysicsBind()) return value;
  const float speed = OdePhysicsBind()->GetBodyVelocity(m_hChassisBody).Length();
  // When a condition fails the wobble is not stepped: its offset stays frozen and is picked up
  // again later.
  if (!(speed > 10.0f) || !(GetThrottle() > 0.5f) || !RearWheelOnLooseGround()) return value;
  return value + StepEngineWobble(speed, GetTimeDelta());
}

// ---- small answers ----

float RaceCarQuad::GetLeanInput() {
  if (IsDead()) return 0.0f;
  // State 2 forces a lean of -0.8 or lower: an input of 0.3 becomes -0.8, while -1 stays -1.
  return m_StuntState == 2 ? std::min(m_LeanInput, -0.8f) : m_LeanInput;
}

float RaceCarQuad::GetMaxSteerLeft() { return m_VehicleKind ? 0.9f : RaceCarNet::GetMaxSteerLeft(); }

float RaceCarQuad::GetMaxSteerRight() { return m_VehicleKind ? 0.9f : RaceCarNet::GetMaxSteerRight(); }

// The largest float, so in effect no limit on the rate.
float RaceCarQuad::GetSteerInputRate() { return FLT_MAX; }

void RaceCarQuad::PlaceDebugGizmos() {
  // Gizmos and trail points pair up by index; surplus ones on either side are left alone.
  const size_t count = std::min(m_DebugGizmos.size(), m_DebugTrail.size());
  for (size_t i = 0; i < count; ++i) {
    if (auto* gizmo = dynamic_cast<IControlObject*>(m_DebugGizmos[i])) gizmo->SetWorldMatrix(m_DebugTrail[i].transform);
  }
}

void RaceCarQuad::DieInfo(const std::string& line, bool deathLine) {
  if (!g_DeveloperOptions.DieInfo) return;
  if (g_DeveloperOptions.DieInfoSecond && !IsLocalPlayerCar()) return;
  const vec3 colour = deathLine ? g_DeveloperOptions.DieInfoColour : g_DeveloperOptions.RestartInfoColour;
  if (g_pTools) g_pTools->ShowDeveloperMessage(line.c_str(), colour.x, colour.y, colour.z);
  // The line goes in as an argument, so a percent sign in it is not read as a format.
  CrashLog("%s", line.c_str());
  if (g_DeveloperOptions.DebugVisualiseMatrices) PlaceDebugGizmos();
}

void RaceCarQuad::DescribeState(std::string& out) {
  // The order must follow the boost state's values 0 to 4; others print as "?".
  static constexpr const char* kBoostNames[] = {"off", "kick", "held", "afterburn", "free"};
  const int boost = GetBoostState();
  const char* boostName = boost >= 0 && boost < 5 ? kBoostNames[boost] : "?";
  const IRaceModeController* controller = GetController();
  const int place = GetPlace();
  char text[192];
  // Place counts from zero, so 0 prints as rank 1 and a negative place as "-". The name is cut at
  // 40 bytes to leave room for the rest.
  std::snprintf(text, sizeof text, "racer=\"%.40s\" %s lap=%d rank=%s gear=%d boost=%s nitro=%.2f",
                ScriptWideToAnsi(GetRacerName()).c_str(), IsAI() ? "ai" : "player",
                controller ? std::max(controller->GetLapCount(), 0) : 0,
                place >= 0 ? std::to_string(place + 1).c_str() : "-", GetGear(), boostName,
                static_cast<double>(GetNitro()));
  out += text;
  if (HasFinished()) {
    std::snprintf(text, sizeof text, " finished=%.3f", static_cast<double>(GetFinishTime()));
    out += text;
  }
  // The last side barrier it bumped off, once it met one.
  const std::vector<RTTIEnumValue>& materials = MaterialTypeEnumValues();
  const int material = m_Contact.barrierMaterial;
  // The material is used as a position in the table, so both ends are checked before indexing.
  if (material >= 0 && static_cast<size_t>(material) < materials.size()) {
    std::snprintf(text, sizeof text, " side-barrier=%s at %.2f", materials[static_cast<size_t>(material)].descriptor,
                  static_cast<double>(m_LastBarrierTime));
    out += text;
  }
}
