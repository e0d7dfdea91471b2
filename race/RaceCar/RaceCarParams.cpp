// The race car's parameter files: the car's "_params.scr", the process-wide
// vehicle parameters, the difficult surfaces, the player's extra lights, the
// race car's tuning curves and the tuning set-up.

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "games/RoriRUR/Game/Object/LightObject.h"
#include "foundation/Random.h"
#include "platform/engine/level/level.h"
#include "platform/engine/physics/ode_physics_bind.h"
#include "race/Game/KelvoForceFeedbackManager.h"
#include "platform/filesystem/crash_log.h"
#include "platform/filesystem/fs.h"
#include "race/GameModes/GameModeKelvo.h"
#include "race/Quad/DrivetrainOffRoad.h"
#include "race/RaceCar/RaceCar.h"
#include "race/Vehicle/CurveManager.h"
#include "race/Vehicle/Engine.h"
#include "race/Vehicle/Wheel.h"
#include "platform/engine/level/level.h"
#include "race/Vehicle/Gearbox.h"
#include "race/Vehicle/Wheel.h"

namespace race_car_params {

float Clamp01(float x) { return std::clamp(x, 0.0f, 1.0f); }

// Keys that only store their float.
struct FloatKey {
  const char* name;
  // A pointer to member lets one loop store into whichever field the matched row names, so a new
  // plain key needs a table row and no code.
  float RaceCar::*member;
};
constexpr FloatKey kFloatKeys[] = {
    {"CrashShakeAmplitude", &RaceCar::CrashShakeAmplitude},
    {"CrashShakeRadius", &RaceCar::CrashShakeRadius},
    {"CrashShakeSpeed", &RaceCar::CrashShakeSpeed},
    {"CrashShakeTime", &RaceCar::CrashShakeTime},
    {"CrashSlomoFactor", &RaceCar::CrashSlomoFactor},
    {"CrashFOVBarrier", &RaceCar::CrashFOVBarrier},
    {"CrashFOVTimeMultiplier", &RaceCar::CrashFOVTimeMultiplier},
    {"CrashShakeTimeMultiplier", &RaceCar::CrashShakeTimeMultiplier},
    {"RespawnHeightOffset", &RaceCar::RespawnHeightOffset},
    {"SpeedModByTurn", &RaceCar::SpeedModByTurn},
    {"NitroPower", &RaceCar::NitroPower},
    {"Displacement", &RaceCar::Displacement},
    {"SuspensionERP", &RaceCar::SuspensionERP},
    {"SuspensionCFM", &RaceCar::SuspensionCFM},
    {"SetMaxBump", &RaceCar::SetMaxBump},
    {"MinTimeToNextBump", &RaceCar::MinTimeToNextBump},
    {"MaxTimeToNextBump", &RaceCar::MaxTimeToNextBump},
    {"VisSuspensionLength", &RaceCar::VisSuspensionLength},
    {"SuspensionAnimYMax", &RaceCar::SuspensionAnimYMax},
    {"SuspensionAnimYMin", &RaceCar::SuspensionAnimYMin},
    {"VisWheelRadius", &RaceCar::VisWheelRadius},
    {"MinSpeedToAllowManualRespawn", &RaceCar::MinSpeedToAllowManualRespawn},
};
// Keys that store their float clamped to [0, 1].
constexpr FloatKey kMultiplierKeys[] = {
    {"PullMul", &RaceCar::PullMul},           {"PushMul", &RaceCar::PushMul},
    {"SlideMul", &RaceCar::SlideMul},         {"AirTurnMul", &RaceCar::AirTurnMul},
    {"AccelMul", &RaceCar::AccelMul},         {"GroundTurnMul", &RaceCar::GroundTurnMul},
    {"AirSlowDownMul", &RaceCar::AirSlowDownMul}, {"LandingPenaltyMul", &RaceCar::LandingPenaltyMul},
    {"JumpStrengthMul", &RaceCar::JumpStrengthMul},
};
// Nitro base values a computer rider never takes from the file.
constexpr FloatKey kPlayerOnlyKeys[] = {
    {"BaseCapacity", &RaceCar::m_NitroCapacityBase},
    {"BaseCapacityOffset", &RaceCar::m_NitroCapacityPerLevel},
    {"BaseRegeneration", &RaceCar::m_NitroRegenerationBase},
    {"BaseRegenerationOffset", &RaceCar::m_NitroRegenerationPerLevel},
};

template <size_t N>
const FloatKey* FindKey(const FloatKey (&table)[N], const ScriptRef& key) {
  // The first match wins. Null means the key is not in this table, and ReadCarBlock then tries the
  // next reader.
  for (const FloatKey& entry : table) {
    if (key.IsKeyword(entry.name)) return &entry;
  }
  return nullptr;
}

float Pow2(float x) { return x * x; }
float Sin(float x) { return std::sin(0.637f * x); }
float Asin(float x) { return 0.637f * std::asin(x); }
float Linear(float x) { return x; }

VehicleParams g_VehicleParams;

}  // namespace race_car_params

