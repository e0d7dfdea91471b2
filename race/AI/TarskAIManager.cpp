/*
 * Tunes and paces the AI racers of a race. Presets are read from a script into a shared map, and
 * one of them, with the race's own record, yields a reference time that becomes the racers'
 * difficulty and target times. During the race, Update reads the player's place, steers the
 * best-placed AI rival towards its target time, spaces the other AI racers behind one another, and
 * fades the place labels. The methods meet in m_Racers, which has to be filled before presets,
 * times or labels are applied, and in the controllers' speed fields, which are written anew as the
 * race runs. TakeRacers covers the case where the racers come into being after the manager was set
 * up.
 */
#include "race/AI/TarskAIManager.h"

#include <algorithm>
#include <cmath>
#include <cwctype>
#include <vector>

#include "foundation/Math/MathHelpers.h"
#include "foundation/Random.h"
#include "games/GameEngine/EngineServices.h"
#include "games/GameEngine/GameClassLookup.h"
#include "foundation/ScriptCache.h"
#include "games/RoriRUR/Game/Save/RunState.h"
#include "games/RoriRUR/Game/Game/BrimelGame.h"
#include "platform/engine/level/control_object.h"
#include "platform/engine/level/level.h"
#include "platform/engine/core/object_manager.h"
#include "platform/engine/media/fx_manager.h"
#include "platform/engine/core/profiler.h"
#include "platform/engine/services/tools.h"
#include "race/AI/TarskAIController.h"
#include "race/AI/TarskAIControllerVariants.h"
#include "race/AI/TarskAIVehicle.h"
#include "race/AI/TarskPathManager.h"
#include "race/Game/KelvoGame.h"
#include "race/GameModes/GameModeKelvo.h"
#include "race/GameModes/GameModeKelvoSimpleRace.h"
#include "race/Progression/Garage/CarInfo.h"
#include "race/Progression/Garage/GarageFaces.h"
#include "race/RaceCar/RaceCar.h"
#include "race/RaceCar/RaceCarCasts.h"
#include "race/Track/Sensors/GateSensors.h"

CRTTIGameScript<TarskAIManager> TarskAIManager::s_RTTI("TarskAIManager", TarskAIManager::kClassId, &NoRTTIFields,
                                                       &GameObject::s_RTTI);

namespace tarsk_ai_presets {

using PresetMap = std::map<std::string, TarskAIPreset>;

// Built on first use, so it does not depend on the order in which static objects are made. It is
// shared by all managers and lasts until ResetPresets.
PresetMap& Presets() {
  static PresetMap presets;
  return presets;
}

// A parameter of another kind, or a missing one, reads as 0.
float FloatAt(const ScriptRef& key, int n) {
  const CWVPARSE_PARAM* param = key.Get()->Param(n);
  return param && param->kind == CWVPARSE_KIND_FLOAT ? key.GetFloat(n) : 0.0f;
}
int IntAt(const ScriptRef& key, int n) {
  const CWVPARSE_PARAM* param = key.Get()->Param(n);
  return param && param->kind == CWVPARSE_KIND_INT ? key.GetInt(n) : 0;
}
// All three values are overwritten, so a key with fewer parameters sets the rest to 0 and not to
// the preset's default.
void ReadThree(const ScriptRef& key, std::array<float, 3>& values) {
  for (int i = 0; i < 3; ++i) values[static_cast<size_t>(i)] = FloatAt(key, i);
}

void ReadPresetKey(const ScriptRef& key, TarskAIPreset& preset) {
  // Each number is a slot of carTuning, which CreateAICarInfo copies in order onto a car's
  // statistics. Slot 3 has no keyword and keeps its default.
  static constexpr std::pair<const char*, size_t> kTuning[] = {
      {"CarAcceleration", 0}, {"CarNitroAcceleration", 1}, {"CarMaxSpeed", 2},        {"CarTraction", 4},
      {"CarNitroCapacity", 5}, {"CarCrashDurability", 6},  {"CarAirTurn", 7},        {"TrickEffectiveness", 8}};
  for (const auto& [name, index] : kTuning) {
    if (key.IsKeyword(name)) {
      preset.carTuning[index] = FloatAt(key, 0);
      return;
    }
  }
  // A keyword that matches none of these is passed over, and a value without a key keeps the
  // default of TarskAIPreset.
  if (key.IsKeyword("AllowedSpeeds")) {
    preset.minSpeed = FloatAt(key, 0);
    preset.maxSpeed = FloatAt(key, 1);
  } else if (key.IsKeyword("SetDifficulty")) {
    ReadThree(key, preset.difficulty);
  } else if (key.IsKeyword("SetDifficultySCH")) {
    ReadThree(key, preset.stuntSkill);
  } else if (key.IsKeyword("ReferenceTimeDifficultyMult")) {
    ReadThree(key, preset.referenceTimeMult);
  } else if (key.IsKeyword("MaxPlaceAdvancePerLap")) {
    preset.maxPlaceAdvance = IntAt(key, 0);
    preset.maxPlaceAdvanceValue = FloatAt(key, 1);
  } else if (key.IsKeyword("HandicapMult")) {
    preset.handicapMult = FloatAt(key, 0);
  } else if (key.IsKeyword("TimeDifferncePerKM")) {
    preset.timeDifferencePerKM = FloatAt(key, 0);
  } else if (key.IsKeyword("UseHandicap")) {
    preset.useHandicap = IntAt(key, 0) != 0;
  }
}

void LoadPresets() {
  ScriptRef root = LoadScript(TarskAIManager::kPresetFile);
  for (ScriptRef key = root; key; key = key.Next()) {
    if (!key.IsKeyword("Preset")) continue;
    const CWVPARSE_PARAM* param = key.Get()->Param(0);
    TarskAIPreset preset;
    preset.name = param && param->kind == CWVPARSE_KIND_STRING ? key.GetString(0).c_str() : "";
    for (ScriptRef child = key.Child(); child; child = child.Next()) ReadPresetKey(child, preset);
    // A later preset of the same name replaces the earlier one.
    Presets()[preset.name] = preset;
  }
  root.Release();
}

// The manager's frame, timed by the host's profiler.
class ProfilerSection {
 public:
  explicit ProfilerSection(const char* name) : id_(engine::Profiler().RegisterCounter(name)) {
    engine::Profiler().OpenSection(id_);
  }
  ~ProfilerSection() { engine::Profiler().CloseSection(id_); }
  // A copy would close the same section twice.
  ProfilerSection(const ProfilerSection&) = delete;
  ProfilerSection& operator=(const ProfilerSection&) = delete;

