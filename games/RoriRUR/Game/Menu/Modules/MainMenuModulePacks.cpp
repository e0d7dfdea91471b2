// The main-menu module's registrations and its packs: the UI packs of each
// menu state, the resource packs that go with them and the registry that
// remembers where every resource pack was loaded from, so that a pack whose
// file went away meanwhile is still freed.
#include <array>
#include <list>

#include "games/GameEngine/EngineServices.h"
#include "games/GameEngine/GameClassLookup.h"
#include "games/RoriRUR/Game/Game/BrimelGame.h"
#include "games/RoriRUR/Game/Game/GameWithMenu.h"
#include "games/RoriRUR/Game/Menu/Screens/MenuBackground.h"
#include "games/RoriRUR/Game/Menu/Modules/MainMenuModule.h"
#include "games/RoriRUR/Game/Menu/Loading/LoadingBackgrounds.h"
#include "platform/engine/level/level_module_services.h"
#include "platform/engine/services/tools.h"
#include "platform/filesystem/fs.h"

namespace {

// Prefix of each layout path at registration. The pack names below carry no folder and are
// resolved through fs when they are loaded or freed.
constexpr const char* kMenuScreenFolder = "data\\menu\\scr\\";
constexpr const char* kCommonPack = "menu_common.rpack";
constexpr const char* kMainPack = "menu_main.rpack";
constexpr const char* kAnimsPack = "common_menu_anims.rpack";
constexpr const char* kSinglePack = "menu_ingame_single.rpack";
constexpr const char* kNetPack = "menu_ingame_net.rpack";

// ---- the resource-pack registry ------------------------------------------------------------

struct PackRecord {
  // The name as the caller gave it, which is the lookup key.
  std::string name;
  // The full path found at load time; FreeResourcePack falls back on it once the name resolves to
  // no file.
  std::string path;
};

// One list; the records of a bucket stand together, its head at the first.
struct PackRegistry {
  // Must stay in step with the 0xFF mask in Bucket, which yields 0 to 255.
  static constexpr size_t kBuckets = 256;
  std::list<PackRecord> records;
  // First record of each bucket, or records.end() for an empty one. Iterators can be kept here
  // because a std::list leaves them valid when other records are inserted or erased.
  std::array<std::list<PackRecord>::iterator, kBuckets> heads;
  PackRegistry() { Clear(); }
  // The heads have to be refilled along with the clearing, since clear() invalidates each iterator
  // that pointed at a record.
  void Clear() {
    records.clear();
    heads.fill(records.end());
  }
  // Keeps the low eight bits of the hash: a hash of 0x1A3 lands in bucket 0xA3, that is 163.
  static size_t Bucket(const std::string& name) { return qrv::string(name.c_str()).hash() & 0xFFu; }
  // Walks from the bucket's head until a record of another bucket turns up, which works only while
  // a bucket's records are contiguous. For an empty bucket the walk starts at records.end() and
  // stops at once.
  std::list<PackRecord>::iterator Find(const std::string& name) {
    const size_t bucket = Bucket(name);
    for (auto it = heads[bucket]; it != records.end() && Bucket(it->name) == bucket; ++it) {
      if (it->name == name) return it;
    }
    return records.end();
  }
  // A name already present keeps its first path; the second call changes nothing.
  void Add(const std::string& name, const std::string& path) {
    if (Find(name) != records.end()) return;
    const size_t bucket = Bucket(name);
    // Inserting before the head keeps the bucket contiguous and makes the new record the head. An
    // empty bucket's head is records.end(), so its first record goes to the back of the list and
    // splits no other group.
    heads[bucket] = records.insert(heads[bucket], PackRecord{name, path});
  }
  // Erases until Find has nothing left; an unknown name leaves the registry as it was.
  void Remove(const std::string& name) {
    const size_t bucket = Bucket(name);
    for (auto it = Find(name); it != records.end(); it = Find(name)) {
      // Compared before the erase, because afterwards the iterator is no longer valid.
      const bool head = heads[bucket] == it;
      auto next = records.erase(it);
      // The head moves on only within its own bucket. With A and B in bucket 5 followed by C in
      // bucket 9, removing A makes B the head; removing B then finds C next, and bucket 5 goes
      // back to records.end().
      if (head) heads[bucket] = next != records.end() && Bucket(next->name) == bucket ? next : records.end();
    }
  }
};

// Built on first use, so the registry does not depend on the order in which statics of different
// source files are initialised.
PackRegistry& Registry() {
  static PackRegistry registry;
  return registry;
}

struct ResourcePackFlags {
  // Each flag follows the last request made through SwitchResourcePack; IsResourcePackLoaded
  // answers from these and not from the registry.
  bool common = false, main = false, single = false, net = false, level = false;
  // Empty while no level pack is chosen. SetLevelPackName fills it and unloading the level pack
  // clears it again.
  std::string levelPack;
};
ResourcePackFlags g_packs;

void LoadResourcePack(const std::string& name) {
  // A pack that resolves to no file is neither loaded nor remembered.
  const std::string path = fs::exists(name) ? fs::full_path(name) : std::string();
  if (path.empty()) return;
  // Without a game nothing is loaded, yet the path is still recorded below.
  if (g_pGame) g_pGame->LoadPack(path.c_str());
  Registry().Add(name, path);
}

// The file's present location is tried first and the recorded path only when the name no longer
// resolves. If neither gives a path, FreePack is not called, but any record of the name is still
// dropped.
void FreeResourcePack(const std::string& name) {
  std::string path = fs::exists(name) ? fs::full_path(name) : std::string();
  if (path.empty()) {
    // The path is copied here, as the pointer leads into the record that Remove erases further
    // down.
    if (const std::string* recorded = MainMenuModule::FindRegisteredPackPath(name)) path = *recorded;
  }
  if (!path.empty() && g_pGame) g_pGame->FreePack(path.c_str());
  Registry().Remove(name);
}

// The flag takes the value of the request and not of its outcome: a load whose name resolved to no
// file also leaves it true.
void SwitchResourcePack(const char* name, bool load, bool& loaded) {
  if (load) {
    LoadResourcePack(name);
  } else {
    FreeResourcePack(name);
  }
  loaded = load;
}

}  // namespace