int TerrainTypeForMaterial(int material) {
  // Material numbers and terrain codes are separate scales: material 8 becomes code 4 and 17
  // becomes 10. Materials not listed here ride as dirt.
  switch (material) {
    case 5: return 6;
    case 7: return kTerrainMud;
    case 8: return 4;
    case 11: return 11;
    case 16: return kTerrainMetal;
    case 17: return 10;
    default: return kTerrainDirt;
  }
}

float TerrainRoughness(int terrainSurface) {
  // By terrain code: respawn ground, optional respawn ground, water, mud,
  // gravel, snow, grass, dirt, two reserved codes, rock, wood, soil, loose
  // gravel, sand, metal. Soft ground swallows the bumps, stones and planks
  // pass them on; the reserved codes ride as dirt.
  static constexpr float kRoughness[] = {0.05f, 0.05f, 0.02f, 0.03f, 0.1f,  0.02f, 0.04f, 0.05f,
                                         0.05f, 0.05f, 0.15f, 0.08f, 0.05f, 0.12f, 0.03f, 0.01f};
  constexpr int kCount = static_cast<int>(sizeof(kRoughness) / sizeof(kRoughness[0]));
  // The table covers codes 0 to 15. Anything outside, such as -1 or 16, gets the roughness of dirt
  // instead of reading past the array.
  return terrainSurface >= 0 && terrainSurface < kCount ? kRoughness[terrainSurface] : kRoughness[kTerrainDirt];
}

// ---- the car parameter file ----

void RaceCar::ParseCarParams() {
  qrv::string name;
  GetCarName(name);
  ScriptRef root = LoadScript((std::string(name.c_str()) + "_params.scr").c_str());
  // Every top-level Car block is read in file order, so a later block overwrites single values set
  // by an earlier one.
  for (ScriptRef top = root; top; top = top.Next()) {
    if (top.IsKeyword("Car")) ReadCarBlock(top.Child());
  }
  root.Release();
  // Displacement decides the revolution limit wherever it stands in the file.
  if (Displacement > 0.0f) ApplyDisplacement(Displacement);
}

void RaceCar::ReadCarBlock(ScriptRef key) {
  using namespace race_car_params;
  // Each key goes to the first reader that knows it: the three tables, then the part keys, then
  // the ratings. A name placed in an earlier table therefore hides the same name further down.
  for (; key; key = key.Next()) {
    if (const FloatKey* entry = FindKey(kFloatKeys, key)) {
      this->*(entry->member) = key.GetFloat(0);
    } else if (const FloatKey* multiplier = FindKey(kMultiplierKeys, key)) {
      this->*(multiplier->member) = Clamp01(key.GetFloat(0));
    } else if (const FloatKey* playerOnly = FindKey(kPlayerOnlyKeys, key)) {
      // For a computer rider the key still counts as handled, so it is skipped here and not passed
      // on to the later readers.
      if (!IsAI()) this->*(playerOnly->member) = key.GetFloat(0);
    } else if (!ReadCarKey(key)) {
      ReadRatingKey(key);
    }
  }
}