 private:
  int id_;
};

// 0, 1 or 2; anything else plays as easy.
int LevelOf(const ITarskAIRaceInfo* race) {
  // The result indexes the three-value arrays of presets and records, so it has to stay within 0
  // to 2.
  const int level = race ? race->GetDifficultyLevel() : 0;
  return level >= 0 && level <= 2 ? level : 0;
}

}  // namespace tarsk_ai_presets

// Falls back to "default" for an unknown name and builds that one if the script has none, so the
// recursion goes one level deep at most. The reference points into the map: adding presets leaves
// it valid, ResetPresets does not.
const TarskAIPreset& TarskAIManager::FindPreset(const std::string& name) {
  auto& presets = tarsk_ai_presets::Presets();
  if (presets.empty()) tarsk_ai_presets::LoadPresets();
  const auto found = presets.find(name);
  if (found != presets.end()) return found->second;
  if (name == "default") {
    TarskAIPreset preset;
    preset.name = "default";
    return presets[name] = preset;
  }
  return FindPreset("default");
}

// The next FindPreset or SetupForRace finds the map empty and reads the script again.
void TarskAIManager::ResetPresets() { tarsk_ai_presets::Presets().clear(); }

// A name given by the race wins over the one that goes with its type.
std::string TarskAIManager::PresetNameFor(const std::string& racePreset, int raceType) {
  if (!racePreset.empty()) return racePreset;
  switch (raceType) {
    case 0:
    case 4: return "race";
    case 1: return "detonator";
    case 2: return "stunt";
    case 8: return "arena";
    case 9: return "eliminator";
    default: return "default";
  }
}

// Sorting by object id keeps the order of m_Racers, and with it the order of random draws in
// StartRace, independent of memory addresses; the pointer only breaks ties. The comparison calls
// into the racers, so a racer must still exist when it is looked up or erased, and its id must not
// change while it is a key.
bool TarskAIManager::RacerOrder::operator()(IRaceModeRacer* a, IRaceModeRacer* b) const {
  IGSObject* first = a ? a->GetRacerObject() : nullptr;
  IGSObject* second = b ? b->GetRacerObject() : nullptr;
  const int firstId = first ? first->GetID() : 0;
  const int secondId = second ? second->GetID() : 0;
  if (firstId != secondId) return firstId < secondId;
  return std::less<IRaceModeRacer*>()(a, b);
}

// The race's record goes when the logic reloads (a profile signing in
// rebuilds it), so it is asked for by id each time.
IGSObject* TarskAIManager::Race() const {
  // Without an id there is nothing to look up, so the pointer is returned as it stands. Otherwise
  // it is only compared with the object found, and a race that is gone reads as null.
  if (!m_Race || m_RaceId == 0) return m_Race;
  return engine::ObjectManager().FindObjectByID(m_RaceId) == m_Race ? m_Race : nullptr;
}

int TarskAIManager::GetDifficultyLevel() const {
  return tarsk_ai_presets::LevelOf(dynamic_cast<const ITarskAIRaceInfo*>(Race()));
}

// Serves the player as well as the AI, since progress is kept in the common controller class.
// ControllerOf narrows the result to AI controllers.
TarskVehicleController* TarskAIManager::AnyControllerOf(IRaceModeRacer* racer) {
  return racer ? race_casts::LiveCast<TarskVehicleController>(racer->GetController()) : nullptr;
}

TarskAIController* TarskAIManager::ControllerOf(IRaceModeRacer* racer) {
  return race_casts::LiveCast<TarskAIController>(AnyControllerOf(racer));
}

// UpdatePack also asks for places -1 and -2, so GetRacer has to take an index below zero.
TarskAIController* TarskAIManager::AIControllerAtPlace(GameModeKelvo* mode, int index) {
  IRaceModeRacer* racer = mode ? mode->GetRacer(index) : nullptr;
  return racer && racer->IsAIRacer() ? ControllerOf(racer) : nullptr;
}

// Length of the whole race, all loops together: 3 loops of 200000 give 600000. It is 0 without a
// mode or path, and a caller that divides by it or builds on it has to allow for that.
float TarskAIManager::RaceLength() const {
  GameModeKelvo* mode = CurrentRaceMode();
  auto* path = mode ? race_casts::LiveCast<TarskPathManager>(mode->GetPathManager()) : nullptr;
  return path ? static_cast<float>(mode->GetLoopsToFinish()) * path->m_OpenRouteLength : 0.0f;
}

