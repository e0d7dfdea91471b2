#pragma once
// What level loading needs of the game-start description, the level module
// and the menu. Those classes come with the level-module and menu code and
// take these interfaces as further bases; the game asks for them with
// dynamic_cast, so whatever is missing is simply skipped.

#include <string>

class IGSObject;
class ILevel;
struct SgMemory;

// The description of the game to start (single player or network).
class IGameInitInfo {
 public:
  virtual ~IGameInitInfo() = default;
  virtual bool IsNetGameInitInfo() const = 0;
  // Single player: the new level replaces whatever runs.
  virtual bool IsFreshStart() const = 0;
  virtual void SetDifficulty(int difficulty) = 0;
  // Has the engine load the level module; null when nothing loaded.
  virtual ILevel* LoadLevelModule(IGSObject* owner) = 0;
  // The level starts from a stored state.
  virtual bool IsRestoringFromSave() const = 0;
  // Whether the level file is there, and the map to name when it is not.
  virtual bool IsLevelAvailable() const = 0;
  virtual std::string GetRequiredMapName() const = 0;
  virtual std::string GetResourceName() const = 0;
  // The level list takes the level file and the selection, and is rebuilt.
  virtual void SetLevel(const char* levelPath, const char* selection) = 0;
  // One more level file at the end of the list.
  virtual void AddLevel(const char* levelPath) = 0;
  // The description became the current one.
  virtual void OnMadeCurrent() = 0;
};

// The game module of a running level.
class IBrimelGameModule {
 public:
  virtual ~IBrimelGameModule() = default;
  virtual void StartModule() = 0;
  virtual void ResumeModule() = 0;
  // A save image could not be restored into the module.
  virtual void OnRestoreFailed(bool showMessage) = 0;
  virtual void ShutdownModule(int how, int flags) = 0;
  virtual void LeaveModule() = 0;
  virtual void ApplyModuleSettings() = 0;
  virtual bool IsSinglePlayerModule() const = 0;
  // Single player: the save the module came from, and its own start image.
  virtual void SetLoadedSave(const char* name) = 0;
  virtual SgMemory* GetStartSaveMemory() = 0;
};

// What a single-player module tells the game about saving: whether a player
// runs in it, and whether it is in a state that no save may interrupt (its
// own save block, a blocking sequence, or a checkpoint it still waits for).
class ISaveGateModule {
 public:
  virtual ~ISaveGateModule() = default;
  virtual bool HasSavingPlayer() const = 0;
  virtual bool IsInSaveBlockingState() const = 0;
};

// The menu's loading screen.
class ILevelLoadingScreen {
 public:
  virtual ~ILevelLoadingScreen() = default;
  virtual void OnLevelLoadFailed(bool restoreFailed) = 0;
  virtual void EndFadeOut() = 0;
  virtual void ContinueAfterLoad() = 0;
  virtual void OnLoadingEnded() = 0;
  // The level is ready: the screen's next step runs on a later frame.
  virtual void ScheduleContinuation() {}
};

// Whether a level module holds its start until the player presses a key.
class ILevelStartKeyWait {
 public:
  virtual ~ILevelStartKeyWait() = default;
  virtual bool WaitsForKeyOnStart() const = 0;
};

// The main menu module's part in loading and leaving levels.
class ILevelLoadMenu {
 public:
  virtual ~ILevelLoadMenu() = default;
  virtual void SetBackgroundMode(int mode) = 0;
  virtual void RefreshMenu() = 0;
  virtual void OnGameModuleDestroyed() = 0;
  virtual void SwitchToMainMenuScreen() = 0;
  virtual void SetReturnReason(int reason) = 0;
  virtual void ShowInGameMenuScreen() = 0;
  // Switches to the loading screen for the description; its fade-in ends in
  // the game's LoadLevelAfterFade.
  virtual void ShowLoadingScreen(IGameInitInfo* info) = 0;
  // The loading screen when it is the current screen.
  virtual ILevelLoadingScreen* GetCurrentLoadingScreen() = 0;
  // Fades the menu in and calls the game's FadeInEndAfterNetworkGameDestroyed.
  virtual void FadeInMenu() = 0;
  // False while the menu leaves loading to the game (the level loads at once).
  virtual bool TakesPartInLoading() const { return true; }
};
