#pragma once
// The online custom match's search filter: the shared game-settings rows
// on a settings record of the screen's own, where every filter may say
// "any" (-1), and two ways on to the join screen, a search or a quick
// match. Only those two store the filter in the profile; the screen keeps
// its rows between showings.

#include <memory>

#include "ui/Menus/Multiplayer/MenuMultiplayerGameSettings.h"

class MultiplayerCustomMatchSettings;

class MenuMplCustomMatch : public MenuMultiplayerGameSettings {
 public:
  static constexpr int kClassId = 0x22040;
  static CRTTIGameScript<MenuMplCustomMatch> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  static constexpr int kAny = -1;
  static constexpr int kFewestPlayers = 1;
  static constexpr int kMostPlayers = 10;
  // The join screen's search modes.
  static constexpr int kSearchCustom = 18;
  static constexpr int kSearchQuickMatch = 50;
  static constexpr int kSearchRankedQuickMatch = 306;

  MenuMplCustomMatch();
  ~MenuMplCustomMatch() override;

  void OnInit() override;
  void OnButtonPressed(UIButton* button, int parameter) override;
  void OnKeyEscape() override;

  // The base's choices for its subclasses.
  bool HasRankedGameRow() const override { return true; }
  // An online search cannot go on without the connection: losing it shows
  // the disconnection message over this screen.
  bool HasNetworkError() const override { return true; }
  void FillGameTypeRow(bool flag) override;
  void FillMapRow(bool noSpecialEntries) override;
  void FillPlayerRows() override;
  void BalancePlayerSlots(bool minimumChanged) override { ClampPlayerLimits(minimumChanged); }
  void CheckPlayersToStart(bool slotsChanged) override { (void)slotsChanged; }
  void LoadStoredServerSettings() override;
  void StoreServerSettings() override;
  MultiplayerGameSettings* GetGameSettings() const override;
  void LoadRowsFromSettings() override;

  virtual void ClampPlayerLimits(bool minimumChanged);
  virtual void ResetToDefaults();
  virtual void FindGame();
  virtual void QuickMatch();

  MultiplayerCustomMatchSettings* GetCustomSettings() const { return m_pCustomSettings.get(); }

 private:
  void OpenJoinScreen(int searchMode);

  std::unique_ptr<MultiplayerCustomMatchSettings> m_pCustomSettings;
};