void TarskAIManager::CollectRacers() {
  // Goes before the clear, which would throw away the only record of the label effects.
  DestroyPlaceLabels();
  m_Racers.clear();
  GameModeKelvo* mode = CurrentRaceMode();
  if (!mode) return;
  for (IRaceModeRacer* racer : mode->GetRacers()) {
    // Only racers with the ITarskAIRacer face get in, which is why other methods use the result of
    // that cast without a null check.
    if (racer->IsAIRacer() && dynamic_cast<ITarskAIRacer*>(racer)) m_Racers[racer] = PlaceLabel{};
  }
}

void TarskAIManager::SetupForRace(IGSObject* race) {
  GameModeKelvo* mode = CurrentRaceMode();
  const int type = mode ? mode->GetGameModeType() : -1;
  // Other modes leave the manager as it was, so Update goes on doing nothing if no presets were
  // applied before.
  if (type != 0 && type != 1 && type != 2 && type != 8 && type != 9) return;
  m_Race = race;
  m_RaceId = race ? race->GetID() : 0;
  if (tarsk_ai_presets::Presets().empty()) tarsk_ai_presets::LoadPresets();
  // Loaded before the racers are set up, because CreatePlaceLabels makes nothing without the
  // template. A template already held is kept for the next race.
  if (m_PlaceLabelFX <= 0 && g_pTools) m_PlaceLabelFX = g_pTools->LoadEffectFile(kPlaceLabelFile);
  CollectRacers();
  SetupPresetsForRace(race);
  // Switched off, the racers still get their preset and reference time once; only the work in
  // Update stops.
  if (g_BrimelGameState.debug.DisableAIManager) {
    ReapplyPresets();
    m_Enabled = false;
  } else {
    m_Enabled = true;
  }
}

void TarskAIManager::SetupPresetsForRace(IGSObject* race) {
  GameModeKelvo* mode = CurrentRaceMode();
  const auto* info = dynamic_cast<const ITarskAIRaceInfo*>(race);
  m_PresetName = PresetNameFor(info ? info->GetAIPresetName() : std::string(), mode ? mode->GetGameModeType() : 0);
  // A name missing from the script ends the setup here, without the fallback of FindPreset, and
  // m_PresetsApplied is not set.
  if (!tarsk_ai_presets::Presets().count(m_PresetName)) return;
  ApplyPresetToRacers();
  ComputeReferenceTime(race);
  CreatePlaceLabels();
  m_PresetsApplied = true;
}

void TarskAIManager::ReapplyPresets() {
  for (const auto& [racer, label] : m_Racers) {
    TarskAIController* controller = ControllerOf(racer);
    if (!controller) continue;
    dynamic_cast<ITarskAIRacer*>(racer)->ApplyPreset(m_PresetName);
    // Whatever the last race's finish left of power and revolution limit.
    if (auto* car = dynamic_cast<RaceCar*>(racer)) {
      car->Power = car->m_BasePower;
      car->SetEngineMaxRPM(car->m_MaxRPMSetting);
    }
    // A value of -1 means that no speed is forced; Update writes the same one each frame.
    controller->m_ForcedSpeed = -1.0f;
    controller->m_SpeedBonus = 0.0f;
  }
  // Comes last, so that the difficulty worked out from the reference time is set after the preset
  // and not before it.
  ComputeReferenceTime(Race());
}

// Picks the reference time from the first source that has one: a fixed time in the race's record,
// the record's multiplier, a fixed time of the race itself, or the preset's multiplier. Then it
// turns the time into a difficulty and hands out the targets. Without race info the time from
// before stays in force.
void TarskAIManager::ComputeReferenceTime(IGSObject* race) {
  const TarskAIPreset& preset = FindPreset(m_PresetName);
  const auto* info = dynamic_cast<const ITarskAIRaceInfo*>(race);
  const int level = tarsk_ai_presets::LevelOf(info);
  const auto index = static_cast<size_t>(level);
  // Cleared because only a record with a fixed time brings steps; otherwise an earlier race's
  // steps would carry over.
  m_RefTimeStep = 0.0f;
  m_MaxRefTimeSteps = 0;
  if (info) {
    if (const ITarskAIRaceInfo::Record* record = info->GetAIRecord()) {
      if (record->fixedReferenceTime[index] > 0.0f) {
        m_ReferenceTime = record->fixedReferenceTime[index];
        m_RefTimeStep = record->timeStep;
        m_MaxRefTimeSteps = record->stepCount;
      } else {
        // A base of 200, a multiplier of 1.1 and a factor of 1 give 220.
        m_ReferenceTime =
            info->GetBaseReferenceTime() * record->referenceTimeMult[index] * info->GetReferenceTimeFactor();
      }
    } else {
      float t = info->GetFixedReferenceTime(level);
      if (!(t > 0.0f)) t = info->GetBaseReferenceTime() * preset.referenceTimeMult[index];
      m_ReferenceTime = t * info->GetReferenceTimeFactor();
      GameModeKelvo* mode = CurrentRaceMode();
      if (mode && mode->HasMutatorNamed("BoostMadness")) m_ReferenceTime *= 0.9f;
    }
  }
  if (m_ReferenceTime > 0.0f) {
    // Average speed needed to meet the time, turned from cm/s into km/h: 600000 in 180 seconds is
    // about 3333, or 120 km/h. With allowed speeds of 100 to 150 that makes a difficulty of 0.4.
    const float speed = RaceLength() / m_ReferenceTime * 0.036f;
    const float span = preset.maxSpeed - preset.minSpeed;
    // Equal speed limits would divide by zero, so the difficulty is then simply 0 or 1.
    const float difficulty = span == 0.0f ? (speed >= preset.maxSpeed ? 1.0f : 0.0f)
                                          : std::clamp((speed - preset.minSpeed) / span, 0.0f, 1.0f);
    for (const auto& [racer, label] : m_Racers) {
      if (ControllerOf(racer)) dynamic_cast<ITarskAIRacer*>(racer)->SetDifficulty(difficulty);
    }
  }
  // Needed before SetStuntTarget, which divides by the target times set here.
  SetReferenceTimes();
  GameModeKelvo* mode = CurrentRaceMode();
  if (mode && mode->GetGameModeType() == 2) SetStuntTarget(preset, level);
}

