/*
 * Runs a menu that switches between a main page and a difficulty page, the latter picked from four
 * variants by whether easy is offered and whether the extra page is due. Scripts reach the page
 * switches through the registered methods, while button presses and the escape key end up in the
 * same functions. A chosen difficulty is first written to the places that hold it, and the accept
 * step is then queued for the end of the frame. Switches hide the old page before showing the new
 * one, and the current page is recorded in m_PageMode.
 */
#include "ui/Menus/MenuSelectDiffLevel.h"

#include <cstring>

#include "games/GameEngine/ClassRegistration.h"
#include "games/GameEngine/EngineServices.h"
#include "games/RoriRUR/Game/Game/BrimelGame.h"
#include "games/RoriRUR/Game/Levels/GameInitInfo.h"
#include "games/RoriRUR/Game/Menu/Loading/FadeOutWindow.h"
#include "games/RoriRUR/Game/Settings/Settings.h"
#include "platform/engine/services/devices.h"
#include "platform/engine/ui/ui_element.h"
#include "ui/Widgets/Controls/UIButton.h"

CRTTIGameScript<MenuSelectDiffLevel> MenuSelectDiffLevel::s_RTTI("MenuSelectDiffLevel", MenuSelectDiffLevel::kClassId,
                                                                 &NoRTTIFields, &MenuPictureDisplay::s_RTTI);

// Deferred calls below take the address of these objects, so they are named constants that live as
// long as the program, not temporaries.
#define MENU_SELECT_DIFF_LEVEL_METHOD(var, script, name) \
  const CRTTIVoidMethod var(&MenuSelectDiffLevel::s_RTTI, script, &ScriptMethod<MenuSelectDiffLevel, &MenuSelectDiffLevel::name>)
MENU_SELECT_DIFF_LEVEL_METHOD(g_MenuSelectDiffLevelSetMenuMainModeMethod, "MenuSelectDiffLevel_SetMenuMainMode",
                              SetMenuMainMode);
MENU_SELECT_DIFF_LEVEL_METHOD(g_MenuSelectDiffLevelSetMenuDiffLevelModeMethod, "MenuSelectDiffLevel_SetMenuDiffLevelMode",
                              SetMenuDiffLevelMode);
MENU_SELECT_DIFF_LEVEL_METHOD(g_MenuSelectDiffLevelOnMenuMainAcceptMethod, "MenuSelectDiffLevel_OnMenuMainAccept",
                              OnMenuMainAccept);
MENU_SELECT_DIFF_LEVEL_METHOD(g_MenuSelectDiffLevelOnMenuDiffLevelAcceptMethod,
                              "MenuSelectDiffLevel_OnMenuDiffLevelAccept", OnMenuDiffLevelAccept);
MENU_SELECT_DIFF_LEVEL_METHOD(g_MenuSelectDiffLevelOnBackFromMenuDiffLevelMethod,
                              "MenuSelectDiffLevel_OnBackFromMenuDiffLevel", OnBackFromMenuDiffLevel);
MENU_SELECT_DIFF_LEVEL_METHOD(g_MenuSelectDiffLevelOnKeyEscapeMethod, "OnKeyEscape", OnKeyEscape);
#undef MENU_SELECT_DIFF_LEVEL_METHOD
const CRTTIVoidMethod g_MenuSelectDiffLevelLoadQuickSaveAfterFadeMethod(
    &MenuSelectDiffLevel::s_RTTI, "LoadQuickSaveAfterFade",
    &ScriptMethod<MenuQuickLoadShortcut, &MenuQuickLoadShortcut::LoadQuickSaveAfterFade>);

namespace {

constexpr int kSelectDiffLeftShift = 42, kSelectDiffRightShift = 54;

bool SelectDiffIsShown(const IUIElement* element) { return element && element->IsVisible(); }

}  // namespace

int MenuSelectDiffLevel::GetCurrentDifficulty() { return CurrentDifficulty(); }

// Both copies must change together, or the next level load would start with the old difficulty.
void MenuSelectDiffLevel::SetCurrentDifficulty(int value) {
  g_Difficulty = value;
  // The level load hands its own copy to the start description it loads.
  BrimelGame::GetLevelLoadState().difficulty = value;
}

int MenuSelectDiffLevel::GetStoryProgress() { return g_pSettings ? g_pSettings->m_StoryProgress : 0; }

bool MenuSelectDiffLevel::IsShiftHeld() {
  const CDevices& devices = engine::Devices();
  return devices.IsKeyDown(kSelectDiffLeftShift) || devices.IsKeyDown(kSelectDiffRightShift);
}

