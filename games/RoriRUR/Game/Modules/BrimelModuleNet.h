#pragma once
// The level module of a network game (server, client or dedicated server).
// Besides the framework's level module it reports the level's start and
// close to the server-status service, turns network errors, disconnection
// and shut-down into a return to the menu with a code and a message, runs
// the end-of-level sequence, keeps a spectator camera, switches the
// scoreboard and game-mode menu by input actions, and lists everything a
// network match may bring for precaching.

#include <cstdint>
#include <string>
#include <vector>

#include "games/RoriRUR/Game/Modules/BrimelModule.h"
#include "games/RoriRUR/Game/Network/GameModes/GameModeModule.h"
#include "games/RoriRUR/Game/Network/NetConnectionFaces.h"

class GameMode;
class IModuleWeaponsParams;
class LevelContent;

namespace net_precache {
// The track-group file of a level: the level path from its last "/" (kept)
// up to its last ".", then ".trk".
std::string TrackGroupFileName(const std::string& levelPath);
// The resources of the 46 network weapon classes in that table; none without one.
void AddNetWeaponResources(IModuleWeaponsParams* weapons, std::vector<std::string>& list);
// The weapon sounds of "WeaponSoundsDef.scr" and the sounds of the voice events.
void AddWeaponSounds(std::vector<std::string>& list);
void AddVoiceEventSounds(std::vector<std::string>& list);
}  // namespace net_precache

// The menu module's side of the network level's notices.
class IModuleNetMenuEvents {
 public:
  virtual ~IModuleNetMenuEvents() = default;
  virtual void OnReplicationLocked() {}
  virtual void OnReplicationUnlocked() {}
  virtual void OnHostJoinGame(int ownerId) { (void)ownerId; }
  virtual void OnHostLeftGame(int ownerId) { (void)ownerId; }
};

// The module's weapons table ("WeaponsParams"): loaded for the module that
// made it, asked for the resources a network level lists and for the shared
// weapon components by name.
class IModuleWeaponsParams {
 public:
  virtual ~IModuleWeaponsParams() = default;
  virtual void LoadForModule(IWpnParamModule* module) = 0;
  virtual void GetWeaponResources(const char* weaponClass, std::vector<std::string>& list) = 0;
  virtual WpnParam* FindParam(const char* name) = 0;
  virtual const WeaponDefinition* FindWeapon(const char* name) = 0;
};

