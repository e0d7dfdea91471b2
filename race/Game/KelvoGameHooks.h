#pragma once
// What the race game object needs of the race's other subsystems when it
// answers invitations, network errors and developer keys: the race mode, the
// single-to-multiplayer manager, the server settings and a few menu screens.
// Those classes come with their own code; the game finds them by class name
// and asks for each interface with dynamic_cast, so a build without one of
// them simply skips the step.

#include <cstdint>

#include "games/RoriRUR/Game/Network/ServerSettingsFace.h"

class IControlObject;
class IGSObject;

namespace kelvo_hooks {
inline constexpr const char* kRaceModeClassName = "GameModeKelvo";
inline constexpr const char* kMpFromSpManagerClassName = "MpFromSpManager";
inline constexpr const char* kServerSettingsClassName = "MultiplayerServerSettings";
inline constexpr const char* kSingleModuleClassName = "KelvoModuleSingle";
inline constexpr const char* kNetModuleClassName = "BrimelModuleNet";
inline constexpr const char* kGarageMenuClassName = "KelvoGarageMenu";
inline constexpr const char* kCommonMenuClassName = "KelvoCommonMenu";
inline constexpr const char* kForegroundScreenClassName = "MenuForeground";
inline constexpr const char* kRaceModeTypeClassName = "GameModeKelvo";
}  // namespace kelvo_hooks

// A race definition (the progression's "RaceInfo" record): which track it
// runs and under which game-mode index.
class IKelvoRaceDefinition {
 public:
  virtual ~IKelvoRaceDefinition() = default;
  virtual int GetTrackId() const = 0;
  virtual int GetGameModeIndex() const = 0;
};

// What a race mode says of its own type (0..6; see the mode-type names).
class IKelvoRaceModeType {
 public:
  virtual ~IKelvoRaceModeType() = default;
  virtual int GetGameModeType() const = 0;
};

// The settings' multiplayer track list (the session's chosen tracks).
class IKelvoMultiplayerTracks {
 public:
  virtual ~IKelvoMultiplayerTracks() = default;
  virtual int GetTrackCount() const = 0;
  virtual const char* GetTrackName(int index) const = 0;
  virtual int GetTrackVariant(int index) const = 0;
};

// The race mode of the running level ("GameModeKelvo").
class IKelvoRaceMode {
 public:
  virtual ~IKelvoRaceMode() = default;
  // The local player's vehicle; null when there is none.
  virtual IControlObject* GetPlayerVehicle() const = 0;
  // 0 until the race is prepared; a load puts the race back to 0.
  virtual int GetRaceState() const = 0;
  virtual void StartPreparing() = 0;
  virtual void SetNetworkErrorCode(int code) = 0;
  virtual void EndNetworkRace(int reason) = 0;
  virtual void ClearOnlineFlag() = 0;
  virtual void ToggleVehiclesDebugDraw() = 0;
};

// The manager that turns a single-player race into an online session.
class IMpFromSpManager {
 public:
  // Main states in which the manager waits for the player's decision.
  static constexpr int kStateDecisionA = 14;
  static constexpr int kStateDecisionB = 8;

  virtual ~IMpFromSpManager() = default;
  // 0 before it starts.
  virtual int GetMainState() const = 0;
  // 1 while in multiplayer.
  virtual int GetMultiplayerState() const = 0;
  virtual void Stop(bool reload) = 0;
  virtual void SetReloadFlag(bool reload) = 0;
  virtual void OnNetworkEvent(int code) = 0;
  virtual void DecisionStep() = 0;
  // 1 accepts, 4 leaves, anything else declines.
  virtual void OnDecision(int decision) = 0;
  // A decision was taken and waits to be carried out.
  virtual bool IsDecisionPending() const = 0;
  virtual void NotEnoughPlayersStep() = 0;
  virtual void SetGameMode(int mode) = 0;
  virtual void Update() = 0;

  bool IsWaitingForDecision() const {
    const int state = GetMainState();
    return state == kStateDecisionA || state == kStateDecisionB;
  }
};

// The menu module's side of hosting an internet game: it takes the server
// settings into its multiplayer settings and resets their two selections.
class IKelvoMenuHosting {
 public:
  virtual ~IKelvoMenuHosting() = default;
  virtual void TakeServerSettings(IMultiplayerServerSettings* settings) = 0;
};

// The race menus the game object reaches.
class IKelvoMenuScreens {
 public:
  virtual ~IKelvoMenuScreens() = default;
  virtual IGSObject* GetCurrentScreen() const = 0;
  virtual IGSObject* GetCommonScreen() const = 0;
  virtual IGSObject* GetScreenByClass(const char* className) const = 0;
};

// A race menu screen.
class IKelvoMenuScreen {
 public:
  virtual ~IKelvoMenuScreen() = default;
  virtual void Refresh() {}
  virtual void CloseScreen() {}
  virtual float GetOpacity() const { return 1.0f; }
  virtual void SetOpacity(float opacity) { (void)opacity; }
};

// The single-player level module's forwards to its frame-rate measurement.
class IKelvoInstrumentedModule {
 public:
  virtual ~IKelvoInstrumentedModule() = default;
  virtual bool IsInstrumentationRunning() const = 0;
  virtual bool GetInstrumentationMode() const = 0;
  virtual bool ToggleInstrumentationMode() = 0;
  // The module's create operation: an automatic (walkPoints) or manual
  // measurement; false when none could be made.
  virtual bool CreateInstrumentation(bool walkPoints) = 0;
};
