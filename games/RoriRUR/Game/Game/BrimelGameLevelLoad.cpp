// Level loading: from the menu or the command line into a running level, and
// back to the menu. The save thread, network callbacks and menu workers may
// ask for a load or a return at any moment; those requests are handed whole to
// the main thread, since a level half-built on one thread while the main
// thread runs the old one cannot be made safe bit by bit.

#include <strings.h>

#include <cstdint>
#include <string_view>
#include <utility>

#include "foundation/ConfigScriptParser.h"
#include "foundation/ScriptCache.h"
#include "games/GameEngine/EngineServices.h"
#include "games/GameEngine/GameClassLookup.h"
#include "games/RoriRUR/Game/Game/BrimelGame.h"
#include "games/RoriRUR/Game/Save/SaveGameDescGenerator.h"
#include "games/RoriRUR/Game/Game/BrimelGameMainMenuStart.h"
#include "games/RoriRUR/Game/Debug/DeveloperOptions.h"
#include "games/RoriRUR/Game/Levels/Level.h"
#include "games/RoriRUR/Game/Levels/LevelLoadInterfaces.h"
#include "games/RoriRUR/Game/Game/MainThread.h"
#include "games/RoriRUR/Game/Network/Hosting.h"
#include "games/RoriRUR/Game/Game/PlatformDialogHosts.h"
#include "games/RoriRUR/Game/Settings/Settings.h"
#include "games/RoriRUR/Game/Save/SgController.h"
#include "platform/engine/core/frame_loop.h"
#include "platform/engine/level/level.h"
#include "platform/engine/core/object_manager.h"
#include "platform/engine/services/platform_events.h"
#include "platform/engine/core/scheduler.h"
#include "games/RoriRUR/Game/World/LevelLocations.h"
#include "platform/engine/services/tools.h"
#include "platform/filesystem/crash_log.h"
#include "platform/filesystem/fs.h"

namespace {

const CRTTIVoidMethod s_LevelLoadRunPosted(&BrimelGame::s_RTTI, "RunPostedLevelCalls",
                                           &ScriptMethod<BrimelGame, &BrimelGame::RunPostedLevelCalls>);

void LevelLoadFadeInEndEntry(CRTTIObject* object) {
  if (auto* game = dynamic_cast<BrimelGame*>(object)) game->FadeInEndAfterNetworkGameDestroyed();
}
const CRTTIVoidMethod s_LevelLoadFadeInEnd(&BrimelGame::s_RTTI, "FadeInEndAfterNetworkGameDestroyed",
                                           &LevelLoadFadeInEndEntry);

constexpr const char* kLevelLoadSingleInitInfoClass = "GameInitInfoSingle";
constexpr const char* kLevelLoadModuleClass = "BrimelModule";
constexpr int kLevelLoadBackgroundLevel = 1;
constexpr int kLevelLoadBackgroundMenu = 2;

IGameInitInfo* LevelLoadInitInfo() { return dynamic_cast<IGameInitInfo*>(g_BrimelGameState.currentInitInfo); }

IBrimelGameModule* LevelLoadActiveModule() { return dynamic_cast<IBrimelGameModule*>(g_BrimelGameState.activeGameModule); }

ILevelLoadMenu* LevelLoadMenu() {
  auto* menu = dynamic_cast<ILevelLoadMenu*>(g_GameMenuModules.mainMenuModule);
  return menu && menu->TakesPartInLoading() ? menu : nullptr;
}

ILevelLoadingScreen* LevelLoadScreen() {
  ILevelLoadMenu* menu = LevelLoadMenu();
  return menu ? menu->GetCurrentLoadingScreen() : nullptr;
}

void LevelLoadSetBackground(int mode) {
  if (ILevelLoadMenu* menu = LevelLoadMenu()) menu->SetBackgroundMode(mode);
}

void LevelLoadHideBackgroundLoading() {
  if (ILevel* loading = g_GameMenuModules.backgroundLoadingModule) loading->Activate(false);
}

bool LevelLoadIsFreshStart(const IGameInitInfo* info) { return info && info->IsFreshStart(); }

// A single-player description, when the game has the class.
IGSObject* LevelLoadCreateSingleInitInfo(BrimelGame& game) {
  CRTTI* record = FindGameClass(kLevelLoadSingleInitInfoClass);
  return record ? game.CreateObject(record, false, nullptr) : nullptr;
}

// Level modules are the game's Level objects, of the framework's module class
// once that is in the game; anything else the file made is not kept.
ILevel* LevelLoadKeepModule(ILevel* module) {
  if (!module) return nullptr;
  CRTTI* moduleClass = FindGameClass(kLevelLoadModuleClass);
  if (dynamic_cast<Level*>(module) && (!moduleClass || module->GetRTTI()->FromClass(moduleClass))) return module;
  CrashLogWarning("BrimelGame: '%s' is no level module; unloaded\n", module->GetRTTI()->GetClassNameA());
  engine::UnloadLevel(module);
  return nullptr;
}

}  // namespace