// The keys that act on the car's parts; false for a key not among them.
bool RaceCar::ReadCarKey(ScriptRef key) {
  const float f = key.GetFloat(0);
  if (key.IsKeyword("Nitro")) {
    ReadNitroBlock(key.Child());
  } else if (key.IsKeyword("CollisionArea")) {
    ParseCollisionArea(key);
  } else if (key.IsKeyword("BrakeStrength")) {
    m_fBrakeScale = f;
  } else if (key.IsKeyword("PowerTransfer")) {
    SetDriveSplit(f);
  } else if (key.IsKeyword("Power")) {
    // Both copies are set because Power is scaled while the car stands on a difficult surface;
    // m_BasePower keeps the file's value.
    Power = m_BasePower = f;
    if (m_pEngine) m_pEngine->SetPower(f);
  } else if (key.IsKeyword("SetMaxRPM")) {
    m_MaxRPMSetting = f;
    if (m_pEngine) m_pEngine->SetMaxRPM(f);
    // The engine gets its new limit before the gearbox is initialised again; ApplyDisplacement
    // keeps the same order.
    if (m_pGearbox) m_pGearbox->Init();
  } else if (key.IsKeyword("SetGearsNum")) {
    if (m_pGearbox) m_pGearbox->SetGearsNum(key.GetInt(0));
  } else if (key.IsKeyword("Weight")) {
    if (HasPhysicsBind()) OdePhysicsBind()->SetMass(f);
  } else if (key.IsKeyword("SetTyresType")) {
    SetWheelsTyreIndex(key.GetInt(0));
  } else if (key.IsKeyword("SetGearRatio")) {
    if (m_pGearbox) m_pGearbox->SetGearRatio(f);
  } else if (key.IsKeyword("SetFrictionModifierLong")) {
    m_fLongGrip = f;
  } else if (key.IsKeyword("SetFrictionModifierLat")) {
    m_fLatGrip = f;
  } else if (key.IsKeyword("SetFrictionModifierLatFront")) {
    m_LatGripFront = f;
  } else if (key.IsKeyword("SetFrictionModifierLatRear")) {
    m_LatGripRear = f;
  } else if (key.IsKeyword("SetAirResistanceMod")) {
    SetAirDragScale(f);
  } else if (key.IsKeyword("SetRollingResistanceMod")) {
    m_fRollingResistanceScale = f;
  } else if (key.IsKeyword("SetTurbo")) {
    if (m_pEngine) m_pEngine->SetTurbo(key.GetInt(0) != 0);
  } else if (key.IsKeyword("SetTractionTorqueMod")) {
    SetTractionTorqueMod(f);
  } else if (key.IsKeyword("SetArcadeTurnSpeed")) {
    m_fYawSteerGain = f;
  } else if (key.IsKeyword("EngineSetSport")) {
    m_EngineSport = f;
    if (m_pEngine) m_pEngine->SetSportMix(f);
  } else if (key.IsKeyword("TempomatSpeed")) {
    TempomatSpeed = m_BaseTempomatSpeed = f;
  } else if (key.IsKeyword("FXPipeFire")) {
    m_PipeFireFx = key.GetString(0);
  } else if (key.IsKeyword("FlightSound")) {
    const qrv::string sound = key.GetString(0);
    // A missing sound file leaves the previous name in place, while the range and the volume below
    // are taken from the key all the same.
    if (sound.length() > 0 && fs::exists(sound.c_str())) m_FlightSoundName = sound;
    m_FlightSoundLow = key.GetFloat(1);
    m_FlightSoundHigh = key.GetFloat(2);
    // Keeps the low end strictly below the high end: a file with 500 and 500 ends up as 499 to
    // 500. The negated comparison catches NaN as well.
    if (!(m_FlightSoundLow < m_FlightSoundHigh)) m_FlightSoundLow = m_FlightSoundHigh - 1.0f;
    m_FlightSoundVolume = race_car_params::Clamp01(key.GetFloat(3));
  } else if (key.IsKeyword("CameraShakes")) {
    m_CameraShakeAmplitude = f;
    m_CameraShakeDistance = key.GetFloat(1);
  } else if (key.IsKeyword("MaxAirRotation")) {
    // The file's value is ignored for a computer rider, who gets a fixed 0.4.
    MaxAirRotation = IsAI() ? 0.4f : f;
  } else if (key.IsKeyword("SlidingEnabled")) {
    SlidingEnabled = key.GetInt(0) != 0;
  } else {
    // Hands the key on to ReadRatingKey, which ignores names it does not know.
    return false;
  }
  return true;
}

// The rating deviations and the test ratings that stand in for the selected
// vehicle's; a computer rider only keeps the deviations.
void RaceCar::ReadRatingKey(ScriptRef key) {
  const float x = key.GetFloat(0);
  const bool player = !IsAI();
  const VehicleRatings& r = m_SelectedRatings;
  if (key.IsKeyword("TurnSpeedGroundDev")) {
    TurnSpeedGroundDev = x;
    // Starts the player where a steering rating of 0 would: a deviation of 0.4 gives 0.8. A later
    // TestSteeringOnGround of 0.75 raises that to 1 + 0.25 * 0.4 = 1.1.
    if (player) m_GroundSteerFactor = 1.0f - 0.5f * x;
  } else if (key.IsKeyword("TurnSpeedAirDev")) {
    TurnSpeedAirDev = x;
    // An air rating of 0.5 gives a factor of 1 whatever the deviation; ratings above or below
    // shift it by their distance from the middle.
    if (player) m_AirSteerFactor = 1.0f + (r.AirTurn - 0.5f) * x;
  } else if (key.IsKeyword("AccelDevMax")) {
    AccelDevMax = x;
    // The sign is turned round compared with steering, so a better rating lowers the factor: 0.9
    // with a deviation of 0.5 gives 0.8. AccelDevMax serves ratings from 0.5 up and AccelDevMin
    // those below, so just one of the two keys sets the factor.
    if (player && r.Acceleration >= 0.5f) m_AccelFactor = 1.0f + (0.5f - r.Acceleration) * x;
  } else if (key.IsKeyword("AccelDevMin")) {
    AccelDevMin = x;
    if (player && r.Acceleration < 0.5f) m_AccelFactor = 1.0f + (0.5f - r.Acceleration) * x;
  } else if (key.IsKeyword("BoostAccelDev")) {
    BoostAccelDev = x;
    if (player) m_BoostAccelFactor = 1.0f - 0.5f * x;
  } else if (!player) {
    // The test keys below replace factors of the player's car, so a computer rider stops here.
    return;
  } else if (key.IsKeyword("TestSteeringOnGround")) {
    // The test keys use the deviation stored at that moment, so in the file they must follow their
    // deviation key. A deviation key read afterwards computes the factor anew from its own formula
    // and discards the test.
    m_GroundSteerFactor = 1.0f + (x - 0.5f) * TurnSpeedGroundDev;
  } else if (key.IsKeyword("TestSteeringInAir")) {
    m_AirSteerFactor = 1.0f + (x - 0.5f) * TurnSpeedAirDev;
  } else if (key.IsKeyword("TestAccel")) {
    // The same split at 0.5 as above, but decided by the test rating: 0.1 with an AccelDevMin of
    // 0.5 gives 1.2.
    m_AccelFactor = 1.0f + (0.5f - x) * (x >= 0.5f ? AccelDevMax : AccelDevMin);
  } else if (key.IsKeyword("TestAccelBoost")) {
    m_BoostAccelFactor = 1.0f + (x - 0.5f) * BoostAccelDev;
  } else if (key.IsKeyword("TestBoostRegeneration")) {
    m_NitroRegeneration = RegCoef * x;
  }
}

