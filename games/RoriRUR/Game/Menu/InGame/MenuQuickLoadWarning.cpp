/*
 * The screen consists of one yes/no question, raised as soon as it is shown, and the two handlers
 * take the answer. Yes leaves the menu without a fade and then has the active level's quick-load
 * method run, looked up by name through its RTTI. No goes back to the level and loads nothing.
 */
#include "games/RoriRUR/Game/Menu/InGame/MenuQuickLoadWarning.h"

#include "games/GameEngine/ClassRegistration.h"
#include "games/RoriRUR/Game/Game/BrimelGame.h"
#include "games/RoriRUR/Game/Game/GameWithMenu.h"
#include "games/RoriRUR/Game/Menu/Dialogs/MenuYesNoDialog.h"
#include "games/RoriRUR/Game/Menu/Modules/MainMenuModule.h"
#include "platform/engine/level/level.h"

CRTTIGameScript<MenuQuickLoadWarning> MenuQuickLoadWarning::s_RTTI("MenuQuickLoadWarning",
                                                                   MenuQuickLoadWarning::kClassId, &NoRTTIFields,
                                                                   &MenuInGameBase::s_RTTI);
CRTTIGameScript<MenuMap> MenuMap::s_RTTI("MenuMap", MenuMap::kClassId, &NoRTTIFields, &UIMenuScreen::s_RTTI);

namespace {

constexpr const char* kPerformQuickLoadMethod = "PerformQuickLoad";
constexpr const char* kRevertResolutionMethod = "RevertResolutionChange";

}  // namespace

void MenuQuickLoadWarning::Show(void* data) {
  UIMainMenuScreen::Show(data);
  ShowYesNoDialog(kDialogCode, MenuYesNoDialogInfo::kTwoButtons, "&QuickLoad_DlgWarningTitle&",
                  "&QuickLoad_DlgWarning&", "", "", "ButtonYes");
}

void MenuQuickLoadWarning::OnYesNoDialogYes(int typeCode, MenuYesNoDialog* dialog) {
  UIMainMenuScreen::OnYesNoDialogYes(typeCode, dialog);
  const float delay = LeaveMenu(kResumeNoFade, -1.0f);
  ILevel* level = g_BrimelGameState.activeGameModule;
  const CRTTIVoidMethod* load = level ? level->GetRTTI()->FindMethod(kPerformQuickLoadMethod) : nullptr;
  // By now the menu has already been left, so with no active level, or one without that method,
  // the player simply returns to the game.
  if (!load) return;
  // The level hears "ReturnFromMenu" first: both wait for the frame's end,
  // and the load was queued after it.
  if (delay >= 0.0f) {
    // A delay of zero or more goes to the level's own timer; a negative one means there is nothing
    // to wait for but the end of the frame.
    level->CallMethodIn(load, delay);
  } else if (g_pGame) {
    g_pGame->CallOnFrameEnd(CRTTIVoidFunctor(level, load));
  }
}

void MenuQuickLoadWarning::OnYesNoDialogNo(int typeCode, MenuYesNoDialog* dialog) {
  UIMenuScreen::OnYesNoDialogNo(typeCode, dialog);
  // The screen's own question carries code -1, so a No to it skips this block and only leaves the
  // menu.
  if (typeCode == kVideoModeDialogCode) {
    if (auto* menu = dynamic_cast<MainMenuModule*>(g_GameMenuModules.mainMenuModule)) {
      if (const CRTTIVoidMethod* revert = menu->GetRTTI()->FindMethod(kRevertResolutionMethod)) revert->Invoke(menu);
    }
  }
  LeaveMenuNow();
}
