#include "games/RoriRUR/Game/Game/BrimelGame.h"

#include <pwd.h>
#include <strings.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "foundation/ConfigScriptParser.h"
#include "games/RoriRUR/Game/Actors/ObjectProperties.h"
#include "foundation/Random.h"
#include "games/GameEngine/EngineServices.h"
#include "games/GameEngine/GameClassLookup.h"
#include "games/RoriRUR/Game/Campaign/DuelChallengeManager.h"
#include "games/RoriRUR/Game/Campaign/SecretsManager.h"
#include "games/RoriRUR/Game/Game/FrontEndModules.h"
#include "games/RoriRUR/Game/Game/BrimelGameMainMenuStart.h"
#include "games/RoriRUR/Game/Input/GameInputController.h"
#include "games/RoriRUR/Game/Intro/IntroLogoGate.h"
#include "games/RoriRUR/Game/Network/Console/ServerConsole.h"
#include "games/RoriRUR/Game/Network/Hosting.h"
#include "games/RoriRUR/Game/Network/Framework/NetWeaponInfo.h"
#include "games/RoriRUR/Game/Game/MainThread.h"
#include "games/RoriRUR/Game/Save/SaveGameDescGenerator.h"
#include "games/RoriRUR/Game/Campaign/ControlLoadSave.h"
#include "games/RoriRUR/Game/Input/InputQuickKeys.h"
#include "games/RoriRUR/Game/Settings/Settings.h"
#include "games/RoriRUR/Game/Object/GameObject.h"
#include "platform/engine/level/level.h"
#include "platform/engine/level/world_dump.h"
#include "platform/engine/core/main_loop.h"
#include "platform/engine/core/object_manager.h"
#include "platform/engine/core/scheduler.h"
#include "platform/engine/services/texts_table.h"
#include "platform/engine/services/tools.h"
#include "platform/filesystem/crash_log.h"
#include "platform/filesystem/fs.h"

CRTTIGameScript<BrimelGame> BrimelGame::s_RTTI("BrimelGame", BrimelGame::kClassId, &NoRTTIFields,
                                               &GameWithMenu::s_RTTI, IGame::GetNativeClass());

namespace {

const CRTTIVoidMethod s_BrimelActivateMenu(&BrimelGame::s_RTTI, "ActivateMenu",
                                           &ScriptMethod<BrimelGame, &BrimelGame::ActivateMenu>);
const CRTTIVoidMethod s_BrimelRunLevelOrMenu(&BrimelGame::s_RTTI, "RunLevelOrMenu",
                                             &ScriptMethod<BrimelGame, &BrimelGame::RunLevelOrMenu>);
const CRTTIVoidMethod s_BrimelAutostartServer(&BrimelGame::s_RTTI, "AutostartServer",
                                              &ScriptMethod<BrimelGame, &BrimelGame::AutostartServer>);
const CRTTIVoidMethod s_BrimelAutostartServerInternet(
    &BrimelGame::s_RTTI, "AutostartServerInternet", &ScriptMethod<BrimelGame, &BrimelGame::AutostartServerInternet>);
const CRTTIVoidMethod s_BrimelAutostartClient(&BrimelGame::s_RTTI, "AutostartClient",
                                              &ScriptMethod<BrimelGame, &BrimelGame::AutostartClient>);
const CRTTIVoidMethod s_BrimelRunLevelOrMenuStartIntro(
    &BrimelGame::s_RTTI, "RunLevelOrMenuStartIntro", &ScriptMethod<BrimelGame, &BrimelGame::RunLevelOrMenuStartIntro>);

// The intro's continuation, deferred to the end of a frame like any script
// method; it belongs to no class record, the intro answers it through its gate.
void ContinueIntroEntry(CRTTIObject* object) {
  if (auto* gate = dynamic_cast<IIntroLogoGate*>(object)) gate->ContinueAfterStartUp();
}
const CRTTIVoidMethod s_BrimelContinueIntro(nullptr, "ContinueAfterStartUp", &ContinueIntroEntry);

constexpr const char* kIntroModuleClass = "IntroModule";
constexpr int kFreeCameraClassNewAI = 0x22140;
constexpr int kFreeCameraClassProp = 0x223E1;
// DirectInput scan codes that end the wait for the logo: space, escape,
// return and keypad enter.
constexpr int kLogoSkipKeys[] = {57, 1, 28, 156};

BrimelGame::SleepFunction& SleepHook() {
  static BrimelGame::SleepFunction sleep;
  return sleep;
}

void DeleteEngineObject(IGSObject*& object) {
  if (object && g_pObjectManager) g_pObjectManager->DeleteObject(object);
  object = nullptr;
}

// The login name of the user running the game; empty when unknown.
std::string SystemUserName() {
  struct passwd entry {};
  struct passwd* found = nullptr;
  char buffer[1024];
  if (getpwuid_r(geteuid(), &entry, buffer, sizeof(buffer), &found) != 0 || !found || !found->pw_name) return {};
  return found->pw_name;
}

}  // namespace