void RaceCar::ReadNitroBlock(ScriptRef key) {
  for (; key; key = key.Next()) {
    if (key.IsKeyword("TorqueMod")) {
      TorqueMod = key.GetFloat(0);
    } else if (key.IsKeyword("RegCoef")) {
      RegCoef = key.GetFloat(0);
      // Remembers that the file named the rate, so that ApplyNitroDefaults can restore it after
      // setting its own values.
      m_NitroRegFromFile = true;
    } else if (key.IsKeyword("UseCoef")) {
      UseCoef = key.GetFloat(0);
      m_NitroUseFromFile = true;
    }
  }
  // Called once after the whole block, so the order of RegCoef and UseCoef in the file does not
  // matter; the computer rider's limit needs both.
  ApplyNitroFileRates();
}

// The file's rates win over the gauge defaults, whenever those are set again.
void RaceCar::ApplyNitroFileRates() {
  if (m_NitroRegFromFile) {
    // A player's rating of 0.5 leaves RegCoef as it is, and 1.0 raises it by half. For a computer
    // rider, a RegCoef of 0.004 gives 0.0066, which the limit below cuts to 0.005 if UseCoef is
    // 0.01.
    m_NitroRegeneration = RegCoef * (IsAI() ? 1.65f : m_SelectedRatings.NitroAcceleration + 0.5f);
  }
  if (m_NitroUseFromFile) m_NitroConsumption = UseCoef;
  // A computer rider never regenerates faster than half its use.
  if (IsAI() && m_NitroRegeneration > UseCoef * 0.5f) m_NitroRegeneration = UseCoef * 0.5f;
}

void RaceCar::ParseCollisionArea(ScriptRef block) {
  CollisionArea area;
  area.name = block.GetString(0).c_str();
  // The keys may come in any order, and one that is absent leaves the area's initial value.
  for (ScriptRef key = block.Child(); key; key = key.Next()) {
    if (key.IsKeyword("Position")) area.position = vec3(key.GetFloat(0), key.GetFloat(1), key.GetFloat(2));
    if (key.IsKeyword("Size")) area.size = vec3(key.GetFloat(0), key.GetFloat(1), key.GetFloat(2));
    if (key.IsKeyword("BaseDirection")) area.baseDirection = vec3(key.GetFloat(0), key.GetFloat(1), key.GetFloat(2));
    if (key.IsKeyword("Color")) area.color = vec4(key.GetFloat(0), key.GetFloat(1), key.GetFloat(2), 1.0f);
  }
  // The file speaks metres.
  area.position *= 100.0f;
  // A size of 1.5 in the file becomes 150. The base direction is not a length and stays unscaled.
  area.size *= 100.0f;
  // Every block adds an entry, without comparing names, so reading the same file twice lists its
  // areas twice.
  m_CollisionAreas.push_back(area);
}