BrimelGame::LevelLoadState& BrimelGame::GetLevelLoadState() {
  static LevelLoadState state;
  return state;
}

void BrimelGame::PostToMainThread(std::function<void()> call) {
  {
    std::lock_guard<std::mutex> guard(m_PostedLevelCallsLock);
    m_PostedLevelCalls.push_back(std::move(call));
  }
  CallOnFrameEnd(CRTTIVoidFunctor(static_cast<IGSObject*>(this), &s_LevelLoadRunPosted));
}

void BrimelGame::RunPostedLevelCalls() {
  std::vector<std::function<void()>> calls;
  {
    std::lock_guard<std::mutex> guard(m_PostedLevelCallsLock);
    calls.swap(m_PostedLevelCalls);
  }
  for (const std::function<void()>& call : calls) call();
}

void BrimelGame::LoadLevel(const char* name, const SgMemory* memory) {
  BrimelGame* game = g_pBrimelGame;
  if (!game) return;
  std::string levelName = name ? name : "";
  if (!game_thread::IsMainThread()) {
    // The caller's image may be gone by the time the main thread gets to it.
    std::shared_ptr<SgMemory> copy = memory ? std::make_shared<SgMemory>(*memory) : nullptr;
    game->PostToMainThread([levelName, copy] { LoadLevel(levelName.c_str(), copy.get()); });
    return;
  }
  game->BeginLevelLoad(levelName, memory);
}

void BrimelGame::BeginLevelLoad(const std::string& name, const SgMemory* memory) {
  LevelLoadState& load = GetLevelLoadState();
  IGameInitInfo* info = LevelLoadInitInfo();
  load.netLoad = info && info->IsNetGameInitInfo();
  ShowPauseScreen(_PAUSE_WAIT);
  NonInteractiveSequenceBegin();
  LoadAnimationPack();
  load.returningToMenu = load.menuFadePending = false;
  load.loadInProgress = true;
  load.restoredClockPending = false;
  load.startTick = GetTickCount();
  OnLevelStateChanged();
  load.loadingName = load.loadingNameAfterFade = name;
  ResetPlacedObjectNumbers();
  std::unique_ptr<SgMemory> image = memory && !memory->IsEmpty() ? std::make_unique<SgMemory>(*memory) : nullptr;
  const bool sameLevel = name.empty() && !image;
  if (sameLevel) {
    if (info) info->SetDifficulty(load.difficulty);
  } else {
    PrepareNewLevel(name, image);
  }
  OnLevelStateChanged();
  info = LevelLoadInitInfo();
  float startTime = 0.0f;
  SgLevelInfo header;
  if (info && info->IsRestoringFromSave() && image &&
      SgController::GetInstance().ReadSaveHeader(image.get(), name.c_str(), nullptr, &header) == SgResult::kOk) {
    startTime = header.levelTime;
  }
  SetDefaultModuleStartTime(startTime);
  load.loadingFromMenu = sameLevel || !g_BrimelGameState.activeGameModule || LevelLoadIsFreshStart(info);
  load.survivingName = name;
  load.loadingImage = std::move(image);
  if (LevelLoadMenu()) {
    ShowLoadingScreenForLevel();
  } else {
    // Without a loading screen nothing would ever end the fade: load now.
    LoadLevelAfterFade();
  }
  HidePauseScreen();
}