void TarskAIManager::SetStuntTarget(const TarskAIPreset& preset, int level) {
  const auto* info = dynamic_cast<const ITarskAIRaceInfo*>(Race());
  GameModeKelvo* mode = CurrentRaceMode();
  if (!mode) return;
  const auto index = static_cast<size_t>(level);
  const ITarskAIRaceInfo::Record* record = info ? info->GetAIRecord() : nullptr;
  const int loops = mode->GetLoopsToFinish();
  // A fixed target covers the whole race and is not multiplied by the loops, unlike the one worked
  // out below.
  if (record && record->fixedStuntTarget[index] > 0.0f) {
    m_StuntTarget = static_cast<int>(record->fixedStuntTarget[index]);
  } else {
    int points = info ? info->GetStuntPoints() : -1;
    // The value -1 stands for "not given", so the points are counted from the level's sensors. A
    // given 0 is kept.
    if (points == -1) points = CountStuntPoints();
    const float factor = record ? record->stuntPointsMult[index] : preset.stuntSkill[index];
    // The share of one loop is cut to a whole number before the loops are applied: 1250 * 0.33 =
    // 412.5 becomes 412, and 3 loops make 1236.
    m_StuntTarget = static_cast<int>(static_cast<float>(points) * factor) * loops;
  }
  for (const auto& [racer, label] : m_Racers) {
    auto* controller = race_casts::LiveCast<TarskAIControllerSCH>(AnyControllerOf(racer));
    if (controller && controller->m_TargetTime > 0.0f) {
      // A target of 1236 over 180 seconds is about 6.9 points a second, the rate that the stunt
      // controller's CheckBoostfeats pays out.
      controller->m_PointsPerSecond = static_cast<float>(m_StuntTarget) / controller->m_TargetTime;
    }
  }
}

int TarskAIManager::CountStuntPoints() const {
  GameModeKelvo* mode = CurrentRaceMode();
  ILevel* level = GetLevel();
  IRaceBoostFeatManager* feats = mode ? mode->GetBoostFeatManager() : nullptr;
  if (!level || !feats) return 0;
  // Counted in the points the rider scores for the same feats (each feat's
  // own points, not its boost value), or the AI's pace would be set by
  // points no rider can earn.
  int points = 0;
  for (IGSObject* object : level->GetObjectsOfClass(&sensor_BoostFeat::s_RTTI)) {
    auto* sensor = dynamic_cast<sensor_BoostFeat*>(object);
    if (sensor) points += static_cast<int>(feats->GetFeatPoints(sensor->GetFeatId()));
  }
  return points;
}

void TarskAIManager::SetReferenceTimes() {
  // Each race off the podium changes the target by one step: 180 with a step of 0.02 and a streak
  // of 3 gives 190.8. The floor of 1 keeps later divisions by the target valid.
  const float target = m_ReferenceTime * (1.0f + m_RefTimeStep * static_cast<float>(m_NonPodiumStreak));
  for (const auto& [racer, label] : m_Racers) {
    if (TarskAIController* controller = ControllerOf(racer)) controller->m_TargetTime = std::max(target, 1.0f);
  }
}

void TarskAIManager::StartRace() {
  GameModeKelvo* mode = CurrentRaceMode();
  if (!mode) return;
  // The player's place is read further down, so the places are brought up to date first.
  mode->UpdatePlaces(false);
  TakeRacers();
  ReapplyPresets();
  IRaceModeRacer* player = GetPlayerVehicle();
  m_PlayerPlace = player ? player->GetPlace() : m_PlayerPlace;
  // A start time of 0 counts as "not started" in UpdateRival and UpdatePlaceLabels.
  m_StartTime = static_cast<float>(GetTime());
  for (const auto& [racer, label] : m_Racers) ShowPlaceLabel(racer);
  for (const auto& [racer, label] : m_Racers) {
    // Up to one hundredth of the race, more or less, so that UpdatePack does not space the racers
    // evenly.
    if (TarskAIController* controller = ControllerOf(racer)) controller->m_PaceJitter = RaceRandom().FloatInRange(-0.01f, 0.01f);
  }
}

// The race mode makes its racers after it set the manager up (and a load
// empties the field); a manager that has not seen them yet takes them now
// and tunes them.
void TarskAIManager::TakeRacers() {
  if (!m_Racers.empty()) return;
  CollectRacers();
  // SetupPresetsForRace makes the labels itself, so only a manager already tuned has to ask for
  // them here.
  if (!m_PresetsApplied) SetupPresetsForRace(Race());
  else CreatePlaceLabels();
}

void TarskAIManager::ApplyPresetToRacers() {
  for (const auto& [racer, label] : m_Racers) {
    if (ControllerOf(racer)) dynamic_cast<ITarskAIRacer*>(racer)->ApplyPreset(m_PresetName);
  }
}

