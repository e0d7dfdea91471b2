/*
 * Turns the choices made on the LAN and online create-game screens into the game's shared race
 * description, and opens the tournament browser for picking instead. Both classes are thin: each
 * runs its framework base and the same helpers, and they differ in title, browser mode, the screen
 * Back leads to and the source of the free race minutes. FillCurrentRaceInfo writes the race and
 * makes it the logic's current one; CreateGame starts the fade and moves the menu flow on. The
 * option list is hidden as a transition in starts and revealed when it ends.
 */
#include "race/Menus/Multiplayer/MenuLanCreateGameKelvo.h"

#include "games/GameEngine/EngineServices.h"
#include "games/GameEngine/GameClassLookup.h"
#include "games/RoriRUR/Game/Menu/Modules/MainMenuModule.h"
#include "games/RoriRUR/Game/Network/MultiplayerSettings.h"
#include "games/RoriRUR/Game/Settings/Settings.h"
#include "platform/filesystem/crash_log.h"
#include "race/Game/KelvoGame.h"
#include "race/Game/KelvoLogicRecord.h"
#include "race/Game/KelvoRaceSource.h"
#include "race/Menus/FrontEnd/KelvoKelvaraMenu.h"
#include "race/Menus/FrontEnd/KelvoMenuBackground.h"
#include "race/Menus/KelvoMenu.h"
#include "race/Progression/RaceInfo.h"
#include "race/Progression/Tournaments/TournamentManager.h"
#include "ui/Widgets/Race/KelvoListBox.h"
#include "ui/Widgets/UIData.h"
#include "ui/Widgets/Controls/UIOptionTextSelect.h"

CRTTIGameScript<MenuLanCreateGameKelvo> MenuLanCreateGameKelvo::s_RTTI("MenuLanCreateGameKelvo",
                                                                       MenuLanCreateGameKelvo::kClassId, &NoRTTIFields,
                                                                       &MenuLanCreateGame::s_RTTI);
CRTTIGameScript<MenuMplCreateGameKelvo> MenuMplCreateGameKelvo::s_RTTI("MenuMplCreateGameKelvo",
                                                                       MenuMplCreateGameKelvo::kClassId, &NoRTTIFields,
                                                                       &MenuMplCreateGame::s_RTTI);

// The index is the screen's game type, the value the race's mode: type 1 gives mode 2 and type 2
// gives mode 1. Types outside 0 to 6 give -1.
int kelvo_create_game::RaceModeForGameType(int gameType) {
  // Stunt challenge and detonator swap places between the two numberings.
  static constexpr int kModes[] = {0, 2, 1, 4, 8, 6, 9};
  return gameType >= 0 && gameType < static_cast<int>(std::size(kModes)) ? kModes[gameType] : -1;
}