void BrimelGame::PrepareNewLevel(const std::string& name, std::unique_ptr<SgMemory>& image) {
  LevelLoadState& load = GetLevelLoadState();
  // A name wins over an image: the named save is read instead.
  if (!name.empty()) image.reset();
  load.newLevel = true;
  m_NetGame = nullptr;
  IGameInitInfo* info = LevelLoadInitInfo();
  if (!info || info->IsNetGameInitInfo()) SetCurrentGameInitInfo(LevelLoadCreateSingleInitInfo(*this));
  if (!image && !name.empty()) {
    // The save's description carries its start: the level starts from it
    // without the whole save being read for it.
    ISaveManager* saves = GetSaveManager();
    const auto* desc = dynamic_cast<const SaveGameDesc*>(saves ? saves->GetSaveDesc(name.c_str()) : nullptr);
    if (!desc || !desc->RestoreInitInfo()) {
      SgLevelInfo header;
      auto* preObject = dynamic_cast<ISgPreObject*>(g_BrimelGameState.currentInitInfo);
      SgController::GetInstance().ReadSaveHeader(nullptr, name.c_str(), preObject, &header);
    }
  }
  load.restartFromMenu = !g_BrimelGameState.activeGameModule;
  if (load.restartFromMenu || LevelLoadIsFreshStart(LevelLoadInitInfo())) image.reset();
  int difficulty = g_pSettings ? g_pSettings->m_Difficulty : 1;
  if (difficulty < 0 || difficulty > 2) difficulty = 0;
  load.difficulty = difficulty;
  if (g_pSettings) g_pSettings->m_Difficulty = difficulty;
}

void BrimelGame::ShowLoadingScreenForLevel() {
  LevelLoadState& load = GetLevelLoadState();
  load.loadingScreenActive = true;
  if (load.loadingFromMenu) {
    DestroyActiveGameModule(true);
    ILevel*& scene = g_BrimelGameState.menuScene3DModule;
    if (scene) engine::UnloadLevel(scene);
    scene = nullptr;
    LevelLoadSetBackground(kLevelLoadBackgroundLevel);
  }
  ILevelLoadMenu* menu = LevelLoadMenu();
  menu->ShowLoadingScreen(LevelLoadInitInfo());
  menu->RefreshMenu();
}

ILevel* BrimelGame::LoadModuleOfInitInfo() {
  IGSObject* owner = g_GameMenuModules.mainMenuModule;
  if (IGameInitInfo* info = LevelLoadInitInfo()) return LevelLoadKeepModule(info->LoadLevelModule(owner));
  // A game without the start-description classes runs the command line's
  // level file as it is.
  const std::string& path = g_BrimelGameState.levelName;
  if (path.empty()) return nullptr;
  return LevelLoadKeepModule(LoadModule(path.c_str(), owner, "", 0));
}

void BrimelGame::LoadLevelAfterFade() {
  BrimelGame* game = g_pBrimelGame;
  if (!game) return;
  LevelLoadState& load = GetLevelLoadState();
  load.lastLoadFailed = false;
  game->ShowPauseScreen(_PAUSE_LOADING_LEVEL);
  // Every object of the level reads the same scripts: parse each once.
  EnableScriptCache(true);
  const std::string name = load.loadingNameAfterFade;
  std::unique_ptr<SgMemory> image = std::move(load.loadingImage);
  SgMemory local;
  bool moduleFailed = false;
  if (load.loadingFromMenu) {
    image.reset();
    if (!name.empty()) SgController::GetInstance().LoadSaveToMemory(local, name.c_str());
    ILevel* module = game->LoadModuleOfInitInfo();
    if (module) {
      module->PauseLevelSounds();
      module->PauseLevelStreams();
    }
    moduleFailed = !module;
    game->SetActiveGameModule(module);
  }
  // A save of one profile is never read into the game of another: the
  // sign-in handling takes over from here.
  const bool profileChanged = game->HasSignedInProfileChanged(true);
  bool restoreFailed = profileChanged;
  if (profileChanged) {
    game->m_ProfileChangePending = true;
  } else if (!name.empty() || (image && !image->IsEmpty())) {
    restoreFailed = !game->RestoreIntoModule(name, image.get(), local);
  }
  if (!restoreFailed) load.survivingName.clear();
  game->FinishLevelLoad(profileChanged, moduleFailed, restoreFailed);
}