class BrimelModuleNet : public BrimelModule,
                        public IGameModeModule,
                        public INetTimeCompensatorCallback,
                        public IConnectionStatusManagerCallback {
 public:
  static constexpr int kClassId = 0x2216D;
  // State bits A.
  static constexpr int kOnline = 1;
  static constexpr int kEnded = 2;
  static constexpr int kClosingWithServerMessage = 4;
  static constexpr int kDisconnected = 8;
  static constexpr int kScoreboardChanging = 16;
  // Menu bits.
  static constexpr int kScoreboardToggle = 1;
  static constexpr int kMenuHeld = 2;
  static constexpr int kScoreboardShown = 4;
  static constexpr int kGameModeMenuShown = 8;
  static constexpr float kSpectatorRaise = 160.0f;

  static CRTTIGameScript<BrimelModuleNet> s_RTTI;
  static void RegisterFields();

  BrimelModuleNet();
  ~BrimelModuleNet() override;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  int GetClassId() const override { return CRTTIObject::GetClassId(); }

  // ---- life cycle.
  void OnCreate() override;
  void OnPostCreate() override;
  void OnDestroy() override;
  void OnFrame() override;
  // The campaign's use key (from the controls file) works what lies in reach
  // of the local player's pawn in an action match; the chat keys open his
  // line to everybody or to his side.
  bool OnInputKey(int key, bool pressed) override;
  void OnPrecache() override { CreateFXDefsManager(); }
  void GetResourcesUsed(std::vector<std::string>& list) override;
  void OnCriticalNetworkError(int kind) override;
  virtual void OnReplicationLocked();
  virtual void OnReplicationUnlocked();
  void OnHostJoinGame(int ownerId) override;
  void OnHostLeftGame(int ownerId) override;
  void CreateGameModeObject() override;
  void DestroyGameModeObject() override;
  void CreateHUDManager() override;
  void ResetCamera() override;
  vec3 GetViewForward() const override;
  vec3 GetViewUp() const override;
  // Makes and loads the level's weapons table; a module that wants none
  // overrides it empty.
  virtual void CreateWeaponsParams();
  WpnParam* FindParam(const char* name) override;
  const WeaponDefinition* FindWeapon(const char* name) override;
  virtual void LoadModeObjects();
  // The network game's current level description; null outside one.
  const LevelContent* GetNetLevelDescription() const;
  virtual std::string GetNetMapPath() const;
  virtual std::wstring GetNetLevelDisplayName() const;
  virtual int GetNetMapId() const;
  virtual void CreateWatchingCamera();
  IBaseCamera* GetWatchingCamera() const;
  // The level's weapon parameter database; null until the level makes one.
  IGSObject* GetWeaponsParams() const { return m_WeaponsParams; }
  virtual void PrecacheNetEffects();

  // ---- the network's state.
  virtual bool IsDisconnected() const { return (m_StateA & kDisconnected) != 0; }
  virtual void OnDisconnected(int value, bool close);
  virtual void OnNetworkEnded();
  virtual void OnNetworkClosed();
  virtual void StopTimeCompensator();
  virtual void StartTimeCompensator();
  virtual void StopConnectionStatus();
  // Message 60: a client's clock for the server's time compensation.
  static constexpr int kMsgTimeRequest = 60;
  // INetTimeCompensatorCallback: the first three drive the connection display.
  void OnServerResponding() override { SetConnectionProblem(false); }
  void OnServerNotResponding() override { SetConnectionProblem(true); }
  void OnServerTimeout() override { SetConnectionProblem(true); }
  void OnSendPing() override;
  // IConnectionStatusManagerCallback.
  void RequestConnectionReport(IConnectionStatusManager* manager) override;
  void OnConnectionLevelChanged(int level) override;
  void SetConnectionLocked(bool locked) override;
  void DisconnectForConnection() override;
  virtual void SetConnectionProblem(bool problem);
  bool HasConnectionProblem() const { return (m_StateB & 1) != 0; }
  bool IsConnectionLocked() const { return m_ConnectionLocked; }
  int GetStateBits() const { return m_StateA; }

  // ---- closing and the end of the level.
  static void CloseNetGame(BrimelModuleNet* module, bool keep, int reason, float delay);
  static void CloseNetGameWithText(BrimelModuleNet* module, bool keep, int reason, float delay,
                                   const std::wstring& text);
  static void DestroyNetwork();
  virtual void CloseNetGameWithErrorMessage() { ReturnToMenuWithCode(0); }
  virtual void CloseWithServerMessage(const std::wstring& text);
  virtual void ShowLevelFinishedMenu();
  virtual void ReturnToMenuWithCode(int code);
  virtual void LevelEnd();
  virtual void LevelEndFade();
  void LevelBreak() override;
  void ReturnFromMenu() override;
  virtual void SetLevelFinishedBusy(bool busy);
  virtual void OnPrecacheNetEnd();
  // The precaching object is going: the module hears the end after the frame.
  virtual void OnPrecacheNetDestroyed();
  bool IsPrecachingNet() const { return m_PrecachingNet; }
  virtual void HoldRender();
  int GetCloseCode() const { return m_CloseCode; }
  const std::wstring& GetCloseMessage() const { return m_CloseMessage; }
  bool IsClosing() const { return (m_StateB & 2) != 0; }
  bool IsRenderHeld() const { return m_RenderHold != 0; }
  int GetReturnedCode() const { return m_ReturnedCode; }

  // ---- input, scoreboard and the game-mode menu.
  void HandleInputAction(int action, float value) override;
  bool ClearMenuRequest() override;
  virtual void GameModeMenuAction();
  virtual void ApplyNetChangeTeam();
  virtual void ApplyNetChangeTeamDo();
  virtual void ToggleModeScreen();
  virtual void ToggleModeScreenAlt();
  virtual void ApplyScoreboardToggle();
  virtual void CloseGameModeMenu();
  // The in-game menu may go while one is up and no dialog of its screen waits.
  virtual bool CanHideInGameMenu(bool weak) const;
  // Hides the module's in-game menu screen and forgets it; false when none went.
  virtual bool HideInGameMenu(bool flag, bool weak);
  virtual void SetScoreboardHeld(bool held) { m_ScoreboardHeld = held ? 1 : 0; }
  virtual void SetScoreboardShown(bool shown);
  virtual void SetGameModeMenuShown(bool shown);
  virtual void HideScoreboardIfOver();
  virtual bool CanUseRemembered(bool value) const { return CanShowIngameScreen(false, false, -1, value); }
  virtual bool CanShowScreen(int screen, bool other, bool checkBusy) const {
    return CanShowIngameScreen(true, other, screen, checkBusy);
  }
  virtual bool CanShowIngameScreen(bool use, bool otherAllowed, int screen, bool checkBusy) const;
  virtual void ShowWideNotice(const std::wstring& text);
  virtual IGSObject* GetNetObjectivesManager() const { return m_ObjectivesManager; }
  const char* ObjectivesManagerClass() const override { return "NetObjectivesManager"; }
  virtual void ResetUpgrades();
  virtual void ShowUpgradesInfo();
  virtual void HideNewUpgradesInfo();
  bool IsScoreboardShown() const { return (m_MenuBits & kScoreboardShown) != 0; }
  bool IsGameModeMenuShown() const { return (m_MenuBits & kGameModeMenuShown) != 0; }

  // A level script's debug line goes to the players as a plain text notice.
  void ShowDebugText(const qrv::string& text) override;

  // IGameModeModule.
  void SetGameMode(GameMode* mode) override;
  GameMode* GetGameMode() const override { return m_NetGameMode; }
  bool IsNetModule() const override { return true; }
  // The mode's screens (the choice of a side, the results) come up as the
  // in-game screen, remembered over the scoreboard; none while closing.
  bool ShowInGameScreen(int screenId) override;
  void CloseInGameScreen() override { HideInGameUi(false, true); }
  // The game is over: the server leaves its level after the delay and hosts
  // the next of its rotation, which its clients then load; without a next
  // map every machine leaves the game.
  void BeginLevelChange(bool hasNextMap, int mode, float delay, const std::string& mapName) override;

 protected:
  GameMode* ActiveMode() const;
  bool IsServerSide() const;
  void ReportServerStatus(int kind) const;

  IGSObject* m_TimeCompensator = nullptr;
  IGSObject* m_ConnectionStatus = nullptr;
  IGSObject* m_PrecacheNet = nullptr;
  // By id: the level's unload deletes the camera before the module.
  int m_WatchingCameraId = 0;
  IGSObject* m_WeaponsParams = nullptr;
  GameMode* m_NetGameMode = nullptr;
  int m_StateA = kOnline;
  float m_TimeCompensationPeriod = 0.7f;
  int m_StateB = 0;
  std::wstring m_CloseMessage;
  bool m_CloseKeep = false;
  int m_CloseCode = 0;
  int m_MenuBits = 0;
  uint8_t m_ScoreboardHeld = 0;
  int m_MenuLockBits = 0;
  uint8_t m_RenderHold = 0;
  int m_CharacterClassCode = -1;
  int m_UpgradeValues[2] = {0, -1};
  uint8_t m_UpgradeHintShown = 0;
  uint8_t m_LevelFinishedBusy = 0;
  uint8_t m_DeferredLevelEnd = 0;
  uint8_t m_DeferredLevelFinished = 0;
  bool m_Ready = false;
  bool m_ConnectionLocked = false;
  bool m_PrecachingNet = false;
  int m_ReturnedCode = -1;
  vec3 m_LastSpectatorVectors[3] = {vec3(), vec3(), vec3()};
};
