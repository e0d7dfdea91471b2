// The race game object: construction, start-up and the modules it brings up.
// Managers live in KelvoGameManagers.cpp, the game logic in KelvoGameLogic.cpp.

#include "race/Game/KelvoGame.h"
#include "race/Game/Levels/MultiplayerGameTypeSettings.h"

#include "games/RoriRUR/Game/Menu/Modules/MainMenuModule.h"
#include "race/Game/Levels/NetLevelsManager.h"

#include <cctype>
#include <utility>

#include "games/RoriRUR/Game/Settings/Settings.h"
#include "games/RoriRUR/Game/Actors/PlayerBeingKelvo.h"
#include "games/RoriRUR/Game/Network/GameModes/GameMode.h"
#include "games/RoriRUR/Game/Network/MultiplayerSettings.h"
#include "games/GameEngine/EngineServices.h"
#include "games/GameEngine/GameClassLookup.h"
#include "games/RoriRUR/Game/Intro/IntroLogoGate.h"
#include "games/RoriRUR/Game/Levels/LevelLoadInterfaces.h"
#include "games/RoriRUR/Game/Sound/SoundSystem.h"
#include "race/Game/KelvoGameHooks.h"
#include "race/Game/GameModeTypeNames.h"
#include "race/Game/KelvoRaceSource.h"
#include "race/Game/NetGameModeNames.h"
#include "race/Game/RaceStartChoice.h"
#include "games/RoriRUR/Game/Network/Hosting.h"
#include "platform/filesystem/crash_log.h"
#include "platform/filesystem/fs.h"
#include "race/Game/RaceResultsReport.h"
#include "race/Progression/DLCManager.h"
#include "race/Progression/Online/Leaderboard.h"
#include "race/Progression/RaceInfo.h"
#include "race/Telemetry/Instrumentation.h"
#include "race/Telemetry/TelemetryClient.h"
#include "platform/engine/services/live_spa_data.h"
#include "platform/engine/core/main_loop.h"
#include "platform/engine/level/level.h"
#include "platform/engine/core/object_manager.h"
#include "platform/engine/core/rtti.h"
#include "platform/engine/services/tools.h"
#include "race/RaceCar/RaceCarParams.h"
#include "ui/Menus/Dashboard/MenuDashboardSignIn.h"

CRTTIGameScript<KelvoGame> KelvoGame::s_RTTI("KelvoGame", KelvoGame::kClassId, &NoRTTIFields, &BrimelGame::s_RTTI,
                                             IGame::GetNativeClass());

// Script methods, in the order the engine lists them.
const CRTTIVoidMethod s_KelvoGameMethods[] = {
    {&KelvoGame::s_RTTI, "OnCreateInternetGame", &ScriptMethod<KelvoGame, &KelvoGame::OnCreateInternetGame>},
    {&KelvoGame::s_RTTI, "ShowParentalMessage", &ScriptMethod<KelvoGame, &KelvoGame::ShowParentalMessage>},
    {&KelvoGame::s_RTTI, "RecordRoute", &ScriptMethod<KelvoGame, &KelvoGame::RecordRoute>},
    {&KelvoGame::s_RTTI, "ForceReloadMpFromSpManager",
     &ScriptMethod<KelvoGame, &KelvoGame::ForceReloadMpFromSpManager>},
    {&KelvoGame::s_RTTI, "ShowChatRestrictionMessage",
     &ScriptMethod<KelvoGame, &KelvoGame::ShowChatRestrictionMessage>},
};

KelvoGame* g_pKelvoGame = nullptr;

namespace {

// Entry modes the menu module's reset turns back into the plain main menu.
bool IsResettableMenuStartState(int32_t state) {
  switch (state) {
    case 0: case 1: case 2: case 3: case 6: case 7: case 8: case 10: case 13: case 18: case 19: case 26:
      return true;
    default:
      return false;
  }
}

}  // namespace