bool BrimelGame::RestoreIntoModule(const std::string& name, SgMemory* image, const SgMemory& local) {
  const LevelLoadState& load = GetLevelLoadState();
  ILevel* active = g_BrimelGameState.activeGameModule;
  IBrimelGameModule* module = LevelLoadActiveModule();
  SgMemory restoreImage = image ? *image : SgMemory{};
  if (active) active->DeleteAllSounds();
  if (module && module->IsSinglePlayerModule()) {
    module->SetLoadedSave(name.c_str());
    if (restoreImage.IsEmpty()) {
      if (const SgMemory* start = module->GetStartSaveMemory()) restoreImage = *start;
    }
  }
  // A named save is read from the copy made before the module stood, or anew.
  if (!name.empty()) restoreImage = load.loadingFromMenu ? local : SgMemory{};
  const int result =
      SgController::GetInstance().LoadGame(name.c_str(), &restoreImage, active, false, !load.loadingFromMenu);
  if (result != SgResult::kOk) CrashLogWarning("BrimelGame: restoring '%s' failed (%d)\n", name.c_str(), result);
  if (!module) return result == SgResult::kOk;
  if (result != SgResult::kOk) {
    module->OnRestoreFailed(true);
    if (active) active->TimerStop();
    return false;
  }
  module->StartModule();
  // A restart's start image is not a moment of play: only a save goes on.
  if (name.empty()) return true;
  const CFrameLoop::SClockCount clock = engine::FrameLoop().GetClockCount();
  LevelLoadState& kept = GetLevelLoadState();
  kept.restoredClockPending = true;
  kept.restoredClockBase = clock.base;
  kept.restoredClockFrames = clock.frames;
  return true;
}

void BrimelGame::ResumeRestoredClock() {
  LevelLoadState& load = GetLevelLoadState();
  if (!load.restoredClockPending) return;
  load.restoredClockPending = false;
  engine::FrameLoop().SetClockCount({load.restoredClockBase, load.restoredClockFrames});
}

void BrimelGame::FinishLevelLoad(bool profileChanged, bool moduleFailed, bool restoreFailed) {
  LevelLoadState& load = GetLevelLoadState();
  ILevelLoadingScreen* screen = LevelLoadScreen();
  bool failureHandled = profileChanged;
  if (restoreFailed && !failureHandled && screen) {
    screen->OnLevelLoadFailed(true);
    failureHandled = true;
  }
  if (!profileChanged && !restoreFailed && !moduleFailed) {
    if (load.loadingFromMenu) {
      if (screen) screen->EndFadeOut();
    } else {
      if (screen) screen->ContinueAfterLoad();
      if (IBrimelGameModule* module = LevelLoadActiveModule()) module->ResumeModule();
    }
  }
  load.loadingName.clear();
  load.newLevel = load.netLoad = false;
  DressLevelWithRandomSkins();
  load.loadInProgress = false;
  OnLevelStateChanged();
  if (IBrimelGameModule* module = LevelLoadActiveModule()) module->ApplyModuleSettings();
  HidePauseScreen();
  if (ILevel* loading = g_GameMenuModules.backgroundLoadingModule) loading->Activate(true);
  if (screen && !profileChanged && !restoreFailed && !moduleFailed) screen->ScheduleContinuation();
  ReportSessionTelemetry();
  ReportLoadTelemetry();
  load.lastLoadFailed = moduleFailed;
  // Nothing was restored after a profile change; the level stays for the
  // sign-in handling to decide about.
  LeaveFailedLevelLoad(moduleFailed, restoreFailed && !profileChanged, failureHandled);
  NonInteractiveSequenceEnd();
  // A loading screen ends the load when its fade is over; without one the
  // level is ready now.
  const bool loaded = !profileChanged && !restoreFailed && !moduleFailed;
  if (loaded && g_pSettings) g_pSettings->UpdateStoryProgress();
  if (loaded && !screen && g_BrimelGameState.activeGameModule) {
    ResumeRestoredClock();
    OnLoadingScreenFinished();
  }
}

std::string BrimelGame::SinglePlayerLevelFile() const {
  const IGameInitInfo* info = LevelLoadInitInfo();
  const ILevel* module = g_BrimelGameState.activeGameModule;
  if (IsGameInEditor() || !info || info->IsNetGameInitInfo() || !module) return std::string();
  return module->GetLevelFileName();
}

