/*
 * Registers the race's screens from one table and decides which of them is on show.
 * RegisterUiElements stores the ids it gets in g_KelvoMenuScreenIds and g_MainMenuScreenIds, and
 * the switching code and queries compare against them, so registration has to come first.
 * ShowMenuScreenWith picks the transition, records the current and previous screen, sets up
 * background and cursor, and then shows the screen. MenuInGame_QuitFade takes the game module down
 * and chooses where the player lands, using the same switch for the main menu and the episode's
 * end.
 */
#include "race/Menus/KelvoMenu.h"

#include "games/GameEngine/EngineServices.h"
#include "games/GameEngine/GameClassLookup.h"
#include "games/RoriRUR/Game/Menu/Loading/FadeOutWindow.h"
#include "games/RoriRUR/Game/Menu/Dialogs/MenuYesNoDialog.h"
#include "games/RoriRUR/Game/Menu/Screens/UIMainMenuScreen.h"
#include "platform/engine/core/object_manager.h"
#include "race/HUD/HUDManager.h"
#include "race/Menus/FrontEnd/KelvoMenuBackground.h"
#include "race/Menus/Results/MenuInGameResultBase.h"
#include "race/Modules/KelvoModuleSingle.h"
#include "ui/Menus/Story/MenuEpisodeFinished.h"
#include "ui/Widgets/UIData.h"

CRTTIGameScript<KelvoMenu> KelvoMenu::s_RTTI("KelvoMenu", KelvoMenu::kClassId, &NoRTTIFields, &MainMenuModule::s_RTTI);

KelvoMenuScreenIds g_KelvoMenuScreenIds;