void RaceCar::ApplyDisplacement(float displacement) {
  // Without an engine nothing changes, m_MaxRPMSetting included.
  if (!m_pEngine) return;
  const bool turbo = m_pEngine->IsTurbo();
  float rpm = 0.0f, shape = 0.0f;
  if (turbo) {
    // The upper bound belongs to each step: a turbo engine of 1600 gets 6700 and one of 1601 gets
    // 6900. The shape stays 0 for turbo engines.
    rpm = displacement <= 1400.0f ? 6500.0f : displacement <= 1600.0f ? 6700.0f : displacement <= 2000.0f ? 6900.0f : 7200.0f;
  } else {
    // The same bounds with lower limits: 1600 without turbo gives 5800 and a shape of 0.6. The
    // shape has one step fewer and stays at 0.7 above 1600.
    rpm = displacement <= 1400.0f ? 5600.0f : displacement <= 1600.0f ? 5800.0f : displacement <= 2000.0f ? 6000.0f : 6300.0f;
    shape = displacement <= 1400.0f ? 0.5f : displacement <= 1600.0f ? 0.6f : 0.7f;
  }
  m_MaxRPMSetting = rpm;
  m_pEngine->SetMaxRPM(rpm);
  if (m_pGearbox) m_pGearbox->Init();
  m_pEngine->SetAuxRPM(0.0f);
  m_pEngine->SetSportMix(shape);
}

// ---- tuning set-up and curves ----

void RaceCar::ApplyTuningSetup() {
  if (!m_HasTuningSetup) return;
  static constexpr float kRising[7] = {0.0f, 0.17f, 0.33f, 0.5f, 0.67f, 0.83f, 1.0f};
  static constexpr float kFalling[7] = {1.0f, 0.83f, 0.67f, 0.5f, 0.33f, 0.17f, 0.0f};
  static constexpr float kTransfer[7] = {1.0f, 0.9f, 0.8f, 0.7f, 0.6f, 0.5f, 0.4f};
  // Returns the step if it lies within 0 to 6, otherwise -1. The tables have seven entries, so
  // this check guards the indexing, and a setting outside the range leaves its part untouched.
  const auto step = [this](int i) { return m_TuningSetup[i] >= 0 && m_TuningSetup[i] <= 6 ? m_TuningSetup[i] : -1; };
  // The size of this step plays no part: any valid value clears the engine tuning.
  if (step(0) >= 0) {
    ApplyEngineTuning(0.0f, 0.0f);
    ResetEngineTuning();
  }
  if (step(1) >= 0) SetBrakeStrengthSetting(kRising[step(1)]);
  // The balance runs against its step: step 0 gives 1 and step 5 gives 0.17.
  if (step(2) >= 0) SetBrakeBalance(kFalling[step(2)]);
  if (step(3) >= 0 && m_pGearbox) m_pGearbox->SetGearRatio(kRising[step(3)]);
  if (step(4) >= 0) SetSteerSpeedSetting(kRising[step(4)]);
  // The split never falls below 0.4, which step 6 gives; step 0 gives 1.
  if (step(5) >= 0) SetDriveSplit(kTransfer[step(5)]);
  // The step itself is the gearbox mode here, not an index into a table, so 3 to 6 are ignored
  // although the check above admits them.
  if (step(6) >= 0 && step(6) <= 2 && m_pGearbox) m_pGearbox->SetMode(step(6));
}

void RaceCar::LoadCurves() {
  // The base class goes first, so the race car's own curves are set on top of whatever it loads.
  Car::LoadCurves();
  CurveManager* curves = CurveManager::Get();
  if (!curves) return;
  m_SlideCoeffCurve = curves->GetCurve(EngineOffRoad::kSlideCurveName);
  m_MaxAngVelYCurve = curves->GetCurve("car_max_ang_vel_y");
  m_DriftPowerTransferCurve = curves->GetCurve("drift_power_transfer");
  m_DriveGlueCurve = curves->GetCurve("drive_glue");
  // The slide curve is kept by the car and also handed to the engine. The cast skips a missing
  // engine and one of another kind.
  if (auto* engine = dynamic_cast<EngineOffRoad*>(m_pEngine)) engine->SetSlideCoeffCurve(m_SlideCoeffCurve);
}

// ---- difficult surfaces ----

void RaceCar::LoadDifficultSurfaces() {
  ScriptRef root = LoadScript(kDifficultSurfacesFile);
  for (ScriptRef block = root; block; block = block.Next()) {
    if (!block.IsKeyword("Surface")) continue;
    // A fresh entry for each block, so no value carries over from the surface before it; keys left
    // out keep the initial values.
    DifficultSurface surface;
    for (ScriptRef key = block.Child(); key; key = key.Next()) {
      if (key.IsKeyword("TargetSpeedKMH")) surface.TargetSpeedKMH = key.GetFloat(0);
      if (key.IsKeyword("EnginePowerMul")) surface.EnginePowerMul = key.GetFloat(0);
      if (key.IsKeyword("SlowingFactor")) surface.SlowingFactor = key.GetFloat(0);
      if (key.IsKeyword("SlowingTimeDelta")) surface.SlowingTimeDelta = key.GetFloat(0);
      if (key.IsKeyword("SlidingFrictionMul")) surface.SlidingFrictionMul = key.GetFloat(0);
    }
    const qrv::string name = block.GetString(0);
    // A zero would divide the car's power or the slowing by nothing.
    if (surface.EnginePowerMul == 0.0f || surface.SlowingTimeDelta == 0.0f) {
      CrashLogWarning("%s: surface \"%s\" refused: EnginePowerMul and SlowingTimeDelta must not be 0\n",
                      kDifficultSurfacesFile, name.c_str());
      // A refused block leaves the stored surface of that name as it was, and reading goes on with
      // the next block.
      continue;
    }
    for (int i = 0; i < kDifficultSurfaceCount; ++i) {
      // The name must match exactly, case included; an unknown one is dropped silently. The whole
      // entry is replaced, with its active flag, so this belongs before the car enters any
      // surface.
      if (std::strcmp(name.c_str(), kDifficultSurfaceNames[i]) == 0) m_DifficultSurfaces[i] = surface;
    }
  }
  root.Release();
}