void BrimelGame::LeaveFailedLevelLoad(bool moduleFailed, bool restoreFailed, bool failureHandled) {
  if (restoreFailed) {
    // The module stays for the loading screen's failure notice, which takes
    // the player on from there; a load into a level played on has put that
    // level back as it stood.
    if (!failureHandled) GoToMainMenu(kReturnAfterFailedLoad);
    return;
  }
  if (!moduleFailed) return;
  ShowPauseScreen(_PAUSE_WAIT);
  if (g_BrimelGameState.activeGameModule) {
    if (IsNetGame()) {
      ReturnToMenu(0);
    } else {
      ShowInGameMenu();
      LevelLoadSetBackground(kLevelLoadBackgroundMenu);
    }
    return;
  }
  ShowMainMenuScreen();
}

void BrimelGame::StartGameWithInitInfo(IGSObject* info, NetServerInfo* netGame) {
  m_NetGame = netGame;
  if (netGame) {
    SetLoadingPercentage(0.1f, 0.4f);
  } else {
    SetLoadingPercentage(0.3f, 0.0f);
  }
  SetCurrentGameInitInfo(info);
  auto* description = dynamic_cast<IGameInitInfo*>(info);
  ILevelLoadMenu* menu = LevelLoadMenu();
  if (description && description->IsLevelAvailable()) {
    if (menu) menu->RefreshMenu();
    LoadLevel("", nullptr);
  } else {
    RefuseUnavailableLevel(description ? description->GetRequiredMapName() : std::string());
  }
  if (IsScriptCacheEnabled()) {
    ClearScriptCache();
    EnableScriptCache(false);
  }
}

void BrimelGame::RefuseUnavailableLevel(const std::string& mapName) {
  LevelLoadSetBackground(kLevelLoadBackgroundMenu);
  HidePauseScreen();
  LevelLoadHideBackgroundLoading();
  ShowRequiredMapMessage(mapName);
  if (ILevelLoadMenu* menu = LevelLoadMenu()) menu->SwitchToMainMenuScreen();
  if (ILevel* mainMenu = g_GameMenuModules.mainMenuModule) mainMenu->Activate(true);
}

void BrimelGame::ShowRequiredMapMessage(const std::string& mapName) {
  constexpr const char* kTitleKey = "&MenuSaveLoad_DlgTitle_Error&";
  const std::string textKeys = "&DlgText_RequiredMap& " + mapName + ".exp";
  ShowMessageBox(0, 0, kTitleKey, textKeys.c_str(), 0);
  // Whoever started the headless game from a terminal sees no box.
  std::string title = kTitleKey;
  std::string text = textKeys;
  if (g_pTools) {
    title = ScriptWideToAnsi(std::wstring(g_pTools->TranslateText(kTitleKey).c_str()));
    text = ScriptWideToAnsi(std::wstring(g_pTools->TranslateText(textKeys.c_str()).c_str()));
  }
  CrashLogWarning("%s: %s\n", title.c_str(), text.c_str());
}

void BrimelGame::SetCurrentGameInitInfo(IGSObject* info) {
  IGSObject*& current = g_BrimelGameState.currentInitInfo;
  if (current && current != info && g_pObjectManager) g_pObjectManager->DeleteObject(current);
  current = info;
  OnLevelStateChanged();
  if (auto* description = dynamic_cast<IGameInitInfo*>(info)) description->OnMadeCurrent();
}

void BrimelGame::SetActiveGameModule(ILevel* module) {
  ILevel* active = g_BrimelGameState.activeGameModule;
  if (active && active != module) DestroyActiveGameModule(false);
  g_BrimelGameState.activeGameModule = module;
  // With the developer keys on, the level played is the one they act on,
  // through the view it is played in.
  if (module && AreDeveloperKeysActive() && g_DeveloperOptions.EnableDebugKeys && GetFreeCamera()) {
    const auto* level = dynamic_cast<const Level*>(module);
    const int view = level ? level->GetMainViewId() : -1;
    AttachFreeCamera(module, view >= 0 ? view : 0);
  }
  OnLevelStateChanged();
}

