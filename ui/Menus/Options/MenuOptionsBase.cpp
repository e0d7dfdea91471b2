/*
 * Turns button names into calls of the virtual Accept, RestoreDefaults and Cancel, so a derived
 * screen overrides the action and not the dispatch. Names it doesn't know go on to
 * UIMainMenuScreen.
 */
#include "ui/Menus/Options/MenuOptionsBase.h"

#include <cstring>

#include "games/GameEngine/ClassRegistration.h"
#include "games/GameEngine/EngineServices.h"
#include "games/RoriRUR/Game/Menu/Dialogs/MenuYesNoDialog.h"
#include "games/RoriRUR/Game/Settings/Settings.h"
#include "platform/engine/services/tools.h"
#include "ui/Menus/Options/OptionsShared.h"
#include "ui/Widgets/Controls/UIButton.h"

CRTTIGameScript<MenuOptionsBase> MenuOptionsBase::s_RTTI("MenuOptionsBase", MenuOptionsBase::kClassId, &NoRTTIFields,
                                                         &UIMainMenuScreen::s_RTTI);

namespace {

bool IdIsOneOf(const char* id, std::initializer_list<const char*> names) {
  for (const char* name : names) {
    if (std::strcmp(id, name) == 0) return true;
  }
  return false;
}

}  // namespace

MenuOptionsBase::MenuOptionsBase() {
  // Entered by going back, an option screen shows no background items.
  m_iNumberOfItems = 0;
}

void MenuOptionsBase::Close() { BackToPreviousUI(-1, nullptr, true); }

void MenuOptionsBase::SetGammaStepForDevice(int step, int device) {
  // Devices 0 to 2 have a gamma entry; another index is ignored rather than written past them.
  if (!g_pSettings || device < 0 || device >= kGammaDevices) return;
  g_pSettings->m_Gamma[device] = GammaFromStep(step);
  g_pSettings->ApplyGamma();
}

void MenuOptionsBase::SetGammaStep(int step) {
  // Without the tools service the step goes to device 0.
  SetGammaStepForDevice(step, g_pTools ? g_pTools->GetDisplayDeviceType() : 0);
}

void MenuOptionsBase::OnButtonPressed(UIButton* button, int parameter) {
  if (!button) return;
  // strcmp can't take null, so an unnamed button is compared as an empty string and falls through
  // to the main menu screen.
  const char* id = button->GetName() ? button->GetName() : "";
  if (IdIsOneOf(id, {"B_Default", "ButtonDefault"})) {
    RestoreDefaults();
  } else if (IdIsOneOf(id, {"B_Ok", "ButtonOk"})) {
    Accept();
  } else if (IdIsOneOf(id, {"B_Cancel", "ButtonCancel", "B_Back", "ButtonBack"})) {
    Cancel();
  } else {
    UIMainMenuScreen::OnButtonPressed(button, parameter);
  }
}

// The answer comes back through OnYesNoDialogYes with this id as its type code, which is how a
// screen tells its questions apart.
void MenuOptionsBase::AskDiscardChanges(int dialogId) {
  ShowYesNoDialog(dialogId, MenuYesNoDialogInfo::kTwoButtons, kDiscardChangesTitle, "");
}