namespace {

constexpr const char* kScreenFolder = "data\\menu\\scr\\";
constexpr const char* kHudManagerClass = "HUDManagerKelvo";
constexpr const char* kTournamentMenuClass = "KelvoTournamentMenu";
constexpr float kMenuFadeInSeconds = 0.2f;

// Which id variable a row fills: the race's own, or one the framework shares.
struct KelvoScreenRow {
  const char* layout;
  // Tells apart screens that share a layout, as the modes' result screens do; empty where the row
  // names no class.
  const char* scriptName;
  // The background sits at 0, the foreground at 5 and the other rows at 1.
  int layer;
  // Rows in pack 5 are the _UI_NET_ screens; pack 4 has the replay, result and accomplishment
  // screens of the other races.
  int pack;
  // A pointer to member, so one loop can fill any field of the id struct. Null means the id isn't
  // kept there.
  int KelvoMenuScreenIds::*own;
  int MainMenuScreenIds::*shared;
};

using K = KelvoMenuScreenIds;
using M = MainMenuScreenIds;
// Row order is registration order, and so decides the ids. A layout may appear in several rows:
// the simple-race table is registered once per mode and pack, each time with its own id.
constexpr KelvoScreenRow kRows[] = {
    {"GameEventMultiplayerMenu.xui", "MenuLanCreateGameKelvo", 1, 1, nullptr, &M::_UI_LAN_CREATE_GAME},
    {"GameEventMultiplayerMenu.xui", "MenuMplCreateGameKelvo", 1, 1, nullptr, &M::_UI_MPL_CREATE_GAME},
    {"GamePickLockMenu.xui", "", 1, 1, &K::_UI_PICK_LOCK_MENU, nullptr},
    {"GameChooseMapsMenu.xui", "", 1, 1, &K::_UI_CHOOSE_MAP_MENU, nullptr},
    {"GameEventMenu.xui", "", 1, 1, &K::_UI_EVENT_MENU, nullptr},
    {"GameEventMultiplayerMenu.xui", "", 1, 1, &K::_UI_EVENT_MULTIPLAYER_MENU, nullptr},
    {"GameMultiplayerMenu.xui", "", 1, 1, &K::_UI_MULTIPLAYER_MENU, nullptr},
    {"GameGarageMenu.xui", "", 1, 1, &K::_UI_GARAGE_MENU, nullptr},
    {"GameKelvaraMenu.xui", "", 1, 1, &K::_UI_KELVARA_MENU, nullptr},
    {"GameLanMenu.xui", "", 1, 1, &K::_UI_LAN_MENU, nullptr},
    {"GameLeaderboardsSelectMenu.xui", "", 1, 1, &K::_UI_LEADERBOARDS_SELECT_MENU, nullptr},
    {"GameLeaderboardMyBest.xui", "", 1, 1, &K::_UI_LEADERBOARD_MY_BEST, nullptr},
    {"GameLeaderboardRLCMenu.xui", "", 1, 1, &K::_UI_LEADERBOARD_RLC_MENU, nullptr},
    {"MenuInGameMpFromSp.xui", "", 1, 1, &K::_UI_INGAME_MPFROMSP, nullptr},
    {"GameLobbyMenu.xui", "", 1, 1, &K::_UI_LOBBY_MENU, nullptr},
    {"GameStatisticsMenu.xui", "", 1, 1, &K::_UI_STATISTICS_MENU, nullptr},
    {"GameTimeAttackMenu.xui", "", 1, 1, &K::_UI_TIME_ATTACK_MENU, nullptr},
    {"GameTournamentMenu.xui", "", 1, 1, &K::_UI_TOURNAMENT_MENU, nullptr},
    {"GameAchievementMenu.xui", "", 1, 1, &K::_UI_ACHIEVEMENTS_MENU, nullptr},
    {"GameMenuAdvFiltering.xui", "", 1, 1, &K::_UI_MPL_FILTER, nullptr},
    {"GameMenuInGameReplay.xui", "", 1, 4, &K::_UI_INGAME_REPLAY, nullptr},
    {"MenuInGameResultSimpleRace.xui", "", 1, 4, &K::_UI_RESULT_SIMPLE_RACE, nullptr},
    {"MenuInGameAcomplishments.xui", "", 1, 4, &K::_UI_ACOMPLISHMENTS, nullptr},
    {"GameLeaderboardsMenu.xui", "", 1, 0, &K::_UI_LEADERBOARDS_MENU, nullptr},
    {"MenuInGameResultInfo.xui", "", 1, 0, &K::_UI_RESULT_INFO, nullptr},
    {"GameOptionsMenu.xui", "", 1, 0, &K::_UI_OPTIONS_MENU, nullptr},
    {"GameHowToPlayMenu.xui", "", 1, 0, &K::_UI_HOW_TO_PLAY_MENU, nullptr},
    {"GameHowToPlayPagesMenu.xui", "", 1, 0, &K::_UI_HOW_TO_PLAY_PAGES_MENU, nullptr},
    {"GameSettingsMenu.xui", "", 1, 0, &K::_UI_SETTINGS_MENU, nullptr},
    {"GameMpFromSpMenu.xui", "", 1, 0, &K::_UI_MPFROMSP_MENU, nullptr},
    {"MenuBackground.xui", "KelvoMenuBackground", 0, 0, nullptr, &M::_UI_MENU_BACKGROUND},
    {"MenuForeground.xui", "", 5, 0, nullptr, &M::_UI_MENU_FOREGROUND},
    {"GameRaceIntroCutscene.xui", "", 1, 0, &K::_UI_RACE_INTRO_CUTSCENE, nullptr},
    {"MenuNetInGameHold.xui", "", 1, 5, &K::_UI_NET_HOLD, nullptr},
    {"MenuNetInGame.xui", "", 1, 5, &K::_UI_NET_INGAME, nullptr},
    {"MenuNetInGameSelectCar.xui", "", 1, 5, &K::_UI_NET_SELECT_CAR, nullptr},
    {"MenuNetInGamePrepareRace.xui", "", 1, 5, &K::_UI_NET_PREP, nullptr},
    {"MenuInGameResultSimpleRace.xui", "", 1, 5, &K::_UI_NET_RESULT_SIMPLE_RACE, nullptr},
    {"MenuInGameAcomplishments.xui", "", 1, 5, &K::_UI_NET_ACOMPLISHMENTS, nullptr},
    {"MenuInGameResultSimpleRace.xui", "MenuInGameResultEliminator", 1, 4, &K::_UI_RESULT_ELIMINATOR, nullptr},
    {"MenuInGameResultSimpleRace.xui", "MenuInGameResultEvent", 1, 4, &K::_UI_RESULT_EVENT, nullptr},
    {"MenuInGameResultSimpleRace.xui", "MenuInGameResultFreeRace", 1, 4, &K::_UI_RESULT_FREE_RACE, nullptr},
    {"MenuInGameResultSimpleRace.xui", "MenuInGameResultStuntChallenge", 1, 4, &K::_UI_RESULT_STUNT_CHALLENGE, nullptr},
    {"MenuInGameResultSimpleRace.xui", "MenuInGameResultTimeChallenge", 1, 4, &K::_UI_RESULT_TIME_CHALLENGE, nullptr},
    {"MenuInGameResultSimpleRace.xui", "MenuInGameResultEliminator", 1, 5, &K::_UI_NET_RESULT_ELIMINATOR, nullptr},
    {"MenuInGameResultSimpleRace.xui", "MenuInGameResultEvent", 1, 5, &K::_UI_NET_RESULT_EVENT, nullptr},
    {"MenuInGameResultSimpleRace.xui", "MenuInGameResultFreeRace", 1, 5, &K::_UI_NET_RESULT_FREE_RACE, nullptr},
    {"MenuInGameResultSimpleRace.xui", "MenuInGameResultStuntChallenge", 1, 5, &K::_UI_NET_RESULT_STUNT_CHALLENGE, nullptr},
    {"MenuInGameResultSimpleRace.xui", "MenuInGameResultTimeChallenge", 1, 5, &K::_UI_NET_RESULT_TIME_CHALLENGE, nullptr},
    {"Tarsk2MenuInGameResultSimpleRace.xui", "", 1, 5, &K::_UI_NET_RESULT_TWELVE_ROWS, nullptr},
    // The multiplayer statistics board, reached from the leaderboards hub by its layout's name.
    {"GameMplStatsLeaderboard.xui", "", 1, 0, nullptr, nullptr},
};
// The skin is registered between the cutscene and the network hold screens.
constexpr size_t kSkinAfterRow = 33;

}  // namespace