namespace {

constexpr int kFlowMenu = 1, kFlowLeftNetGame = 8, kFlowHostedGame = 6;
constexpr int kBrowserModeLan = 2, kBrowserModeOnline = 3;
constexpr int kBrowserSwitchMode = 17;
constexpr const char* kBrowserLayout = "GameTournamentMenu.xui";

KelvoMenu* CreateGameModule() { return dynamic_cast<KelvoMenu*>(g_GameMenuModules.mainMenuModule); }

// Index 0 is the off choice; a missing row or a negative index counts as off too.
bool CreateGameToggleOn(const UIOptionTextSelect* row) { return row && row->GetSelectedIndex() > 0; }

// What the race description takes from the screen; the rows belong to the
// screen's option list.
struct CreateGameChoice {
  // These pointers are borrowed from the screen, so a choice is built for one fill and must not
  // outlive it.
  const MultiplayerGameSettings* settings = nullptr;
  const std::vector<MultiplayerMapEntry>* maps = nullptr;
  const UIOptionTextSelect* boost = nullptr;
  const UIOptionTextSelect* event = nullptr;
  const UIOptionTextSelect* noCollision = nullptr;
  const UIOptionTextSelect* forceFpp = nullptr;
  // The flag race's points: the seconds its carrier holds the flag to win.
  const UIOptionTextSelect* flagPoints = nullptr;
  // The free race's minutes; 0 when the screen has none to give.
  int freeRaceMinutes = 0;
};

// Rewrites the shared race in place. Without a RaceInfo nothing changes, the current race
// included. An unknown map or game type is only logged and the fill goes on, with an empty start
// script or mode -1.
void FillCreateGameRace(const CreateGameChoice& choice, const char* caller) {
  RaceInfo* race = KelvoRaceSource::GetGameRace();
  if (!race) {
    CrashLog("[%s] No RaceInfo found\n", caller);
    return;
  }
  const int track = choice.settings ? choice.settings->GetMap() : -1;
  const MultiplayerMapEntry* found = nullptr;
  if (choice.maps) {
    for (const MultiplayerMapEntry& entry : *choice.maps) {
      if (entry.map == track) {
        found = &entry;
        break;
      }
    }
  }
  if (found) {
    race->m_StartScript = found->name;
  } else {
    race->m_StartScript.clear();
    CrashLog("[%s] No map mame found\n", caller);
  }
  // The race is named after its script, so this has to follow the lookup; an unfound map leaves
  // the name empty as well.
  race->SetName(race->m_StartScript.c_str());
  const int mode = kelvo_create_game::RaceModeForGameType(choice.settings ? choice.settings->GetGameType() : -1);
  if (mode < 0) CrashLog("[%s] No game type found\n", caller);
  race->SetGameMode(mode);
  race->SetLoops(3);
  // The same race object is filled again for each game, so without clearing, the names appended
  // below would pile up on those of the last fill.
  race->m_Mutators.clear();
  // A race drawn from candidates would ignore the toggles the player chose.
  race->ClearCandidateMutators();
  const std::pair<const UIOptionTextSelect*, const char*> mutators[] = {{choice.boost, "BoostMadness"},
                                                                        {choice.event, "Event"},
                                                                        {choice.noCollision, "NoCollisions"},
                                                                        {choice.forceFpp, "ForceFPP"}};
  for (const auto& [row, name] : mutators) {
    if (CreateGameToggleOn(row)) race->m_Mutators.emplace_back(name);
  }
  race->m_SCPointDrain = 5.0f;
  race->m_NumberInFile = 1;
  // With no minutes to give, the race keeps the free race time it already had; the flag hold time
  // below is likewise left alone when its row has no selection.
  if (choice.freeRaceMinutes > 0) race->SetFreeRaceMinutes(choice.freeRaceMinutes);
  if (MenuMultiplayerGameSettings::HasSelection(choice.flagPoints)) {
    race->SetFlagHoldTime(MenuMultiplayerGameSettings::SelectedValue(choice.flagPoints));
  }
  // Published last, when the fields above are already set.
  g_KelvoLogic.currentRace = race;
}

void AdvanceFlowToHostedGame() {
  auto* game = dynamic_cast<KelvoGame*>(g_pGame);
  if (!game) return;
  const int flow = game->GetMenuStartState();
  // Only states 8 and 1 move on to 6; a flow in any other state is left where it is.
  if (flow == kFlowLeftNetGame || flow == kFlowMenu) game->SetMenuStartState(kFlowHostedGame);
}

// The loop limit of the logic's first race that plays this map; -2 when no
// race does.
int LoopsMaxOfMap(int mapValue) {
  IKelvoLogicRecord* logic = KelvoGame::GetKelvoLogic();
  const int count = logic ? logic->GetRaceCount() : 0;
  for (int i = 0; i < count; ++i) {
    const RaceInfo* race = logic->GetRace(i);
    // The first match wins, so with several races on one map the logic's order decides the limit.
    if (race && race->m_MultiplayerIndex == mapValue) return race->GetLoopsMax();
  }
  return -2;
}

// The browser set up for picking, or null when the level has none.
IKelvoTournamentBrowser* PrepareCreateGameBrowser(int mode) {
  KelvoMenu* module = CreateGameModule();
  const int id = module ? module->IdIfShowable(g_KelvoMenuScreenIds._UI_TOURNAMENT_MENU, kBrowserLayout) : -1;
  // No module or no showable screen ends here, before any browser state is touched.
  if (id < 0) return nullptr;
  // Fetched without showing it; only the race game's browser picks races.
  IUIScreen* screen = module->GetUIScreen(id, true);
  CRTTI* browserClass = FindGameClass("KelvoTournamentMenu");
  // The class is looked up by name, so a game without that class has no browser for picking
  // either.
  if (!screen || !browserClass || !screen->GetRTTI()->FromClass(browserClass)) return nullptr;
  auto* browser = dynamic_cast<IKelvoTournamentBrowser*>(screen);
  if (!browser) return nullptr;
  browser->SetBrowserMode(mode);
  // A browser without a manager is still returned, with just its mode set.
  if (TournamentManager* manager = browser->GetBrowserTournamentManager()) {
    manager->SetEventsMode(false);
    // Picking starts over at the list's first tournament.
    manager->SetCurrentTournament(0);
    manager->UpdateCounters();
    manager->RefreshUnlocks(true);
  }
  return browser;
}

void ShowCreateGameBackground(const char* title) {
  KelvoMenuBackground* background = KelvoMenuBackground::Current();
  if (!background) return;
  KelvoMenuBackground::RunPanelIn(true);
  KelvoMenuBackground::SetScreenName(background, title);
}

// The list itself becomes visible with its items still hidden, and the animation then brings them
// in. It undoes the Hide done when the transition started.
void RevealCreateGameRows(KelvoListBox* list) {
  if (!list) return;
  list->ShowWithItemsHidden();
  list->StartItemsAnimation();
}

void HideCreateGameRows(KelvoListBox* list) {
  if (KelvoMenuBackground::Current()) KelvoMenuBackground::RunPanelOut(true);
  if (list) list->StopItemsAnimation(true);
}

}  // namespace

