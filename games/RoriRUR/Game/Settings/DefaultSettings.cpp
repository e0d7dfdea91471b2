/*
 * Fills the volume defaults and the per-device gamma offsets from two scripts and works out a
 * default gamma from the offsets. The offset list is a function-local static shared by the reader,
 * the getter and the reset. GetDefaultGamma loads that list on demand, while the volumes wait for
 * a call of ReadDefaultSettings.
 */
#include "games/RoriRUR/Game/Settings/DefaultSettings.h"

#include "foundation/ScriptCache.h"
#include "games/GameEngine/EngineServices.h"
#include "platform/engine/services/tools.h"

DefaultVolumes g_DefaultVolumes;

namespace {

std::vector<float>& DisplayGammaOffsets() {
  static std::vector<float> offsets;
  return offsets;
}

struct DefaultVolumeKey {
  const char* keyword;
  int DefaultVolumes::*volume;
};

constexpr DefaultVolumeKey kDefaultVolumeKeys[] = {
    {"MusicVolume", &DefaultVolumes::music},     {"MasterVolume", &DefaultVolumes::master},
    {"VehicleVolume", &DefaultVolumes::vehicle}, {"EnviroVolume", &DefaultVolumes::environment},
    {"ChatVolume", &DefaultVolumes::chat},
};

float GammaMidpoint() {
  float low = 0.0f;
  float high = 0.0f;
  // Without the tools both ends stay 0, so the midpoint is 0 too.
  if (g_pTools) g_pTools->GetGammaRange(low, high);
  return (low + high) * 0.5f;
}

}  // namespace

void ReadDefaultSettings() {
  ScriptRef script = LoadScript(kDefaultSettingsPath);
  for (ScriptRef keyword = script; keyword; keyword = keyword.Next()) {
    for (const DefaultVolumeKey& key : kDefaultVolumeKeys) {
      // A keyword the script lacks leaves its volume as it was; a repeated one counts with its
      // last value.
      if (keyword.IsKeyword(key.keyword)) g_DefaultVolumes.*key.volume = keyword.GetInt(0);
    }
  }
  script.Release();
}

void ReadDisplayDeviceTypes() {
  std::vector<float>& offsets = DisplayGammaOffsets();
  if (!offsets.empty()) return;
  ScriptRef script = LoadScript(kDisplayDeviceTypesPath);
  for (ScriptRef keyword = script; keyword; keyword = keyword.Next()) {
    if (keyword.IsKeyword("Device")) offsets.push_back(keyword.GetFloat(6));
  }
  script.Release();
}

const std::vector<float>& GetDisplayDeviceGammaOffsets() { return DisplayGammaOffsets(); }

float GetDefaultGamma(int index) {
  ReadDisplayDeviceTypes();
  const std::vector<float>& offsets = DisplayGammaOffsets();
  const float midpoint = GammaMidpoint();
  // With a range of 0.5 to 1.5 and an offset of 0.1 the result is 1.1; an index without an offset
  // gets the bare midpoint.
  if (index >= 0 && index < static_cast<int>(offsets.size())) return midpoint + offsets[static_cast<size_t>(index)];
  return midpoint;
}

float GetDefaultGammaForCurrentDevice() { return GetDefaultGamma(g_pTools ? g_pTools->GetDisplayDeviceType() : 0); }

void ResetDefaultSettings() {
  g_DefaultVolumes = DefaultVolumes();
  DisplayGammaOffsets().clear();
}
