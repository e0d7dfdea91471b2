#pragma once
// The host's video values beside its display (display_mode.h): the modes it
// offers by index, the display device, vertical sync and the quality values
// of the renderer. Setters take effect with ApplyVideoSettings; Commit marks
// them as the host's own, and StoreConfiguration writes them to the write
// directory, from where the next start reads them (LoadStoredConfiguration).
// Every setter is written to the host-call log as "Video::<name> <value>".

#include <string>

#pragma GCC visibility push(default)

namespace engine::video {

// The stored configuration's file in the write directory.
inline constexpr const char* kConfigurationFile = "out/VideoConfig.scr";

// Modes by index, smallest first: "1024x768"; empty past the last mode. The
// colour depth does not change the list here.
std::string GetModeText(int index, int colourBits);
// The index of the display's current size, -1 when it is none of the modes.
int GetModeIndex();
// The display takes the mode's size (display::SetDisplayMode); an index
// outside the list changes nothing.
void SetModeIndex(int index, int colourBits);

bool GetFullScreen();
void SetFullScreen(bool on);
int GetVSync();
void SetVSync(int on);

// The display device: its index, the four values of its entry, then its name.
int GetDisplayDevice();
void SetDisplayDevice(int index, float a, float b, float c, float d);
void SetDisplayDeviceName(const std::string& name);
const std::string& GetDisplayDeviceName();

// Quality values. The material quality has two setters: the shading and the
// level of detail of the materials follow it together.
int GetMaterialQuality();
void SetMaterialQuality(int value);
void SetMaterialDetail(int value);
int GetMaterialDetail();
int GetTextureQuality();
void SetTextureQuality(int value);
int GetShadowQuality();
void SetShadowQuality(int value);
int GetShadowMapSize();
void SetShadowMapSize(int texels);
int GetTextureFiltering();
void SetTextureFiltering(int value);
// The geometry's level of detail; no option screen shows it.
int GetGeometryDetail();
void SetGeometryDetail(int value);
int GetFoliageQuality();
void SetFoliageQuality(int value);
int GetEffectsQuality();
void SetEffectsQuality(int value);

// The values set become the host's; counted for tests.
void Commit();
int GetCommitCount();
// Writes every video value to kConfigurationFile (an empty name) or to the
// named file in the write directory; false when it cannot be written.
bool StoreConfiguration(const std::string& name);
// Reads kConfigurationFile when it exists; unknown or malformed lines are
// skipped, values out of range keep their defaults.
void LoadStoredConfiguration();

// Every value back to the host's defaults.
void Reset();

}  // namespace engine::video

#pragma GCC visibility pop
