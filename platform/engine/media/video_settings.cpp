/*
 * Holds the host's video values in one process-wide VideoState and passes screen size and full
 * screen on to the display, which owns them. Setters store their value as given and log it; range
 * checks happen when a stored file is read. StoreConfiguration and LoadStoredConfiguration share
 * the kStored table, so a value listed there is both written and read back. Commit changes no
 * video value, it only counts and logs.
 */
#include "platform/engine/media/video_settings.h"

#include <array>
#include <cstdlib>
#include <sstream>
#include <string>
#include <utility>

#include "platform/engine/core/host_call_log.h"
#include "platform/engine/media/display_mode.h"
#include "platform/filesystem/fs.h"
#include "platform/filesystem/fs_file.h"

namespace engine::video {
namespace {

struct Size {
  int width, height;
};
// The position in this array is the mode index that GetModeText, GetModeIndex and SetModeIndex
// share, so reordering it changes what an index means.
constexpr std::array<Size, 7> kModes{{{640, 480}, {800, 600}, {1024, 768}, {1280, 720}, {1280, 1024},
                                       {1600, 900}, {1920, 1080}}};

// The initialisers are the defaults that Reset restores. The device values, the device name and
// the commit count have no row in kStored and do not reach the file.
struct VideoState {
  int vsync = 0;
  int device = 0;
  std::array<float, 4> deviceValues{0.0f, 1.0f, 1.0f, 1.0f};
  std::string deviceName;
  int material = 1, materialDetail = 1, texture = 4, shadows = 2, shadowMap = 1024, filtering = 130;
  int geometry = 2, foliage = 0, effects = 2;
  int commits = 0;
};

// Built on the first call, so code that runs during static initialisation finds it ready.
VideoState& State() {
  static VideoState state;
  return state;
}

void Log(const std::string& name, int value) {
  engine::HostCallLog().Add("Video::" + name + " " + std::to_string(value));
}

// The stored values by name; the display's size and full screen go through
// the display itself.
struct StoredValue {
  // Also the word written to the file. It must hold no white space, because the loader splits the
  // text there.
  const char* name;
  int VideoState::*field;
  // Both bounds are inclusive and are applied by LoadStoredConfiguration alone.
  int low, high;
};
constexpr StoredValue kStored[] = {
    {"VSync", &VideoState::vsync, 0, 1},
    {"DisplayDevice", &VideoState::device, 0, 255},
    {"MaterialQuality", &VideoState::material, 0, 16},
    {"MaterialDetail", &VideoState::materialDetail, 0, 16},
    {"TextureQuality", &VideoState::texture, 0, 16},
    {"ShadowQuality", &VideoState::shadows, 0, 16},
    {"ShadowMapSize", &VideoState::shadowMap, 64, 8192},
    {"TextureFiltering", &VideoState::filtering, 0, 1024},
    {"GeometryDetail", &VideoState::geometry, 0, 16},
    {"FoliageQuality", &VideoState::foliage, 0, 16},
    {"EffectsQuality", &VideoState::effects, 0, 16},
};

// Appends to `out` in pieces. The limit is tested after each piece, so exactly 16384 bytes still
// pass, and on false `out` may hold part of the file.
bool ReadWhole(const std::string& path, std::string& out) {
  fs::file in;
  if (!in.open(path, fs::kModeRead)) return false;
  char buffer[512];
  for (size_t got; (got = in.read(buffer, sizeof buffer)) > 0;) {
    out.append(buffer, got);
    if (out.size() > 16384) return false;
  }
  return true;
}

bool ParseInt(const std::string& text, int& out) {
  char* end = nullptr;
  const long value = std::strtol(text.c_str(), &end, 10);
  // strtol stops at the first character it cannot use, so "12x" leaves `end` on the x and is
  // refused. A number too large for long comes back as its limit and fails the range test, which
  // runs before the narrowing to int.
  if (text.empty() || !end || *end || value < -100000 || value > 100000) return false;
  out = static_cast<int>(value);
  return true;
}

}  // namespace

std::string GetModeText(int index, int colourBits) {
  (void)colourBits;
  if (index < 0 || index >= static_cast<int>(kModes.size())) return std::string();
  return std::to_string(kModes[index].width) + "x" + std::to_string(kModes[index].height);
}

int GetModeIndex() {
  const int mode = display::GetDisplayMode();
  for (size_t i = 0; i < kModes.size(); ++i) {
    if (kModes[i].width == display::ModeWidth(mode) && kModes[i].height == display::ModeHeight(mode)) {
      return static_cast<int>(i);
    }
  }
  return -1;
}

void SetModeIndex(int index, int colourBits) {
  if (index < 0 || index >= static_cast<int>(kModes.size())) return;
  display::SetDisplayMode(display::MakeMode(kModes[index].width, kModes[index].height), colourBits);
}

bool GetFullScreen() { return display::GetVideoFlag(); }
void SetFullScreen(bool on) {
  display::SetVideoFlag(on);
  Log("SetFullScreen", on ? 1 : 0);
}
int GetVSync() { return State().vsync; }
// The assignment is the logged argument, so the log shows the value as stored.
void SetVSync(int on) { Log("SetVSync", State().vsync = on); }

int GetDisplayDevice() { return State().device; }
void SetDisplayDevice(int index, float a, float b, float c, float d) {
  State().device = index;
  State().deviceValues = {a, b, c, d};
  Log("SetDisplayDevice", index);
}
void SetDisplayDeviceName(const std::string& name) {
  State().deviceName = name;
  engine::HostCallLog().Add("Video::SetDisplayDeviceName " + name);
}
// The reference is to the live string: a later SetDisplayDeviceName or Reset changes what the
// caller sees.
const std::string& GetDisplayDeviceName() { return State().deviceName; }

// Makes one getter and setter pair per value; #Name turns the name into text, so
// SetTextureQuality(4) logs "Video::SetTextureQuality 4".
#define VIDEO_VALUE(Name, field)                                   \
  int Get##Name() { return State().field; }                        \
  void Set##Name(int value) { Log("Set" #Name, State().field = value); }
VIDEO_VALUE(MaterialQuality, material)
VIDEO_VALUE(MaterialDetail, materialDetail)
VIDEO_VALUE(TextureQuality, texture)
VIDEO_VALUE(ShadowQuality, shadows)
VIDEO_VALUE(ShadowMapSize, shadowMap)
VIDEO_VALUE(TextureFiltering, filtering)
VIDEO_VALUE(GeometryDetail, geometry)
VIDEO_VALUE(FoliageQuality, foliage)
VIDEO_VALUE(EffectsQuality, effects)
#undef VIDEO_VALUE

void Commit() {
  ++State().commits;
  engine::HostCallLog().Add("Video::Commit");
}
int GetCommitCount() { return State().commits; }

bool StoreConfiguration(const std::string& name) {
  // A given name lands below "out/": "a.scr" becomes "out/a.scr".
  const std::string path = name.empty() ? std::string(kConfigurationFile) : "out/" + name;
  std::ostringstream text;
  const int mode = display::GetDisplayMode();
  text << "ScreenWidth " << display::ModeWidth(mode) << "\nScreenHeight " << display::ModeHeight(mode)
       << "\nFullScreen " << (display::GetVideoFlag() ? 1 : 0) << "\n";
  // The member pointer picks the field out of the state, giving lines such as "ShadowMapSize
  // 1024".
  for (const StoredValue& value : kStored) text << value.name << ' ' << State().*value.field << "\n";
  const std::string bytes = text.str();
  fs::file out;
  if (!out.open(path, fs::kModeWrite)) return false;
  if (out.write(bytes.data(), bytes.size()) != bytes.size()) {
    out.abandon();
    return false;
  }
  engine::HostCallLog().Add("Video::StoreConfiguration " + path);
  // The result of close is the answer, so a failure that shows only on closing still reaches the
  // caller.
  return out.close();
}

void LoadStoredConfiguration() {
  std::string text;
  if (!fs::exists(kConfigurationFile) || !ReadWhole(kConfigurationFile, text)) return;
  std::istringstream lines(text);
  std::string name, number;
  int width = 0, height = 0;
  // Words are taken in pairs by white space, not by line, so each name needs exactly one number
  // after it.
  while (lines >> name >> number) {
    int value = 0;
    if (!ParseInt(number, value)) continue;
    if (name == "ScreenWidth") width = value;
    if (name == "ScreenHeight") height = value;
    if (name == "FullScreen" && (value == 0 || value == 1)) display::SetVideoFlag(value == 1);
    for (const StoredValue& stored : kStored) {
      // Writes the field directly, without its setter, so loading adds no setter lines to the log
      // here. A name given twice keeps its last valid value.
      if (name == stored.name && value >= stored.low && value <= stored.high) State().*stored.field = value;
    }
  }
  // Applied after the loop because width and height come on separate lines and the display takes
  // them as one mode. If either is missing, the size stays as it is. A size outside kModes is
  // accepted, and GetModeIndex then answers -1.
  if (width > 0 && height > 0) {
    display::SetDisplayMode(display::MakeMode(width, height), display::GetColourDepth());
  }
}

// Clears the commit count too, but leaves the display's size and full screen alone.
void Reset() { State() = VideoState{}; }

}  // namespace engine::video