bool MainMenuModule::IsResourcePackLoaded(const std::string& name) {
  if (name == kCommonPack) return g_packs.common;
  if (name == kMainPack) return g_packs.main;
  if (name == kSinglePack) return g_packs.single;
  if (name == kNetPack) return g_packs.net;
  // The level pack is the only one whose name varies, so it is compared last. The emptiness test
  // keeps an empty name from matching while no level pack is chosen.
  return !g_packs.levelPack.empty() && name == g_packs.levelPack && g_packs.level;
}

// The result points into the registry's own record, so it holds only until that name is removed or
// the registry is cleared. Null means the name was never recorded or has been removed.
const std::string* MainMenuModule::FindRegisteredPackPath(const std::string& name) {
  auto it = Registry().Find(name);
  return it == Registry().records.end() ? nullptr : &it->path;
}

void MainMenuModule::ResetSharedState() {
  ResetMenuState();
  // Here and in the next line the bookkeeping is only forgotten; neither calls FreePack for a pack
  // that is still loaded.
  Registry().Clear();
  g_packs = ResourcePackFlags{};
}

// Has to come before the level pack is requested, because SetResourcePackState ignores that
// request while the name is empty. A new non-empty name leaves the loaded flag as it was.
void MainMenuModule::SetLevelPackName(const std::string& name) {
  g_packs.levelPack = name;
  if (name.empty()) g_packs.level = false;
}

