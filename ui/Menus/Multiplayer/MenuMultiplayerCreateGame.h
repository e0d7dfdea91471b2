#pragma once
// The create-game screens: the settings list grown by the time limit, the
// player slots and the players needed to start, on a basic and an advanced
// page, with the rules that keep the slot rows consistent. The screen keeps
// its own copy of the server settings and hands it to the profile's
// multiplayer settings when the player leaves or hosts. The LAN and online
// screens differ in their slots, their title and the ranked row.

#include <cstdint>
#include <memory>
#include <vector>

#include "ui/Menus/Multiplayer/MenuMultiplayerGameSettings.h"

class IUIElement;
class MultiplayerServerSettings;

class MenuMultiplayerCreateGame : public MenuMultiplayerGameSettings {
 public:
  static constexpr int kClassId = 0x22044;
  static CRTTIAbstract<MenuMultiplayerCreateGame> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  static constexpr int kNoGameType = 8;
  static constexpr int kMaxSlots = 10;
  // Start states.
  static constexpr int kStartHidden = -1;
  static constexpr int kStartIdle = 0;
  static constexpr int kStartFading = 1;
  static constexpr int kStartHosting = 2;
  // Dialog ids.
  static constexpr int kDialogNoMaps = 65;
  static constexpr int kDialogHostFailed = 44;
  static constexpr float kStartFadeSeconds = 0.2f;

  MenuMultiplayerCreateGame();
  ~MenuMultiplayerCreateGame() override;

  using MenuMultiplayerGameSettings::Show;
  void OnInit() override;
  void Show(void* data) override;
  void HideScreen(bool immediate) override;
  IUIElementControl* GetDefaultFocusElement() const override;
  void OnButtonPressed(UIButton* button, int parameter) override;
  void OnOptionChanged(UIOptionTextSelect* option) override;
  void OnListBoxSelectionChanged(IUIElement* listBox) override;
  void OnNetworkError(int type, const std::string& text) override;

  // The settings list's rows.
  void FillMapRow(bool noSpecialEntries) override;
  void FillPlayerRows() override;
  void BalancePlayerSlots(bool privateChanged) override;
  void CheckPlayersToStart(bool slotsChanged) override;
  void OnGameTypeChanged() override;
  void OnRankedGameChanged() override;
  void OnMapChanged() override;
  void LoadStoredServerSettings() override;
  void StoreServerSettings() override;
  void LoadRowsFromSettings() override;
  void SaveRowsToSettings() override;
  MultiplayerGameSettings* GetGameSettings() const override;
  void UpdateRowsForGameType(bool advanced, int gameType) override;
  void SetAcceptChanges(bool accept) override { m_bAcceptChanges = accept; }
  bool AcceptsChanges() const override { return m_bAcceptChanges; }
  // The create-game screens carry the ranked flag: the online one lists the
  // row first, the LAN one keeps it off its page.
  bool HasRankedGameRow() const override { return true; }

  virtual void FillTimeLimitRow();
  virtual void FillPlayersToStartRow();
  virtual void SetPlayersToStartLabel(bool ranked);
  virtual void RefillGameTypeRow(bool flag, int select);
  virtual void FillMapRowForGameType(int gameType, bool ranked, int map);
  virtual void FillPublicSlotsRow(int gameType, bool ranked);
  virtual void RefillTimeLimitRow(int gameType, bool ranked);
  virtual void FillTimeLimitOptions(int gameType, bool ranked);
  virtual void FillLimitRow(UIOptionTextSelect* row, int kind, int gameType, bool ranked);
  virtual void InitRowsFromStoredSettings();
  // Script methods.
  virtual void RestoreFocusOnList();
  virtual void OnMinPlayersToStartChanged() { CheckPlayersToStart(false); }
  virtual void ShowGameModeDescription(int gameType);
  // Hosting (MenuMultiplayerCreateGameHost.cpp).
  virtual void OnOk();
  virtual void OnStartGame(bool forced);
  virtual void QuickRandom();
  virtual void OnCustomMaps();
  virtual void SwitchAdvancedWithFade();
  virtual void OnStartGameFade();
  // The race game fills its race information here.
  virtual void FillCurrentRaceInfo() {}
  virtual void CollectBasicRows();
  virtual void CollectModeRows();
  virtual void CollectAdvancedRows();
  virtual void CollectAdvancedModeRows() {}
  virtual bool IsAdvancedRow(const IUIElement* element) const;
  virtual bool IsAdvancedRowFocused() const;
  virtual void SetAdvancedMode(bool advanced);
  virtual void SetMapSelectionFlag() {}
  virtual void OnSwitchAdvancedOptionsFade();
  virtual void OnPostGameTypeChanged() {}
  virtual void StoreTimeLimitAndMap();
  virtual bool IsRowShown(const UIOptionTextSelect* row) const;
  // The custom maps value plays the player's own list: no track to pick.
  bool IsTrackRowWanted() const { return !m_pMap || SelectedValue(m_pMap) != kMapCustom; }
  virtual void OnAdvancedModeSet() {}
  virtual void ResetPlayerRows(bool ranked);
  virtual void ScheduleConnectionTests(float delay);
  virtual void OnTestCustomMaps() { OnCustomMaps(); }
  virtual void OnTestNetworkCableUnplugged();