KelvoGame::KelvoGame() {
  if (CRTTI* record = FindGameClass("MultiplayerServerSettings")) {
    m_ServerSettings = CreateObject(record, false, nullptr);
  }
  g_pKelvoGame = this;
  engine::SetTitleData(GetLiveSpaData());
  ReadRoute();
  LoadDevTimes();
}

KelvoGame::~KelvoGame() {
  if (g_pKelvoGame == this) g_pKelvoGame = nullptr;
  if (engine::TitleData() == GetLiveSpaData()) engine::SetTitleData(nullptr);
  ClearDevTimes();
  if (engine::GetRunReporter() == &race_results::ReportCurrentRace) engine::SetRunReporter(nullptr);
  if (GetModuleRaceSource() == &KelvoRaceSource::Instance()) SetModuleRaceSource(nullptr);
  if (GetModuleInstrumentation() == &GameInstrumentation()) {
    DestroyInstrumentation();
    SetModuleInstrumentation(nullptr);
  }
}

bool KelvoGame::IsOwnUIClassId(int classId) const {
  return (classId >= 131150 && classId <= 131191) || (classId >= 139266 && classId <= 139527) ||
         (classId >= 163872 && classId <= 164038);
}

void KelvoGame::OnCreate() {
  BrimelGame::OnCreate();
  // A headless race run ends with the race's standings.
  engine::SetRunReporter(&race_results::ReportCurrentRace);
  race_results::ForgetFinishedRace();
  // The level module and the race modes read the races through it; one
  // already installed (a test's) stays.
  if (!GetModuleRaceSource()) SetModuleRaceSource(&KelvoRaceSource::Instance());
  if (!GetModuleInstrumentation()) SetModuleInstrumentation(&GameInstrumentation());
  m_MenuStartState = 0;
  KelvoGameManagers& managers = g_KelvoManagers;
  for (auto [slot, name] : {std::pair{&managers.statisticsManager, "KelvoStatisticsManager"},
                            std::pair{&managers.leaderboardHelper, "LeaderboardHelper"},
                            std::pair{&managers.leaderboardStatistics, "LeaderboardStatistics"}}) {
    if (CRTTI* record = FindGameClass(name)) *slot = CreateObject(record, true, nullptr);
  }
}

void KelvoGame::LoadConfiguration(char** arguments, int count) {
  if (!IsGameInEditor()) LoadTelemetryClient();
  BrimelGame::LoadConfiguration(arguments, count);
  ReadRaceStartChoice(arguments, count);
}

void KelvoGame::ReadRaceStartChoice(char** arguments, int count) {
  BrimelGameState& state = g_BrimelGameState;
  const bool hosting = m_AutostartServer || m_Dedicated || state.debug.AutostartServer;
  RaceStartChoice& choice = race_start::Current();
  std::string problem;
  if (!race_start::ReadChoice(arguments, count, hosting, choice, problem)) {
    choice = RaceStartChoice{};
    ::CrashExit("[KelvoGame] %s\n", problem.c_str());
    return;
  }
  // The modes' own tables spell the names; hosting looks the mode up by its.
  if (choice.netMode >= 0) state.gameModeName = GetNetGameModeName(choice.netMode);
  if (choice.singleMode >= 0) state.gameModeName = GameModeTypeName(choice.singleMode);
}

void KelvoGame::AutostartServer() {
  // The hosted race is the game's race being set up: it carries the chosen
  // mutators to the mode the server creates and into the session's flags.
  if (auto* race = dynamic_cast<RaceInfo*>(KelvoRaceSource::Instance().GetCurrentRaceInfo())) {
    race_start::ApplyToRace(race_start::Current(), *race, true);
    hosting::SetRaceMutators(race->m_Mutators);
    race->SetFlagHoldTime(FlagHoldTimeOfServerRules());
    // A server started without the create-game screen runs the player's
    // own free-race minutes.
    if (g_pSettings) race->SetFreeRaceMinutes(g_pSettings->m_FreeRaceMinutes);
  }
  BrimelGame::AutostartServer();
}