// Brings the resource pack that belongs to a UI pack into the wanted state. OnBeforeUIPackLoad
// calls it with true and OnAfterUIPackUnload with false, so the resources are there before the UI
// pack needs them and go only once it is gone.
void MainMenuModule::SetResourcePackState(int pack, bool load) {
  switch (pack) {
    case kPackCommon:
      // A request for the state already held is dropped, so the common pack is not loaded twice.
      if (g_packs.common != load) SwitchResourcePack(kCommonPack, load, g_packs.common);
      break;
    case kPackMain:
      // The animations go in before the main pack and come out after it. They bypass both the
      // flags and the registry, so their path is resolved afresh on either side.
      if (load && g_pGame) {
        const std::string anims = fs::exists(kAnimsPack) ? fs::full_path(kAnimsPack) : std::string();
        if (!anims.empty()) g_pGame->LoadPack(anims.c_str());
      }
      // Skipped only when the main pack is loaded and asked for again. Otherwise the net and
      // single packs are freed first, so they do not stay loaded beside the main pack.
      if (!(g_packs.main && load)) {
        if (g_packs.net) SwitchResourcePack(kNetPack, false, g_packs.net);
        if (g_packs.single) SwitchResourcePack(kSinglePack, false, g_packs.single);
        SwitchResourcePack(kMainPack, load, g_packs.main);
      }
      if (!load && g_pGame) {
        const std::string anims = fs::exists(kAnimsPack) ? fs::full_path(kAnimsPack) : std::string();
        if (!anims.empty()) g_pGame->FreePack(anims.c_str());
      }
      break;
    case kPackLevel:
      if (g_packs.levelPack.empty()) break;
      SwitchResourcePack(g_packs.levelPack.c_str(), load, g_packs.level);
      // The name is used up with the unload: the next level has to call SetLevelPackName again
      // before its pack can load. It is cleared after the switch because the free still needs it.
      if (!load) g_packs.levelPack.clear();
      break;
    case kPackSingle: SwitchResourcePack(kSinglePack, load, g_packs.single); break;
    case kPackNet: SwitchResourcePack(kNetPack, load, g_packs.net); break;
    // The in-game and net game-mode UI packs end up here, having no resource pack of their own.
    default: break;
  }
}

// ---- registration ----------------------------------------------------------------------------