// ---- the LAN screen ----

MenuLanCreateGameKelvo::MenuLanCreateGameKelvo() { m_nForcePreviousUI = g_KelvoMenuScreenIds._UI_LAN_MENU; }

void MenuLanCreateGameKelvo::FillCurrentRaceInfo() {
  // The values are matched to the struct's fields by position, so the order here must follow the
  // declaration. The minutes are left out and start at 0.
  CreateGameChoice choice{GetGameSettings(), &m_MapEntries, m_pBoostMadness, m_pEvent,
                          m_pNoCollision,    m_pForceFpp,   m_pFlagPointsLimit};
  // The LAN screen has its own row for the minutes; without a selection they stay 0 and the race
  // keeps its time.
  if (HasSelection(m_pFreeRaceTime)) choice.freeRaceMinutes = SelectedValue(m_pFreeRaceTime);
  FillCreateGameRace(choice, "MenuLanCreateGameKelvo::FillCurrentRaceInfo");
}

void MenuLanCreateGameKelvo::CreateGame() {
  // The base's fade handler runs before the flow state is advanced.
  MenuLanCreateGame::OnStartGameFade();
  AdvanceFlowToHostedGame();
}

void MenuLanCreateGameKelvo::OpenTournaments() {
  MenuLanCreateGame::OnCustomMaps();
  // The base handler has run by now in either case; without a browser the player simply stays on
  // this screen.
  if (!PrepareCreateGameBrowser(kBrowserModeLan)) return;
  SwitchToUI(g_KelvoMenuScreenIds._UI_TOURNAMENT_MENU, nullptr, kBrowserSwitchMode, false, true);
}

