#pragma once
// The settings of a network game as a column of option rows (game type,
// map region, track, laps, mutators, mode limits, player counts, ranked)
// and the moves of their values between the rows and one game-settings
// record. The create-game screens build on it; it never hosts or joins.
// Row handlers run at the frame's end, after the row's own message.

#include <cstdint>
#include <string>
#include <vector>

#include "games/RoriRUR/Game/Menu/Screens/UIMainMenuScreen.h"
#include "games/RoriRUR/Game/Network/MultiplayerSettings.h"

class KelvoListBox;
class MultiplayerGameSettings;
class UIButton;
class UIOptionTextSelect;

class MenuMultiplayerGameSettings : public UIMainMenuScreen {
 public:
  static constexpr int kClassId = 0x22045;
  static CRTTIAbstract<MenuMultiplayerGameSettings> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  // Map row values that are no map.
  static constexpr int kMapCustom = -1;
  static constexpr int kMapNone = -2;
  static constexpr int kMapRandom = -3;
  static constexpr int kFlagGameType = 5;
  static constexpr int kFreeRaceGameType = 3;
  static constexpr const char* kRowTemplate = "OptionTextDummy_Short";
  // Mutator values of the settings record.
  static constexpr int32_t kMutatorBoost = 1;
  static constexpr int32_t kMutatorEvent = 2;
  static constexpr int32_t kMutatorNoCollision = 4;
  static constexpr int32_t kMutatorForceFpp = 8;

  MenuMultiplayerGameSettings() = default;
  ~MenuMultiplayerGameSettings() override;

  using UIMainMenuScreen::Show;
  void OnInit() override;
  void Show(void* data) override;
  void OnOptionChanged(UIOptionTextSelect* option) override;
  void OnKeyEscape() override;

  virtual bool HasRankedGameRow() const { return false; }
  virtual void FillGameTypeRow(bool flag);
  virtual void FillMapRow(bool noSpecialEntries);
  virtual void FillTrackNumbersOneToTen();
  virtual void FillLapsRow();
  virtual void FillMutatorRows();
  virtual void SetLapCount(int maxLaps);
  virtual void FillFreeRaceTimeRow();
  virtual void FillFlagPointsLimitRow();
  virtual void FillPlayerRows();
  virtual void FillRankedGameRow();
  // Script methods, run at the frame's end after a row changed.
  virtual void OnMinPlayersChanged();
  virtual void OnMaxPlayersChanged();
  virtual void BalancePlayerSlots(bool privateChanged) = 0;
  virtual void CheckPlayersToStart(bool slotsChanged) = 0;
  virtual void OnGameTypeChanged();
  virtual void OnRankedGameChanged() {}
  virtual void OnMapChanged();
  virtual void FillTrackRow();
  virtual void LoadStoredServerSettings() = 0;
  virtual void StoreServerSettings() = 0;
  virtual void SelectTrackFromSettings();
  virtual void LoadRowsFromSettings();
  virtual void SaveRowsToSettings();
  virtual MultiplayerGameSettings* GetGameSettings() const = 0;
  virtual void SaveAndStoreSettings();
  virtual void FillMapEntries();
  virtual void OnRowsFilled() {}
  virtual void OnRowsRefilled() {}
  virtual void ReloadFromSettings();
  virtual void UpdateRowsForGameType(bool advanced, int gameType) { (void)advanced, (void)gameType; }
  virtual void SetAcceptChanges(bool accept) { (void)accept; }
  virtual bool AcceptsChanges() const { return false; }

  // The row of that element: cloned into the main list when there is one,
  // else the layout's own; null when it is no option row.
  UIOptionTextSelect* FindOptionRow(const char* name, const char* label);
  bool IsCustomMapSelected() const;

  UIOptionTextSelect* GetGameTypeRow() const { return m_pGameType; }
  UIOptionTextSelect* GetMapRow() const { return m_pMap; }
  UIOptionTextSelect* GetTrackRow() const { return m_pTrack; }
  UIOptionTextSelect* GetLapsRow() const { return m_pLaps; }
  UIOptionTextSelect* GetNoCollisionRow() const { return m_pNoCollision; }
  UIOptionTextSelect* GetFreeRaceTimeRow() const { return m_pFreeRaceTime; }
  UIOptionTextSelect* GetFlagPointsLimitRow() const { return m_pFlagPointsLimit; }
  UIOptionTextSelect* GetMinPlayersRow() const { return m_pMinPlayers; }
  UIOptionTextSelect* GetMaxPlayersRow() const { return m_pMaxPlayers; }
  UIOptionTextSelect* GetRankedRow() const { return m_pRanked; }
  KelvoListBox* GetMainList() const { return m_pMainList; }
  const std::vector<MultiplayerMapEntry>& GetMapEntries() const { return m_MapEntries; }
  int GetRememberedMap() const { return m_nRememberedMap; }
  int GetLastGameType() const { return m_nLastGameType; }

  // The selected option's value; -1 without a selection or a value.
  static int SelectedValue(const UIOptionTextSelect* row);
  static bool HasSelection(const UIOptionTextSelect* row);
  // Shown and enabled: a row the player can change.
  static bool IsRowLive(const UIOptionTextSelect* row);

 protected:
  void ScheduleAtFrameEnd(const CRTTIVoidMethod* method);
  // The label and the wrap of a row, when there is one.
  static void PrepareRow(UIOptionTextSelect* row, const char* label, bool wrap);
  void AddTrackOption(const std::string& label, int value);
  int SelectedGameType() const { return SelectedValue(m_pGameType); }

  UIOptionTextSelect* m_pGameType = nullptr;
  UIOptionTextSelect* m_pMap = nullptr;
  UIOptionTextSelect* m_pTrack = nullptr;
  UIOptionTextSelect* m_pLaps = nullptr;
  UIOptionTextSelect* m_pBoostMadness = nullptr;
  UIOptionTextSelect* m_pEvent = nullptr;
  UIOptionTextSelect* m_pNoCollision = nullptr;
  UIOptionTextSelect* m_pForceFpp = nullptr;
  UIOptionTextSelect* m_pFreeRaceTime = nullptr;
  UIOptionTextSelect* m_pFlagPointsLimit = nullptr;
  UIOptionTextSelect* m_pMinPlayers = nullptr;
  UIOptionTextSelect* m_pMaxPlayers = nullptr;
  UIOptionTextSelect* m_pRanked = nullptr;
  KelvoListBox* m_pMainList = nullptr;
  std::vector<MultiplayerMapEntry> m_MapEntries;
  int m_nRememberedMap = kMapNone;
  UIButton* m_pCustomMapsButton = nullptr;
  int m_nLastGameType = 0;
};

// The track count of the hosted server's settings; 0 before the profile
// settings exist.
int GetServerTrackCount();

// Whether the game offers that content (0 tracks, 1 mutators, 2 network
// game types); every build without the race game's object offers none.
bool MultiplayerContentAvailable(int category, int index);

extern const CRTTIVoidMethod g_MenuMultiplayerGameSettingsOnMinPlayersChangedMethod;
extern const CRTTIVoidMethod g_MenuMultiplayerGameSettingsOnMaxPlayersChangedMethod;
extern const CRTTIVoidMethod g_MenuMultiplayerGameSettingsOnGameTypeChangedMethod;
extern const CRTTIVoidMethod g_MenuMultiplayerGameSettingsOnRankedGameChangedMethod;
extern const CRTTIVoidMethod g_MenuMultiplayerGameSettingsOnMapChangedMethod;
