// Services of the framework's game object that other parts of the game ask
// for by name: the speech packs of a language, the gate of quick and
// automatic saving, the profile events and multiplayer from single player.

#include <algorithm>
#include <string>
#include <vector>

#include "games/GameEngine/EngineServices.h"
#include "games/GameEngine/GameClassLookup.h"
#include "games/RoriRUR/Game/Campaign/DuelChallengeManager.h"
#include "games/RoriRUR/Game/Campaign/SecretsManager.h"
#include "games/RoriRUR/Game/Game/BrimelGame.h"
#include "games/RoriRUR/Game/Game/FrontEndModules.h"
#include "games/RoriRUR/Game/Game/GameWithMenu.h"
#include "games/RoriRUR/Game/Levels/LevelLoadInterfaces.h"
#include "games/RoriRUR/Game/Network/Hosting.h"
#include "games/RoriRUR/Game/Game/PlatformDialogHosts.h"
#include "games/RoriRUR/Game/Settings/Settings.h"
#include "platform/engine/level/level.h"
#include "platform/engine/net/net_session.h"
#include "platform/engine/save/save_manager.h"
#include "platform/engine/services/platform_events.h"
#include "platform/engine/services/tools.h"
#include "platform/filesystem/fs.h"

namespace {

constexpr const char* kAchievementsManagerClass = "CAchievementsManager";

// Sources are mounted by type; speech lives beside the other data.
constexpr int kSpeechArchiveSource = 1;
constexpr int kSpeechFolderSource = 7;

// The platform queries of a personal computer: neither console answers.
bool ServicesOnPersonalComputer() { return !g_pTools || (!g_pTools->IsXboxPlatform() && !g_pTools->IsPs3Platform()); }
bool ServicesNotXbox() { return !g_pTools || !g_pTools->IsXboxPlatform(); }

IMenuPlatformDialogs* ServicesMenu() { return dynamic_cast<IMenuPlatformDialogs*>(g_GameMenuModules.mainMenuModule); }

const CRTTIVoidMethod s_BrimelStartMpFromSpGame(&BrimelGame::s_RTTI, "StartMpFromSpGame",
                                                &ScriptMethod<BrimelGame, &BrimelGame::StartMpFromSpGame>);
const CRTTIVoidMethod s_BrimelStartMpFromSpGameAfterParamsModified(
    &BrimelGame::s_RTTI, "StartMpFromSpGameAfterParamsModified",
    &ScriptMethod<BrimelGame, &BrimelGame::StartMpFromSpGameAfterParamsModified>);

}  // namespace

void BrimelGame::SetSpeechLanguage(const char* code) {
  const std::string directory = g_pTools ? g_pTools->GetDataDirectory() : std::string();
  if (!m_SpeechPack.empty()) {
    fs::rem_source(directory + m_SpeechPack + ".pak");
    fs::rem_source(directory + m_SpeechPack + "/Data");
  }
  m_SpeechPack = std::string("Speech") + (code ? code : "");
  fs::add_source(directory + m_SpeechPack + ".pak", kSpeechArchiveSource);
  fs::add_source(directory + m_SpeechPack + "/Data", kSpeechFolderSource);
}

bool BrimelGame::IsSavingAllowed() const {
  const auto* module = dynamic_cast<const ISaveGateModule*>(g_BrimelGameState.activeGameModule);
  if (!module || !module->HasSavingPlayer()) return m_SavingAllowed;
  return m_SavingAllowed && !module->IsInSaveBlockingState();
}

void BrimelGame::ReloadConfigurationAndNotify() {
  ReloadConfiguration(false);
  if (IMenuPlatformDialogs* menu = ServicesMenu()) menu->Refresh();
}