// The flag race's points are the seconds its carrier holds the flag: the
// server's points limit of that mode is the hold time that wins it. Limits
// not set (or past an hour) give none, and the mode keeps its own.
int KelvoGame::FlagHoldTimeOfServerRules() {
  constexpr int kFlagNetMode = 5;
  constexpr int kLongestHold = 3600;
  const MultiplayerServerSettings* rules = ProfileServerSettings();
  const int limit = rules ? rules->GetPointsLimit(kFlagNetMode, rules->IsRanked()) : 0;
  return limit > 0 && limit <= kLongestHold ? limit : 0;
}

void KelvoGame::LoadTelemetryClient() {
  // Loaded before the configuration so that the developer file can address
  // the collector; a missing library leaves the game without telemetry.
  telemetry_client::LoadTelemetryClient([](int milliseconds) { Sleep(milliseconds); });
}

void KelvoGame::OnInitialize() {
  // Only a profile the creation page has just made signs in by itself.
  g_bDashboardAutoSignIn = false;
  // The race always has a single-player description to start from.
  auto* info = dynamic_cast<IGameInitInfo*>(g_BrimelGameState.currentInitInfo);
  if (!info || info->IsNetGameInitInfo()) {
    if (CRTTI* record = FindGameClass("GameInitInfoSingle")) SetCurrentGameInitInfo(CreateObject(record, false, nullptr));
  }
  DLCManager::AddDLC();
  BrimelGame::OnInitialize();
  if (MultiplayerGameTypeSettings* maps = ProfileMapSelection()) maps->Initialise();
  GetTournamentManager();
  GetExperienceManager();
  GetGarageDataManager();
  Leaderboard::ClearDefinitions();
  Leaderboard::LoadDefinitions();
  Leaderboard::LinkChains();
  Leaderboard::AssignRoles();
}

IIntroLogoGate* KelvoGame::GetIntroLogoGate() {
  return dynamic_cast<IIntroLogoGate*>(FindLiveObjectOfClass(kIntroModuleClassName));
}

void KelvoGame::MirrorDifficulty(int difficulty) {
  auto* info = dynamic_cast<IGameInitInfo*>(g_BrimelGameState.currentInitInfo);
  if (info && !info->IsNetGameInitInfo()) info->SetDifficulty(difficulty);
}

void KelvoGame::SetMacroregion(int region) {
  if (MultiplayerServerSettings* settings = ProfileServerSettings()) settings->SetMacroregion(region);
}

void KelvoGame::SetMicroregion(int region) {
  if (MultiplayerServerSettings* settings = ProfileServerSettings()) settings->SetMicroregion(region);
}

bool KelvoGame::DeferFullSettingsLoad() {
  m_FullSettingsLoadPending = true;
  return true;
}

void KelvoGame::RunLevelOrMenu() {
  if (HasCommandLineStart()) CreateMenuModuleForCommandLineLevel();
  KelvoGameManagers& managers = g_KelvoManagers;
  if (!managers.everlastingModule) {
    if (CRTTI* record = FindGameClass(kEverlastingModuleClassName)) {
      managers.everlastingModule = dynamic_cast<ILevel*>(CreateObject(record, true, nullptr));
      // A level made as an object stands active already: its activation step,
      // which makes the soundtrack manager, still has to run once.
      if (managers.everlastingModule && managers.everlastingModule->IsActive()) {
        managers.everlastingModule->Activate(false);
      }
      if (managers.everlastingModule) managers.everlastingModule->Activate(true);
    }
  }
  BrimelGame::RunLevelOrMenu();
}