namespace {

struct ScreenRow {
  // File name without the folder; more than one row may share a layout.
  const char* layout;
  // Tells apart the screens that share a layout, or names a screen whose layout is called
  // differently. Empty where neither is needed.
  const char* scriptName;
  int layer;
  int pack;
  // A pointer to member lets the constant table say which field of g_MainMenuScreenIds receives
  // the id, without needing the object itself.
  int MainMenuScreenIds::*id;
};

// Registered from top to bottom, so a row's place fixes when its screen gets its id. The two join
// aliases in RegisterUiElements also rely on multiplayerJoin standing above the rows that trigger
// them.
constexpr ScreenRow kScreenRows[] = {
    {"GameCommonMenu.xui", "", 2, 0, &MainMenuScreenIds::commonMenu},
    {"GameAnimationTestScreen.xui", "", 1, 0, &MainMenuScreenIds::animationTest},
    {"GameCreditsMenu.xui", "", 1, 0, &MainMenuScreenIds::credits},
    {"XUINavigationHint.xui", "", 2, 0, &MainMenuScreenIds::naviHint},
    {"GameOptionsAudioMenu.xui", "", 1, 0, &MainMenuScreenIds::optionsAudio},
    {"GameOptionsDisplayMenu.xui", "", 1, 0, &MainMenuScreenIds::optionsDisplay},
    {"MenuOptionsControls.xui", "", 1, 0, &MainMenuScreenIds::optionsControls},
    {"GameOptionsControlsKeyboardMenu.xui", "", 1, 0, &MainMenuScreenIds::optionsKeyboard},
    {"MenuLoading.xui", "", 1, 0, &MainMenuScreenIds::loading},
    {"MenuSavingProfileWarningDialog.xui", "", 3, 0, &MainMenuScreenIds::savingWarning},
    {"MenuMain.xui", "", 1, 0, &MainMenuScreenIds::_UI_MAIN},
    // The framework's own main menu, beside a game's that takes "MenuMain.xui".
    {"FrameworkMenuMain.xui", "", 1, 0, &MainMenuScreenIds::frameworkMain},
    {"MenuOptions.xui", "", 1, 0, &MainMenuScreenIds::frameworkOptions},
    {"MenuOptionsInGame.xui", "", 1, 0, &MainMenuScreenIds::frameworkOptionsInGame},
    {"MenuOptionsGame.xui", "", 1, 0, &MainMenuScreenIds::frameworkOptionsGame},
    {"MenuGamma.xui", "", 1, 0, &MainMenuScreenIds::gamma},
    {"MenuDisplayDevice.xui", "", 1, 1, &MainMenuScreenIds::displayDevice},
    {"MenuStartLevel.xui", "", 1, 1, &MainMenuScreenIds::startLevel},
    {"GameMultiplayerJoin.xui", "", 1, 1, &MainMenuScreenIds::multiplayerJoin},
    {"GameMenuMultiplayerJoin.xui", "", 1, 1, &MainMenuScreenIds::menuMultiplayerJoin},
    {"GameMenuMultiplayerPlayersSettings.xui", "", 1, 1, &MainMenuScreenIds::playersSettings},
    {"MenuMultiplayerChooseMaps.xui", "", 1, 1, &MainMenuScreenIds::chooseMaps},
    {"MenuMultiplayerCreateGame.xui", "MenuLanCreateGame", 1, 1, &MainMenuScreenIds::_UI_LAN_CREATE_GAME},
    {"MenuMpl.xui", "", 1, 1, &MainMenuScreenIds::_UI_MPL},
    {"MenuMultiplayerCreateGame.xui", "MenuMplCreateGame", 1, 1, &MainMenuScreenIds::_UI_MPL_CREATE_GAME},
    {"MenuMplCustomMatch.xui", "MenuMplCustomMatch", 1, 1, &MainMenuScreenIds::mplCustomMatch},
    {"MenuMplChat.xui", "", 1, 1, &MainMenuScreenIds::mplChat},
    {"MenuAchivments.xui", "", 1, 1, &MainMenuScreenIds::achievements},
    {"MovieBackground.xui", "", 1, 1, &MainMenuScreenIds::movieBackground},
    {"MenuAIDebug.xui", "", 1, 2, &MainMenuScreenIds::aiDebug},
    {"MenuCheat.xui", "", 1, 2, &MainMenuScreenIds::cheat},
    {"MenuActions.xui", "", 1, 2, &MainMenuScreenIds::actions},
    {"MenuInGame.xui", "", 1, 4, &MainMenuScreenIds::inGame},
    {"MenuMissionEnd.xui", "", 1, 4, &MainMenuScreenIds::missionEnd},
    {"MenuHint.xui", "", 1, 4, &MainMenuScreenIds::hint},
    {"MenuLogs.xui", "", 1, 4, &MainMenuScreenIds::logs},
    {"MenuIngameDialog.xui", "", 1, 4, &MainMenuScreenIds::inGameDialog},
    // Last: the rows above keep the ids that other modules' tables line up with.
    {"MenuLan.xui", "", 1, 1, &MainMenuScreenIds::lan},
    {"GameSaveMenu.xui", "MenuSave", 1, 0, &MainMenuScreenIds::saveGame},
    {"GameLoadMenu.xui", "MenuLoad", 1, 0, &MainMenuScreenIds::loadGame},
    {"MenuSingleplayer.xui", "", 1, 1, &MainMenuScreenIds::singleplayerHub},
    {"MenuSelectDifficulty.xui", "", 1, 1, &MainMenuScreenIds::selectDifficulty},
    {"MenuLoadEpisode.xui", "", 1, 1, &MainMenuScreenIds::loadEpisode},
    // The story level's break menus added since.
    {"MenuObjectives.xui", "", 1, 4, &MainMenuScreenIds::objectives},
    {"MenuQuickLoadWarning.xui", "", 1, 4, &MainMenuScreenIds::quickLoadWarning},
    {"MenuObjective.xui", "", 1, 4, &MainMenuScreenIds::objectivePopup},
    {"MenuMap.xui", "", 1, 4, &MainMenuScreenIds::levelMap},
    // The developers' menu test screen.
    {"MenuTest.xui", "", 1, 1, &MainMenuScreenIds::menuTest},
    // The story level's notice of a found secret.
    {"MenuNewSecret.xui", "", 1, 4, &MainMenuScreenIds::newSecret},
    // The story campaign's screen.
    {"GameStoryModeMenu.xui", "", 1, 1, &MainMenuScreenIds::storyMode},
    // The map choice the story screen and the hub lead to.
    {"GameSelectMapMenu.xui", "", 1, 1, &MainMenuScreenIds::chooseMap},
    {"MenuChooseMapExtra.xui", "", 1, 1, &MainMenuScreenIds::chooseMapExtra},
    // The extra missions' entry screen the hub opens.
    {"MenuExtraMissions.xui", "", 1, 1, &MainMenuScreenIds::extraMissions},
    // What follows a finished campaign level.
    {"MenuEpisodeFinished.xui", "", 1, 4, &MainMenuScreenIds::episodeFinished},
    {"MenuFinalArtworks.xui", "", 1, 4, &MainMenuScreenIds::finalArtworks},
    // The network match's screens.
    {"MenuNetObjectivesMap.xui", "", 1, 5, &MainMenuScreenIds::netObjectivesMap},
    // The shop the framework's main menu opens.
    {"MenuUnlock.xui", "", 1, 1, &MainMenuScreenIds::unlock},
    // The secrets gallery of the single-player hub and its viewer.
    {"MenuSecrets.xui", "", 1, 1, &MainMenuScreenIds::secrets},
    {"MenuSecret.xui", "", 1, 1, &MainMenuScreenIds::secretViewer},
    // The team match's choice of a side and a class, and the level's last word.
    {"MenuNetSelectTeam.xui", "", 1, 5, &MainMenuScreenIds::netSelectTeam},
    {"MenuNetLevelFinished.xui", "", 1, 5, &MainMenuScreenIds::netLevelFinished},
    // The match's results, hold and summary screens (s25e): one results
    // layout and one summary layout, each under the classes that show it.
    {"MenuBattleResults.xui", "MenuNetRoundResults", 1, 6, &MainMenuScreenIds::netRoundResults},
    {"MenuBattleResults.xui", "MenuNetRoundHold", 1, 6, &MainMenuScreenIds::netRoundHold},
    {"MenuBattleResults.xui", "MenuNetCTFResults", 1, 6, &MainMenuScreenIds::netCTFResults},
    {"MenuBattleResults.xui", "MenuNetCTFHold", 1, 6, &MainMenuScreenIds::netCTFHold},
    {"MenuBattleResults.xui", "MenuNetDMResults", 1, 6, &MainMenuScreenIds::netDMResults},
    {"MenuBattleResults.xui", "MenuNetDMHold", 1, 6, &MainMenuScreenIds::netDMHold},
    {"MenuBattleResults.xui", "MenuNetWanted", 1, 6, &MainMenuScreenIds::netWanted},
    {"MenuBattleResults.xui", "MenuNetWantedHold", 1, 6, &MainMenuScreenIds::netWantedHold},
    {"MenuNetLevelSummary.xui", "MenuNetLevelSummary", 1, 6, &MainMenuScreenIds::netLevelSummary},
    {"MenuNetLevelSummary.xui", "MenuNetWantedSummary", 1, 6, &MainMenuScreenIds::netWantedSummary},
    {"MenuNetLevelSummary.xui", "MenuNetTeamWantedSummary", 1, 6, &MainMenuScreenIds::netTeamWantedSummary},
    {"MenuNetLevelSummary.xui", "MenuNetFamousEventsSummary", 1, 6, &MainMenuScreenIds::netFamousEventsSummary},
};

// The null at position 3 is a gap that RegisterUiElements skips.
constexpr const char* kUIPackNames[] = {"MenuCommon", "MenuMain", "MenuIngame", nullptr, "MenuIngameSingle",
                                        "MenuIngameNet", "MenuIngameNetGamemode"};

}  // namespace