void MenuSelectDiffLevel::OnInit() {
  MenuPictureDisplay::OnInit();
  m_pMainPage = FindElement("ID_MENU", true);
  m_pDiffPage = FindElement("ID_MENU_DIFF_LEVEL", true);
  m_pDiffPageExtra = FindElement("ID_MENU_DIFF_LEVEL_EXTRA", true);
  m_pDiffPageNoEasy = FindElement("ID_MENU_DIFF_LEVEL_NO_EASY", true);
  m_pDiffPageNoEasyExtra = FindElement("ID_MENU_DIFF_LEVEL_NO_EASY_EXTRA", true);
  RefreshQuickLoadKey();
}

// Each showing starts on the main page, even if the screen was left on the difficulty page.
void MenuSelectDiffLevel::Show(void* data) {
  MenuPictureDisplay::Show(data);
  SetMenuMainMode();
}

// ---- pages ----------------------------------------------------------------------------------

void MenuSelectDiffLevel::FadeBackIn(float seconds) {
  FadeOutWindow* fade = GetFadeWindow(0);
  if (fade && fade->IsFading(false)) fade->FadeIn(CRTTIVoidFunctor(), seconds, true);
}

// With a fade window the method runs through the fade's callback, otherwise at the end of the
// frame. With neither a window nor a game, it is not called.
void MenuSelectDiffLevel::FadeOutThen(const CRTTIVoidMethod& method, float seconds) {
  if (FadeOutWindow* fade = GetFadeWindow(0)) {
    fade->FadeOut(CRTTIVoidFunctor(this, &method), "", seconds, true);
  } else if (g_pGame) {
    g_pGame->CallOnFrameEnd(CRTTIVoidFunctor(this, &method));
  }
}

void MenuSelectDiffLevel::SetMenuMainMode() {
  FadeBackIn(kPageFadeSeconds);
  ShowDifficultyPage(false);
  ShowExtraDifficultyPage(false);
  ShowMainPage(true);
  m_PageMode = kPageMain;
}

void MenuSelectDiffLevel::SetMenuDiffLevelMode() {
  FadeOutWindow* fade = GetFadeWindow(0);
  // Read before FadeBackIn, which may start a fade-in and change the answer.
  // OnBackFromMenuDiffLevel uses it to leave the page the way it was entered.
  m_FadeBackFromDifficulty = fade && fade->IsFading(false);
  FadeBackIn(kPageFadeSeconds);
  ShowMainPage(false);
  const bool extra = IsStoryCompleted();
  // One of these calls shows and the other only hides. With the story completed and easy offered,
  // just m_pDiffPageExtra becomes visible.
  ShowDifficultyPage(!extra);
  ShowExtraDifficultyPage(extra);
  m_PageMode = kPageDifficulty;
}

void MenuSelectDiffLevel::HideAllPages() {
  ShowDifficultyPage(false);
  ShowExtraDifficultyPage(false);
  // Set directly instead of through ShowMainPage, so the page's disabled state and the focus are
  // left as they are.
  if (m_pMainPage) m_pMainPage->SetVisible(false);
  m_PageMode = kPageNeither;
}

void MenuSelectDiffLevel::ShowMainPage(bool show) {
  if (m_pMainPage) {
    m_pMainPage->SetVisible(show);
    if (auto* control = dynamic_cast<IUIElementControl*>(m_pMainPage)) control->SetDisabled(!show);
  }
  if (show) FocusMainPage();
}

// Focus moves only when a page is shown, so hiding the other variants can't take it from the
// visible one. If the wanted button isn't on the page, medium gets the focus. The very hard
// button's selected look follows m_VeryHardSelected, not the focus.
void MenuSelectDiffLevel::ShowPage(IUIElement* page, bool show, const char* focus) {
  if (!page) return;
  page->SetVisible(show);
  if (!show) return;
  auto* button = dynamic_cast<UIButton*>(page->FindElement(focus, true));
  if (!button) button = dynamic_cast<UIButton*>(page->FindElement("ID_BTN_MEDIUM", true));
  if (button) FocusControl(button, true);
  if (auto* veryHard = dynamic_cast<UIButton*>(page->FindElement("ID_BTN_VERYHARD", true))) {
    if (m_VeryHardSelected) {
      veryHard->Select();
    } else {
      veryHard->Deselect();
    }
  }
}

void MenuSelectDiffLevel::ShowDifficultyPage(bool show) {
  const int difficulty = GetCurrentDifficulty();
  // Values outside the range are pulled to the nearest end: 3 focuses hard here, and 0 focuses
  // easy, or medium on the page without easy.
  const char* withEasy = difficulty <= 0 ? "ID_BTN_EASY" : difficulty >= 2 ? "ID_BTN_HARD" : "ID_BTN_MEDIUM";
  ShowPage(m_pDiffPage, show && m_EasyOffered, withEasy);
  ShowPage(m_pDiffPageNoEasy, show && !m_EasyOffered, difficulty > 1 ? "ID_BTN_HARD" : "ID_BTN_MEDIUM");
}

