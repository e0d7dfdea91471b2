/*
 * Declares a screen that holds each limit twice: as a selection in an option row and as a member
 * with the value last read or saved. The selected getters read the rows, and HasChanges tells
 * whether the two differ. Leaving goes through Accept, which saves, or OnBack, which asks before
 * dropping changes.
 */
#pragma once
// The limits of the games the player hosts: the fewest and the most players
// and the free race's time. The settings keep them; the create-game screens
// read them. Coming in and going out look like the advanced filter screen.

#include <cstdint>

#include "games/RoriRUR/Game/Menu/Screens/UIMainMenuScreen.h"

class KelvoListBox;
class UIButton;
class UIOptionTextSelect;

class KelvoMenuMultiplayerPlayersSettings : public UIMainMenuScreen {
 public:
  static constexpr int kClassId = 0x28036;
  static CRTTIGameScript<KelvoMenuMultiplayerPlayersSettings> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  static constexpr int kDlgDiscardChanges = 1;
  static constexpr int kOptionChangedMessage = 4099;
  // Both ends are included. kFewestPlayers is also the offset between a player count and its
  // option index, so both player rows have to start there.
  static constexpr int kFewestPlayers = 2, kMostPlayers = 12;
  static constexpr int kShortestFreeRace = 3, kLongestFreeRace = 12;
  // Used when a row is missing or holds no number, and as the members' values until Show reads the
  // settings.
  static constexpr int kDefaultMinPlayers = 2, kDefaultMaxPlayers = 10;
  // The part of the row's width given to its frame.
  static constexpr float kRowFrameShare = 0.375f;

  void OnInit() override;
  using UIMainMenuScreen::Show;
  void Show(void* data) override;
  bool ProcessMessage(const EUIMessage::SUIMessage* message) override;
  void OnButtonPressed(UIButton* button, int parameter) override;
  void OnBack() override;
  void OnYesNoDialogYes(int typeCode, MenuYesNoDialog* dialog) override;
  void OnTransInStart() override;
  void OnTransInEnd() override;
  void OnTransOutStart() override;

  virtual void Accept();
  virtual bool HasChanges() const;
  virtual int GetSelectedMinPlayers() const;
  // Can be below the selected fewest until ProcessMessage has handled the row's change message.
  virtual int GetSelectedMaxPlayers() const;

  UIOptionTextSelect* GetMinPlayersOption() const { return m_pMinPlayersOption; }
  UIOptionTextSelect* GetMaxPlayersOption() const { return m_pMaxPlayersOption; }
  UIOptionTextSelect* GetFreeRaceTimeOption() const { return m_pFreeRaceTimeOption; }

 private:
  UIOptionTextSelect* AddNumberRow(const char* label, int first, int last);
  void Leave();

  KelvoListBox* m_pOptionList = nullptr;
  UIOptionTextSelect* m_pMinPlayersOption = nullptr;
  int32_t m_nMinPlayers = kDefaultMinPlayers;
  UIOptionTextSelect* m_pMaxPlayersOption = nullptr;
  int32_t m_nMaxPlayers = kDefaultMaxPlayers;
  // Carried from the settings and back without a row of its own.
  int32_t m_nPrivateServer = 0;
  UIOptionTextSelect* m_pFreeRaceTimeOption = nullptr;
  int32_t m_nFreeRaceTime = kShortestFreeRace;
  UIButton* m_pBackButton = nullptr;
  UIButton* m_pAcceptButton = nullptr;
};