// Names found in the table's script-name column give that row's layout, so "MenuSave" becomes
// "GameSaveMenu.xui". Other names are taken as the layout's own: "MenuMap" becomes "MenuMap.xui".
std::string MainMenuModule::LayoutOfScreen(const std::string& name) {
  for (const ScreenRow& row : kScreenRows) {
    if (name == row.scriptName) return row.layout;
  }
  return name + ".xui";
}

void MainMenuModule::RegisterUiElements() {
  MenuModule::RegisterUiElements();
  m_LayoutPresent.clear();
  for (const char* pack : kUIPackNames) {
    if (pack) RegisterUIPack(pack);
  }
  MainMenuScreenIds& ids = g_MainMenuScreenIds;
  // Missing tools count as no console.
  const bool console = g_pTools && g_pTools->IsConsolePlatform();
  for (const ScreenRow& row : kScreenRows) {
    // Off consoles the hint screen is not registered and its id keeps the value it had before.
    if (row.id == &MainMenuScreenIds::naviHint && !console) continue;
    const std::string path = std::string(kMenuScreenFolder) + row.layout;
    // Writes the new id through the row's member pointer, so adding a screen takes a field and a
    // row but no code here.
    ids.*row.id = RegisterUIScreen(path.c_str(), row.layer, row.pack, row.scriptName, -1);
    // LAN joining has no row of its own and shares the multiplayer join screen. The copy is right
    // because multiplayerJoin was registered earlier in this same loop; the custom match below
    // does likewise.
    if (row.id == &MainMenuScreenIds::_UI_LAN_CREATE_GAME) ids.lanJoin = ids.multiplayerJoin;
    if (row.id == &MainMenuScreenIds::mplCustomMatch) ids.customMatchJoin = ids.multiplayerJoin;
  }
}

