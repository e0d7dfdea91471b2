/*
 * Runs the story screen over the extra missions instead of the campaign levels. Show first brings
 * the unlock counts up to date, lets the inherited OnScreenShown rebuild the rows and look for a
 * save, and then reads m_bGoToChooseMap, which that call may have set through SwitchToChooseMap. A
 * chosen row travels from LoadLevel to StartMission, which builds the start description and hands
 * it to the game. A content change only marks the list, and the rebuild happens when
 * RefreshIfChanged next runs.
 */
#include "ui/Menus/Story/MenuExtraMissions.h"

#include <cstring>

#include "games/GameEngine/ClassRegistration.h"
#include "games/GameEngine/EngineServices.h"
#include "games/GameEngine/GameClassLookup.h"
#include "games/RoriRUR/Game/Game/BrimelGame.h"
#include "games/RoriRUR/Game/Levels/GameInitInfo.h"
#include "games/RoriRUR/Game/Levels/LevelContent.h"
#include "games/RoriRUR/Game/Menu/Dialogs/MenuYesNoDialog.h"
#include "games/RoriRUR/Game/Menu/Modules/MainMenuModule.h"
#include "games/RoriRUR/Game/Settings/Settings.h"
#include "platform/engine/ui/ui_element.h"
#include "platform/filesystem/fs.h"
#include "ui/Widgets/Controls/UIButton.h"
#include "ui/Widgets/Text/UIRandomImage.h"

CRTTIGameScript<MenuExtraMissions> MenuExtraMissions::s_RTTI("MenuExtraMissions", MenuExtraMissions::kClassId,
                                                             &NoRTTIFields, &MenuStoryMode::s_RTTI);
const CRTTIVoidMethod g_MenuExtraMissionsGoToChooseMapMenuMethod(
    &MenuExtraMissions::s_RTTI, "GoToChooseMapMenu",
    &ScriptMethod<MenuExtraMissions, &MenuExtraMissions::GoToChooseMapMenu>);

namespace {

// The inherited continue button serves as the start button here; OnInit gives it the new label.
constexpr const char* kStartButton = "ID_CONTINUE";
constexpr const char* kChooseMissionButton = "ID_CHOOSE_MAP";

bool ExtraIsNamed(const UIButton* button, const char* name) {
  return button && button->GetName() && std::strcmp(button->GetName(), name) == 0;
}

}  // namespace

MenuExtraMissions::MenuExtraMissions() {
  // Mode 2 makes the inherited code use the extra missions' autosave path and default row, where
  // mode 1 uses the story's.
  m_Mode = 2;
  // No continue scene without a save to go on from, and no new game: the
  // missions are chosen on their own screen.
  m_ContinueEnabled = false;
  m_EasyOffered = false;
}

void MenuExtraMissions::OnInit() {
  MenuStoryMode::OnInit();
  if (auto* title = dynamic_cast<IUIText*>(m_pTitleText)) title->SetText(kTitleKey);
  if (IUIElement* group = FindElement(kTitleGroupName, true)) {
    if (auto* picture = dynamic_cast<UIRandomImage*>(group->FindElement("I_Background", true))) picture->PickFrame(0);
  }
  if (auto* button = FindElement(kChooseMissionButton, true)) {
    if (auto* label = dynamic_cast<IUIText*>(button->FindElement("Label", true))) {
      label->SetText("&X_MenuExtraMissions_ChooseMission&");
    }
  }
  if (auto* button = FindElement(kStartButton, true)) {
    if (auto* label = dynamic_cast<IUIText*>(button->FindElement("Label", true))) label->SetText("&X_MenuExtraMissions_Start&");
  }
}

// The hub marks its button while more extras are open than this screen has
// shown; the installed missions outnumbering the list built mean the list
// and an open map screen's are out of date.
void MenuExtraMissions::UpdateExtrasCounts() {
  if (!g_pSettings) return;
  const int unlocked = g_pSettings->CountUnlockedExtras();
  // The settings are marked dirty only on a real change: with 2 shown and 3 unlocked, 3 is stored
  // once and the next call finds the two equal.
  if (unlocked != g_pSettings->m_ExtrasCountShown) {
    g_pSettings->m_ExtrasCountShown = unlocked;
    g_pSettings->MarkDirty();
  }
  if (static_cast<int>(m_Levels.size()) >= g_pSettings->CountAvailableExtraMaps()) return;
  SetMapListChanged(1);
  auto* module = dynamic_cast<MainMenuModule*>(GetLevel());
  UIMainMenuScreen* current = module ? module->GetMenuScreenById(module->GetCurrentScreenId()) : nullptr;
  if (auto* maps = dynamic_cast<MenuSelectMap*>(current); maps && maps != this) maps->SetMapListChanged(1);
}