void BrimelGame::OnProfileChangedReload() {
  // Another profile: its settings replace the ones in memory, and a profile
  // read that fails from here on is retried rather than switched off.
  if (ServicesOnPersonalComputer() || !m_ProfileLoaded) {
    if (g_pSettings) g_pSettings->LoadSettings(true);
    m_ProfileResetDone = true;
  }
  m_ProfileLoaded = true;
  // The secrets found are the new profile's.
  if (auto* secrets = dynamic_cast<SecretsManager*>(m_SecretsManager)) secrets->LoadProfileData(true);
  if (auto* duels = dynamic_cast<DuelChallengeManager*>(m_DuelChallengeManager)) duels->LoadProgress(true);
  RefreshMenuProfile();
  IMenuPlatformDialogs* menu = ServicesMenu();
  if (auto* screen = dynamic_cast<IMenuScreenPlatform*>(menu ? menu->GetCurrentMenuScreen() : nullptr)) {
    screen->OnProfileChanged(true);
  }
  if (ISaveManager* saves = GetSaveManager()) {
    saves->SetSaveFolder(ProfileSaveFolder().c_str());
    saves->Refresh();
  }
  ReportSessionTelemetry();
  if (auto* achievements = dynamic_cast<IProfileRefreshedManager*>(FindLiveObjectOfClass(kAchievementsManagerClass))) {
    achievements->RefreshForProfile();
  }
  // The dashboard remembers the profile and follows its online state.
  if (auto* dashboard = dynamic_cast<IDashboardProfileEvents*>(g_GameMenuModules.dashboard)) dashboard->OnProfileChanged();
}

std::string BrimelGame::ProfileSaveFolder() const {
  std::string folder = engine::saves::kSaveFolder;
  const std::string profile = g_pSettings ? g_pSettings->GetProfileName() : std::string();
  // The name is the player's own text: it names one folder and no other.
  if (!profile.empty()) folder += "/" + profile_names::KeepGivenProfileName(profile);
  return folder + "/";
}

void BrimelGame::OnProfileSignedIn() {
  ReloadConfiguration(false);
  if (!ServicesNotXbox()) return;
  if (g_pSettings) g_pSettings->LoadSettings(false);
  RefreshMenuProfile();
  ReportSessionTelemetry();
}

void BrimelGame::StartMpFromSpGame() {
  if (ILevel* menu = g_GameMenuModules.mainMenuModule; menu && !menu->IsActive()) menu->Activate(true);
  OnNetworkGameStarting(true);
  if (engine::Platform().OpenMpFromSpSession()) OnMpFromSpsessionParamsModified();
}

void BrimelGame::OnMpFromSpsessionParamsModified() { DeferScriptMethod("StartMpFromSpGameAfterParamsModified"); }

void BrimelGame::StartMpFromSpGameAfterParamsModified() {
  RestartMpFromSpManager();
  engine::Platform().StartMpFromSpSession();
  // The host takes its riders into the level it hosts; loading it names the
  // level to every client, which follows. The lone race goes first and keeps
  // the network: replaced by the new level, its teardown would end the
  // hosted game and free the description the new level reads.
  if (engine::Network().GetRole() == CNetSession::ERole::Server) {
    DestroyActiveGameModule(true);
    hosting::StartNetGameLevel();
  }
}

void BrimelGame::GatherUIResources(std::vector<std::string>& list, int kind) {
  if (kind < 0 || kind > 3) return;
  CreateMenuModules();
  auto gather = [&](IGSObject* module) {
    if (auto* source = dynamic_cast<IUIResourceSource*>(module)) source->GatherUIResources(list, kind);
  };
  if (kind == 0) {
    gather(g_GameMenuModules.backgroundLoadingModule);
    if (!g_BrimelGameState.introModule) {
      if (CRTTI* record = FindGameClass(GetIntroModuleClassName())) {
        g_BrimelGameState.introModule = dynamic_cast<ILevel*>(CreateObject(record, true, nullptr));
      }
    }
    gather(g_BrimelGameState.introModule);
  }
  gather(g_GameMenuModules.mainMenuModule);
  std::vector<std::string> unique;
  for (std::string& name : list) {
    if (std::find(unique.begin(), unique.end(), name) == unique.end()) unique.push_back(std::move(name));
  }
  list = std::move(unique);
}
