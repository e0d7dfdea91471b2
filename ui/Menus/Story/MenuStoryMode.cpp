/*
 * Drives the story campaign's choices around one autosave: continue it, or replace it with a new
 * game or a restarted map. The screen's show works out the continue save when needed, and the
 * fields set for it then decide which later actions need a warning. With a continue level or an
 * unusable save, OnNewGame and StartSelectedLevel only open the overwrite dialog, and its Yes
 * answer deletes the autosave and goes on. Continuing fades out and loads the stored save, while
 * LoadLevel builds a fresh GameInitInfoSingle over the levels file.
 */
#include "ui/Menus/Story/MenuStoryMode.h"

#include <cstring>

#include "games/GameEngine/ClassRegistration.h"
#include "games/GameEngine/EngineServices.h"
#include "games/GameEngine/GameClassLookup.h"
#include "games/RoriRUR/Game/Game/ActionFrameworkNames.h"
#include "games/RoriRUR/Game/Game/BrimelGame.h"
#include "games/RoriRUR/Game/Levels/GameInitInfo.h"
#include "games/RoriRUR/Game/Levels/LevelContent.h"
#include "games/RoriRUR/Game/Menu/Dialogs/MenuYesNoDialog.h"
#include "games/RoriRUR/Game/Menu/Modules/MainMenuModule.h"
#include "platform/engine/ui/ui_element.h"
#include "ui/Widgets/Controls/UIButton.h"
#include "ui/Widgets/UIData.h"

CRTTIGameScript<MenuStoryMode> MenuStoryMode::s_RTTI("MenuStoryMode", MenuStoryMode::kClassId, &NoRTTIFields,
                                                     &MenuSelectMap::s_RTTI);
const CRTTIVoidMethod g_MenuStoryModeOnContinueFadeMethod(&MenuStoryMode::s_RTTI, "OnContinueFade",
                                                          &ScriptMethod<MenuStoryMode, &MenuStoryMode::OnContinueFade>);

namespace {

constexpr const char* kStorySaveCorrupt = "&X_SaveCorrupt&";
// The rest of the key is added by GetOverwriteText, which is why this part has no closing
// ampersand.
constexpr const char* kStoryRestartPrefix = "&OnRestartMap_";
constexpr const char* kStoryChooseMapScreen = "MenuChooseMap";
constexpr const char* kStoryDifficultyScreen = "MenuSelectDifficulty";

bool StoryIsNamed(const UIButton* button, const char* name) {
  // A missing button or a button without a name matches nothing, so strcmp never gets a null
  // pointer.
  return button && button->GetName() && std::strcmp(button->GetName(), name) == 0;
}

// The screen the player came from picked the continue save itself: the map
// choice or the difficulty choice. The module already names this screen its
// current one, so the screen before it is the one left.
bool StoryCameFromScreenKeepingContinue(const UIScreen* screen) {
  auto* module = screen ? dynamic_cast<MainMenuModule*>(screen->GetLevel()) : nullptr;
  if (!module) return false;
  const int previous = module->GetPreviousScreenId();
  // A negative id stands for no previous screen. Each missing link in this chain gives false, and
  // OnScreenShown then sets up the continue path anew.
  const auto* left = previous >= 0 ? module->GetMenuScreenById(previous) : nullptr;
  const CRTTI* record = left ? left->GetRTTI() : nullptr;
  return record && (record->FromClass(kStoryChooseMapScreen) || record->FromClass(kStoryDifficultyScreen));
}

}  // namespace

MenuStoryMode::MenuStoryMode() {
  m_Mode = 1;
  m_ContinueEnabled = true;
}

void MenuStoryMode::OnInit() {
  MenuSelectMap::OnInit();
  // Reads the flag at initialisation, so a derived class can hide the new-game button by clearing
  // it in its constructor.
  SetButtonVisible("ID_NEW_GAME", m_ContinueEnabled);
}

