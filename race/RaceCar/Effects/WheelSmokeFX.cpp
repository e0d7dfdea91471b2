/*
 * Makes wheel smoke that depends on the surface under each wheel. Init reads the colour maps and
 * the car kind's translation script into slots, one per surface code, and loads and tints their
 * templates. UpdateWheelEffects then goes through the wheels, creating, feeding, switching off or
 * releasing one emitter per slot and wheel. Colour maps and start-dust templates are shared by all
 * cars through one static state, where a use count decides when the start-dust templates are
 * released.
 */
#include "race/RaceCar/Effects/WheelSmokeFX.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "foundation/Math/MathHelpers.h"
#include "foundation/Random.h"
#include "foundation/ScriptCache.h"
#include "platform/engine/media/fx_manager.h"
#include "platform/engine/level/level.h"
#include "race/Cameras/CamerasManager.h"
#include "race/Cameras/CarCameraOffRoad.h"
#include "race/GameModes/GameModeKelvo.h"
#include "race/RaceCar/RaceCar.h"
#include "race/Track/Script/TrackRaceFaces.h"
#include "race/Vehicle/Wheel.h"

namespace wheel_smoke {
constexpr int kMaterialGround = 6;
constexpr float kEmitterLife = 2.0f;
constexpr const char* kWheelElements[WheelSmokeFX::kWheelCount] = {"bwheelfl", "bwheelfr", "bwheelrl", "bwheelrr"};
constexpr const char* kStartingPlayer[3] = {"starting_dirt_sequence.fx", "starting_mud_sequence.fx",
                                            "starting_sand_sequence.fx"};
constexpr const char* kStartingAI[3] = {"starting_dirt_sequence_ai.fx", "starting_mud_sequence_ai.fx",
                                        "starting_sand_sequence_ai.fx"};
// The colour-map slot each start-dust kind is tinted with.
constexpr int kStartingTintSlot[3] = {4, 3, 7};

// The maps are read once and kept. The start templates live as long as startingUses is above zero;
// LoadSequences raises it and Release lowers it.
struct Shared {
  std::vector<SmokeColorMap> maps;
  bool mapsLoaded = false;
  int startingTemplates[3] = {0, 0, 0};
  int startingUses = 0;
};
Shared& State() {
  static Shared shared;
  return shared;
}

std::string Lower(std::string text) {
  // The cast to unsigned char is needed because tolower is undefined for negative values, which a
  // plain char may hold.
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}
const char* CarKind(bool localPlayer) { return localPlayer ? "quad_player" : "quad_ai"; }
// Wheels are numbered as in kWheelElements: front left, front right, rear left, rear right. Even
// numbers are therefore on the left and get -1.
float Side(int wheel) { return wheel == 0 || wheel == 2 ? -1.0f : 1.0f; }
bool IsFront(int wheel) { return wheel < 2; }
}  // namespace wheel_smoke

void LoadSmokeColorMaps() {
  wheel_smoke::Shared& shared = wheel_smoke::State();
  if (shared.mapsLoaded) return;
  // Set before reading, so a script that yields no lines is not tried again for every car.
  shared.mapsLoaded = true;
  ScriptRef root = LoadScript(kSmokeColorsFile);
  for (ScriptRef line = root; line; line = line.Next()) {
    if (line.IsKeyword("Map")) {
      shared.maps.emplace_back();
      // Lower case, because ChooseColorMap looks for this name inside the lowered level file name.
      shared.maps.back().name = wheel_smoke::Lower(line.GetString(0).c_str());
    } else if (line.IsKeyword("Color")) {
      // A colour before any map has nothing to tint.
      const int index = line.GetInt(0);
      if (shared.maps.empty() || index < 0 || index >= WheelSmokeFX::kSlotCount) continue;
      for (int k = 0; k < 4; ++k) shared.maps.back().colours[index][k] = line.GetFloat(k + 1);
    }
  }
  root.Release();
}

const std::vector<SmokeColorMap>& GetSmokeColorMaps() { return wheel_smoke::State().maps; }

void ResetSmokeSharedStateForTests() { wheel_smoke::State() = wheel_smoke::Shared(); }

WheelSmokeFX::WheelSmokeFX() = default;

// Upper limits are exclusive: 9.9 gives 0.9, while 10 already gives 0.6. From 30 on there is
// nothing.
float WheelSmokeFX::StartingIntensityBand(float v) {
  if (v < 5.0f) return 1.0f;
  if (v < 10.0f) return 0.9f;
  if (v < 15.0f) return 0.6f;
  if (v < 20.0f) return 0.3f;
  if (v < 30.0f) return 0.15f;
  return 0.0f;
}