// Unlike StartRace, this draws no new pace jitter and leaves m_StartTime alone, so a loaded race
// goes on with the values it had.
void TarskAIManager::ResumeRace() {
  TakeRacers();
  // The tuning the racers were made with; what the race changed since (the
  // speeds, the pace, the power) came back with each racer.
  ApplyPresetToRacers();
  for (const auto& [racer, label] : m_Racers) ShowPlaceLabel(racer);
}

IRaceModeRacer* TarskAIManager::GetPlayerVehicle() const {
  GameModeKelvo* mode = CurrentRaceMode();
  IRaceModeRacer* player = mode ? mode->GetLocalRacer() : nullptr;
  // A player without a controller counts as no player, so whoever gets a non-null result can read
  // the controller's progress without another check.
  return AnyControllerOf(player) ? player : nullptr;
}

IRaceModeRacer* TarskAIManager::GetRivalAI() const {
  GameModeKelvo* mode = CurrentRaceMode();
  if (!mode) return nullptr;
  // The rival is the leader, or the second racer when the player leads. It depends on
  // m_PlayerPlace, which Update therefore refreshes before UpdateRival.
  IRaceModeRacer* rival = mode->GetRacer(m_PlayerPlace == 0 ? 1 : 0);
  return rival && rival->IsAIRacer() && ControllerOf(rival) ? rival : nullptr;
}

float TarskAIManager::GetPlayerDistance(IRaceModeRacer* a, IRaceModeRacer* b) const {
  if (!a) a = GetPlayerVehicle();
  IControlObject* first = a ? a->GetRacerBody() : nullptr;
  IControlObject* second = b ? b->GetRacerBody() : nullptr;
  return first && second ? (first->GetWorldPosition() - second->GetWorldPosition()).Length() : 0.0f;
}

// Turns a signed share of the race into a distance, positive when the racer is ahead of the other.
// In a race of 600000, a share of 0.01 gives 6000 along the line. A share of 0.002 would give
// 1200, which is below 3000, so the straight distance between the two is used with the same sign.
float TarskAIManager::FractionToDistance(float fraction, IRaceModeRacer* racer, IRaceModeRacer* other) const {
  const float length = RaceLength();
  IControlObject* own = racer ? racer->GetRacerBody() : nullptr;
  IControlObject* theirs = other ? other->GetRacerBody() : nullptr;
  if (!own || !theirs) return length * fraction;
  if (length * std::fabs(fraction) >= 3000.0f) return length * fraction;
  if (fraction != 0.0f) return static_cast<float>(Sign(fraction)) * GetPlayerDistance(racer, other);
  // Side by side on the line: which one is ahead along their shared heading.
  const vec3 r = theirs->GetWorldPosition() - own->GetWorldPosition();
  vec3 heading = own->GetForwardVector() + theirs->GetForwardVector();
  if (heading.Length() > 0.0f) heading.Normalize();
  const float theirView = Dot(r * -1.0f, theirs->GetForwardVector());
  const float ownView = Dot(r, own->GetForwardVector());
  // The two views differ in sign when the racers agree on who is in front. With the other racer
  // 200 ahead along the shared heading the result is -200. If each sees the other in front, or
  // each behind, it is 0.
  return (theirView < 0.0f) != (ownView < 0.0f) ? -Dot(heading, r) : 0.0f;
}

// Compares positions on the lap, not in the race, so a lapped racer nearby counts as near. With 3
// laps and progress of 0.70 against 0.40, the difference is 0.9 of a lap, which wraps to 0.1 of a
// lap behind.
float TarskAIManager::GetPlayerPathDistance(IRaceModeRacer* racer) const {
  GameModeKelvo* mode = CurrentRaceMode();
  IRaceModeRacer* player = GetPlayerVehicle();
  TarskVehicleController* own = AnyControllerOf(racer);
  TarskVehicleController* theirs = AnyControllerOf(player);
  if (!mode || !own || !theirs || mode->GetLoopsToFinish() <= 0) return 0.0f;
  const float laps = static_cast<float>(mode->GetLoopsToFinish());
  float x = laps * (own->m_Progress - theirs->m_Progress);
  x -= std::floor(x);
  if (x > 0.5f) x -= 1.0f;
  return FractionToDistance(x / laps, racer, player);
}

float TarskAIManager::GetRemainingDistance(IRaceModeRacer* racer) const {
  TarskVehicleController* controller = AnyControllerOf(racer);
  return controller ? RaceLength() * (1.0f - controller->m_Progress) : 0.0f;
}

void TarskAIManager::Update() {
  GameModeKelvo* mode = CurrentRaceMode();
  IRaceModeRacer* player = GetPlayerVehicle();
  if (!m_PresetsApplied || !m_Enabled || !player || !mode) return;
  const tarsk_ai_presets::ProfilerSection section(kUpdateProfilerZone);
  for (const auto& [racer, label] : m_Racers) {
    // Forced speeds last one frame: whatever the rival and pack rules want has to be set again
    // each time, after this loop.
    if (TarskAIController* controller = ControllerOf(racer)) controller->m_ForcedSpeed = -1.0f;
  }
  if (m_ReferenceTime > 0.0f) {
    m_PlayerPlace = player->GetPlace();
    UpdateRival();
    UpdatePack();
  }
  const float playerProgress = AnyControllerOf(player)->m_Progress;
  for (const auto& [racer, label] : m_Racers) {
    TarskAIController* controller = ControllerOf(racer);
    if (!controller) continue;
    // Takes over the bonus UpdateRival has just written. A racer that is no longer the rival keeps
    // its last one.
    controller->m_SpeedBonus = controller->m_HandicapSpeedBonus;
    controller->m_CatchUpBoost = 2.5f;
    // Positive ahead of the player and not wrapped by laps, unlike GetPlayerPathDistance. The
    // detonator controller reads it to decide whether the player is far enough away.
    controller->m_PlayerDistance = FractionToDistance(controller->m_Progress - playerProgress, racer, player);
  }
  UpdatePlaceLabels();
}

