#pragma once
// What the game mode asks of the level module it is bound to. The level
// modules implement it; a level without it runs the mode with no screens,
// no camera changes and no level change.

#include <string>

#include "games/GameEngine/ClassRegistration.h"

class GameMode;
class IGSObject;
class Pawn;

class IGameModeModule {
 public:
  static CRTTIInterface s_RTTI;
  virtual ~IGameModeModule() = default;

  // The module keeps the mode it runs (null to unlink).
  virtual void SetGameMode(GameMode* mode) = 0;
  virtual GameMode* GetGameMode() const = 0;
  // Whether the local player takes part in the per-frame game work.
  virtual bool AcceptsLocalPlayer() const { return true; }
  virtual Pawn* GetModulePlayerPawn() const { return nullptr; }
  // Screens of the mode: loaded as one group; one shown as the in-game screen.
  virtual void LoadModeScreens(const int* ids, int count) { (void)ids, (void)count; }
  // True once the screen became the module's current in-game screen.
  virtual bool ShowInGameScreen(int screenId) { return (void)screenId, false; }
  virtual void CloseInGameScreen() {}
  virtual void CloseMenuScreen() {}
  virtual void ShowPawnCamera(Pawn* pawn) { (void)pawn; }
  virtual bool ShowsRespawnCountdown() const { return false; }
  // The network module only: the change to the next level.
  virtual bool IsNetModule() const { return false; }
  virtual void BeginLevelChange(bool hasNextMap, int mode, float delay, const std::string& mapName) {
    (void)hasNextMap, (void)mode, (void)delay, (void)mapName;
  }
  virtual void ShowKickedText(const std::wstring& text) { (void)text; }
  virtual void SetModuleNetFlag(int mode, bool on) { (void)mode, (void)on; }
  virtual std::string GetCurrentNetMapName() const { return std::string(); }
  // Single-player outcomes (the single-player module).
  virtual bool RunEndOfLevel() { return true; }
  virtual void OnPlayerDeath() {}
  virtual void OnLevelFailed(const std::wstring& text, float delay) { (void)text, (void)delay; }
  virtual void OnLevelCompleted(const std::wstring& text, float delay) { (void)text, (void)delay; }
  virtual void OnLevelFinished(IGSObject* player, float time) { (void)player, (void)time; }
  virtual void ResumeLevel() {}
};
