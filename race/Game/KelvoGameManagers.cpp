// The race game's process-wide managers: their creation, their per-profile
// data and the reload after a profile change.

#include "race/Game/KelvoGame.h"

#include "games/GameEngine/EngineServices.h"
#include "games/GameEngine/GameClassLookup.h"
#include "platform/engine/level/level.h"
#include "platform/engine/core/object_manager.h"
#include "platform/engine/core/rtti.h"
#include "race/Menus/FrontEnd/KelvoKelvaraMenu.h"
#include "race/Menus/KelvoMenu.h"
#include "race/Menus/Multiplayer/KelvoMenuAdvFiltering.h"
#include "race/Menus/Tournament/KelvoTournamentMenu.h"
#include "race/Progression/Garage/CarInfo.h"
#include "race/Progression/DLCManager.h"
#include "race/Replay/GhostHelper.h"
#include "race/Progression/Online/Leaderboard.h"
#include "race/Progression/Online/LiveSpaKelvoData.h"

KelvoGameManagers g_KelvoManagers;

ILiveSpaGameData* KelvoGame::GetLiveSpaData() { return &CLiveSpaKelvoData::Instance(); }

bool KelvoGame::FindLeaderboardName(int id, std::string& name) {
  const Leaderboard* board = Leaderboard::FindById(id);
  if (board) name = board->name;
  return board != nullptr;
}

int KelvoGame::FindLeaderboardId(const std::string& name) {
  const Leaderboard* board = Leaderboard::FindByName(name);
  return board ? board->onlineId : -1;
}

namespace {

// Managers are made on the game object, so that the engine owns and frees
// them like every other object of the game.
IGSObject* CreateManagerByClass(const char* className) {
  CRTTI* record = FindGameClass(className);
  if (!record || !g_pKelvoGame) return nullptr;
  return g_pKelvoGame->CreateObject(record, true, nullptr);
}

IGSObject* GetOrCreateManager(IGSObject*& slot, const char* className) {
  if (!slot) slot = CreateManagerByClass(className);
  return slot;
}

void DeleteManager(IGSObject*& object) {
  if (object && g_pObjectManager) g_pObjectManager->DeleteObject(object);
  object = nullptr;
}

IKelvoProfileData* ProfileDataOf(IGSObject* manager) { return dynamic_cast<IKelvoProfileData*>(manager); }

void LoadManagerData(IGSObject* manager, bool hadProfile) {
  if (IKelvoProfileData* data = ProfileDataOf(manager)) data->LoadProfileData(hadProfile);
}

void SaveManagerData(IGSObject* manager) {
  if (IKelvoProfileData* data = ProfileDataOf(manager)) data->SaveProfileData();
}

}  // namespace

IGSObject* KelvoGame::GetTournamentManager() {
  // The tournaments take their realms and tracks from the unlock sequence.
  if (!g_KelvoManagers.tournamentManager) GetUnlockSequence();
  return GetOrCreateManager(g_KelvoManagers.tournamentManager, "TournamentManager");
}

IGSObject* KelvoGame::GetUnlockSequence() {
  return GetOrCreateManager(g_KelvoManagers.unlockSequence, "UnlockSequence");
}

IGSObject* KelvoGame::GetExperienceManager() {
  return GetOrCreateManager(g_KelvoManagers.experienceManager, "ExperienceManager");
}

IGSObject* KelvoGame::GetGarageDataManager() {
  return GetOrCreateManager(g_KelvoManagers.garageDataManager, "GarageDataManager");
}

void KelvoGame::DestroyManagers() {
  KelvoGameManagers& managers = g_KelvoManagers;
  DeleteManager(managers.statisticsManager);
  DeleteManager(managers.leaderboardHelper);
  DeleteManager(managers.tournamentManager);
  DeleteManager(managers.experienceManager);
  DeleteManager(managers.leaderboardStatistics);
  IGSObject* everlasting = managers.everlastingModule;
  DeleteManager(everlasting);
  managers.everlastingModule = nullptr;
  // The achievements go with the settings; the unlock sequence, the garage
  // data and the pick-lock data outlive the game object.
  DeleteManager(managers.achievementsManager);
}