int RaceCar::GetTerrainSurface(float x, float y, float z) {
  (void)y;
  const GameModeKelvo* mode = GetRaceMode();
  ILevel* level = GetLevel();
  // Without a mode, a level or a positive road map number the whole world counts as dirt.
  if (!mode || !level || mode->GetRoadMapId() <= 0) return kTerrainDirt;
  const int value = level->GetTerrainMapValue(mode->GetRoadMapId(), x, z);
  // The map is looked up by x and z alone. Values of 17 and more are taken as dirt.
  return value >= 17 ? kTerrainDirt : value;
}

void RaceCar::EnterDifficultSurface(int index) {
  // The active flag makes a second entry harmless: without it the power would be multiplied twice
  // and divided back once.
  if (index < 0 || index >= kDifficultSurfaceCount || m_DifficultSurfaces[index].active) return;
  m_DifficultSurfaces[index].active = true;
  // Scales Power in place, so each entry needs its matching leave. With a multiplier of 0.5, a
  // power of 200 falls to 100 and LeaveDifficultSurface brings it back to 200.
  Power *= m_DifficultSurfaces[index].EnginePowerMul;
}

void RaceCar::LeaveDifficultSurface(int index) {
  if (index < 0 || index >= kDifficultSurfaceCount || !m_DifficultSurfaces[index].active) return;
  m_DifficultSurfaces[index].active = false;
  // Undoes the scaling by division, which relies on the multiplier being the same as on entry and
  // not 0; the loader refuses a 0.
  Power /= m_DifficultSurfaces[index].EnginePowerMul;
}

void RaceCar::UpdateDifficultSurfaces(float dt) {
  if (IsSteeringInvertible()) return;
  const vec3 p = GetWorldPosition();
  const int terrain = GetTerrainSurface(p.x, p.y, p.z);
  // -1 matches no index, so on any terrain not listed below, such as metal, the loop leaves
  // whatever surface was active.
  int chosen = -1;
  if (terrain == kTerrainRespawnOptional || terrain == kTerrainDirt) chosen = kDifficultSand;
  if (terrain == kTerrainWater) chosen = kDifficultWater;
  if (terrain == kTerrainMud) chosen = kDifficultMud;
  // Entering and leaving are decided before the slowing, so a surface just entered already slows
  // the car in this step and one just left no longer does.
  for (int i = 0; i < kDifficultSurfaceCount; ++i) {
    if (i == chosen && !m_DifficultSurfaces[i].active) EnterDifficultSurface(i);
    if (i != chosen && m_DifficultSurfaces[i].active) LeaveDifficultSurface(i);
    const DifficultSurface& surface = m_DifficultSurfaces[i];
    // Slowing applies from the target speed upwards; below it the surface affects the engine power
    // alone.
    if (!surface.active || GetSpeedKmh() < surface.TargetSpeedKMH) continue;
    if (i == kDifficultRough) {
      UpdateRoughSurface();
      if (PressureDownInput > 0.0f) continue;
    }
    if (!HasPhysicsBind()) continue;
    IOdePhysicsBind* bind = OdePhysicsBind();
    // The share of speed lost in this step: a factor of 0.2 over a time of 0.5 with a dt of 0.01
    // gives 0.004.
    const float k = surface.SlowingFactor / surface.SlowingTimeDelta * dt;
    const vec3 v = bind->GetBodyVelocity(m_hChassisBody);
    // The loss is measured on the whole speed but taken along the car's nose: at a speed of 2000
    // and a share of 0.004, 8 comes off the forward part and sideways motion stays.
    bind->SetBodyVelocity(m_hChassisBody, v - GetForwardVector() * (v.Length() * k));
  }
}

int RaceCar::CountWheelsOnGround() {
  int count = 0;
  // An empty wheel slot counts as a wheel in the air, so the result can stay below four even on
  // flat ground.
  for (Wheel* wheel : m_apWheels) count += wheel && wheel->IsGrounded() ? 1 : 0;
  return count;
}

// ---- the player's extra lights ----