  bool CanStartGame() const;
  bool IsOnline() const { return m_nOnline == 1; }
  bool IsStartPending() const { return m_nStartState != kStartHidden && m_nStartState != kStartHosting; }
  // While the screen stands and no server is starting (a failed start
  // included) it deals with a network error itself: a start fade is undone
  // before the error shows.
  virtual bool HandlesNetworkErrors() const { return IsStartPending(); }
  bool AcceptsNetworkErrors() const override { return HandlesNetworkErrors(); }
  void OnStartGameScript() { OnStartGame(false); }

  MultiplayerServerSettings* GetServerSettings() const { return m_pServer.get(); }
  UIOptionTextSelect* GetPublicSlotsRow() const { return m_pPublicSlots; }
  UIOptionTextSelect* GetPrivateSlotsRow() const { return m_pPrivateSlots; }
  UIOptionTextSelect* GetTimeLimitRow() const { return m_pTimeLimit; }
  UIOptionTextSelect* GetPlayersToStartRow() const { return m_pPlayersToStart; }
  const std::vector<UIOptionTextSelect*>& GetBasicRows() const { return m_BasicRows; }
  int GetStartState() const { return m_nStartState; }
  int GetGameType() const { return m_nGameType; }
  bool IsAdvanced() const { return m_bAdvanced; }
  bool IsRanked() const { return m_bRanked; }
  bool IsQuickRandom() const { return m_bQuickRandom; }
  bool IsStartForced() const { return m_bStartForced; }
  void SetDebugCreate(bool on) { m_bDebugCreate = on; }
  // The hubs create a game without showing this screen: online or LAN as
  // they say, at once with the settings held (quick) or through Ok.
  void SetOnlineFlag(int32_t online) { m_nOnline = online; }
  void StartCreate(bool quick) {
    if (quick) {
      QuickRandom();
    } else {
      OnOk();
    }
  }

 protected:
  void ScheduleIn(const CRTTIVoidMethod* method, float seconds);
  // The ranked row is enabled and on.
  bool RankedOn() const;
  void SetRowValue(UIOptionTextSelect* row, int value) const;
  // Step 3 and 4 of a start: the loading screen told, the fade out.
  void BeginStartFade();
  void PrepareHostedSettings();
  void ApplyHostingValues(bool forced);
  void FadeMenuIn();
  void SetTitle(const char* title);
  // The key to the menu background's description line.
  void ShowDescription(const char* key);

  std::unique_ptr<MultiplayerServerSettings> m_pServer;
  bool m_bStartForced = false;
  UIOptionTextSelect* m_pPublicSlots = nullptr;
  UIOptionTextSelect* m_pPrivateSlots = nullptr;
  UIOptionTextSelect* m_pTimeLimit = nullptr;
  UIOptionTextSelect* m_pPlayersToStart = nullptr;
  UIOptionTextSelect* m_pSpacer2 = nullptr;
  UIOptionTextSelect* m_pSpacer1 = nullptr;
  std::vector<int32_t> m_PlayersToStartValues;
  int32_t m_nOnline = 0;
  bool m_bOnlineShown = false;
  bool m_bRanked = false;
  int32_t m_nGameType = kNoGameType;
  bool m_bAdvanced = false;
  // Whether the last lay-out of the list held the track row.
  bool m_bTrackRowLaidOut = true;
  std::vector<UIOptionTextSelect*> m_BasicRows;
  std::vector<UIOptionTextSelect*> m_ModeRows;
  std::vector<UIOptionTextSelect*> m_AdvancedRows;
  std::vector<UIOptionTextSelect*> m_AdvancedModeRows;
  IUIElement* m_pFrame = nullptr;
  IUIElement* m_pFrameAdvanced = nullptr;
  IUIElement* m_pOptions = nullptr;
  UIButton* m_pOkButton = nullptr;
  UIButton* m_pOkButtonAgain = nullptr;
  UIButton* m_pQuickRandomButton = nullptr;
  bool m_bAcceptChanges = false;
  int32_t m_nStartState = kStartHidden;
  bool m_bQuickRandom = false;
  bool m_bDebugCreate = false;
};

// The LAN screen: two to ten players, no ranked games.
class MenuLanCreateGame : public MenuMultiplayerCreateGame {
 public:
  static constexpr int kClassId = 0x22037;
  static CRTTIGameScript<MenuLanCreateGame> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  MenuLanCreateGame() { m_nOnline = 0; }
  void OnInit() override;
  void FillPlayerRows() override;
  void CollectBasicRows() override;
  void SetMapSelectionFlag() override;
};

// The online screen: public slots from none, ranked games first.
class MenuMplCreateGame : public MenuMultiplayerCreateGame {
 public:
  static constexpr int kClassId = 0x2203F;
  static CRTTIGameScript<MenuMplCreateGame> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  MenuMplCreateGame() { m_nOnline = 1; }
  void OnInit() override;
  void CollectBasicRows() override;
  void SetMapSelectionFlag() override;
};

extern const CRTTIVoidMethod g_MenuMultiplayerCreateGameOnStartGameFadeMethod;