void KelvoGame::CreateMenuModules() {
  const bool hadMenu = g_GameMenuModules.mainMenuModule != nullptr;
  BrimelGame::CreateMenuModules();
  if (!hadMenu) PrepareNewMenuModule(g_GameMenuModules.mainMenuModule);
}

void KelvoGame::PrepareNewMenuModule(ILevel* menu) {
  // A level made as an object stands active without its activation step;
  // the menu's comes when the game activates it, with the entry mode below.
  if (menu && menu->IsActive() && dynamic_cast<MainMenuModule*>(menu)) menu->Activate(false);
  const int action = IsFirstStart() ? kMenuStartActionFirstStart : kMenuStartActionCommandLineLevel;
  if (auto* start = dynamic_cast<IMenuStartAction*>(menu)) start->SetStartAction(action);
}

bool KelvoGame::IsFirstStart() const {
  // A level, a server or a join given at start-up goes straight to its race.
  if (HasCommandLineStart() || m_AutostartServer || m_AutostartClient) return false;
  return !fs::exists(MainMenuModule::kFirstRunFile) && g_pSettings && g_pSettings->m_GammaConfirmed != 0;
}

void KelvoGame::LoadFrameworkResources() {
  BrimelGame::LoadFrameworkResources();
  GameMode::DefaultClasses().pooledPawn = PlayerBeingKelvo::s_RTTI.GetClassNameA();
}

void KelvoGame::CreateMenuModuleForCommandLineLevel() {
  ILevel*& menu = g_GameMenuModules.mainMenuModule;
  if (!menu) {
    if (CRTTI* record = FindGameClass(GetMenuModuleClassName())) {
      menu = dynamic_cast<ILevel*>(CreateObject(record, true, nullptr));
      PrepareNewMenuModule(menu);
      return;
    }
  }
  if (auto* start = dynamic_cast<IMenuStartAction*>(menu)) start->SetStartAction(kMenuStartActionCommandLineLevel);
}

namespace {

// A path as the file system matches it: either slash, any case.
std::string PathKey(std::string path) {
  for (char& c : path) c = c == '\\' ? '/' : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return path;
}

// The folder a level script lies in, with its closing slash; empty for a
// bare name.
std::string ScriptFolderKey(const std::string& script) {
  const std::string key = PathKey(script);
  const size_t slash = key.rfind('/');
  return slash == std::string::npos ? std::string() : key.substr(0, slash + 1);
}

// The current logic's first race started by the level's script, else its
// first race started from the level's folder (a map raced on the network
// too starts its race from a race script beside its description); null
// when no race does.
RaceInfo* FindLevelRace(const std::string& levelScript) {
  const std::string key = PathKey(levelScript);
  const std::string folder = ScriptFolderKey(levelScript);
  IKelvoLogicRecord* logic = KelvoGame::GetKelvoLogic();
  RaceInfo* sameFolder = nullptr;
  for (int i = 0; logic && i < logic->GetRaceCount(); ++i) {
    RaceInfo* race = logic->GetRace(i);
    if (!race || race->m_StartScript.empty()) continue;
    if (PathKey(race->m_StartScript) == key) return race;
    if (!sameFolder && !folder.empty() && ScriptFolderKey(race->m_StartScript) == folder) sameFolder = race;
  }
  return sameFolder;
}

}  // namespace

void KelvoGame::StartCommandLineLevel() {
  // The level starts whenever the game's operation below starts it, with a
  // menu or without one (a headless run has none).
  const bool startsLevel = HasCommandLineStart() && !g_BrimelGameState.debug.AutostartServer;
  if (startsLevel) m_MenuStartState = kMenuStartStateCommandLineLevel;
  // No menu chose a race for a level given at start-up: it runs the race
  // being set up as it stands. A save carries its race's own state; the
  // race it was set up from is that same race being set up.
  const bool netGame = g_pGame && g_pGame->IsNetGame();
  if (startsLevel && !netGame && !g_KelvoLogic.currentRace) {
    RaceInfo* race = g_BrimelGameState.levelName.empty() ? nullptr : FindLevelRace(g_BrimelGameState.levelName);
    g_KelvoLogic.currentRace = race ? race : KelvoRaceSource::GetGameRace();
    if (auto* chosen = dynamic_cast<RaceInfo*>(g_KelvoLogic.currentRace)) {
      race_start::ApplyToRace(race_start::Current(), *chosen, false);
    }
  }
  BrimelGame::StartCommandLineLevel();
}

