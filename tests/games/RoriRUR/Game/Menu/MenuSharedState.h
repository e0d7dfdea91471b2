#pragma once
// The menu keeps process-wide state (texts, screen ids, the pad dialog flag,
// the shared button sounds, the screen-change whoosh): every menu game test
// starts and ends with none of it left by another.

#include "games/RoriRUR/Game/Menu/Dialogs/MenuYesNoDialog.h"
#include "games/RoriRUR/Game/Menu/Modules/DashboardModule.h"
#include "games/RoriRUR/Game/Menu/Modules/MenuModule.h"
#include "games/RoriRUR/Game/Menu/Screens/UIMainMenuScreen.h"
#include "ui/Widgets/Controls/UIButton.h"

namespace menu_test {

inline void ResetMenuSharedState() {
  MenuModule::ResetMenuTexts();
  g_MenuModuleScreenIds = MenuModuleScreenIds{};
  DashboardModule::ResetScreenIds();
  MenuYesNoDialog::SetPadDialogShown(false);
  UIButton::ResetSharedState();
  UIMainMenuScreen::ResetWhoosh();
}

}  // namespace menu_test