// ---- registration ----------------------------------------------------------------------------

void KelvoMenu::RegisterUiElements() {
  // The base goes first, so the rows with a shared field have the last word on that id in
  // g_MainMenuScreenIds.
  MainMenuModule::RegisterUiElements();
  for (size_t row = 0; row < std::size(kRows); ++row) {
    // The constant is an index into the table: row 32 is the intro cutscene and row 33 the network
    // hold screen, so the skin goes in just before row 33. Adding or removing a row above that
    // point means moving the constant too.
    if (row == kSkinAfterRow) {
      RegisterUISkin("GameMenuSkin", kSkinPath);
      LoadUISkin("GameMenuSkin");
    }
    const KelvoScreenRow& entry = kRows[row];
    const std::string path = std::string(kScreenFolder) + entry.layout;
    const int id = RegisterUIScreen(path.c_str(), entry.layer, entry.pack, entry.scriptName, -1);
    // Both pointers may be null, as in the statistics board's row; the screen is then registered
    // and its id is not stored.
    if (entry.own) g_KelvoMenuScreenIds.*entry.own = id;
    if (entry.shared) g_MainMenuScreenIds.*entry.shared = id;
  }
}

void KelvoMenu::LoadUITextureDefinitions() {
  MainMenuModule::LoadUITextureDefinitions();
  LoadUITextures(kMenuTextures);
}

