#pragma once
// The defaults a new profile starts from: the volumes of
// "Data/Logic/DefaultSettings.scr" and the display-gamma offsets per
// display-device type of "DisplayDeviceTypes.scr".

#include <vector>

struct DefaultVolumes {
  int music = 32;
  int master = 40;
  int vehicle = 40;
  int environment = 40;
  int chat = 5;
};

extern DefaultVolumes g_DefaultVolumes;

inline constexpr const char* kDefaultSettingsPath = "Data/Logic/DefaultSettings.scr";
inline constexpr const char* kDisplayDeviceTypesPath = "DisplayDeviceTypes.scr";

void ReadDefaultSettings();
// Reads the offsets once; later calls return while the list is not empty.
void ReadDisplayDeviceTypes();
const std::vector<float>& GetDisplayDeviceGammaOffsets();
// The midpoint of the engine's gamma range plus the device type's offset.
float GetDefaultGamma(int index);
float GetDefaultGammaForCurrentDevice();
// Back to the built-in values and an empty offset list.
void ResetDefaultSettings();