void MenuStoryMode::InitScreenElements() {
  for (const char* name : {"ID_NEW_GAME", "ID_CHOOSE_MAP", "ID_CONTINUE", kTitleGroupName}) {
    // Elements the layout does not have are skipped, so a layout may leave out any of these names.
    if (IUIElement* element = FindElement(name, true)) {
      RegisterElementPositions(element, element->GetRelativePos(), element->GetPos());
    }
  }
}

void MenuStoryMode::OnScreenShown(void* data) {
  const bool intHolder = dynamic_cast<UIDataInt*>(static_cast<IUIData*>(data)) != nullptr;
  // An integer holder as screen data forces a new continue path even when the player comes from
  // the map or difficulty choice. Without it, the save picked on those screens is kept.
  if (intHolder || !StoryCameFromScreenKeepingContinue(this)) InitContinuePath();
  MenuSelectMap::OnScreenShown(data);
  // Comes after InitContinuePath, because the notice depends on the state of the continue save.
  ShowAutosaveWarning();
}

void MenuStoryMode::OnYesNoDialogYes(int typeCode, MenuYesNoDialog* dialog) {
  MenuSelectMap::OnYesNoDialogYes(typeCode, dialog);
  if (typeCode == kDialogOverwrite) {
    // The dialog serves two actions, told apart by the page. On the map choice the selected map is
    // kept and the difficulty page follows; elsewhere the answer belongs to a new game, which
    // drops the selection. The autosave is deleted in both cases, and only after the player's Yes.
    if (m_Page == kPageMapChoice) {
      ShowLevelInfo(m_SelectedIndex, false);
      ShowMapChoice(false);
      DeleteAutosave();
      SetMenuDiffLevelMode();
    } else {
      DeleteAutosave();
      SwitchToNextScreen(false);
    }
  } else if (typeCode == kDialogAutosaveProblem && m_ContinueStatus13) {
    UIMainMenuScreen::OnBack();
  }
}

void MenuStoryMode::OnButtonPressed(UIButton* button, int parameter) {
  // Handled here without passing the press on. While the difficulty page is up or the screen is
  // leaving, the press takes the base class's way instead.
  if (StoryIsNamed(button, "ID_CHOOSE_MAP") && !IsDifficultyPageVisible() && !IsLeaving()) {
    SwitchToNextScreen(true);
    return;
  }
  MenuSelectMap::OnButtonPressed(button, parameter);
}

std::string MenuStoryMode::GetLevelCaptionSuffix() const {
  // The difficulty is named only when a usable save belongs to a known level; otherwise the
  // caption gets no suffix.
  if (m_ContinueIndex < 0 || m_ContinueUnusable) return std::string();
  return GetDifficultyLevelSGName(m_ContinueDifficulty);
}

void MenuStoryMode::OnContinue() { FadeOutThen(g_MenuStoryModeOnContinueFadeMethod, kPageFadeSeconds); }

void MenuStoryMode::OnContinueFade() { LoadStoredLevel(); }

void MenuStoryMode::LoadStoredLevel() {
  if (!m_ContinueSavePath.empty()) BrimelGame::LoadLevel(m_ContinueSavePath.c_str(), nullptr);
}

void MenuStoryMode::StartMission(const MenuSelectMapElement* entry) {
  // The check matters because LoadLevel takes a null level as a start of the campaign without a
  // particular map.
  if (entry && entry->m_Level) LoadLevel(entry->m_Level.get());
}

void MenuStoryMode::StartSelectedLevel() {
  // An unusable save needs the warning too, although it has no level index, because going on would
  // delete it.
  if (m_ContinueIndex >= 0 || m_ContinueUnusable) {
    ShowOverwriteWarning(false);
    return;
  }
  MenuSelectMap::StartSelectedLevel();
}

void MenuStoryMode::OnNewGame() {
  if (m_ContinueIndex >= 0 || m_ContinueUnusable) {
    ShowOverwriteWarning(true);
    return;
  }
  // Reached without a warning when there is neither a continue level nor an unusable save; the
  // deletion still runs before the new game.
  DeleteAutosave();
  SwitchToNextScreen(false);
}

