/*
 * Runs the options hub's storage-device button and leaves the other buttons to the base screen. A
 * press opens a yes/no dialog, and only a yes to that dialog asks the game to start the selection.
 */
#include "ui/Menus/Options/MenuOptions.h"

#include "games/GameEngine/ClassRegistration.h"
#include "games/GameEngine/EngineServices.h"
#include "games/RoriRUR/Game/Game/BrimelGame.h"
#include "platform/engine/core/gs_object.h"
#include "games/RoriRUR/Game/Menu/Dialogs/MenuYesNoDialog.h"
#include "platform/engine/services/platform_events.h"
#include "ui/Widgets/Controls/UIButton.h"

CRTTIGameScript<MenuOptions> MenuOptions::s_RTTI("MenuOptions", MenuOptions::kClassId, &NoRTTIFields,
                                                 &UIMainMenuScreen::s_RTTI);

void MenuOptions::OnInit() {
  UIMainMenuScreen::OnInit();
  m_pStorageDeviceButton = dynamic_cast<UIButton*>(FindElement("B_StorageDevice", true));
  auto* game = dynamic_cast<BrimelGame*>(g_pGame);
  // A missing game, or one of another class, leaves the button disabled. This is decided once, at
  // initialisation.
  if (m_pStorageDeviceButton) m_pStorageDeviceButton->SetEnable(game && game->CanSelectStorageDevice());
}

void MenuOptions::Show(void* data) {
  UIMainMenuScreen::Show(data);
  // A device changed under a running network game would drop its saves.
  if (m_pStorageDeviceButton) {
    // Visibility is worked out at each showing, because a network game may have started or ended
    // since the last one.
    m_pStorageDeviceButton->SetVisible(engine::Platform().SupportsStorageDevices() && !(g_pGame && g_pGame->IsNetGame()));
  }
}

void MenuOptions::OnButtonPressed(UIButton* button, int parameter) {
  if (!button) return;
  if (button == m_pStorageDeviceButton) {
    SelectStorageDevice();
    return;
  }
  UIMainMenuScreen::OnButtonPressed(button, parameter);
}

void MenuOptions::SelectStorageDevice() {
  ShowYesNoDialog(kStorageDeviceDialog, MenuYesNoDialogInfo::kTwoButtons, "&X_StorageDevice_SelectTitle&",
                  "&X_StorageDevice_SelectMsg&");
}

void MenuOptions::OnYesNoDialogYes(int typeCode, MenuYesNoDialog* dialog) {
  UIMainMenuScreen::OnYesNoDialogYes(typeCode, dialog);
  auto* game = dynamic_cast<BrimelGame*>(g_pGame);
  // The base handler has already seen the answer; the type code keeps a yes to some other dialog
  // from starting a device selection.
  if (typeCode == kStorageDeviceDialog && game) game->RequestStorageDeviceSelection(true);
}
