/*
 * Puts the network module's close message in a one-button dialog and ends the level once it is
 * answered. Show opens the dialog under kLevelEndDialog, and the Yes and No handlers both lead
 * that code to OnOk, which queues the module's "LevelEnd" method for the end of the frame. Without
 * an active network module no dialog opens and OnOk does nothing.
 */
#include "games/RoriRUR/Game/Network/Menus/MenuNetLevelFinished.h"

#include "games/GameEngine/ClassRegistration.h"
#include "games/RoriRUR/Game/Game/BrimelGame.h"
#include "games/RoriRUR/Game/Game/GameWithMenu.h"
#include "games/RoriRUR/Game/Menu/Dialogs/MenuYesNoDialog.h"
#include "games/RoriRUR/Game/Modules/BrimelModuleNet.h"

CRTTIGameScript<MenuNetLevelFinished> MenuNetLevelFinished::s_RTTI("MenuNetLevelFinished",
                                                                   MenuNetLevelFinished::kClassId, &NoRTTIFields,
                                                                   &MenuNetInGameBase::s_RTTI);
const CRTTIVoidMethod g_MenuNetLevelFinishedOnOkMethod(&MenuNetLevelFinished::s_RTTI, "OnOk",
                                                       &ScriptMethod<MenuNetLevelFinished, &MenuNetLevelFinished::OnOk>);

namespace {
// Null when no module is active or the active one is not a network module, so both callers test
// the result.
BrimelModuleNet* LevelFinishedNetModule() { return dynamic_cast<BrimelModuleNet*>(g_BrimelGameState.activeGameModule); }
}  // namespace

void MenuNetLevelFinished::Show(void* data) {
  MenuNetInGameBase::Show(data);
  BrimelModuleNet* module = LevelFinishedNetModule();
  if (!module) return;
  ShowYesNoDialogExplicit(kLevelEndDialog, MenuYesNoDialogInfo::kOneButton, std::wstring(), module->GetCloseMessage(),
                          std::wstring(), std::wstring(), "", std::wstring(), false);
}

void MenuNetLevelFinished::OnYesNoDialogYes(int typeCode, MenuYesNoDialog* dialog) {
  MenuNetInGameBase::OnYesNoDialogYes(typeCode, dialog);
  if (typeCode == kLevelEndDialog) OnOk();
}

void MenuNetLevelFinished::OnYesNoDialogNo(int typeCode, MenuYesNoDialog* dialog) {
  UIMenuScreen::OnYesNoDialogNo(typeCode, dialog);
  if (typeCode == kResolutionDialog) RevertResolutionChange();
  if (typeCode == kLevelEndDialog) OnOk();
}

void MenuNetLevelFinished::OnOk() {
  BrimelModuleNet* module = LevelFinishedNetModule();
  // The lookup is by name and can give null, in which case nothing is queued.
  const CRTTIVoidMethod* levelEnd = module ? module->FindMethod("LevelEnd") : nullptr;
  if (g_pGame && levelEnd) g_pGame->CallOnFrameEnd(CRTTIVoidFunctor(module, levelEnd));
}