// SwitchUIPacks ends with this call, so the background pointer is looked up again after packs have
// come and gone.
void MainMenuModule::BindUIScreens() {
  MenuModule::BindUIScreens();
  GetMenuBackground();
  BindLoadingScreenToBackgroundModule();
}

// ---- UI packs --------------------------------------------------------------------------------

MenuBackground* MainMenuModule::GetMenuBackground() {
  const int background = g_MainMenuScreenIds._UI_MENU_BACKGROUND;
  // A negative id means there is no background screen to ask for. The cached pointer is renewed on
  // each call, and it becomes null when the screen is absent or of another class.
  m_pBackground = background >= 0 ? dynamic_cast<MenuBackground*>(GetUIScreen(background)) : nullptr;
  return m_pBackground;
}

// Forbidding films also stops the running one; allowing them again starts none by itself.
void MainMenuModule::AllowBackgroundFilms(bool allow) {
  MenuBackground* background = GetMenuBackground();
  if (!background) return;
  background->SetFilmsEnabled(allow);
  if (!allow) background->StopFilm();
}

void MainMenuModule::LoadUITextureDefinitions() { LoadUITextures(kCommonTextures); }

void MainMenuModule::OnUIPackLoading() { LoadUITextureDefinitions(); }

void MainMenuModule::LoadStartUIPack() {
  // Acts only from state 0, so a menu that already has packs is not thrown back to the front end.
  if (m_nPackState == 0) SwitchUIPacks(2);
}

void MainMenuModule::OnBeforeUIPackLoad(int pack) { SetResourcePackState(pack, true); }

void MainMenuModule::OnAfterUIPackUnload(int pack) { SetResourcePackState(pack, false); }

// Only the bookkeeping is reset, with no unload calls, as the UI has already gone. Stale flags
// would make LoadUIPackOnce skip packs that have to be loaded again.
void MainMenuModule::OnUIUnloaded() {
  MenuModule::OnUIUnloaded();
  m_nPackState = 0;
  m_bPack0Loaded = m_bPack1Loaded = m_bPack2Loaded = m_bPack3Loaded = m_bPack4Loaded = m_bPack56Loaded = false;
  m_pBackground = nullptr;
}

