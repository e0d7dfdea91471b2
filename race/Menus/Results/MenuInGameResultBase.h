#pragma once
// The base of every screen shown over the track when a race ends. It owns
// the three buttons all of them share (restart or next map, replay, quit),
// offers each only while the race allows it, and carries out what they ask:
// next map and quit at the end of the frame, so the screen that asked is
// still alive when they run.

#include "race/Menus/Multiplayer/MenuNetBase.h"

class GameModeKelvo;
class UIButton;

class MenuInGameResultBase : public MenuNetBase {
 public:
  static constexpr int kClassId = 0x28021;
  static constexpr int kDialogRaceNotFinished = 666;
  static constexpr const char* kRestartText = "&MenuInGame_BtnRestart&";
  static constexpr const char* kNextMapText = "&XNaviHint_NextMap&";
  static CRTTIGameScript<MenuInGameResultBase> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  explicit MenuInGameResultBase(bool menuShown = true) : m_bMenuShown(menuShown) {}

  void OnInit() override;
  using MenuNetBase::Show;
  void Show(void* data) override;
  // The buttons' refresh.
  void Update() override;
  void OnButtonPressed(UIButton* button, int parameter) override;

  virtual void OnRestartButton();
  virtual void RestartRace();
  virtual void RequestNextMap();
  virtual void StartReplay();
  virtual void RequestQuit();
  // "QuitToMainMenu": the fade to the main menu, and the race told.
  virtual void QuitToMainMenu();
  // "LoadNextMap": only while the game object reports its race prepared and
  // the server's session holds a level.
  virtual void LoadNextMap();
  virtual void PressDefaultButton() {}
  virtual void ResetFirstShow() { m_bFirstShowAfterRace = true; }
  virtual void ShowResults() {}

  bool IsMenuShown() const { return m_bMenuShown; }
  bool IsFirstShowAfterRace() const { return m_bFirstShowAfterRace; }
  UIButton* GetRestartButton() const { return m_pRestartButton; }
  UIButton* GetReplayButton() const { return m_pReplayButton; }
  UIButton* GetQuitButton() const { return m_pQuitButton; }

 protected:
  static GameModeKelvo* RaceMode();
  static bool IsNetworkGame();
  static bool ServerHasLevel();

  bool m_bMenuShown = true;
  UIButton* m_pRestartButton = nullptr;
  UIButton* m_pReplayButton = nullptr;
  UIButton* m_pQuitButton = nullptr;
  bool m_bFirstShowAfterRace = true;
};

// What every screen at a race's end does for its buttons, whatever its base:
// the result screens and the mission-end screen share it.
namespace race_end_actions {
bool IsNetworkGame();
bool ServerHasLevel();
void RestartRace();
// The recorded race played back on the replay screen.
void StartReplay();
// The fade to the main menu (the screen's fade window), and the race told
// it is left.
void QuitToMainMenu(const UIMainMenuScreen& screen);
// Only while the game object reports its race prepared and the server's
// session holds a level.
void LoadNextMap();
}  // namespace race_end_actions

extern const CRTTIVoidMethod g_MenuInGameResultBaseQuitToMainMenuMethod;
extern const CRTTIVoidMethod g_MenuInGameResultBaseLoadNextMapMethod;
