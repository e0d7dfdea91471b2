#pragma once
// The pause menu a running level breaks into, and the base of every menu
// shown over a paused level. The base owns the way back: after an optional
// fade and a short delay it wakes the level and tells it it is back from the
// menu. The pause menu itself offers resume (or continue when the level can
// no longer go on), restart, options, the main menu and quitting, and shows
// developers which level file runs.

#include <ctime>
#include <string>

#include "games/RoriRUR/Game/Menu/Screens/UIMainMenuScreen.h"

class IUIText;

class MenuInGameBase : public UIMainMenuScreen {
 public:
  static constexpr int kClassId = 0x22032;
  static CRTTIGameScript<MenuInGameBase> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  // What the fade window does as the level comes back.
  static constexpr int kResumeNoFade = 0, kResumeFadeIn = 1, kResumeHideFade = 2;
  static constexpr float kDefaultResumeDelay = 0.01f;

  virtual void OnResume() { ResumeDefault(); }
  virtual float ResumeWithMode(int mode, float delay) { return LeaveMenu(mode, delay); }
  virtual void ResumeWithModeDefault(int mode) { ResumeWithMode(mode, kDefaultResumeDelay); }
  virtual void ResumeAfter(float delay) { LeaveMenu(kResumeNoFade, delay); }
  virtual void ResumeDefault() { ResumeAfter(kDefaultResumeDelay); }
  // The seconds until the level hears of the return; -1 when refused (a
  // yes/no dialog of the screen is open).
  virtual float LeaveMenu(int mode, float delay);
  // Back to the level without a fade, after the short default delay.
  virtual float LeaveMenuNow() { return LeaveMenu(kResumeNoFade, kDefaultResumeDelay); }
  // "PerformResume": the level runs again and the menu goes to sleep.
  virtual void PerformResume();

  int GetResumeMode() const { return m_nResumeMode; }
  float GetStoredResumeDelay() const { return m_fResumeDelay; }

 protected:
  int m_nResumeMode = 0;
  float m_fResumeDelay = -1.0f;
};

class MenuInGame : public MenuInGameBase {
 public:
  static constexpr int kClassId = 0x22031;
  static CRTTIGameScript<MenuInGame> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  static constexpr int kDialogQuitToMenu = 315, kDialogExitGame = 316, kDialogRestart = 317;
  static constexpr int kDialogLayout = 1;
  // The pad's start button.
  static constexpr int kPadStart = 0xF07;
  static constexpr const char* kResumeText = "&MenuInGame_BtnResume&";
  static constexpr const char* kResumeBackText = "&MenuInGame_BtnResumeBack&";

  // Engine and screen operations.
  void OnInit() override;
  using MenuInGameBase::Show;
  void Show(void* data) override;
  void OnButtonPressed(UIButton* button, int parameter) override;
  void OnKeyEscape() override;
  void OnYesNoDialogYes(int typeCode, MenuYesNoDialog* dialog) override;
  void OnTransInStart() override;
  void OnTransOutEnd() override;
  void OnPostUpdate() override;
  void OnDestroy() override;
  bool OnInputJoyButton(int pad, int code, bool pressed) override;
  // The quick-load key asks first (the quick-load question) when the level
  // has a state to go back to.
  bool OnKeyPressed(int key, wchar_t character) override;
  void OnResume() override;

  // Own operations.
  virtual bool CanResume() const;
  virtual void OnContinue() { ShowContinueLoading(); }
  virtual void OnRestart();
  virtual void OnSave();
  virtual void OnLoad();
  virtual void OnOptions();
  virtual void ShowQuitDialog();
  virtual void OnQuit();
  virtual void MainMenu();
  virtual void Quit();
  virtual void QuitFade();
  virtual void Restart();
  virtual void RestartFade();
  virtual void ShowContinueLoading();
  virtual void ContinueFade();
  virtual void RequestMainMenu(bool force);
  virtual void ClearMainMenuRequest() { m_bMainMenuRequested = false; }
  virtual void OnDeveloperMenu();
  virtual float GetResumeDelay() const;
  // The resume button and the pad's start button: resume, or continue
  // when the level can no longer go on.
  void RequestResume();
  // The level's pace and timers as they were when it paused into this menu.
  void RestoreLevelClock();

  int GetReturnScreen() const { return m_nReturnScreen; }
  float GetSavedTimeScale() const { return m_fSavedTimeScale; }
  bool IsMainMenuRequested() const { return m_bMainMenuRequested; }
  bool IsResumeNow() const { return m_bResumeNow; }
  bool IsDestroyed() const { return m_bDestroyed; }

  // The developer's level line: the file, then its last change as
  // "YYYY-MM-DD      H:MM:SS" (month two digits, day and hour without a
  // leading zero).
  static std::wstring FormatLevelInfo(const std::string& levelFile, const std::tm& modified);

 protected:
  UIButton* m_pResume = nullptr;
  UIButton* m_pRestartRace = nullptr;
  UIButton* m_pAchievements = nullptr;
  UIButton* m_pLeaderboards = nullptr;
  UIButton* m_pQuitGame = nullptr;
  IUIText* m_pScreenName = nullptr;
  bool m_bMainMenuRequested = false;
  bool m_bDestroyed = false;
  int m_nReturnScreen = 0;
  float m_fSavedTimeScale = 1.0f;
  bool m_bResumeNow = false;

 private:
  void ShowLevelInfo();
};

extern const CRTTIVoidMethod g_MenuInGameBasePerformResumeMethod;
extern const CRTTIVoidMethod g_MenuInGameOnResumeMethod;
extern const CRTTIVoidMethod g_MenuInGameMainMenuMethod;
extern const CRTTIVoidMethod g_MenuInGameQuitMethod;
extern const CRTTIVoidMethod g_MenuInGameRestartMethod;
extern const CRTTIVoidMethod g_MenuInGameRestartFadeMethod;
extern const CRTTIVoidMethod g_MenuInGameContinueFadeMethod;
