#pragma once
// The base of the one game object of the process. Besides joining the
// engine's game with the library's object base, it owns the developer side:
// "debugconf.scr" and its options, the developer switches of the command line,
// the developer keys, the free camera, video and screenshot recording and the
// default fonts. The race game derives from it and keeps most of this.

#include <string>
#include <vector>

#include "foundation/ScriptCache.h"
#include "foundation/qrv_string.h"
#include "games/RoriRUR/Game/Debug/DeveloperOptions.h"
#include "games/RoriRUR/Game/Object/GameObject.h"
#include "platform/engine/core/gs_object.h"

class ILevel;

// Process-wide state of the developer side; one copy, kept beside the game.
struct GameDeveloperState {
  float RecordingFrameRate = 25.0f;
  bool aviEnabled = false;
  bool screenshotsEnabled = false;
  bool recordingRunning = false;
  bool screenshotsRunning = false;
  bool timersStopped = false;
  IGSObject* freeCamera = nullptr;
  // Classes whose objects the free camera may pick.
  std::vector<int> freeCameraClassIds;
  ILevel* freeCameraLevel = nullptr;
  int freeCameraViewIndex = -1;
  IGSObject* replacedCamera = nullptr;
  bool freeCameraSwitchedIn = false;
  bool freeCameraTaken = false;
  int freeCameraToggleValue = 0;
  // The value the F8 key last gave the free camera's setting.
  int freeCameraSetting = 0;
  bool levelUIShown = false;
  bool safeMode = false;
  bool noMovieView = false;
  bool inGameNoSprites = false;
  IGSObject* currentLevel = nullptr;
  int developerKeyCounter = 0;
  // Racers other than the player that Shift+M has killed; a few are enough
  // to try a race with gaps, and more would empty the field.
  int racersKilledByKey = 0;
};

extern GameDeveloperState g_GameDeveloperState;
// Set by the network level module while a network game runs: F9 then leaves
// the timers alone.
extern bool g_bNetTimerToggleBlocked;

// Key codes (DirectInput scan codes) the developer keys use.
namespace DeveloperKeyCodes {
inline constexpr int kLeftCtrl = 29;
inline constexpr int kRightCtrl = 157;
inline constexpr int kF8 = 66;
inline constexpr int kF9 = 67;
inline constexpr int kF10 = 68;
inline constexpr int kNumLock = 69;
inline constexpr int kNumDecimal = 83;
inline constexpr int kF11 = 87;
inline constexpr int kF12 = 88;
inline constexpr int kNumDivide = 181;
inline constexpr int kPause = 197;
}  // namespace DeveloperKeyCodes

class Game : public IGame, public GameObject {
 public:
  static constexpr int kClassId = 0x20003;
  static constexpr int kFirstUIClassId = 131149;
  static constexpr int kLastUIClassId = 131192;
  // The engine's frame setting outside recording and while recording.
  static constexpr int kFrameSettingNormal = 67;
  static constexpr int kFrameSettingRecording = 0x7FFFFFFF;
  static CRTTIGameScript<Game> s_RTTI;

  Game();
  ~Game() override;

  CRTTI* GetRTTI() const override { return &s_RTTI; }

  // IGame.
  void LoadConfiguration(char** arguments, int count) override;
  void OnInitialize() override;
  void ReloadConfigurationRequest() override { ReloadConfiguration(false); }
  float GetProperFontScale(const char* name, int size, bool allowScaling) override;
  bool IsReservedUIClassId(int classId) override;
  // In safe mode the engine starts from the plainest settings that run.
  void SetDefaultEngineConfiguration() override;

  // GameObject part.
  void OnDestroy() override;
  // Developer keys; true when one acted.
  bool OnInputKey(int key, bool flag) override;
  // The remembered current level is forgotten when that object goes.
  virtual void ForgetCurrentLevel(IGSObject* object);
  void SetCurrentLevel(IGSObject* level) { g_GameDeveloperState.currentLevel = level; }