void MenuLanCreateGameKelvo::OnMapChanged() {
  MenuLanCreateGame::OnMapChanged();
  // -2 stands both for no selected map and for a map no race plays; the lap count is then left as
  // the base handler had it. Running after the base lets a known limit replace that count.
  const int loopsMax = HasSelection(m_pMap) ? LoopsMaxOfMap(SelectedValue(m_pMap)) : -2;
  if (loopsMax != -2) SetLapCount(loopsMax);
}

void MenuLanCreateGameKelvo::OnTransInStart() {
  MenuLanCreateGame::OnTransInStart();
  ShowCreateGameBackground("&LAN GAME CREATE&");
  // Kept out of sight until OnTransInEnd reveals the rows.
  if (m_pMainList) m_pMainList->Hide();
}

void MenuLanCreateGameKelvo::OnTransInEnd() {
  MenuLanCreateGame::OnTransInEnd();
  RevealCreateGameRows(m_pMainList);
  // Hidden while the screen came in, the rows could not take the focus then.
  RestoreFocusOnList();
}

void MenuLanCreateGameKelvo::OnTransOutStart() {
  // The panel and the row animation are wound up before the base begins its own way out.
  HideCreateGameRows(m_pMainList);
  MenuLanCreateGame::OnTransOutStart();
}

// ---- the online screen ----

MenuMplCreateGameKelvo::MenuMplCreateGameKelvo() { m_nForcePreviousUI = g_MainMenuScreenIds._UI_MPL; }

void MenuMplCreateGameKelvo::FillCurrentRaceInfo() {
  CreateGameChoice choice{GetGameSettings(), &m_MapEntries, m_pBoostMadness, m_pEvent,
                          m_pNoCollision,    m_pForceFpp,   m_pFlagPointsLimit};
  // Online games run the minutes the player keeps for the games they host.
  if (g_pSettings) choice.freeRaceMinutes = g_pSettings->m_FreeRaceMinutes;
  FillCreateGameRace(choice, "MenuMplCreateGameKelvo::FillCurrentRaceInfo");
}

void MenuMplCreateGameKelvo::CreateGame() {
  // Same order as on the LAN screen: fade first, then the flow state.
  MenuMplCreateGame::OnStartGameFade();
  AdvanceFlowToHostedGame();
}

void MenuMplCreateGameKelvo::OpenTournaments() {
  MenuMplCreateGame::OnCustomMaps();
  // Mode 3 is what sets this apart from the LAN screen, which prepares the same browser screen
  // with mode 2. The mode is set before the switch, so the browser is ready when shown.
  if (!PrepareCreateGameBrowser(kBrowserModeOnline)) return;
  SwitchToUI(g_KelvoMenuScreenIds._UI_TOURNAMENT_MENU, nullptr, kBrowserSwitchMode, false, true);
}

void MenuMplCreateGameKelvo::OnMapChanged() {
  MenuMplCreateGame::OnMapChanged();
  const int loopsMax = HasSelection(m_pMap) ? LoopsMaxOfMap(SelectedValue(m_pMap)) : -2;
  // A race's loop limit overrides the base's lap count only when a race for the map was found.
  if (loopsMax != -2) SetLapCount(loopsMax);
}

void MenuMplCreateGameKelvo::OnTransInStart() {
  MenuMplCreateGame::OnTransInStart();
  ShowCreateGameBackground("&ONLINE GAME CREATE&");
  if (m_pMainList) m_pMainList->Hide();
}

void MenuMplCreateGameKelvo::OnTransInEnd() {
  MenuMplCreateGame::OnTransInEnd();
  RevealCreateGameRows(m_pMainList);
  // Has to follow the reveal, as the list was hidden from the start of the transition.
  RestoreFocusOnList();
}

void MenuMplCreateGameKelvo::OnTransOutStart() {
  // Safe to call without a background or list, since each is tested on its own.
  HideCreateGameRows(m_pMainList);
  MenuMplCreateGame::OnTransOutStart();
}
