/*
 * Runs the single player hub: its buttons open the story and extra mission map screens, and a new
 * game starts behind a fade. Presses arrive in OnButtonPressed, which handles two button names and
 * leaves the rest to the base class. Screens are found by layout name through the main menu
 * module, then switched to by id. OnInit looks up the buttons whose highlights Show sets, so it
 * has to run before Show for those highlights to appear. StartNewGameFade hands OnStartGameFade to
 * the fade as a callback, and that callback builds the init info and starts the game.
 */
#include "ui/Menus/Story/MenuSingleplayer.h"

#include <cstring>

#include "games/GameEngine/ClassRegistration.h"
#include "games/GameEngine/EngineServices.h"
#include "games/GameEngine/GameClassLookup.h"
#include "games/RoriRUR/Game/Campaign/DuelChallengeManager.h"
#include "games/RoriRUR/Game/Campaign/SecretsManager.h"
#include "games/RoriRUR/Game/Debug/DeveloperOptions.h"
#include "games/RoriRUR/Game/Game/BrimelGame.h"
#include "games/RoriRUR/Game/Levels/GameInitInfo.h"
#include "games/RoriRUR/Game/Menu/Modules/MainMenuModule.h"
#include "games/RoriRUR/Game/Settings/Settings.h"
#include "ui/Menus/MenuMain.h"
#include "ui/Widgets/Controls/UIButton.h"
#include "ui/Widgets/UIData.h"

CRTTIGameScript<MenuSingleplayer> MenuSingleplayer::s_RTTI("MenuSingleplayer", MenuSingleplayer::kClassId, &NoRTTIFields,
                                                           &MenuSelectDiffLevel::s_RTTI);
const CRTTIVoidMethod g_MenuSingleplayerOnStartLevelMethod(&MenuSingleplayer::s_RTTI, "OnStartLevel",
                                                           &ScriptMethod<MenuSingleplayer, &MenuSingleplayer::OnStartLevel>);
const CRTTIVoidMethod g_MenuSingleplayerOnStartGameFadeMethod(
    &MenuSingleplayer::s_RTTI, "OnStartGameFade", &ScriptMethod<MenuSingleplayer, &MenuSingleplayer::OnStartGameFade>);

namespace {

// A null name matches nothing; the test comes first because strcmp must not be given null.
bool SingleplayerIsNamed(const char* name, const char* wanted) { return name && std::strcmp(name, wanted) == 0; }

}  // namespace

MenuSingleplayer::MenuSingleplayer() {
  m_aModuleFlags[1] = true;
  m_aModuleFlags[5] = true;
}

void MenuSingleplayer::OnInit() {
  MenuSelectDiffLevel::OnInit();
  // The cast gives null when the element is absent or is not a button, so later uses of these
  // pointers test them first.
  m_pStoryModeButton = dynamic_cast<UIButton*>(FindElement("ButtonStoryMode", true));
  m_pExtraMissionsButton = dynamic_cast<UIButton*>(FindElement("ButtonExtraMissions", true));
  m_pSecretsButton = dynamic_cast<UIButton*>(FindElement("ButtonSecrets", true));
  for (const char* name : {"ButtonExtraMissions", "ButtonSecrets", "ButtonStats", "ButtonLoad"}) SetButtonEnabled(name, true);
}

void MenuSingleplayer::FocusMainPage() {
  auto* button = dynamic_cast<UIButton*>(FindElement("ButtonNewGame", true));
  if (button && button->IsVisible()) FocusControl(button, true);
}

void MenuSingleplayer::InitScreenElements() {
  for (const char* name : {"ButtonLoad", "ButtonStats", "ButtonSecrets", "ButtonDuelChallenge", "ButtonExtraMissions",
                           "ButtonStoryMode", kTitleGroupName}) {
    if (IUIElement* element = FindElement(name, true)) {
      RegisterElementPositions(element, element->GetRelativePos(), element->GetPos());
    }
  }
}