void MenuSelectDiffLevel::ShowExtraDifficultyPage(bool show) {
  const int difficulty = GetCurrentDifficulty();
  // Here 3 has its own button. A difficulty of 0 gives medium as the upper choice, which is what
  // the page without easy then focuses.
  const char* upper = difficulty >= 3 ? "ID_BTN_VERYHARD" : difficulty == 2 ? "ID_BTN_HARD" : "ID_BTN_MEDIUM";
  ShowPage(m_pDiffPageExtra, show && m_EasyOffered, difficulty <= 0 ? "ID_BTN_EASY" : upper);
  ShowPage(m_pDiffPageNoEasyExtra, show && !m_EasyOffered, upper);
}

bool MenuSelectDiffLevel::IsDifficultyPageVisible() const {
  return SelectDiffIsShown(m_pDiffPage) || SelectDiffIsShown(m_pDiffPageExtra) || SelectDiffIsShown(m_pDiffPageNoEasy) ||
         SelectDiffIsShown(m_pDiffPageNoEasyExtra);
}

void MenuSelectDiffLevel::SetDifficultyTitles(const char* key) {
  for (IUIElement* page : {m_pDiffPage, m_pDiffPageExtra, m_pDiffPageNoEasy, m_pDiffPageNoEasyExtra}) {
    if (auto* title = page ? dynamic_cast<IUIText*>(page->FindElement("T_ScreenName", true)) : nullptr) {
      title->SetText(key);
    }
  }
}

// ---- choices ----------------------------------------------------------------------------------

void MenuSelectDiffLevel::OnElementPressed(UIButton* button, int parameter) {
  if (!button) return;
  // With no difficulty page visible, the press belongs to the main page and takes the base
  // screen's handling.
  if (!IsDifficultyPageVisible()) {
    UIMainMenuScreen::OnButtonPressed(button, parameter);
    return;
  }
  const char* name = button->GetName();
  if (!name) return;
  // The position in this array is the difficulty value, so ID_BTN_HARD at index 2 calls
  // SetDifficulty(2). Reordering the names would change what gets stored.
  static constexpr const char* kButtons[] = {"ID_BTN_EASY", "ID_BTN_MEDIUM", "ID_BTN_HARD", "ID_BTN_VERYHARD"};
  for (int value = 0; value < 4; ++value) {
    if (std::strcmp(name, kButtons[value]) == 0) {
      SetDifficulty(value);
      return;
    }
  }
  if (std::strcmp(name, "ID_BTN_BACK") == 0 && g_pGame) {
    // Queued so that the page changes after this press has been handled.
    g_pGame->CallOnFrameEnd(CRTTIVoidFunctor(this, &g_MenuSelectDiffLevelOnBackFromMenuDiffLevelMethod));
  }
}

// Everything is stored before the accept step is queued, so that step sees the new value. The
// start description is updated only if the current one is a GameInitInfoSingle; null or another
// type is skipped.
void MenuSelectDiffLevel::SetDifficulty(int value) {
  SetCurrentDifficulty(value);
  if (g_pSettings) g_pSettings->m_Difficulty = value;
  if (auto* info = dynamic_cast<GameInitInfoSingle*>(g_BrimelGameState.currentInitInfo)) info->SetDifficulty(value);
  if (g_pGame) g_pGame->CallOnFrameEnd(CRTTIVoidFunctor(this, &g_MenuSelectDiffLevelOnMenuDiffLevelAcceptMethod));
}

void MenuSelectDiffLevel::OnBackFromMenuDiffLevel() {
  if (!m_FadeBackFromDifficulty) {
    SetMenuMainMode();
    return;
  }
  // SetMenuMainMode runs once the screen has faded out and starts the fade back in itself.
  FadeOutThen(g_MenuSelectDiffLevelSetMenuMainModeMethod, kPageFadeSeconds);
}

void MenuSelectDiffLevel::OnKeyEscape() {
  if (IsDifficultyPageVisible()) {
    OnBackFromMenuDiffLevel();
  } else {
    EscapeFromMainPage();
  }
}

void MenuSelectDiffLevel::EscapeFromMainPage() {
  // An open yes/no dialog keeps escape from also closing the screen beneath it.
  if (!GetYesNoDialogs().empty()) return;
  // The flag is up only during this call, so code reached from OnBack can tell the key from the
  // back button.
  m_bBackByKey = true;
  UIMainMenuScreen::OnBack();
  m_bBackByKey = false;
}

void MenuSelectDiffLevel::OnKeyCombination() {
  if (!IsDifficultyMode()) return;
  // Swaps the ordinary page for its extra variant even if the story isn't completed. It works one
  // way: once the extra page is up, the combination does nothing.
  if (SelectDiffIsShown(m_pDiffPage) || SelectDiffIsShown(m_pDiffPageNoEasy)) {
    ShowDifficultyPage(false);
    ShowExtraDifficultyPage(true);
  }
}