void MainMenuModule::LoadUIPackOnce(int pack, bool& loaded) {
  if (loaded) return;
  LoadUIPackAndNotify(pack);
  loaded = true;
}

void MainMenuModule::UnloadUIPackIfLoaded(int pack, bool& loaded) {
  if (!loaded) return;
  UnloadUIPackAndNotify(pack);
  loaded = false;
}

// State 0 holds no packs, 1 only the common one, 2 adds the main pack, 3 the level, in-game and
// single packs, and 4 the level, in-game and net packs. What the new state does not keep is
// unloaded before anything is loaded. An unchanged or out-of-range state does nothing.
void MainMenuModule::SwitchUIPacks(int state) {
  if (state == m_nPackState || state < 0 || state > 4) return;
  if (m_bPack56Loaded && state != 4) {
    // The game-mode pack has no flag in this method and is not loaded by it, so it is unloaded
    // whenever the net pack is.
    UnloadUIPackAndNotify(kPackNetGameMode);
    UnloadUIPackIfLoaded(kPackNet, m_bPack56Loaded);
    UnloadUIPackIfLoaded(kPackInGame, m_bPack2Loaded);
    UnloadUIPackIfLoaded(kPackLevel, m_bPack3Loaded);
  }
  if (m_bPack4Loaded && state != 3) {
    UnloadUIPackIfLoaded(kPackSingle, m_bPack4Loaded);
    // States 3 and 4 both use the in-game and level packs, but they are dropped even between those
    // two. Going from 3 to 4 unloads single, in-game and level, then loads level, in-game and net.
    UnloadUIPackIfLoaded(kPackInGame, m_bPack2Loaded);
    UnloadUIPackIfLoaded(kPackLevel, m_bPack3Loaded);
  }
  if (m_bPack1Loaded && state != 2) {
    UnloadUIPackIfLoaded(kPackMain, m_bPack1Loaded);
    // Leaving the front end: the loading pictures of the next loads.
    RefreshLoadingBackgrounds(false);
  }
  // The common pack outlasts every other change of state and goes only on the way to 0, after the
  // packs above.
  if (m_bPack0Loaded && state == 0) UnloadUIPackIfLoaded(kPackCommon, m_bPack0Loaded);
  if (state != 0) LoadUIPackOnce(kPackCommon, m_bPack0Loaded);
  if (state == 2) {
    LoadUIPackOnce(kPackMain, m_bPack1Loaded);
    // Only a BrimelGame has the menu scene; with another game, or none, the cast gives null and
    // the step is left out.
    if (auto* game = dynamic_cast<BrimelGame*>(g_pGame)) game->LoadMenuSceneModule();
  } else if (state == 3 || state == 4) {
    LoadUIPackOnce(kPackLevel, m_bPack3Loaded);
    LoadUIPackOnce(kPackInGame, m_bPack2Loaded);
    if (state == 3) {
      LoadUIPackOnce(kPackSingle, m_bPack4Loaded);
    } else {
      LoadUIPackOnce(kPackNet, m_bPack56Loaded);
    }
  } else if (state == 1) {
    engine::SelectSoundSet("main_menu");
  }
  // Stored before the screens are bound, so code reached from BindUIScreens already sees the new
  // state.
  m_nPackState = state;
  BindUIScreens();
}

// Kinds 0 to 3 stand for common, main, single and net, so kind 2 gathers from kPackSingle. Any
// other kind skips the table but is still passed on to the dashboard.
void MainMenuModule::GatherUIResources(std::vector<std::string>& list, int kind) {
  static constexpr int kPackOfKind[] = {kPackCommon, kPackMain, kPackSingle, kPackNet};
  if (kind >= 0 && kind < 4) GatherUIResourcesUsedByPack(kPackOfKind[kind], list);
  if (auto* dashboard = dynamic_cast<IUIResourceSource*>(g_GameMenuModules.dashboard)) {
    dashboard->GatherUIResources(list, kind);
  }
}
