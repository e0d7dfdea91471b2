#pragma once
// What the option screens share beyond their base: the gamma steps across
// the engine's gamma range and the display devices of
// "DisplayDeviceTypes.scr".
//
// The file lists one `Device` keyword per display device, in the order its
// option values count: the device's localisation key, four floats the engine
// takes with the device, a string it takes after them and the device's gamma
// offset. `DefaultPCDevice(n)` names the device a PC starts on.

#include <cstdint>
#include <string>
#include <vector>

class UIOptionTextSelect;

inline constexpr const char* kDisplayDeviceTypesFile = "DisplayDeviceTypes.scr";
inline constexpr const char* kDefaultDisplayDeviceKey = "&DisplayDevice_Default&";
inline constexpr int kGammaSteps = 10;

// One display device of the file.
struct DisplayModeEntry {
  float values[4] = {0.0f, 0.0f, 0.0f, 0.0f};
  std::string name;
  float gammaOffset = 0.0f;
};

// The step clamped to 0..10, as a gamma in the engine's range.
float GammaFromStep(int step);
// The nearest step 0..10 of a gamma, clamped to the range first.
int StepFromGamma(float gamma);

// How much the option rows' labels grow on a screen narrower than 1280
// pixels: max(1, (1280 / width + 1) / 2); 1 without a display mode.
float OptionLabelScale();

// Reads the file into the entries and names (both emptied first) and, when
// a control is given, its options (cleared first; values count the devices).
// The default device is set from `DefaultPCDevice`; a value that does not fit
// a byte reads 0. A missing or empty file gives the one default device.
void FillDisplayDevices(uint8_t& defaultDevice, UIOptionTextSelect* control, std::vector<DisplayModeEntry>& entries,
                        std::vector<std::string>& names);