void TarskAIManager::UpdateRival() {
  GameModeKelvo* mode = CurrentRaceMode();
  IRaceModeRacer* rival = GetRivalAI();
  TarskAIController* controller = ControllerOf(rival);
  const float length = RaceLength();
  if (!mode || !controller || !GetPlayerVehicle() || length <= 0.0f) return;
  if (ShouldRivalHold()) {
    // Returning early keeps the handicap bonus of the last frame that did not hold.
    controller->m_ForcedSpeed = 170.0f;
    // While the rival waits, the whole field's reference time shrinks.
    const float step = 0.04f * GetTimeDelta();
    for (const auto& [racer, label] : m_Racers) {
      if (TarskAIController* each = ControllerOf(racer)) each->m_TargetTime -= step;
    }
    return;
  }
  const float speed = controller->GetAverageSpeedSinceStart();
  // No average speed yet, so no finish time can be predicted, and the division below is avoided.
  if (speed <= 0.0f) return;
  const float elapsed = m_StartTime == 0.0f ? 0.0f : mode->GetRaceTime();
  // Time so far plus the rest of the race at the average speed: 60 seconds gone, progress 0.4 and
  // 4000 a second over 600000 predict 60 + 90 = 150.
  const float predicted = elapsed + (1.0f - controller->m_Progress) * length / speed;
  // About 32.5 for each second off the target: a rival due at 150 with a target of 148 gets +65,
  // one that is early gets a negative bonus.
  const float bonus = std::pow(0.9f, 0.7f) * 35.0f * (predicted - controller->m_TargetTime);
  if (!controller->IsNoPhysics() && bonus < 0.0f && controller->m_Progress < 0.2f) {
    // Early in the race a slowdown is applied only in part: at progress 0.1 a bonus of -65 becomes
    // -19.5.
    controller->m_HandicapSpeedBonus = bonus * std::clamp(3.0f * controller->m_Progress, 0.0f, 1.0f);
  } else {
    controller->m_HandicapSpeedBonus = bonus;
  }
}

// Besides answering, it may set the rival's forced speed near the end of the race, so it should be
// called once per frame and after Update has cleared that field.
bool TarskAIManager::ShouldRivalHold() {
  GameModeKelvo* mode = CurrentRaceMode();
  IRaceModeRacer* player = GetPlayerVehicle();
  IRaceModeRacer* rival = GetRivalAI();
  TarskAIController* controller = ControllerOf(rival);
  if (!mode || !player || !controller || !FindPreset(m_PresetName).useHandicap) return false;
  TarskVehicleController* playerController = AnyControllerOf(player);
  const int place = player->GetPlace();
  const float playerProgress = playerController->m_Progress;
  // The place the player is expected to have reached falls from 10 at the start to 0 at progress
  // 0.8. At 0.4 it is 5, so a player in places 0 to 4 makes the rival hold.
  const int limit = static_cast<int>(std::floor(MapRangeClamped(10.0f, 0.0f, playerProgress, 0.0f, 0.8f)));
  const float c = controller->m_Progress;
  if (place < limit && c < 0.85f) return true;
  // Exactly on the expected place, the rival holds only while the player is faster than the AI
  // racer directly in front.
  if (place == limit) {
    IRaceModeRacer* ahead = mode->GetRacer(place - 1);
    auto* aheadDriven = dynamic_cast<ITarskDrivenVehicle*>(ahead);
    auto* playerDriven = dynamic_cast<ITarskDrivenVehicle*>(player);
    if (ahead && ahead->IsAIRacer() && ControllerOf(ahead) && aheadDriven && playerDriven &&
        playerDriven->GetSpeed() > aheadDriven->GetSpeed()) {
      return true;
    }
  }
  // A leading player more than 0.015 of the race ahead of the rival makes it hold, even in the
  // last stretch.
  if (place == 0 && playerProgress - c > 0.015f) return true;
  if (c >= 0.85f) {
    // In the last stretch the rival drives at the player's average plus 10 km/h: 4000 cm/s is 144,
    // so 154. Below 100 nothing is forced.
    const float v = playerController->GetAverageSpeed() * 0.036f + 10.0f;
    if (v >= 100.0f) controller->m_ForcedSpeed = v;
  }
  return false;
}

void TarskAIManager::UpdatePack() {
  GameModeKelvo* mode = CurrentRaceMode();
  IRaceModeRacer* rival = GetRivalAI();
  TarskAIController* rivalController = ControllerOf(rival);
  if (!mode || !rivalController) return;
  // The wanted gap widens as the rival advances, up to 0.02 of the race.
  const float b = std::clamp(0.02f * rivalController->m_Progress, 0.0f, 0.02f);
  for (int i = 0; i < mode->GetRacerCount(); ++i) {
    TarskAIController* own = AIControllerAtPlace(mode, i);
    // A human racer between two AI racers is skipped once.
    TarskAIController* ahead = AIControllerAtPlace(mode, i - 1);
    if (!ahead) ahead = AIControllerAtPlace(mode, i - 2);
    // The front AI racer has nobody to follow and the rival has its own rules, so neither gets a
    // speed here.
    if (!own || !ahead || own == rivalController) continue;
    if (own->m_Progress > 0.15f) {
      const float gap = ahead->m_Progress - own->m_Progress;
      // With a jitter of 0.005 and the rival at 0.5, the wanted gap is 0.015. A racer 0.01 behind
      // the next is too close and drops to 70, one 0.03 behind closes up at 180, and an exact
      // match forces nothing.
      const float d = own->m_PaceJitter + b;
      if (d > gap) own->m_ForcedSpeed = 70.0f;
      if (d < gap) own->m_ForcedSpeed = 180.0f;
    } else {
      own->m_ForcedSpeed = 180.0f;
    }
  }
}