void WheelSmokeFX::LoadTranslation(const std::string& carKind) {
  m_Slots.fill(Slot());
  ScriptRef root = LoadScript((carKind + "_smoke_seq_translation.scr").c_str());
  for (ScriptRef line = root; line; line = line.Next()) {
    const int index = line.GetInt(0);
    // Checked before the keyword, since every kind of line uses its first value as the slot index.
    if (index < 0 || index >= kSlotCount) continue;
    Slot& slot = m_Slots[index];
    if (line.IsKeyword("surfaceseqtranslation")) {
      slot.sequenceName = line.GetString(1).c_str();
    } else if (line.IsKeyword("surfaceseqwheelmask")) {
      // One bit per wheel, with wheel 0 lowest. A line with 0 0 1 1 gives 4 + 8 = 12, so only the
      // rear wheels smoke.
      slot.wheelMask = static_cast<uint8_t>((line.GetInt(1) | line.GetInt(2) * 2 | line.GetInt(3) * 4 | line.GetInt(4) * 8) & 0xFF);
    } else if (line.IsKeyword("ps3ratemul")) {
      slot.platformRate = line.GetFloat(1);
    } else if (line.IsKeyword("surfaceseqslidemod")) {
      slot.steeringFactor = line.GetFloat(1);
    } else if (line.IsKeyword("surfaceseqthreshold")) {
      slot.speedThreshold = line.GetFloat(1);
    } else if (line.IsKeyword("surfaceseqspeedmod")) {
      slot.speedBand[0] = line.GetFloat(1), slot.speedBand[1] = line.GetFloat(2);
    } else if (line.IsKeyword("surfaceseqcountmod")) {
      slot.countBand[0] = line.GetFloat(1), slot.countBand[1] = line.GetFloat(2);
    }
  }
  root.Release();
}

// The last map whose name occurs in the level file name wins, so later maps in the script override
// earlier ones. If none matches, a nameless map serves as the default, but only when it comes
// first. The pointer refers to the shared list.
const SmokeColorMap* WheelSmokeFX::ChooseColorMap() const {
  const ILevel* level = m_Car ? m_Car->GetLevel() : nullptr;
  const std::string file = wheel_smoke::Lower(level ? level->GetLevelFileName() : "");
  const std::vector<SmokeColorMap>& maps = GetSmokeColorMaps();
  const SmokeColorMap* chosen = nullptr;
  for (const SmokeColorMap& map : maps) {
    if (!map.name.empty() && file.find(map.name) != std::string::npos) chosen = &map;
  }
  if (!chosen && !maps.empty() && maps.front().name.empty()) chosen = &maps.front();
  return chosen;
}

void WheelSmokeFX::LoadSequences(bool localPlayer) {
  IFXManager& fx = engine::FXManager();
  const SmokeColorMap* map = ChooseColorMap();
  for (int s = 0; s < kSlotCount; ++s) {
    Slot& slot = m_Slots[s];
    slot.sequenceTemplate = slot.sequenceName.empty() ? 0 : fx.LoadTemplate(slot.sequenceName.c_str());
    // A slot without a template is skipped; if all are, m_HasSequences is not set here and
    // UpdateWheelEffects passes over the wheels.
    if (slot.sequenceTemplate == 0) continue;
    if (map) fx.SetTemplateColour(slot.sequenceTemplate, map->colours[s].data());
    m_HasSequences = true;
  }
  wheel_smoke::Shared& shared = wheel_smoke::State();
  if (shared.startingUses == 0) {
    // The first car to get here decides whose start dust everyone shares.
    for (int kind = 0; kind < 3; ++kind) {
      if (shared.startingTemplates[kind] != 0) continue;
      const char* file = localPlayer ? wheel_smoke::kStartingPlayer[kind] : wheel_smoke::kStartingAI[kind];
      shared.startingTemplates[kind] = fx.LoadTemplate(file);
      if (map && shared.startingTemplates[kind] != 0) {
        fx.SetTemplateColour(shared.startingTemplates[kind], map->colours[wheel_smoke::kStartingTintSlot[kind]].data());
      }
    }
  }
  // Counted for each car, whether or not it did the loading, so that one Release matches one
  // LoadSequences.
  ++shared.startingUses;
}

// With a null car, an earlier car and its translation are kept and only the sequences are loaded
// again.
void WheelSmokeFX::Init(RaceCar* car, bool localPlayer) {
  if (car) m_Car = car;
  LoadSmokeColorMaps();
  if (car) LoadTranslation(wheel_smoke::CarKind(localPlayer));
  if (m_Car) LoadSequences(localPlayer);
  for (int s = 0; s < kSlotCount; ++s) {
    for (int w = 0; w < kWheelCount; ++w) m_Emitters[s][w] = 0, m_LifeTimers[s][w] = 0.0f;
  }
  RefreshPositions();
}