void MenuSingleplayer::Show(void* data) {
  // The transition flag keeps the buttons the mode switch refocuses from
  // playing their focus sound.
  const bool whooshPlayed = IsWhooshPlayed();
  MarkWhooshPlayed();
  MenuQuickLoadShortcut::Show(data);
  SetMenuMainMode();
  // The flag is cleared only if it was clear on entry; a whoosh that had already played stays
  // marked.
  if (!whooshPlayed) ResetWhoosh();
  SetButtonVisible("ButtonExtraMissions", true);
  // A one-shot flag: it is cleared before the storage check, so showing the hub again does not
  // repeat the check until the flag is set anew.
  if (SingleplayerHubEnteredFromMainMenu()) {
    SingleplayerHubEnteredFromMainMenu() = false;
    CheckStorageDevice(false);
  }
  if (g_pSettings) {
    // The saved difficulty goes to the screen, where OnStartGameFade later reads it, and to the
    // current init info if that is a single player one.
    const int difficulty = g_pSettings->GetDifficulty();
    SetCurrentDifficulty(difficulty);
    if (auto* info = dynamic_cast<GameInitInfoSingle*>(g_BrimelGameState.currentInitInfo)) info->SetDifficulty(difficulty);
  }
  if (m_pExtraMissionsButton && m_pExtraMissionsButton->IsVisible()) {
    SetControlEnabled(m_pExtraMissionsButton, true);
    // With 5 extras counted and 3 already shown the button is highlighted; with 5 and 5 it is not.
    // The shown count is only read here, so showing the hub does not by itself end the highlight.
    const bool unseen = g_pSettings && g_pSettings->CountExtras() > g_pSettings->m_ExtrasCountShown;
    if (unseen) {
      m_pExtraMissionsButton->Select();
    } else {
      m_pExtraMissionsButton->Deselect();
    }
  }
  if (m_pSecretsButton) {
    auto* game = dynamic_cast<BrimelGame*>(g_pGame);
    auto* secrets = game ? dynamic_cast<SecretsManager*>(game->GetSecretsManager(false)) : nullptr;
    if (secrets && secrets->TakeNewFoundCount(false) > 0) {
      m_pSecretsButton->Select();
    } else {
      m_pSecretsButton->Deselect();
    }
  }
}

void MenuSingleplayer::OnButtonPressed(UIButton* button, int parameter) {
  if (!button) return;
  const char* name = button->GetName();
  if (SingleplayerIsNamed(name, "ButtonStoryMode")) {
    // With developer keys on, holding shift turns the story button into a shortcut to the start
    // level screen.
    if (g_DeveloperOptions.UseDeveloperKeys && IsShiftHeld()) {
      OnStartLevel();
    } else {
      OpenStoryMode();
    }
  } else if (SingleplayerIsNamed(name, "ButtonExtraMissions")) {
    OpenExtraMissions();
  } else {
    MenuSelectDiffLevel::OnElementPressed(button, parameter);
  }
}

void MenuSingleplayer::OnKeyCombination() {
  MenuSelectDiffLevel::OnKeyCombination();
  // On the difficulty page only the base class handling applies, and progress stays as it was.
  if (IsDifficultyMode()) return;
  if (g_pSettings) {
    g_pSettings->m_StoryProgress = kAllLevelsReached;
    g_pSettings->m_StoryProgressCopy = kAllLevelsReached;
  }
  auto* game = dynamic_cast<BrimelGame*>(g_pGame);
  // Comes after the progress writes, so a refresh that reads the settings finds the raised values.
  if (auto* duels = game ? dynamic_cast<DuelChallengeManager*>(game->GetDuelChallengeManager(false)) : nullptr) {
    duels->RefreshAvailability();
  }
  if (m_pExtraMissionsButton) m_pExtraMissionsButton->SetDisabled(false);
  OnStartLevel();
}

void MenuSingleplayer::OnGlobalHook(int key) {
  if (key == kStartLevelDebugKey) OnStartLevel();
}

void MenuSingleplayer::StartNewGameFade() { FadeOutThen(g_MenuSingleplayerOnStartGameFadeMethod, kStartFadeSeconds); }

void MenuSingleplayer::OnStartGameFade() {
  auto* game = dynamic_cast<BrimelGame*>(g_pGame);
  CRTTI* record = FindGameClass("GameInitInfoSingle");
  if (!game || !record) return;
  // A failed creation and an object of another type both end as null here, so one test covers
  // them.
  auto* info = dynamic_cast<GameInitInfoSingle*>(game->CreateObject(record, false, nullptr));
  if (!info) return;
  info->SetLevel(kLevelsFile, "");
  // Read when the callback runs, not when the fade is requested.
  info->SetDifficulty(GetCurrentDifficulty());
  game->StartGameWithInitInfo(info, nullptr);
}

void MenuSingleplayer::OnStartLevel() {
  MainMenuModule* module = dynamic_cast<MainMenuModule*>(GetLevel());
  // No module gives -1, the same as no screen; 0 is a valid id.
  const int id = module ? module->GetMenuScreenId(kStartLevelLayout) : -1;
  if (id >= 0) SwitchToUI(id, nullptr, kSwitchFadeBoth, false, true);
}

// The kind travels with the switch as integer data: 1 from OpenStoryMode, 2 from
// OpenExtraMissions.
void MenuSingleplayer::OpenMapScreen(const char* layout, int kind) {
  MainMenuModule* module = dynamic_cast<MainMenuModule*>(GetLevel());
  const int id = module ? module->GetMenuScreenId(layout) : -1;
  // A fade to no screen would leave the player on black.
  if (id < 0) return;
  SwitchToUIOwned(id, new UIDataInt(kind), kSwitchFadeBoth, false, true);
}

void MenuSingleplayer::OpenStoryMode() { OpenMapScreen(kStoryModeLayout, 1); }

void MenuSingleplayer::OpenExtraMissions() { OpenMapScreen(kExtraMissionsLayout, 2); }