void TarskAIManager::OnRaceEnd() {
  IRaceModeRacer* player = GetPlayerVehicle();
  if (!player) return;
  const int place = player->GetPlace();
  // Places count from 0, so these are the first three. Any other place lengthens the streak up to
  // the record's step count, and with no steps it stays as it is.
  if (place >= 0 && place <= 2) {
    m_NonPodiumStreak = 0;
  } else if (m_NonPodiumStreak < m_MaxRefTimeSteps) {
    ++m_NonPodiumStreak;
  }
}

CarInfo* TarskAIManager::CreateAICarInfo(const std::string& presetName, IGSObject* race) {
  (void)race;
  CRTTI* record = FindGameClass("CarInfo");
  IGSObject* object = record ? CreateObject(record, true, nullptr) : nullptr;
  auto* info = dynamic_cast<CarInfo*>(object);
  if (!info) {
    // An object of the wrong class would otherwise stay behind with nobody holding it.
    if (object) engine::ObjectManager().DeleteObject(object);
    return nullptr;
  }
  m_AICarInfos.emplace_back(info, info->GetID());
  if (IKelvoLogicRecord* logic = KelvoGame::GetKelvoLogic()) {
    const int count = logic->GetCarCount();
    if (count > 0) {
      // Any vehicle of the list, the last one included.
      if (CarInfo* source = logic->GetCar(RaceRandom().IntInRange(0, count))) info->CopyFrom(*source);
    }
  }
  if (auto* garage = dynamic_cast<IGarageRandomParts*>(KelvoGame::GetGarageDataManager())) {
    // The copied car's parts go first, so the random ones do not mix with them.
    info->m_Setup.parts.clear();
    for (const IGarageRandomParts::Part& part : garage->GetRandomParts(*info)) {
      // White stands in when a part has no colour choices or the drawn one is empty.
      vec3 colour(1.0f, 1.0f, 1.0f);
      const int choices = static_cast<int>(part.colourChoices.size());
      if (choices > 0) {
        const auto& choice = part.colourChoices[static_cast<size_t>(RaceRandom().IntInRange(0, choices))];
        if (choice) colour = *choice;
      }
      info->m_Setup.parts.push_back(VehicleSetup::PartEntry{part.partIndex, PackColor(colour)});
    }
  }
  const TarskAIPreset& preset = FindPreset(presetName);
  // Written after CopyFrom, so the preset's tuning has the last word. The statistics need at least
  // as many slots as carTuning.
  std::copy(preset.carTuning.begin(), preset.carTuning.end(), info->m_Statistics.begin());
  return info;
}

IGSObject* TarskAIManager::BuildOpponentCarInfo(int index) {
  (void)index;
  return CreateAICarInfo(m_PresetName, Race());
}


void TarskAIManager::Save(ISaveFile* file) {
  FileChunk chunk(SgCreateChunk(file, kSaveChunkId));
  if (!chunk) return;
  GameObject::Save(&chunk);
  // The base part goes first and the run state second, in the order Load reads them back.
  SgSaveRunState(&chunk, *this);
}

void TarskAIManager::Load(ISaveFile* file) {
  FileChunk chunk(SgOpenChunk(file));
  if (chunk.GetID() == kSaveChunkId) {
    GameObject::Load(&chunk);
    SgLoadRunState(&chunk, *this);
  }
  // Also done when the chunk is not this manager's. The emptied map is what tells TakeRacers to
  // collect the racers again.
  DestroyPlaceLabels();
  m_Racers.clear();
}

void TarskAIManager::PostLoad() {
  SetupForRace(Race());
}

void TarskAIManager::OnCreate() {
  GameObject::OnCreate();
  SetMarks(SaveMarks::kSaveable);
}

void TarskAIManager::OnDestroy() {
  // At exit the engine may delete this manager before the mode and racers
  // that name it (a loaded game's objects come in another order).
  if (GameModeKelvo* mode = CurrentRaceMode()) mode->ForgetAIManager(this);
  // The labels are made from the template, so they go before it is released.
  DestroyPlaceLabels();
  if (m_PlaceLabelFX > 0 && g_pTools) g_pTools->ReleaseEffectFile(m_PlaceLabelFX);
  m_PlaceLabelFX = 0;
  DisableCallMethods();
  m_AICarInfos.clear();
  GameObject::OnDestroy();
}

// ---- place labels ----

uint32_t TarskAIManager::PackColor(const vec3& rgb) {
  const auto channel = [](float value) {
    return static_cast<uint32_t>(std::clamp(static_cast<int>(value * 255.0f), 0, 255));
  };
  return 0xFF000000u | channel(rgb.x) << 16 | channel(rgb.y) << 8 | channel(rgb.z);
}