// ---- switching screens -----------------------------------------------------------------------

bool KelvoMenu::IsExclusiveScreen(int id) const {
  const MainMenuScreenIds& ids = g_MainMenuScreenIds;
  // Entries still at -1 are skipped, so an unregistered screen matches nothing here. An id of -1,
  // meaning no screen, is answered by the last line and counts as exclusive.
  for (int exclusive : {ids._UI_MAIN, ids.inGame, ids.loading, ids.cheat, ids.logs, ids.hint, ids.episodeFinished}) {
    if (exclusive >= 0 && id == exclusive) return true;
  }
  return id == -1;
}

// Returns true only when the screen was switched. Asking for the screen already current returns
// false and does not pass it the new data.
bool KelvoMenu::ShowMenuScreenWith(int id, void* data, bool showFlag, int previousId) {
  (void)previousId;
  if (id == m_nCurrentScreen) return false;
  const MainMenuScreenIds& ids = g_MainMenuScreenIds;
  UIMainMenuScreen* screen = GetMenuScreenOfClass(id, true);
  // Arriving at the main menu clears the game's start state and its quit mark, which
  // ShowEpisodeFinishedAfterRace reads to tell a quit from a finished race.
  if (id == ids._UI_MAIN) {
    if (auto* game = dynamic_cast<KelvoGame*>(g_pGame)) {
      game->ResetMenuStartState();
      game->SetQuitToMenu(false);
    }
  }
  if (!screen) return false;
  // An exclusive screen turns the transition into type 2, which hides the other menus on the next
  // line. Type 1 set beforehand is respected and hides nothing here.
  if (IsExclusiveScreen(id) && m_nTransitionType != 1) SetTransitionType(2);
  if (m_nTransitionType == 2) HideMenuScreens(false);
  // The old id has to be saved before it is overwritten; SetActualPreviousUI below uses it.
  m_nPreviousScreen = m_nCurrentScreen;
  m_nCurrentScreen = id;
  m_bLastShowFlag = showFlag;
  if (ids._UI_MENU_BACKGROUND >= 0) {
    SetBackgroundLayout(screen->m_BackgroundFill);
    // Films are allowed only behind a screen that is neither exclusive nor shown with the flag
    // set.
    AllowBackgroundFilms(!IsExclusiveScreen(id) && !showFlag);
    ShowCommonScreens(m_nTransitionType);
    if (screen->m_aModuleFlags[0]) {
      ShowBackgroundScreen(m_nTransitionType);
      // The screen's own look, or the paused game's for one over a level.
      if (auto* background = KelvoMenuBackground::Current(); background && (m_Flags & 1u)) {
        background->ChangeBackground(showFlag ? KelvoMenuBackground::kModeScreenshot : screen->m_BackgroundMode, false);
      }
    } else {
      HideUIScreen(ids._UI_MENU_BACKGROUND);
    }
    m_Flags |= 1u;
  }
  const int cursor = g_MenuModuleScreenIds.cursor;
  if (cursor >= 0) {
    if (screen->ShowsMouseCursor()) {
      ShowUIScreen(cursor, nullptr);
    } else {
      HideUIScreen(cursor);
    }
  }
  screen->SetShowUIMode(m_nTransitionType);
  // Only a plain switch, type 0, gives the screen a new place to go back to; after type 1 or 2 it
  // keeps the one it had.
  if (m_nTransitionType == 0) screen->SetActualPreviousUI(m_nPreviousScreen);
  screen->SetNaviSwitchFlag(showFlag);
  ShowUIScreen(id, data);
  // While a yes/no dialog is up, the new screen's general input isn't switched on here.
  if (!IsYesNoDialogVisible()) screen->ProcessInputs(true);
  screen->ProcessJoy(true, false);
  screen->ProcessKb(true, false);
  // A transition type lasts for one switch. It is cleared only here, after the last use, so a call
  // that returned early leaves the chosen type for the next one.
  m_nTransitionType = 0;
  return true;
}