// A reached map is chosen on the map choice's own screen, which takes this
// screen's continue save over; a new game takes the difficulty page here.
void MenuStoryMode::SwitchToNextScreen(bool chooseMap) {
  if (chooseMap) {
    auto* module = dynamic_cast<MainMenuModule*>(GetLevel());
    const int id = module ? module->GetMenuScreenId(kChooseMapLayout) : -1;
    if (id >= 0) {
      SwitchToUI(id, nullptr, kSwitchThroughFade, false, true);
    } else {
      // Taken when the module or the map choice layout is not available: the choice then opens
      // within this screen.
      SwitchToChooseMap();
    }
    return;
  }
  // Clears a map picked earlier, so that the new game does not carry its index into the difficulty
  // page.
  m_SelectedIndex = -1;
  SetMenuNewGameMode();
}

std::string MenuStoryMode::GetOverwriteText() const {
  if (m_ContinueUnusable) return kStorySaveCorrupt;
  const size_t count = m_ContinueInAvailable ? m_AvailableLevels.size() : m_Levels.size();
  // The index counts in one of two lists, chosen by m_ContinueInAvailable, so it is checked
  // against the size of that same list.
  if (m_ContinueIndex < 0 || static_cast<size_t>(m_ContinueIndex) >= count) return kStoryRestartPrefix;
  const auto index = static_cast<size_t>(m_ContinueIndex);
  const std::string& title = (m_ContinueInAvailable ? m_AvailableLevels[index] : m_Levels[index].get())->m_Level->m_EpisodeName;
  // The name's first character is dropped because the prefix already opens the key: "&EP_Docks&"
  // gives "&OnRestartMap_EP_Docks&".
  return kStoryRestartPrefix + (title.empty() ? std::string() : title.substr(1));
}

void MenuStoryMode::ShowOverwriteWarning(bool newGame) {
  m_OverwriteForNewGame = newGame;
  const std::string text = GetOverwriteText();
  ShowDestructiveActionWarning(text.c_str(), newGame, false, false);
}

void MenuStoryMode::ShowAutosaveProblemDialog() { ShowAutosaveNotice("&MenuStoryMode_DlgAutosaveCorrupted&"); }

void MenuStoryMode::ShowAutosaveNotice(const char* damagedQuestion) {
  // The dialog flag is never cleared in this file, so returning to the same screen object does not
  // repeat the notice.
  if ((!m_ContinueUnusable && !m_ContinueStatus13) || m_ProblemDialogShown) return;
  // The damaged save goes first: if both states are set, the player sees the question given by the
  // caller.
  if (m_ContinueUnusable) {
    ShowYesNoDialog(kDialogAutosaveProblem, 0, "&MenuStoryMode_DlgAutosaveCorrupted_T&", damagedQuestion);
  } else {
    ShowYesNoDialog(kDialogAutosaveProblem, 0, "", "&Dlg_Autosave_NotOwner_S&");
  }
  m_ProblemDialogShown = true;
}

void MenuStoryMode::LoadLevel(const LevelContent* level) {
  // A level without a map path starts nothing, whereas a null level passes this test and starts
  // the levels file with no level selected by name.
  if (level && level->m_MapPath.empty()) return;
  auto* game = dynamic_cast<BrimelGame*>(g_pGame);
  CRTTI* record = FindGameClass("GameInitInfoSingle");
  if (!game || !record) return;
  game->ShowPauseScreenOnAnyThread(kPauseWait);
  auto* info = dynamic_cast<GameInitInfoSingle*>(game->CreateObject(record, false, nullptr));
  if (!info) return;
  info->SetLevel(kLevelsFile, "");
  // Has to follow SetLevel, which names the file the map path belongs to.
  if (level) info->SelectLevelByName(level->m_MapPath);
  info->SetDifficulty(GetCurrentDifficulty());
  game->StartGameWithInitInfo(info, nullptr);
}