void WheelSmokeFX::ReloadAfterLoad() {
  const bool local = m_Car && !m_Car->IsAI();
  // Release clears the handles but leaves the sequence names in the slots, so the sequences can be
  // loaded again without reading the translation script.
  Release();
  LoadSmokeColorMaps();
  if (m_Car) LoadSequences(local);
  RefreshPositions();
}

void WheelSmokeFX::RefreshPositions() {
  if (!m_Car) return;
  // Emitters are moved only when the timer is below zero, about every 2 seconds of the car's time;
  // UpdateWheel sets it to -1 to force a pass after creating one.
  if (m_RepositionTimer < 0.0f) {
    IFXManager& fx = engine::FXManager();
    for (int s = 0; s < kSlotCount; ++s) {
      for (int w = 0; w < kWheelCount; ++w) {
        if (m_Emitters[s][w] == 0) continue;
        // Slot 2 sits further out than the others: its front left emitter goes to (-63, 5, 90),
        // that of any other slot to (-48, 5, 75). The rear z is the same for all.
        const float x = (s == 2 ? 63.0f : 48.0f) * wheel_smoke::Side(w);
        const float z = wheel_smoke::IsFront(w) ? (s == 2 ? 90.0f : 75.0f) : -81.0f;
        fx.SetAttachedPosition(m_Emitters[s][w], vec3(x, 5.0f, z));
      }
    }
    m_RepositionTimer = 2.0f;
  }
  m_RepositionTimer -= m_Car->GetTimeDelta();
}

// Takes the place of the wheel's mesh element, or fixed offsets if the car has no element of that
// name.
vec3 WheelSmokeFX::CreationPosition(int wheel) const {
  const int element = m_Car->GetElementID(wheel_smoke::kWheelElements[wheel]);
  if (element >= 0) return m_Car->GetElementLocalMatrix(element).GetRow(3);
  return vec3(48.0f * wheel_smoke::Side(wheel), 5.0f, wheel_smoke::IsFront(wheel) ? 75.0f : -81.0f);
}

// The emitter is only silenced and its handle kept, so a wheel that soon returns to the surface
// can use it again. Its life timer releases it later.
void WheelSmokeFX::SwitchOff(int slot, int wheel) {
  const int emitter = m_Emitters[slot][wheel];
  if (emitter == 0) return;
  engine::FXManager().SetAttachedEmitting(emitter, false);
  engine::FXManager().EnableAttached(emitter, false);
}

void WheelSmokeFX::UpdateWheelEffects(float speedKmh, bool force) {
  if (!m_Car) return;
  const bool suppress = force || !m_Car->IsControlled();
  if (m_HasSequences) {
    for (int w = 0; w < kWheelCount; ++w) UpdateWheel(suppress, w, speedKmh);
  }
  m_StartingStopped = false;
}