void KelvoMenu::SetBackgroundLayout(int layout) {
  if (KelvoMenuBackground* background = KelvoMenuBackground::Current()) background->SetScaleMode(layout);
}

void KelvoMenu::SetBackgroundImage(std::string name, int value) {
  if (KelvoMenuBackground* background = KelvoMenuBackground::Current()) background->SetCustomPicture(name, value != 0);
}

void KelvoMenu::ClearBackgroundImage() {
  if (KelvoMenuBackground* background = KelvoMenuBackground::Current()) background->ClearCustomPicture();
}

bool KelvoMenu::ShowEpisodeFinishedAfterRace() {
  // A finished race the player then quits from the pause menu goes to the
  // main menu as any quit does, not on to the campaign's next level.
  auto* game = dynamic_cast<BrimelGame*>(g_pGame);
  // Either sign of a quit is enough: the in-game menu flag or the game's own quit mark. Without
  // this test, quitting a campaign race after crossing the line would lead into the episode's end.
  if (m_bInGameMenuFlag || (game && game->IsQuitToMenu())) return false;
  if (!LocalRacerFinished() || !MenuEpisodeFinished::IsCampaignLevelRunning()) return false;
  // A negative id means the screen can't be shown; the caller then carries on with its usual
  // landing.
  const int id = IdIfShowable(g_MainMenuScreenIds.episodeFinished, MenuEpisodeFinished::kLayout);
  if (id < 0) return false;
  // The module is made active before the switch, as MenuInGame_QuitFade also does.
  if (!IsModuleActive()) Activate(true);
  return ShowMenuScreenWith(id, nullptr, false, -1);
}

// Tries the episode's end first, while the level still stands, because that screen is shown over
// it. Only when that declines is the game module destroyed and a menu chosen.
void KelvoMenu::MenuInGame_QuitFade() {
  if (ShowEpisodeFinishedAfterRace()) return;
  // Copied before the teardown, so the choice of landing further down rests on the state at entry.
  const bool inGameMenu = m_bInGameMenuFlag;
  const int current = m_nCurrentScreen;
  // No screen counts as current while the game module is destroyed. The id is put back afterwards,
  // so the next switch records the screen the player left as the previous one.
  m_nCurrentScreen = -1;
  DestroyActiveGameModule();
  m_nCurrentScreen = current;
  if (!IsModuleActive()) Activate(true);
  const KelvoMenuScreenIds& ids = g_KelvoMenuScreenIds;
  // The tournament screens come with their own classes; until a tournament
  // menu stands, every return lands on the main menu.
  CRTTI* tournamentClass = FindGameClass(kTournamentMenuClass);
  IUIScreen* tournament = ids._UI_TOURNAMENT_MENU >= 0 ? GetUIScreen(ids._UI_TOURNAMENT_MENU, false) : nullptr;
  // A screen registered from the tournament layout isn't enough: the class must be known by name
  // and the screen must be of it. Failing any of these, the player lands on the main menu.
  const bool hasTournamentMenu = tournament && tournamentClass && tournament->GetRTTI()->FromClass(tournamentClass);
  if (inGameMenu || !hasTournamentMenu) {
    ShowMenuScreenWith(g_MainMenuScreenIds._UI_MAIN, nullptr, false, -1);
  } else {
    // The tournament browser is no exclusive screen, so showing it hides
    // nothing: the result screen the player left would stand under it until
    // the next race. Clear the menus first, keeping the screen it came from.
    HideMenuScreens(false);
    m_nCurrentScreen = current;
    ShowMenuScreenOwned(ids._UI_TOURNAMENT_MENU, new UIDataInt(3), false, g_MainMenuScreenIds._UI_MAIN);
  }
  // Both landings above end here; the episode's end returned earlier and starts no fade in this
  // method.
  if (FadeOutWindow* fade = GetFadeWindow(0)) fade->FadeIn(CRTTIVoidFunctor(), kMenuFadeInSeconds, false);
}

