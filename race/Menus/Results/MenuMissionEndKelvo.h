#pragma once
// The mission end as the race game shows it: the framework's texts and key
// line, plus the buttons of the race's result screens (restart or next map,
// replay, quit) and the "lose" picture. The race's binding set has no slot
// for the two mission actions, so here they ride on the race's own actions
// that mean the same: its restart key tries again, its in-game menu key
// leaves; the key line names those keys.

#include "ui/Menus/MenuMissionEnd.h"

class IUIGroup;
class IUIImage;
class UIButton;

class MenuMissionEndKelvo : public MenuMissionEnd {
 public:
  static constexpr int kClassId = 0x2802B;
  static constexpr int kPadBackKey = 0xF01;
  static constexpr int kRaceActionRestart = 6;
  static constexpr int kRaceActionInGameMenu = 17;
  static constexpr int kRaceActionInGameMenuAlternate = 20;
  static CRTTIGameScript<MenuMissionEndKelvo> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  void OnInit() override;
  using MenuMissionEnd::Show;
  void Show(void* data) override;
  void OnButtonPressed(UIButton* button, int parameter) override;
  bool OnKeyPressed(int key, wchar_t character) override;
  void OnKeyEscape() override {}
  void OnPadBack() override { RequestQuit(); }

  std::wstring MissionActionKeyText(int action) const override;
  // The race action a mission action stands on when the game binds none.
  static int RaceActionFor(int missionAction);

  virtual void OnRestartButton();
  virtual void RestartRace();
  virtual void RequestNextMap();
  virtual void StartReplay();
  // Leaves as the result screens do: the main menu at the end of the frame.
  virtual void RequestQuit();
  virtual void UpdateButtons();
  virtual void QuitToMainMenu();
  virtual void LoadNextMap();
  // The try-again key: the race again, outside network games (there the
  // next map is the server's, offered by the button).
  void TryAgain();

  UIButton* GetRestartButton() const { return m_pRestartButton; }
  UIButton* GetReplayButton() const { return m_pReplayButton; }
  UIButton* GetQuitButton() const { return m_pQuitButton; }

 private:
  bool m_bMenuShown = true;
  UIButton* m_pRestartButton = nullptr;
  UIButton* m_pReplayButton = nullptr;
  UIButton* m_pQuitButton = nullptr;
  IUIGroup* m_pPosition = nullptr;
  IUIImage* m_pLose = nullptr;
};
