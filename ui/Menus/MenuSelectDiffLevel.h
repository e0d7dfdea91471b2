#pragma once
// The base of the single-player screens that end in a choice of difficulty:
// a main page ("ID_MENU") that belongs to the derived screen, and a
// difficulty page with easy, medium, hard and, once the story is completed,
// very hard. Four layout groups serve the difficulty page: with and without
// easy, each with and without very hard. A difficulty button stores the
// choice and hands over to the derived screen at the end of the frame.

#include "ui/Menus/MenuPictureDisplay.h"

class IUIElement;
class UIButton;

class MenuSelectDiffLevel : public MenuPictureDisplay {
 public:
  static constexpr int kClassId = 0x22083;
  static CRTTIGameScript<MenuSelectDiffLevel> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  enum PageMode { kPageMain = 0, kPageDifficulty = 1, kPageNeither = 2 };
  // The story progress above which very hard is offered.
  static constexpr int kStoryCompletedProgress = 16;
  static constexpr float kPageFadeSeconds = 0.2f;

  using MenuPictureDisplay::Show;
  void OnInit() override;
  void Show(void* data) override;
  void OnButtonPressed(UIButton* button, int parameter) override { OnElementPressed(button, parameter); }
  void OnKeyEscape() override;
  void OnKeyCombination() override;

  // The difficulty buttons and "ID_BTN_BACK" while a difficulty page shows;
  // every other press goes to the menu's own button handling.
  virtual void OnElementPressed(UIButton* button, int parameter);
  // Stores the choice in the game, the profile and the start description,
  // then asks for OnMenuDiffLevelAccept at the end of the frame.
  virtual void SetDifficulty(int value);
  virtual void SetMenuMainMode();
  virtual void SetMenuDiffLevelMode();
  virtual void HideAllPages();
  // The menu mode: which of the two groups shows (kPageMain, kPageDifficulty)
  // or neither.
  virtual void SetMenuMode(int mode) { m_PageMode = mode; }
  virtual bool IsMenuMode(int mode) const { return m_PageMode == mode; }
  virtual bool IsDiffLevelMode() const { return IsMenuMode(kPageDifficulty); }
  virtual bool IsMainMode() const { return IsMenuMode(kPageMain); }
  virtual bool IsNoMenuMode() const { return IsMenuMode(kPageNeither); }
  // The same mode under the page names the difficulty screens use.
  virtual void SetPageMode(int mode) { SetMenuMode(mode); }
  virtual bool IsPageMode(int mode) const { return IsMenuMode(mode); }
  virtual bool IsDifficultyMode() const { return IsDiffLevelMode(); }
  virtual bool IsNeitherMode() const { return IsNoMenuMode(); }
  virtual void ShowMainPage(bool show);
  virtual void ShowDifficultyPage(bool show);
  virtual void ShowExtraDifficultyPage(bool show);
  virtual bool IsDifficultyPageVisible() const;
  virtual void FocusMainPage() {}
  virtual void EscapeFromMainPage();
  virtual void OnBackFromMenuDiffLevel();
  virtual void AcceptMainPage(const char* text) { (void)text; }
  virtual void OnMenuMainAccept() { AcceptMainPage(""); }
  virtual void OnMenuDiffLevelAccept() {}

  // The game's current difficulty (0 easy .. 3 very hard).
  static int GetCurrentDifficulty();
  static void SetCurrentDifficulty(int value);
  // The profile's story progress; 0 without a profile.
  static int GetStoryProgress();
  static bool IsStoryCompleted() { return GetStoryProgress() > kStoryCompletedProgress; }
  // A Shift key held on the keyboard.
  static bool IsShiftHeld();

  int m_PageMode = kPageMain;
  bool m_EasyOffered = true;
  bool m_FadeBackFromDifficulty = false;
  bool m_VeryHardSelected = false;

 protected:
  // The "T_ScreenName" texts of the four difficulty groups.
  void SetDifficultyTitles(const char* key);
  // The menu's fade-out window fades to black and then runs the method; with
  // no window the method runs at the end of the frame.
  void FadeOutThen(const CRTTIVoidMethod& method, float seconds);
  void FadeBackIn(float seconds);

  IUIElement* m_pMainPage = nullptr;
  IUIElement* m_pDiffPage = nullptr;
  IUIElement* m_pDiffPageExtra = nullptr;
  IUIElement* m_pDiffPageNoEasy = nullptr;
  IUIElement* m_pDiffPageNoEasyExtra = nullptr;

 private:
  void ShowPage(IUIElement* page, bool show, const char* focus);
};

extern const CRTTIVoidMethod g_MenuSelectDiffLevelSetMenuMainModeMethod;
extern const CRTTIVoidMethod g_MenuSelectDiffLevelSetMenuDiffLevelModeMethod;
extern const CRTTIVoidMethod g_MenuSelectDiffLevelOnMenuMainAcceptMethod;
extern const CRTTIVoidMethod g_MenuSelectDiffLevelOnMenuDiffLevelAcceptMethod;
extern const CRTTIVoidMethod g_MenuSelectDiffLevelOnBackFromMenuDiffLevelMethod;