void BrimelGame::DestroyActiveGameModule(bool keepMenuState) {
  if (!game_thread::IsMainThread()) {
    PostToMainThread([this, keepMenuState] { DestroyActiveGameModule(keepMenuState); });
    return;
  }
  if (!keepMenuState) {
    LevelLoadHideBackgroundLoading();
    ShowPauseScreen(_PAUSE_LOADING_MENU);
  }
  CrashLog("Destroying active game module\n");
  if (ILevelLoadMenu* menu = LevelLoadMenu()) menu->OnGameModuleDestroyed();
  ILevel*& active = g_BrimelGameState.activeGameModule;
  if (active) {
    // The module is named by its level file: an address in a log helps
    // nobody reading it and tells an attacker where the heap lies.
    CrashLog("Destroying active game module which is not NULL\n%s\n", active->GetLevelFileName());
    if (IBrimelGameModule* module = LevelLoadActiveModule()) module->ShutdownModule(7, 0);
    DetachFreeCamera(active);
    CrashLog("Destroying active game module - paused\n");
    // The module's objects go with it: none may outlive the level it points to.
    engine::UnloadLevel(active);
    CrashLog("Destroying active game module - deleted\n");
    active = nullptr;
    CrashLog("Destroying active game module - nulled\n");
    LevelLoadSetBackground(kLevelLoadBackgroundLevel);
  }
  NetworkAfterModuleDestroyed(keepMenuState);
  ResetNetworkErrorState(false);
  OnLevelStateChanged();
  if (!keepMenuState) {
    LevelLoadSetBackground(kLevelLoadBackgroundMenu);
    HidePauseScreen();
  }
  if (const CRTTIVoidMethod* mark = GetRTTI()->FindMethod("MarkNetworkDestroyed")) {
    CallOnFrameEnd(CRTTIVoidFunctor(static_cast<IGSObject*>(this), mark));
  }
  if (auto* fade = dynamic_cast<IFadeControl*>(g_GameMenuModules.fadeOutModule)) fade->ResetFade();
}

void BrimelGame::NetworkAfterModuleDestroyed(bool keepMenuState) {
  CPlatformService& platform = engine::Platform();
  if (keepMenuState || !IsNetGame()) {
    // A single-player level hosted for others (multiplayer from single
    // player) leaves its session with the level.
    if (!IsNetGame() && IsServer()) {
      platform.LeaveSession();
      platform.EndNetworkGame();
    }
    return;
  }
  if (platform.IsOnline()) {
    platform.EndNetworkGame();
  } else {
    platform.CloseConnection(true);
  }
  platform.MarkNetworkDestroyed();
  hosting::DestroyNetGameInitInfo();
  GetLevelLoadState().menuFadePending = false;
}

void BrimelGame::ReturnToMenu(int reason) {
  if (!game_thread::IsMainThread()) {
    PostToMainThread([this, reason] { ReturnToMenu(reason); });
    return;
  }
  LevelLoadState& load = GetLevelLoadState();
  ILevelLoadMenu* menu = LevelLoadMenu();
  if (menu) menu->RefreshMenu();
  LevelLoadHideBackgroundLoading();
  HidePauseScreen();
  if (load.returningToMenu) return;
  if (g_pSettings && g_pSettings->m_Dirty) g_pSettings->SaveSettings("");
  load.menuFadePending = false;
  // Reason 5 only asks for the settings to be stored.
  if (reason == 5) return;
  ILevel* mainMenu = g_GameMenuModules.mainMenuModule;
  if (ILevel* active = g_BrimelGameState.activeGameModule) {
    if (menu) menu->SetReturnReason(reason);
    if (ILevelLoadingScreen* screen = LevelLoadScreen()) screen->OnLoadingEnded();
    if (mainMenu) mainMenu->Activate(false);
    if (menu) menu->SwitchToMainMenuScreen();
    if (IBrimelGameModule* module = LevelLoadActiveModule()) module->LeaveModule();
    active->Activate(false);
    if (mainMenu) mainMenu->Activate(true);
  } else {
    LevelLoadSetBackground(kLevelLoadBackgroundMenu);
    if (menu) menu->SwitchToMainMenuScreen();
  }
  load.returningToMenu = true;
  if (reason != 4 && menu) {
    load.menuFadePending = true;
    menu->FadeInMenu();
  }
  SetLoadingScreenMode(0);
}

bool BrimelGame::FadeInEndAfterNetworkGameDestroyed() {
  LevelLoadState& load = GetLevelLoadState();
  load.returningToMenu = load.menuFadePending = false;
  return false;
}