void MenuExtraMissions::Show(void* data) {
  // Runs before OnScreenShown so that a list found out of date here can be rebuilt within the same
  // show.
  UpdateExtrasCounts();
  // Cleared before OnScreenShown, because SwitchToChooseMap sets it again during that call;
  // clearing it later would lose the request.
  m_bGoToChooseMap = false;
  OnScreenShown(data);
  if (m_AvailableLevels.empty()) {
    ShowLevelInfo(m_SelectedIndex, false);
    SetButtonEnabled(kStartButton, false);
    ShowNoMissionsDialog();
  } else if (m_bGoToChooseMap && g_pGame) {
    // The hand-over waits for the end of the frame because GoToChooseMapMenu hides this screen,
    // which is still inside its own Show at this point.
    g_pGame->CallOnFrameEnd(CRTTIVoidFunctor(this, &g_MenuExtraMissionsGoToChooseMapMenuMethod));
  }
}

void MenuExtraMissions::RefreshIfChanged() {
  // Folds the inherited refresh request into this class's own flag, so either one leads to a
  // single rebuild.
  if (m_RefreshOnShow) m_bMissionListChanged = true;
  if (m_bMissionListChanged) RefreshMissionList();
}

void MenuExtraMissions::RefreshMissionList() {
  ClearMapLists();
  // Indices into the old rows mean nothing after the rebuild; -1 stands for no selection and no
  // continue level.
  m_SelectedIndex = -1;
  m_ContinueIndex = -1;
  BuildLevelList();
  LoadLevelImages();
  m_RefreshOnShow = 0;
  m_bMissionListChanged = false;
}

void MenuExtraMissions::ShowNoMissionsDialog() {
  ShowYesNoDialog(kDialogNoMissions, 0, "", "&NoExtraMissionsAvailable_Info_$&");
}

void MenuExtraMissions::ShowAutosaveWarning() { ShowAutosaveNotice("&MenuExtraMission_DlgAutosaveCorrupted&"); }

void MenuExtraMissions::OnYesNoDialogYes(int typeCode, MenuYesNoDialog* dialog) {
  MenuStoryMode::OnYesNoDialogYes(typeCode, dialog);
  if (typeCode == kDialogNoMissions) BackToPreviousUI(-1, nullptr, true);
}

void MenuExtraMissions::OnButtonPressed(UIButton* button, int parameter) {
  // While the difficulty page is up or the screen is leaving, the press goes to the inherited
  // handler instead of opening the choice.
  if (ExtraIsNamed(button, kChooseMissionButton) && !IsDifficultyPageVisible() && !IsLeaving()) {
    GoToChooseMapMenu();
    return;
  }
  MenuStoryMode::OnButtonPressed(button, parameter);
}

// The map page's start hands the chosen row over as the mission.
void MenuExtraMissions::LoadLevel(const LevelContent* level) {
  // Compares addresses, not contents: the level must be the object held by one of the available
  // rows. A copy or null matches no row and starts nothing.
  for (const MenuSelectMapElement* element : m_AvailableLevels) {
    if (element->m_Level.get() == level) return StartMission(element);
  }
}

void MenuExtraMissions::StartMission(const MenuSelectMapElement* entry) {
  const LevelContent* level = entry ? entry->m_Level.get() : nullptr;
  if (!level || level->m_MapPath.empty()) return;
  auto* game = dynamic_cast<BrimelGame*>(g_pGame);
  CRTTI* record = FindGameClass("GameInitInfoSingle");
  if (!game || !record) return;
  auto* info = dynamic_cast<GameInitInfoSingle*>(game->CreateObject(record, false, nullptr));
  if (!info) return;
  // An extra mission is started from its own description, which names its map.
  const std::string& name = level->m_DescriptionScriptPath.empty() ? level->m_MapPath : level->m_DescriptionScriptPath;
  info->SetLevel(name.c_str(), "");
  info->SetDifficulty(GetCurrentDifficulty());
  game->StartGameWithInitInfo(info, nullptr);
}

void MenuExtraMissions::RefreshContent() {
  // The file system is refreshed before the configuration is read again, so that the reading sees
  // newly installed files.
  fs::refresh();
  if (auto* game = dynamic_cast<BrimelGame*>(g_pGame)) game->ReloadConfigurationAndNotify();
  MarkMissionListChanged();
}

void MenuExtraMissions::GoToChooseMapMenu() {
  auto* module = dynamic_cast<MainMenuModule*>(GetLevel());
  const int id = module ? module->GetMenuScreenId(kChooseMissionLayout) : -1;
  // Also covers a missing module, which gives id -1, so the module can be used without a check
  // from here on.
  if (id < 0) return;
  // Back from the choice leads where back from here would; the race's menu
  // module keeps no previous screen of a show's own, so the choice is told.
  int previous = GetPreviousUI();
  if (previous < 0) previous = module->GetPreviousScreenId();
  module->ShowMenuScreen(id, nullptr, false, previous);
  if (UIMainMenuScreen* choice = module->GetMenuScreenById(id); choice && previous >= 0) {
    choice->SetActualPreviousUI(previous);
  }
  HideScreen(true);
}
