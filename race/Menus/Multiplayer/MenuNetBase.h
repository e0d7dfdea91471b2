#pragma once
// The base of the menu screens shown over a running race that may list the
// players of a session (the replay bar, the result screens, the lobby): a
// refresh four times a second while shown, the players' ids by the rows of
// the screen's player list, and the dashboard's profile of the selected one.
// The hold screen is the same screen under a name of its own.

#include <cstdint>
#include <vector>

#include "games/RoriRUR/Game/Menu/Screens/UIMainMenuScreen.h"

class MenuNetBase : public UIMainMenuScreen {
 public:
  static constexpr int kClassId = 0x2802C;
  static constexpr float kRefreshPeriod = 0.25f;
  static CRTTIGameScript<MenuNetBase> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  MenuNetBase();

  using UIMainMenuScreen::Show;
  void Show(void* data) override;
  void HideScreen(bool immediate) override;

  // The refresh ("Update"); the base refreshes nothing.
  virtual void Update() {}
  virtual void ShowSelectedRow() {}
  // Nothing without an id on the selected row.
  virtual void ShowSelectedGamerProfile();
  virtual void OnSelectedPlayerChanged() {}

  // Rows without an id up to this one read 0.
  void SetRowPlayerId(uint32_t row, uint64_t id);
  const std::vector<uint64_t>& GetRowPlayerIds() const { return m_PlayerIds; }
  void SetSelectedRow(int row) { m_SelectedRow = row; }
  int GetSelectedRow() const { return m_SelectedRow; }

 protected:
  // The screen's keys and its quarter-second refresh; the result screens
  // start them in their own show.
  void StartRefresh();
  // The fade to the main menu, and the race told it is being left.
  void QuitRaceToMainMenu();

  int m_SelectedRow = -1;
  std::vector<uint64_t> m_PlayerIds;
};

class MenuNetHold : public MenuNetBase {
 public:
  static constexpr int kClassId = 0x2802D;
  static CRTTIGameScript<MenuNetHold> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
};

extern const CRTTIVoidMethod g_MenuNetBaseUpdateMethod;