namespace brimel_main_menu_start {
namespace {
uint8_t g_bStartingMainMenu = 0;
}  // namespace

bool IsStartingMainMenu() { return g_bStartingMainMenu != 0; }
Scope::Scope() : m_Previous(g_bStartingMainMenu) { g_bStartingMainMenu = 1; }
Scope::~Scope() { g_bStartingMainMenu = m_Previous; }
}  // namespace brimel_main_menu_start

void BrimelGame::ShowMainMenuScreen() {
  const brimel_main_menu_start::Scope starting;
  LevelLoadSetBackground(kLevelLoadBackgroundMenu);
  HidePauseScreen();
  LevelLoadHideBackgroundLoading();
  if (ILevelLoadMenu* menu = LevelLoadMenu()) {
    menu->RefreshMenu();
    menu->SwitchToMainMenuScreen();
  }
}

void BrimelGame::GoToMainMenu(int reason) {
  // Before the intro has handed over there is no menu to go back to.
  if (!g_BrimelGameState.introFinished) return;
  if (ILevelLoadMenu* menu = LevelLoadMenu()) menu->SetReturnReason(reason);
  if (g_BrimelGameState.activeGameModule) {
    ShowPauseScreen(_PAUSE_WAIT);
    if (IsNetGame()) {
      ReturnToMenu(0);
    } else {
      ShowInGameMenu();
    }
    return;
  }
  ShowMainMenuScreen();
}

void BrimelGame::ShowInGameMenu() {
  if (!g_BrimelGameState.activeGameModule) return;
  ILevelLoadMenu* menu = LevelLoadMenu();
  if (menu) menu->RefreshMenu();
  PauseActiveGame(true);
  if (menu) menu->ShowInGameMenuScreen();
  SetLoadingScreenMode(0);
}

bool BrimelGame::HasCommandLineStart() {
  const BrimelGameState& state = g_BrimelGameState;
  return !state.levelName.empty() || !state.loadName.empty();
}

// The save names its level: the game starts as the menu's load does, on a
// single-player start description the save's header fills in.
void BrimelGame::StartCommandLineSave() {
  const std::string& name = g_BrimelGameState.loadName;
  SetCurrentGameInitInfo(LevelLoadCreateSingleInitInfo(*this));
  SgLevelInfo header;
  auto* description = dynamic_cast<ISgPreObject*>(g_BrimelGameState.currentInitInfo);
  const int read = SgController::GetInstance().ReadSaveHeader(nullptr, name.c_str(), description, &header);
  if (read != SgResult::kOk) {
    // A damaged save the save manager has told of and set aside already.
    if (read == SgResult::kNoSave) {
      CrashLogWarning("BrimelGame: there is no save \"%s\" to load\n", name.c_str());
    } else if (read != SgResult::kDamagedSave) {
      CrashLogWarning("BrimelGame: the save \"%s\" cannot be loaded (%d)\n", name.c_str(), read);
    }
    ShowMainMenuScreen();
    return;
  }
  LoadLevel(name.c_str(), nullptr);
}

void BrimelGame::StartCommandLineLevel() {
  const BrimelGameState& state = g_BrimelGameState;
  if (state.debug.AutostartServer) return;
  if (!state.loadName.empty()) {
    StartCommandLineSave();
    return;
  }
  if (state.levelName.empty()) return;
  IGSObject* info = LevelLoadCreateSingleInitInfo(*this);
  auto* description = dynamic_cast<IGameInitInfo*>(info);
  const bool exists = fs::exists(state.levelName);
  if (description && exists) description->SetLevel(state.levelName.c_str(), state.levelSelection.c_str());
  SetCurrentGameInitInfo(info);
  // A level that is not there would only fail its load behind the loading
  // screen; the player is told which map is missing and stays in the menu.
  if (!exists) {
    RefuseUnavailableLevel(LevelNameOfStartPath(state.levelName));
    return;
  }
  LoadLevel("", nullptr);
}

std::string BrimelGame::LevelNameOfStartPath(const std::string& path) {
  constexpr std::string_view kSuffix = "_startprop.scr";
  const size_t slash = path.find_last_of("/\\");
  std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  if (name.size() >= kSuffix.size() &&
      strcasecmp(name.c_str() + name.size() - kSuffix.size(), kSuffix.data()) == 0) {
    name.resize(name.size() - kSuffix.size());
  }
  return name;
}

void BrimelGame::SaveSettingsNow() {
  if (g_pSettings) g_pSettings->SaveSettings("");
}