// ---- queries ---------------------------------------------------------------------------------

bool KelvoMenu::IsGameOwnScreen(int id) const {
  const KelvoMenuScreenIds& own = g_KelvoMenuScreenIds;
  const MainMenuScreenIds& shared = g_MainMenuScreenIds;
  // The test for 0 or more keeps an id of -1 from matching a screen that was never registered.
  for (int screen : {own._UI_LEADERBOARDS_MENU, own._UI_LEADERBOARDS_SELECT_MENU, own._UI_LEADERBOARD_MY_BEST, own._UI_LEADERBOARD_RLC_MENU, shared._UI_MPL,
                     shared._UI_MPL_CREATE_GAME, shared.mplCustomMatch, shared.customMatchJoin}) {
    if (screen >= 0 && id == screen) return true;
  }
  // The choose-maps screen in its online mode joins these once its class,
  // which knows the mode, is built with the front-end menus.
  return false;
}

void KelvoMenu::GatherUIResources(std::vector<std::string>& list, int kind) {
  MainMenuModule::GatherUIResources(list, kind);
  // The HUD's files are added only for kinds 2 and 3; other kinds get just the base's list.
  if (kind != 2 && kind != 3) return;
  CRTTI* record = FindGameClass(kHudManagerClass);
  // The HUD manager is created just to list its files and is deleted at the end of the method.
  IGSObject* object = record ? CreateObject(record, true, nullptr) : nullptr;
  auto* hud = dynamic_cast<HUDManager*>(object);
  if (hud) {
    // The loaded check is static, so textures already loaded through another HUD manager aren't
    // loaded again.
    if (!HUDManager::AreHudTexturesLoaded()) hud->LoadHudTextures();
    // The layouts are loaded before the gathering call, and kind 3 alone passes true.
    hud->LoadHudLayouts(kind == 3);
    hud->GatherResources(list);
  }
  // Deletes through the object pointer, not through hud, so an object that turns out not to be a
  // HUDManager is released too.
  if (object) engine::ObjectManager().DeleteObject(object);
}

bool KelvoMenu::IsCurrentScreenResultScreen() const {
  // With no current screen the lookup's null passes through the cast and the answer is false.
  return dynamic_cast<MenuInGameResultBase*>(GetMenuScreenOfClass(m_nCurrentScreen, false)) != nullptr;
}

IGSObject* KelvoMenu::GetCurrentScreen() const { return GetMenuScreenOfClass(m_nCurrentScreen, false); }

IGSObject* KelvoMenu::GetCommonScreen() const {
  return g_MainMenuScreenIds.commonMenu >= 0 ? GetUIScreen(g_MainMenuScreenIds.commonMenu, false) : nullptr;
}

// Turns the name into its class record, then returns the first screen in id order that matches it.
// A null or unknown name gives null without a search.
IGSObject* KelvoMenu::GetScreenByClass(const char* className) const {
  CRTTI* record = className ? FindGameClass(className) : nullptr;
  if (!record) return nullptr;
  // Ids run from 0 in registration order; the race's last row is the highest.
  for (int id = 0; id <= g_KelvoMenuScreenIds._UI_NET_ACOMPLISHMENTS; ++id) {
    IUIScreen* screen = GetUIScreen(id, false);
    if (screen && screen->GetRTTI()->FromClass(record)) return screen;
  }
  return nullptr;
}

void KelvoMenu::AskToQuit() {
  IMenuMainScreen* main = GetMenuMainScreen();
  // Both tests matter: the main screen object can exist while another screen is showing, and then
  // the exit dialog isn't opened and the quit is only marked as requested.
  if (main && IsScreenVisible(g_MainMenuScreenIds._UI_MAIN)) {
    main->ShowExitDialog();
    return;
  }
  SetQuitRequested(true);
}