void WheelSmokeFX::UpdateWheel(bool suppress, int w, float v) {
  IFXManager& fx = engine::FXManager();
  const float dt = m_Car->GetTimeDelta();
  for (int s = 0; s < kSlotCount; ++s) {
    // Runs for all slots ahead of the early returns below, so that emitters of surfaces the wheel
    // has left still expire.
    m_LifeTimers[s][w] -= dt;
    // An emitter no longer fed goes two seconds after its last feed.
    if (m_LifeTimers[s][w] < 0.0f && m_Emitters[s][w] != 0) {
      fx.ReleaseAttached(m_Emitters[s][w]);
      m_Emitters[s][w] = 0;
      if (m_CurrentSlot[w] == s) m_CurrentSlot[w] = -1;
    }
  }
  Wheel* wheel = m_Car->GetWheel(w);
  if (!wheel) return;
  const int s = wheel->m_iSurface;
  // Contact with another material counts as ground only while the hard-hit timer is not negative.
  const bool onGround = wheel->IsGrounded() &&
                        (wheel->m_iContactMaterial == wheel_smoke::kMaterialGround || m_Car->m_HardHitTimer >= 0.0f);
  const bool emitting = !suppress && !m_Car->m_Crashed && onGround && m_SmokeAllowed && s >= 0 && s < kSlotCount &&
                        m_Car->m_SmokePermission;
  wheel->m_iSpinSoundSurface = emitting && m_Car->m_FlightTime <= 0.1f ? s : 0;
  // Emitting already includes the range check of s, so the slot is read only with a valid index.
  // With mask 12, wheel 2 gives 1 and wheel 0 gives 0.
  const bool wanted = emitting && (m_Slots[s].wheelMask >> w & 1) != 0;
  // The order matters: if wanted is false, s may be out of range, and the threshold must not be
  // read.
  if (!wanted || m_Slots[s].speedThreshold > v) {
    if (m_CurrentSlot[w] >= 0) SwitchOff(m_CurrentSlot[w], w);
    m_CurrentSlot[w] = -1;
    return;
  }
  // The wheel has moved to another surface, so the old emitter goes quiet before the new slot
  // takes over.
  if (m_CurrentSlot[w] >= 0 && m_CurrentSlot[w] != s) {
    SwitchOff(m_CurrentSlot[w], w);
    m_CurrentSlot[w] = -1;
  }
  int& emitter = m_Emitters[s][w];
  if (m_CurrentSlot[w] == -1) {
    m_CurrentSlot[w] = s;
    // An emitter left from an earlier visit is reused. If creation fails, the slot still counts as
    // current, so it is not tried again every frame while the wheel stays on this surface.
    if (emitter == 0 && m_Slots[s].sequenceTemplate != 0) {
      const vec3 at = CreationPosition(w);
      emitter = fx.CreateSequence(m_Slots[s].sequenceTemplate, m_Car->GetID(), &at);
      m_RepositionTimer = -1.0f;
      if (emitter != 0) fx.SetAttachedImportance(emitter, 100.0f);
    }
  }
  if (emitter == 0) return;
  fx.EnableAttached(emitter, true);
  fx.SetAttachedEmitting(emitter, true);
  const Slot& slot = m_Slots[s];
  const auto band = [v](const float* range) {
    // Equal limits act as a switch and avoid dividing by zero. Otherwise a range of 20 to 60 at
    // speed 30 gives 0.25.
    return range[1] == range[0] ? (v >= range[1] ? 1.0f : 0.0f)
                                : std::clamp((v - range[0]) / (range[1] - range[0]), 0.0f, 1.0f);
  };
  // Steering either way adds smoke, so the rate can exceed 1: a full band, steering -1 and factor
  // 0.5 give 1.5.
  const float rate = band(slot.countBand) * (1.0f + std::fabs(m_Car->GetSteerInput()) * slot.steeringFactor);
  const float speedFactor = band(slot.speedBand);
  fx.SetAttachedValue(emitter, "rate", rate);
  fx.SetAttachedValue(emitter, "rate2", rate);
  fx.SetAttachedValue(emitter, "speed", speedFactor);
  fx.SetAttachedValue(emitter, "speed2", speedFactor);
  fx.SetAttachedScale(emitter, vec3(1.0f, 0.0f, 1.0f));
  // Only a wheel that gets this far renews the timer; all the early returns let it run down.
  m_LifeTimers[s][w] = wheel_smoke::kEmitterLife;
}

void WheelSmokeFX::DeactivateAll() {
  for (int s = 0; s < kSlotCount; ++s) {
    for (int w = 0; w < kWheelCount; ++w) SwitchOff(s, w);
  }
}

void WheelSmokeFX::DestroyStarting(int index) {
  if (m_StartingInstances[index] != 0) engine::FXManager().ReleaseAttached(m_StartingInstances[index]);
  m_StartingInstances[index] = 0;
  m_StartingActive[index] = false;
}

// Gives back this car's emitters first and then the templates they came from. Each call with a car
// also returns one use of the shared start dust, so it must be paired with one LoadSequences; an
// extra call would use up another car's share. The last user releases the templates.
void WheelSmokeFX::Release() {
  if (!m_Car) return;
  IFXManager& fx = engine::FXManager();
  for (int s = 0; s < kSlotCount; ++s) {
    for (int w = 0; w < kWheelCount; ++w) {
      if (m_Emitters[s][w] != 0) fx.ReleaseAttached(m_Emitters[s][w]);
      m_Emitters[s][w] = 0;
    }
    if (m_Slots[s].sequenceTemplate != 0) fx.ReleaseTemplate(m_Slots[s].sequenceTemplate);
    m_Slots[s].sequenceTemplate = 0;
  }
  for (int& current : m_CurrentSlot) current = -1;
  for (int i = 0; i < kStartingCount; ++i) DestroyStarting(i);
  wheel_smoke::Shared& shared = wheel_smoke::State();
  if (shared.startingUses > 0 && --shared.startingUses == 0) {
    for (int& handle : shared.startingTemplates) {
      if (handle != 0) fx.ReleaseTemplate(handle);
      handle = 0;
    }
  }
  m_HasSequences = false;
}

void WheelSmokeFX::CollectResources(std::vector<std::string>& list) const {
  for (const Slot& slot : m_Slots) {
    if (!slot.sequenceName.empty()) list.push_back(slot.sequenceName);
  }
  // Both sets are listed, because which of them gets loaded depends on the car that comes first.
  for (const char* name : wheel_smoke::kStartingPlayer) list.push_back(name);
  for (const char* name : wheel_smoke::kStartingAI) list.push_back(name);
}