void KelvoGame::OnProfileLoaded(bool hadProfile) {
  KelvoGameManagers& managers = g_KelvoManagers;
  LoadManagerData(managers.tournamentManager, hadProfile);
  LoadManagerData(GetOrCreateManager(managers.pickLockManager, "PickLockManager"), hadProfile);
  LoadManagerData(GetGarageDataManager(), hadProfile);
  LoadManagerData(GetExperienceManager(), hadProfile);
  // Statistics and the leaderboard copy of them exist only in a stored
  // profile; a fresh one keeps what the managers start with.
  if (hadProfile) {
    LoadManagerData(managers.statisticsManager, hadProfile);
    CarInfo::LoadProfileData();
    LoadManagerData(managers.leaderboardStatistics, hadProfile);
  }
  LoadManagerData(managers.leaderboardHelper, hadProfile);
  LoadManagerData(managers.achievementsManager, hadProfile);
  // Another profile's progress is not this player's rank-up to play.
  const int browserId = g_KelvoMenuScreenIds._UI_TOURNAMENT_MENU;
  auto* menu = dynamic_cast<KelvoMenu*>(g_GameMenuModules.mainMenuModule);
  if (auto* browser = menu && browserId >= 0 ? dynamic_cast<KelvoTournamentMenu*>(menu->GetUIScreen(browserId, false))
                                             : nullptr) {
    browser->SyncShownProgress();
  }
  KelvoTournamentMenu::LoadChosenMpMaps();
}

void KelvoGame::OnLevelStateChanged() {
  BrimelGame::OnLevelStateChanged();
  if (!GetLevelLoadState().loadInProgress || g_KelvoMenuScreenIds._UI_TOURNAMENT_MENU < 0) return;
  auto* menu = dynamic_cast<KelvoMenu*>(g_GameMenuModules.mainMenuModule);
  IUIScreen* screen = menu ? menu->GetUIScreen(g_KelvoMenuScreenIds._UI_TOURNAMENT_MENU, false) : nullptr;
  if (auto* browser = dynamic_cast<IKelvoTournamentBrowser*>(screen)) browser->SetBrowserMode(4);
}

void KelvoGame::SaveProfileData() {
  KelvoGameManagers& managers = g_KelvoManagers;
  SaveManagerData(managers.tournamentManager);
  SaveManagerData(GetOrCreateManager(managers.pickLockManager, "PickLockManager"));
  SaveManagerData(GetGarageDataManager());
  SaveManagerData(GetExperienceManager());
  SaveManagerData(managers.statisticsManager);
  SaveManagerData(managers.leaderboardStatistics);
  SaveManagerData(managers.achievementsManager);
  KelvoTournamentMenu::SaveChosenMpMaps();
}

void KelvoGame::ReloadConfiguration(bool force) {
  const bool profileChanged = !g_pSettings || g_pSettings->IsOtherProfile(g_pSettings->m_LastFullProfilePath);
  const bool contentKnown = DLCManager::IsInitialised();
  DLCManager::AddDLC();
  // The main menu tells the player about a pack that came or went since the
  // content was first read; the packs found at start-up are no news.
  if (contentKnown && DLCManager::IsContentChanged()) {
    SetContentChangeNotice(DLCManager::IsContentAdded() ? kContentAdded : kContentRemoved);
  }
  // A pack that only went away needs no new logic unless the profile
  // changed; one that came, or a new profile, reads everything again.
  const bool reload = DLCManager::IsContentChanged() ? profileChanged || DLCManager::IsContentAdded()
                                                     : profileChanged || force;
  if (!reload) {
    DLCManager::ClearChangeFlags();
    return;
  }
  // The best runs kept in memory belong to the configuration read before.
  GhostCache::Clear();
  KelvoLogicState& logic = g_KelvoLogic;
  logic.currentCar = nullptr;
  logic.currentRace = nullptr;
  DeleteLogic();
  ReadLogic();
  if (!g_KelvoManagers.tournamentManager) GetTournamentManager();
  if (IKelvoLogicRecord* record = GetKelvoLogic()) {
    const int index = logic.rememberedCarIndex;
    if (index >= 0 && index < record->GetCarCount()) logic.currentCar = record->GetCar(index);
  }
  GetGarageDataManager();
  if (g_pSettings) g_pSettings->LoadSettings(true);
  DLCManager::ClearChangeFlags();
  // The filter's map rows list the maps of the configuration just read.
  ILevel* menu = g_GameMenuModules.mainMenuModule;
  const int filterId = g_KelvoMenuScreenIds._UI_MPL_FILTER;
  if (auto* filter = menu && filterId >= 0 ? dynamic_cast<KelvoMenuAdvFiltering*>(menu->GetUIScreen(filterId, false))
                                           : nullptr) {
    filter->RebuildOptions();
  }
}
