#pragma once
// What a dashboard question puts before the player: the buttons it shows.

#include <string>

#include "games/RoriRUR/Game/Menu/Dialogs/MenuYesNoDialog.h"

namespace dashboard_test {

// The names of the shown buttons, in the order yes, no, OK, cancel, one
// space apart; empty without a dialog.
inline std::string ShownButtons(const MenuYesNoDialog* dialog) {
  std::string shown;
  if (!dialog) return shown;
  for (const char* name : {MenuYesNoDialog::kButtonYes, MenuYesNoDialog::kButtonNo, MenuYesNoDialog::kButtonOk,
                           MenuYesNoDialog::kButtonCancel}) {
    const IUIElementControl* button = dialog->GetButton(name);
    if (!button || !button->IsVisible()) continue;
    shown += (shown.empty() ? "" : " ") + std::string(name);
  }
  return shown;
}

}  // namespace dashboard_test