void RaceCar::CreateEerieLights() {
  m_EerieLights = EerieLightLists{};
  // The old lights are deleted before their pointers are cleared, so calling this again rebuilds
  // the set and does not add a second one.
  for (IGSObject* light : m_EerieLightObjects) DeleteOwnedObject(light->GetID());
  m_EerieLightObjects.clear();
  ScriptRef root = LoadScript(kEerieLightsFile);
  for (ScriptRef key = root; key; key = key.Next()) {
    const vec4 four(key.GetFloat(0), key.GetFloat(1), key.GetFloat(2), key.GetFloat(3));
    // The numbers are read for every key in both shapes; the names below decide which list takes
    // them.
    const vec3 three(key.GetFloat(0), key.GetFloat(1), key.GetFloat(2));
    if (key.IsKeyword("Light")) m_EerieLights.lights.push_back(four);
    if (key.IsKeyword("Color")) m_EerieLights.colors.push_back(four);
    if (key.IsKeyword("Target")) m_EerieLights.targets.push_back(three);
    if (key.IsKeyword("Scale")) m_EerieLights.scales.push_back(three);
  }
  root.Release();
  // Lights, colours and scales are matched by their order within their own kind: the third Light
  // takes the third Color and the third Scale, wherever they stand in the file. Targets are stored
  // but not applied here.
  for (size_t j = 0; j < m_EerieLights.lights.size(); ++j) {
    auto* light = dynamic_cast<LightObject*>(CreateOwnedObject(&LightObject::s_RTTI));
    // A light that could not be created leaves no gap, so positions in m_EerieLightObjects may
    // then differ from those in the lists.
    if (!light) continue;
    const vec4& entry = m_EerieLights.lights[j];
    // A light without its own colour or scale shines white at unit size.
    const vec4 color = j < m_EerieLights.colors.size() ? m_EerieLights.colors[j] : vec4(1.0f, 1.0f, 1.0f, 1.0f);
    const vec3 scale = j < m_EerieLights.scales.size() ? m_EerieLights.scales[j] : vec3(1.0f, 1.0f, 1.0f);
    light->EnableDynLight(true);
    light->SetWorldPosition(vec3(entry.x, entry.y, entry.z));
    light->SetLocalScale(scale);
    light->SetColor(vec3(color.x, color.y, color.z));
    // The fourth number of a Light is its intensity and the first three are its world position.
    // The fourth number of a Color is not used.
    light->SetIntensity(entry.w);
    light->SetLightType(ELightType_Eerie);
    m_EerieLightObjects.push_back(light);
  }
}

// ---- the vehicle parameters of the process ----

VehicleParams& GetVehicleParams() { return race_car_params::g_VehicleParams; }
// Puts the loaded flag back along with the values, which lets the next ReadVehicleParamsFile read
// a file again.
void ResetVehicleParams() { race_car_params::g_VehicleParams = VehicleParams{}; }