BrimelGameState g_BrimelGameState;
BrimelGame* g_pBrimelGame = nullptr;

void BrimelGame::SetSleepFunction(SleepFunction sleep) { SleepHook() = std::move(sleep); }

void BrimelGame::Sleep(int milliseconds) {
  if (SleepHook()) {
    SleepHook()(milliseconds);
    return;
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

BrimelGame::BrimelGame() {
  g_pBrimelGame = this;
  AddUIClassIdRange(kFirstOwnUIClassId, kLastOwnUIClassId);
  m_LastFrameTickMs = GetTickCount();
  ClearLoadingInfo();
}

BrimelGame::~BrimelGame() {
  if (g_pBrimelGame == this) g_pBrimelGame = nullptr;
  if (engine::world::GetStateDescriber() == &DescribeGameObjectState) engine::world::SetStateDescriber(nullptr);
}

bool BrimelGame::IsOwnUIClassId(int classId) const {
  return (classId >= 0x2004E && classId <= 0x20077) || (classId >= 0x22002 && classId <= 0x22107);
}

void BrimelGame::OnCreate() {
  GameWithMenu::OnCreate();
  // The engine's world dump lists the objects; each says of itself what it is doing.
  engine::world::SetStateDescriber(&DescribeGameObjectState);
  m_DevTimes = std::make_unique<std::vector<float>>();
  ScriptRef script = LoadScript(kDevTimesPath);
  for (ScriptRef keyword = script; keyword; keyword = keyword.Next()) {
    if (!keyword.IsKeyword("AddTime")) continue;
    const CWVPARSE_PARAM* param = keyword.Get()->Param(0);
    m_DevTimes->push_back(param && param->kind == CWVPARSE_KIND_FLOAT ? keyword.GetFloat(0) : 0.0f);
  }
  script.Release();
}

void BrimelGame::LoadConfiguration(char** arguments, int count) {
  GameWithMenu::LoadConfiguration(arguments, count);
  LoadGameTexts();
  SetGameName("&GameName&");
}

void BrimelGame::LoadGameTexts() {
  if (m_GameTextsLoaded) return;
  m_GameTextsLoaded = true;
  CTextsTable& texts = engine::Tools().Texts();
  texts.Clear();
  // The headless host reads no compiled text tables, so the full text script
  // stands in for "GameTexts.bin" and the music texts it would complete.
  engine::texts::LoadTextsFile(texts, "Data/texts.scr");
  // Decimal points, word order and the level text files follow the language
  // code: a host that names none takes the language the texts say they are in.
  const char* host = engine::Tools().GetLanguageCode();
  if ((!host || !*host) && !texts.GetLanguage().empty()) engine::Tools().SetLanguageCode(texts.GetLanguage().c_str());
}

void BrimelGame::LoadAnimationPack() {
  if (m_AnimationPackLoaded) return;
  m_AnimationPackLoaded = true;
  const std::string path = fs::full_path("Animations.rpack");
  if (!path.empty()) LoadPack(path.c_str());
}

void BrimelGame::OnInitialize() {
  g_BrimelGameState.startupBegun = true;
  game_thread::RecordMainThread();
  g_BrimelGameState.germanRegionalEdition =
      g_pTools && strcasecmp(g_pTools->GetLanguageCode(), "de") == 0 && g_pTools->IsRegionalEdition();
  // The free camera looks through the AI and these props when it picks.
  g_GameDeveloperState.freeCameraClassIds = {kFreeCameraClassNewAI, kFreeCameraClassProp};
  ControlLoadSave::InitControls();
  ControlLoadSave::ResetControls();
  input_quick_keys::SetDefaults(ControlLoadSave::GetKey(ControlLoadSave::kQuickSave),
                                ControlLoadSave::GetKey(ControlLoadSave::kQuickLoad));
  input_quick_keys::SetShowDefaults(ControlLoadSave::GetKey(ControlLoadSave::kShowObjectives),
                                    ControlLoadSave::GetKey(ControlLoadSave::kShowLogs));
  if (g_pTools) g_pTools->LoadAudioScript("AudioData.scr");
  LoadGameTexts();
  CreateManagers();
  if (auto* controller = dynamic_cast<GameInputController*>(CreateObject(&GameInputController::s_RTTI, true, nullptr))) {
    controller->Enable();
  }
  if (CRTTI* cheat = FindGameClass("Cheat")) {
    m_Cheat = CreateObject(cheat, true, nullptr);
    if (m_Cheat) m_Cheat->SetName("");
  }
  SetLoadingPercentage(0.1f, 0.1f);
  GameWithMenu::OnInitialize();
  RunConsoleCommands();
  if (!IsGameInEditor()) {
    const std::string name = MakeProfileFileName(SystemUserName().c_str());
    if (g_pTools) {
      if (RacesOnScratchProfile()) g_pTools->UseScratchProfile();
      g_pTools->SetProfileFileName(name.c_str());
      g_pTools->LoadProfile(0);
    }
    WaitForProfile();
    CallOnFrameEnd(CRTTIVoidFunctor(static_cast<IGSObject*>(this), &s_BrimelRunLevelOrMenu));
  } else {
    LoadAnimationPack();
    LoadFrameworkResources();
  }
  OnLevelStateChanged();
  if (g_pTools) g_pTools->RegisterGameObject(this);
  // A level named with -server is the one to host: it must not start as a
  // single-player level first.
  if (m_AutostartServer) g_BrimelGameState.debug.AutostartServer = true;
  if (m_Dedicated) {
    g_BrimelGameState.debug.AutostartServer = true;
    ReadDedicatedServerSettings();
    GoDedicated();
    // Clients play in real time: a dedicated server never races ahead of
    // them, and its terminal is read every frame.
    server_console::StartDedicatedConsole();
  }
  // Whoever plays with other machines plays on the wall clock: a listen
  // server raced ahead of its clients, and a client would take its own
  // quick frames for a server gone quiet.
  if (m_Dedicated || m_AutostartServer || m_AutostartClient) PaceToWallClock();
  if (CRTTI* listener = FindGameClass("SaveGameStateListener")) m_SaveStateListener = CreateObject(listener, true, nullptr);
  if (ISaveManager* saves = GetSaveManager()) {
    m_SaveDescGenerator = std::make_unique<SaveGameDescGenerator>();
    saves->RegisterDescriptionGenerator(m_SaveDescGenerator.get());
    saves->RegisterDescGenerator(m_SaveDescGenerator.get());
    saves->RegisterOperationListener(dynamic_cast<ISaveOperationListener*>(m_SaveStateListener));
  }
  if (fs::exists("cheat_show_all_levels")) g_BrimelGameState.debug.ShowAllStoryMaps = true;
}

void BrimelGame::PaceToWallClock() {
  EngineSwitches switches = engine::GetEngineSwitches();
  if (switches.realtime) return;
  switches.realtime = true;
  engine::SetEngineSwitches(switches);
}

void BrimelGame::WaitForProfile() {
  if (!g_pTools || !g_pSettings || !g_pSettings->m_WaitForProfile) return;
  // A store that never settles must not hold the game at a black screen.
  for (int waited = 0; g_pTools->GetProfileStatus() == 1; ++waited) {
    if (waited >= kProfileWaitLimitMs) {
      CrashLog("BrimelGame: profile still loading after %d ms; start-up goes on without it\n", kProfileWaitLimitMs);
      return;
    }
    Sleep(1);
  }
}

void BrimelGame::OnRendererInitialized() {
  if (IsGameInEditor() || HasCommandLineStart()) return;
  CheckFreeSpace(1, nullptr);
  CRTTI* record = FindGameClass(GetIntroModuleClassName());
  if (!record) return;
  auto* intro = dynamic_cast<ILevel*>(CreateObject(record, true, nullptr));
  g_BrimelGameState.introModule = intro;
  if (!intro) return;
  intro->Activate(true);
  if (g_pTools) g_pTools->SwitchModuleDisplay(1, intro, true, 0, 0, 2);
  if (auto* gate = dynamic_cast<IIntroLogoGate*>(intro)) gate->Start();
}

void BrimelGame::RunLevelOrMenu() {
  const BrimelGameState& state = g_BrimelGameState;
  if (IsGameInEditor() || (HasCommandLineStart() && !state.debug.ShowIntroScreens)) {
    LoadGameTexts();
    LoadAnimationPack();
    CreateMenuModules();
    LoadFrameworkResources();
    ActivateMenu();
  } else {
    Sleep(50);
    RandomSetSeed(static_cast<int64_t>(GetTickCount()));
    CreateMenuModules();
    PrepareIntro(true, true);
    LoadFrameworkResources();
    if (auto* gate = dynamic_cast<IIntroLogoGate*>(FindLiveObjectOfClass(kIntroModuleClass))) WaitForLogo(*gate);
    CallOnFrameEnd(CRTTIVoidFunctor(static_cast<IGSObject*>(this), &s_BrimelRunLevelOrMenuStartIntro));
  }
  DeferAutostart();
}

void BrimelGame::WaitForLogo(IIntroLogoGate& gate) {
  {
    std::lock_guard<std::mutex> guard(gate.FlagLock());
    gate.BeginKeyWaitLocked();
  }
  for (;;) {
    {
      std::lock_guard<std::mutex> guard(gate.FlagLock());
      if (!gate.IsLogoPlayingLocked()) break;
    }
    bool pressed = g_pTools && g_pTools->IsAnyJoyButtonDown();
    for (int key : kLogoSkipKeys) pressed = pressed || (g_pTools && g_pTools->IsKeyDown(key));
    if (pressed) {
      std::lock_guard<std::mutex> guard(gate.FlagLock());
      gate.RequestSkipLocked();
      break;
    }
    Sleep(10);
  }
  // The thread that updates the intro holds the movie lock while the logo plays.
  gate.WaitForLogoEnd();
}

void BrimelGame::RunLevelOrMenuStartIntro() {
  if (g_pTools) g_pTools->SwitchModuleDisplay(0, nullptr, false, 0, 0, 30);
  IGSObject* intro = FindLiveObjectOfClass(kIntroModuleClass);
  if (!dynamic_cast<IIntroLogoGate*>(intro)) return;
  CallOnFrameEnd(CRTTIVoidFunctor(intro, &s_BrimelContinueIntro));
}

void BrimelGame::DeferAutostart() {
  if (g_BrimelGameState.debug.AutostartServer) m_AutostartServer = true;
  if (!m_AutostartServer && !m_AutostartClient && !m_Dedicated) return;
  if (!m_AutostartServer && !m_Dedicated) {
    // The developer file's client goes through the browser, which joins by name.
    if (m_JoinSwitchGiven) DeferScriptMethod("AutostartClient");
    return;
  }
  DeferScriptMethod(m_InternetServer ? "AutostartServerInternet" : "AutostartServer");
}

void BrimelGame::DeferScriptMethod(const char* name) {
  const CRTTIVoidMethod* method = GetRTTI()->FindMethod(name);
  if (!method) {
    CrashLog("BrimelGame: '%s' is not available in this build\n", name);
    return;
  }
  CallOnFrameEnd(CRTTIVoidFunctor(static_cast<IGSObject*>(this), method));
}

void BrimelGame::ActivateMenu() {
  {
    const brimel_main_menu_start::Scope starting;
    GameWithMenu::ActivateMenu();
  }
  // From here on the loading screens, not the intro, show the loading text.
  g_BrimelGameState.introFinished = true;
  StartCommandLineLevel();
}

void BrimelGame::LoadFrameworkResources() { CreateSecretsManager(); }

void BrimelGame::CreateManagers() { CreateDuelChallengeManager(); }

void BrimelGame::CreateSecretsManager() {
  if (m_SecretsManager || !AllowsSecretsManager()) return;
  if (CRTTI* record = FindGameClass("SecretsManager")) m_SecretsManager = CreateObject(record, true, nullptr);
  // What the current profile found so far.
  if (auto* secrets = dynamic_cast<SecretsManager*>(m_SecretsManager)) secrets->LoadProfileData(true);
}

IGSObject* BrimelGame::GetSecretsManager(bool create) {
  if (create) CreateSecretsManager();
  return m_SecretsManager;
}

void BrimelGame::OnSecretFound(SecretItem* secret) {
  if (auto* secrets = dynamic_cast<SecretsManager*>(GetSecretsManager(true))) secrets->OnItemCollected(secret);
}

void BrimelGame::SetLevelSecrets(const std::vector<IGSObject*>& secrets) {
  auto* manager = dynamic_cast<SecretsManager*>(GetSecretsManager(true));
  if (!manager) return;
  // Only the profile's finds are handed on: a secret a loaded save holds
  // taken stays taken though this profile never found it.
  std::vector<SecretItem*> items;
  for (IGSObject* object : secrets) {
    auto* item = dynamic_cast<SecretItem*>(object);
    if (item && manager->IsFoundById(item->GetId())) items.push_back(item);
  }
  manager->ApplyToItems(items);
}

void BrimelGame::CreateDuelChallengeManager() {
  if (m_DuelChallengeManager || !AllowsDuelChallengeManager()) return;
  if (CRTTI* record = FindGameClass("DuelChallengeManager")) {
    m_DuelChallengeManager = CreateObject(record, true, nullptr);
  }
  // What the current profile reached so far.
  if (auto* duels = dynamic_cast<DuelChallengeManager*>(m_DuelChallengeManager)) duels->LoadProgress(true);
}

IGSObject* BrimelGame::GetDuelChallengeManager(bool create) {
  if (create) CreateDuelChallengeManager();
  return m_DuelChallengeManager;
}

void BrimelGame::OnDestroy() {
  server_console::StopDedicatedConsole();
  hosting::ReleaseHostedRecord();
  // The menus' weapon data is the game's, not a level's: it goes with the game.
  ResetNetWeaponParamsDatabase();
  // So are the meshes' animation-id tables: the engine that holds them goes too.
  ReleaseAnimatedMeshTables();
  GameWithMenu::OnDestroy();
  DeleteEngineObject(g_BrimelGameState.currentInitInfo);
  RemoveFonts();
  DeleteEngineObject(m_Cheat);
  // The key tables live as long as the game: a game started again in this
  // process reads the player's controls afresh.
  ControlLoadSave::ForgetControls();
  input_quick_keys::SetDefaults(0, 0);
  input_quick_keys::SetShowDefaults(0, 0);
  if (g_pGameInputController && g_pObjectManager) g_pObjectManager->DeleteObject(g_pGameInputController);
  delete g_pSettings;
  g_pSettings = nullptr;
  DeleteEngineObject(m_SecretsManager);
  DeleteEngineObject(m_DuelChallengeManager);
  if (ISaveManager* saves = GetSaveManager()) saves->RegisterOperationListener(nullptr);
  DeleteEngineObject(m_SaveStateListener);
  if (m_SaveDescGenerator) {
    if (ISaveManager* saves = GetSaveManager()) {
      saves->RegisterDescriptionGenerator(nullptr);
      saves->RegisterDescGenerator(nullptr);
    }
    m_SaveDescGenerator.reset();
  }
  for (const char* pack : {"Animations.rpack", "AnimationIDs.rpack"}) FreePack(fs::full_path(pack).c_str());
  m_DebugLevelList.Release();
  m_DebugLevelList = ScriptRef();
  m_DebugLevelListRead = false;
  DeleteEngineObject(m_CurrentRaceInfo);
  m_DevTimes.reset();
  g_BrimelGameState.introModule = nullptr;
}