void KelvoGame::OnLoadingScreenFinished() {
  // The race takes the screen: the menu goes down, whether the loading
  // screen's end took it down already or the level came up without one.
  auto* menu = dynamic_cast<MainMenuModule*>(g_GameMenuModules.mainMenuModule);
  if (menu && menu->IsModuleActive()) menu->Deactivate();
  // A network level, hosted or joined, has no race menu in front of it: its
  // race starts preparing as it comes up, as a command-line level's does.
  const bool netGame = g_pGame && g_pGame->IsNetGame();
  if (!netGame && m_MenuStartState != kMenuStartStateCommandLineLevel &&
      m_MenuStartState != kMenuStartStateRacePrepared) {
    return;
  }
  // Only a race still idle is prepared; one already under way is left alone.
  auto* mode = dynamic_cast<IKelvoRaceMode*>(FindLiveObjectOfClass(kelvo_hooks::kRaceModeClassName));
  if (mode && mode->GetRaceState() == 0) mode->StartPreparing();
  m_MenuStartState = kMenuStartStateRacePrepared;
}

void KelvoGame::ResetMenuStartState() {
  if (IsResettableMenuStartState(m_MenuStartState)) m_MenuStartState = 1;
}

bool KelvoGame::TryQuit() {
  // The menu asks its own question; the engine never quits on its own.
  if (auto* menu = dynamic_cast<IMenuQuitQuestion*>(g_GameMenuModules.mainMenuModule)) menu->AskToQuit();
  return false;
}

void KelvoGame::OnProfileSignedIn() {
  BrimelGame::OnProfileSignedIn();
  RefreshCommonMenu();
}

void KelvoGame::CreateManagers() {
  // The sound tables come first: the settings made below set the player's
  // group volumes through them, and a later start of the sound system would
  // put the volumes back to the data's defaults.
  SoundSystemInit();
  KelvoGameManagers& managers = g_KelvoManagers;
  if (CRTTI* record = FindGameClass("CAchievementsManager")) {
    managers.achievementsManager = CreateObject(record, true, nullptr);
  }
  delete g_pSettings;
  auto* settings = new SettingsKelvo();
  g_pSettings = settings;
  settings->SetGame(this);
  settings->SetKelvoGame(this);
  settings->Init();
  settings->OnStartUp();
}

int KelvoGame::CountExtraMapPackages() {
  std::vector<std::string> names;
  return ScanCatalogue(nullptr, &names);
}

void KelvoGame::OnDestroy() {
  // The selected race is the game's own or one of the logic's, and both go now.
  g_KelvoLogic.currentRace = nullptr;
  if (GetModuleRaceSource() == &KelvoRaceSource::Instance()) SetModuleRaceSource(nullptr);
  BrimelGame::OnDestroy();
  // The network level list is the race game's; it goes with the game.
  ClearCatalogue();
  DeleteLogic();
  DestroyManagers();
  for (IGSObject** owned : {&m_ServerSettings, &m_MpFromSpManager}) {
    if (*owned) engine::ObjectManager().DeleteObject(*owned);
    *owned = nullptr;
  }
  SoundClearAll();
  // The vehicle parameters are read once, by the game's first car, from the
  // game's data. The program runs one game, so the record lives as long as
  // it does; a game after this one in the same process (an engine reset)
  // reads its own data as a new program would, not what this one read or
  // left at the defaults because its data had no such file.
  ResetVehicleParams();
}