void TarskAIManager::CreatePlaceLabels() {
  if (m_PlaceLabelFX < 1) return;
  IFXManager& fx = engine::FXManager();
  for (auto& [racer, label] : m_Racers) {
    // Existing labels are kept, so calling this again only fills in what is missing, including a
    // label that could not be made before.
    if (label.effect) continue;
    IGSObject* object = racer->GetRacerObject();
    const int id = object ? object->GetID() : 0;
    label = PlaceLabel{};
    label.effect = fx.CreateEffect(m_PlaceLabelFX, id, 0, 0, -1);
    if (!label.effect) continue;
    fx.SetPosition(label.effect, vec3(0.0f, 250.0f, 0.0f), id, 0);
    // Stays hidden until UpdatePlaceLabels raises its alpha above 0.
    fx.SetVisible(label.effect, false);
  }
}

void TarskAIManager::DestroyPlaceLabels() {
  IFXManager& fx = engine::FXManager();
  for (auto& [racer, label] : m_Racers) {
    if (label.effect) fx.RemoveEffect(label.effect);
    // Zeroed so that a second call does not remove the same effect again.
    label.effect = 0;
  }
}

// Has to be called while the racer still exists, since the lookup asks it for its object's id.
void TarskAIManager::ForgetRacer(IRaceModeRacer* racer) {
  const auto found = m_Racers.find(racer);
  if (found == m_Racers.end()) return;
  if (found->second.effect) engine::FXManager().RemoveEffect(found->second.effect);
  m_Racers.erase(found);
}

// Only sets the aim; the fading happens in UpdatePlaceLabels, which may choose another aim on its
// next pass.
void TarskAIManager::ShowPlaceLabel(IRaceModeRacer* racer) {
  const auto found = m_Racers.find(racer);
  if (found == m_Racers.end() || !found->second.effect) return;
  found->second.aim = 1.0f;
  found->second.time = static_cast<float>(GetTime());
}

void TarskAIManager::HidePlaceLabel(IRaceModeRacer* racer) {
  const auto found = m_Racers.find(racer);
  if (found == m_Racers.end() || !found->second.effect) return;
  found->second.aim = 0.0f;
  found->second.time = static_cast<float>(GetTime());
}

namespace tarsk_ai_labels {

// "1st", "2nd", ... in the player's language, lower-cased.
std::wstring PlaceText(int place) {
  static constexpr const char* kSuffixes[] = {
      "&MInGameAcomplishments_PostNumber_1&", "&MInGameAcomplishments_PostNumber_2&",
      "&MInGameAcomplishments_PostNumber_3&", "&MInGameAcomplishments_PostNumber_4&"};
  // Places count from 0, and from the fourth on they share one suffix: place 0 gives "1" with the
  // first suffix, place 6 gives "7" with the fourth.
  const std::string key = std::to_string(place + 1) + kSuffixes[std::clamp(place, 0, 3)];
  std::wstring text;
  if (g_pTools) {
    const qrv::wstring translated = g_pTools->TranslateText(key.c_str());
    text.assign(translated.c_str());
  } else {
    text.assign(key.begin(), key.end());
  }
  for (wchar_t& c : text) c = static_cast<wchar_t>(std::towlower(static_cast<wint_t>(c)));
  return text;
}

}  // namespace tarsk_ai_labels

void TarskAIManager::UpdatePlaceLabels() {
  GameModeKelvo* mode = CurrentRaceMode();
  const float now = static_cast<float>(GetTime());
  if (!mode || !GetPlayerVehicle() || m_StartTime == 0.0f || now < m_StartTime) return;
  IFXManager& fx = engine::FXManager();
  // The labelled AI racers in the view, nearest the camera first.
  std::vector<RaceCar*> inView;
  for (const auto& [racer, label] : m_Racers) {
    auto* car = race_casts::LiveCast<RaceCar>(racer);
    if (label.effect && car && car->m_InCameraView) inView.push_back(car);
  }
  // A stable sort keeps racers at equal distance in map order, so their labels do not swap. Only
  // the nearest two stay in the list.
  std::stable_sort(inView.begin(), inView.end(),
                   [](const RaceCar* a, const RaceCar* b) { return a->m_CameraDistance < b->m_CameraDistance; });
  if (inView.size() > 2) inView.resize(2);
  const bool stunts = mode->GetGameModeType() == 2;
  // A full fade takes half a second.
  const float step = GetTimeDelta() * 2.0f;
  for (auto& [racer, label] : m_Racers) {
    if (!label.effect) continue;
    TarskAIController* controller = ControllerOf(racer);
    const bool parked = controller && controller->m_Mode == 1;
    const bool near = std::find(inView.begin(), inView.end(), race_casts::LiveCast<RaceCar>(racer)) != inView.end();
    const float aim = parked || stunts || !near ? 0.0f : 1.0f;
    if (aim != label.aim) {
      label.aim = aim;
      label.time = now;
    }
    // Exact comparison works here because the clamp ends the fade on exactly 0 or 1, the two
    // values the aim takes.
    if (label.alpha != label.aim) {
      label.alpha = std::clamp(label.alpha + (label.aim > 0.0f ? step : -step), 0.0f, 1.0f);
      fx.SetColour(label.effect, 0.9f, 0.9f, 0.9f, label.alpha);
      fx.SetVisible(label.effect, label.alpha > 0.0f);
    }
    const int place = racer->GetPlace();
    // The text is translated and sent only when the place has changed.
    if (place != label.place) {
      fx.SetText(label.effect, tarsk_ai_labels::PlaceText(place).c_str());
      label.place = place;
    }
  }
}

void TarskAIManager::ShowAllRacers() {
  // Reaches the AI racers alone, as m_Racers holds no others.
  for (const auto& [racer, label] : m_Racers) {
    if (auto* car = dynamic_cast<RaceCar*>(racer)) car->SetPartsVisible(true);
  }
}