  // A variable's value as text: floats with four decimals.
  virtual qrv::string GetEngineVariableText(const char* name);
  virtual void ReloadConfiguration(bool notify) { (void)notify; }
  virtual void ParseCommandLine(char** arguments, int count);
  virtual void StartAVIRecording(const char* fileName, float frameRate);
  virtual void StopAVIRecording();
  virtual bool IsAVIRecording() const { return g_GameDeveloperState.aviEnabled; }
  virtual bool IsFreeCameraActive() const { return g_GameDeveloperState.freeCameraSwitchedIn; }
  virtual IGSObject* GetFreeCamera() const { return g_GameDeveloperState.freeCamera; }
  virtual bool IsRecordingRunning() const { return g_GameDeveloperState.recordingRunning; }
  virtual void AttachFreeCamera(ILevel* level, int viewIndex);
  virtual void AttachFreeCameraToDeveloperLevel();
  // Before the level that took the free camera goes: the camera is switched
  // out and handed back to the game, and the developer keys wait for the next level.
  void DetachFreeCamera(ILevel* level);
  virtual void SetFreeCameraToggleValue(int value) { g_GameDeveloperState.freeCameraToggleValue = value; }
  virtual void ToggleFreeCamera();
  virtual void SetTimersSpeedUp(float speedUp);
  virtual void LoadFonts();
  void RemoveFonts() { IGame::RemoveFonts(); }
  // The playing-sound listing (developer key "ShowPlayingSounds") belongs to
  // the games that own a sound layer; the base game keeps no sounds to list.
  virtual void RefreshPlayingSounds() {}
  virtual void DumpPlayingSounds() {}
  virtual void ToggleEngineDebugSwitch();
  virtual void RunConsoleCommands();
  // One keyword of the developer file; false for a key it does not know.
  virtual bool ReadDebugConfig(const ScriptRef& keyword);
  virtual void ReadDebugConfigFile(const char* path);
  virtual void SetupDefaultFont();
  virtual bool CanQuerySaves() { return true; }

  bool AreDeveloperKeysActive() const { return developerKeysActive; }
  int GetPlayingSoundsKind() const { return playingSoundsKind; }
  bool IsRenderingComments() const { return renderComments; }
  bool IsDebugVisualisation() const { return debugVisualisation; }
  const std::vector<std::string>& GetConsoleCommands() const { return consoleCommands; }
  // Where "-debugconf=" pointed the developer file (default "debugconf.scr").
  const std::string& GetDebugConfigPath() const { return debugConfigPath; }
  // Whether a developer file was read and taken (one the developer keys do
  // not open is ignored and does not count).
  bool IsDebugConfigLoaded() const { return debugConfigLoaded; }

 private:
  bool ReadDebugConfigValue(const ScriptRef& keyword);
  bool ReadDebugConfigSpecial(const ScriptRef& keyword);
  bool HandleFunctionKey(int key, bool ctrl);
  bool HandleNumpadKey(int key);
  void ToggleRecording();
  void ToggleTimers();
  void ShowLevelsUI();
  void ToggleDeveloperTimeScale(float from, float to);

  bool developerKeysActive = false;
  bool timersState = false;
  int playingSoundsKind = 0;
  bool renderComments = false;
  bool debugVisualisation = false;
  std::vector<std::string> consoleCommands;
  std::string debugConfigPath = "debugconf.scr";
  bool debugConfigLoaded = false;
  // Both Ctrl keys as the game saw them go down and up.
  bool ctrlHeld[2] = {false, false};
};

// The game the engine created, set by its constructor.
extern Game* g_pCurrentGame;

namespace game_paths {
// A file name that the command line or the developer file hands on must stay
// inside the file system: not absolute, no drive, no ".." that climbs out.
bool IsContainedPath(const char* path);
}  // namespace game_paths