namespace race_car_params {
void ReadVehicleParamsKey(VehicleParams& p, const ScriptRef& key) {
  // Fills a fixed number of floats from the key's arguments; the count passed in must not exceed
  // the length of the array.
  const auto floats = [&key](float* out, int count) {
    for (int i = 0; i < count; ++i) out[i] = key.GetFloat(i);
  };
  struct Single {
    const char* name;
    float VehicleParams::*member;
  };
  static constexpr Single kSingles[] = {
      {"FallFactor", &VehicleParams::FallFactor},
      {"FallFactorBarrierMult", &VehicleParams::FallFactorBarrierMult},
      {"ExplodeFactor", &VehicleParams::ExplodeFactor},
      {"LandFallFactorMultiplier", &VehicleParams::LandFallFactorMultiplier},
      {"LooseControlFactor", &VehicleParams::LooseControlFactor},
      {"CrashSpeedReduction", &VehicleParams::CrashSpeedReduction},
      {"CrashSpeedReductionTreshold", &VehicleParams::CrashSpeedReductionTreshold},
      {"CollisionShakeTreshold", &VehicleParams::CollisionShakeTreshold},
      {"BarrierRotationMultiplier", &VehicleParams::BarrierRotationMultiplier},
      {"BarrierGlueForce", &VehicleParams::BarrierGlueForce},
      {"BarrierSpeedAbsorber", &VehicleParams::BarrierSpeedAbsorber},
      {"BarrierCamShakeMultiplier", &VehicleParams::BarrierCamShakeMultiplier},
      {"BarrierCamShakeScrapeMultiplier", &VehicleParams::BarrierCamShakeScrapeMultiplier},
      {"SlowMotionOnCrashTimeMult", &VehicleParams::SlowMotionOnCrashTimeMult},
      {"PhysicsMass", &VehicleParams::PhysicsMass},
      {"RespawnScreenDelay", &VehicleParams::RespawnScreenDelay},
  };
  // A name in this table is stored as it stands in the file, while keys that need several numbers,
  // a flag or a conversion are handled one by one below.
  for (const Single& single : kSingles) {
    if (key.IsKeyword(single.name)) p.*(single.member) = key.GetFloat(0);
  }
  if (key.IsKeyword("BadLandingSlowdown")) floats(p.BadLandingSlowdown, 5);
  if (key.IsKeyword("TreesCollisionMult")) floats(p.TreesCollisionMult, 2);
  if (key.IsKeyword("PhysicsFriction")) floats(p.PhysicsFriction, 2);
  if (key.IsKeyword("GlowPostProcess")) floats(p.GlowPostProcess, 6);
  if (key.IsKeyword("MotionBlurPostProcess")) floats(p.MotionBlurPostProcess, 6);
  if (key.IsKeyword("PhysicsMassScale")) p.PhysicsMassScale = key.GetVec3(0);
  if (key.IsKeyword("PhysicsMassShift")) p.PhysicsMassShift = key.GetVec3(0);
  if (key.IsKeyword("BlackBeltsOnDeath")) p.BlackBeltsOnDeath = key.GetVec3(0);
  // Stored converted, unlike the other single values: 36 in the file becomes about 1000.
  if (key.IsKeyword("BarrierSpeedLimit")) p.BarrierSpeedLimit = key.GetFloat(0) * 27.7778f;
  if (key.IsKeyword("BarrierEnableSelfTurning")) p.BarrierEnableSelfTurning = key.GetInt(0) != 0;
  if (key.IsKeyword("EnableDamagePostProcess")) p.EnableDamagePostProcess = key.GetInt(0) != 0;
  if (key.IsKeyword("EnablePostCrashTimeSpeedUp")) p.EnablePostCrashTimeSpeedUp = key.GetInt(0) != 0;
  if (key.IsKeyword("EvaluationFunction")) {
    // The words are compared exactly: "pow" is not "POW".
    const qrv::string word = key.GetString(0);
    // A word that matches none of the three, an empty one included, selects the linear function,
    // so the pointer is valid after this key.
    p.EvaluationFunction = std::strcmp(word.c_str(), "POW") == 0    ? &Pow2
                           : std::strcmp(word.c_str(), "SIN") == 0  ? &Sin
                           : std::strcmp(word.c_str(), "ASIN") == 0 ? &Asin
                                                                    : &Linear;
  }
}
}  // namespace race_car_params

void ReadVehicleParamsFile(const char* fileName) {
  VehicleParams& params = GetVehicleParams();
  // The parameters are shared by the whole process, so the first call decides: later calls return
  // at once, even with another file name.
  if (params.loaded) return;
  // Set before the file is opened, so a file that yields nothing is not tried again until
  // ResetVehicleParams.
  params.loaded = true;
  // Makes the function callable even if the file has no EvaluationFunction key.
  if (!params.EvaluationFunction) params.EvaluationFunction = &race_car_params::Linear;
  // A null name is replaced by an empty one, since adding a null pointer to a std::string is
  // undefined.
  ScriptRef root = LoadScript((std::string(kVehicleParamsFolder) + (fileName ? fileName : "")).c_str());
  for (ScriptRef key = root; key; key = key.Next()) race_car_params::ReadVehicleParamsKey(params, key);
  root.Release();
}

// ---- rough ground ----

void RaceCar::UpdateRoughSurface() {
  // The rumble comes before the wheel test, so the player feels it even when the car is not
  // standing on all four wheels.
  if (!IsAI()) {
    if (auto* feedback = dynamic_cast<KelvoForceFeedbackManager*>(GetForceFeedbackManager())) {
      feedback->PlayRumble(0.0f, 0.1f, 0.0f, m_RumbleStrength);
    }
  }
  if (CountWheelsOnGround() != 4 || !HasPhysicsBind()) return;
  // Now and then the ground knocks the car about its long axis.
  if (!(RaceRandom().FloatInRange(0.0f, 10.0f) > 5.0f)) return;
  // Reached by about half of the calls that get past the wheel test. The knock goes to either side
  // with equal chance, at a rate between 10 and 20.
  const float sign = RaceRandom().Int(2) == 0 ? -1.0f : 1.0f;
  const float magnitude = RaceRandom().FloatInRange(10.0f, 20.0f);
  IOdePhysicsBind* bind = OdePhysicsBind();
  const vec3 axis = GetForwardVector();
  const vec3 w = bind->GetBodyAngularVelocity(m_hChassisBody);
  // Replaces the spin about the forward axis and leaves the other two parts alone. With a present
  // spin of 3 and a target of -15 it adds -18 along the axis, so repeated knocks do not build up.
  // This holds as long as the axis has unit length.
  bind->SetBodyAngularVelocity(m_hChassisBody, w + axis * (sign * magnitude - Dot(w, axis)));
}
