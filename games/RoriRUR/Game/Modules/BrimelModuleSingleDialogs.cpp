#include "games/RoriRUR/Game/Game/GameWithMenu.h"
#include "games/RoriRUR/Game/Modules/BrimelModuleSingle.h"
#include "games/RoriRUR/Game/Network/GameModes/GameModeSingle.h"
#include "scripting/LevelScript/Dialogs/Dialog.h"

namespace {
// The row of the subtitle lines that dialog speakers share.
constexpr int kDialogSpeakerRow = 0;
}  // namespace

void BrimelModuleSingle::ShowSubtitle(const char* text) { OnShowSubtitle(text, kDialogSpeakerRow, nullptr); }

void BrimelModuleSingle::HideSubtitle() { OnHideSubtitle(kDialogSpeakerRow); }

ISpeechDialog* BrimelModuleSingle::GetCurrentDialog() { return Dialog::s_PlayingDialog; }

void BrimelModuleSingle::PrepareDialogs() {
  for (IGSObject* object : GetObjects()) {
    if (auto* dialog = dynamic_cast<Dialog*>(object)) dialog->PrepareSpeech();
  }
}

bool BrimelModuleSingle::IsMissionOver() const {
  auto* mode = dynamic_cast<GameModeSingle*>(GetCurrentGameMode());
  return mode && mode->IsLevelOver();
}

bool BrimelModuleSingle::IsOverlayScreenVisible() const {
  auto* menu = dynamic_cast<IModuleMainMenuState*>(g_GameMenuModules.mainMenuModule);
  return menu && menu->IsInOverlayState();
}
