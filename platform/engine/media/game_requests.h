#pragma once
// What the game asked of the headless engine's renderer, capture and font
// services. Nothing is drawn or captured: each request changes this record
// and adds a line to the host-call log, so tests can read both.
//
// Engine variables are the engine's named switches and settings. The game
// uses these names:
//   "FrameSetting"        int    67 normally, 0x7FFFFFFF while recording
//   "RenderComments"      int    comment rendering on (1) or off
//   "AudioLog"            int    audio log on (1) or off
//   "ForceUiFromXml"      int    UI layouts read from XML (1)
//   "UiWorkMode"          int    0 pc, 1 xbox, 2 ps3
//   "DrawMovieFrame"      int    movie-frame drawing on (1)
//   "DeveloperConfig"     int    configuration level set before the developer file
//   "DebugSwitch"         int    the switch a developer key toggles
//   "DisplaySwitch"       int    the display switch a developer key sets
//   "TimeScale"           float  game time per real time (1 when unset)
//   "FontScale"           float  scale of fonts that may scale (1 when unset)

#include <string>
#include <utility>
#include <vector>

#pragma GCC visibility push(default)

struct EngineVariable {
  enum class Kind { None, Int, Float };
  Kind kind = Kind::None;
  int intValue = 0;
  float floatValue = 0.0f;
};

struct EngineFont {
  std::string name;
  std::string face;
  int size = 0;
  int flags = 0;
  std::string text;
  float scale = 1.0f;
};

struct GameRequestState {
  std::string gameName;
  std::vector<std::pair<int, int>> uiClassIdRanges;
  bool aviCodecChooser = false;
  bool aviEnabled = false;
  std::string aviFile;
  float aviFrameRate = 0.0f;
  bool aviFlag = false;
  bool aviRunning = false;
  bool screenshotsEnabled = false;
  std::string screenshotName;
  float screenshotFrameRate = 0.0f;
  bool screenshotsPaused = false;
  float constantGrain = 0.0f;
  int screenshotSlices = 0;
  bool safeMode = false;
  // The display, sound and detail settings the game pushed as its defaults
  // (width, height, then the rest in the game's order).
  std::vector<int> defaultConfiguration;
  bool hyperThreadingDisabled = false;
  bool timersStopped = false;
  bool renderDebugVis = false;
  std::vector<std::string> fontStyleScripts;
  std::vector<std::string> fontScripts;
  std::vector<EngineFont> fonts;
  std::string defaultFont;
  std::vector<std::pair<std::string, EngineVariable>> variables;
  std::vector<std::string> consoleCommands;
  int screenWidth = 1280;
  int screenHeight = 720;
  // The display settings (display_mode.h): the colour depth of the mode, a
  // resolution asked for and not yet applied (0 when none), the second video
  // setting and the video flag with the values last applied, whether the
  // display offers true colour, and the frames drawn out of turn.
  int colourBits = 32;
  int requestedWidth = 0;
  int requestedHeight = 0;
  int videoSetting = 0;
  bool videoFlag = false;
  int appliedVideoSetting = 0;
  bool appliedVideoFlag = false;
  bool trueColour = true;
  int framesDrawnNow = 0;
  int loadedRPacks = 0;
  bool inEditor = false;
  std::vector<std::pair<float, float>> loadingPercentages;
  std::vector<std::string> packs;
  bool dedicated = false;
  bool backgroundRender = false;
  float defaultModuleStartTime = 0.0f;
  int nonInteractiveDepth = 0;
  std::vector<std::string> loadedModules;
};

namespace engine {

const GameRequestState& GameRequests();
// The variable of that name (names compare without regard to case); a
// variable never set reads as kind None.
EngineVariable GetEngineVariable(const char* name);
// Sets a variable as the engine itself does (the sky publishes its daylight
// this way); tests set theirs through it too.
void SetEngineVariableDirect(const char* name, const EngineVariable& value);
void ResetGameRequests();
// Test seams: the display's size and the count of loaded resource packs.
void SetScreenSizeDirect(int width, int height);
void SetLoadedRPackCountDirect(int count);
// Test seams: the editor and background-render answers.
void SetGameInEditorDirect(bool inEditor);
void SetBackgroundRenderDirect(bool background);

}  // namespace engine

#pragma GCC visibility pop
