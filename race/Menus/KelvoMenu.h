#pragma once
// The race game's menu module: the framework's main-menu module with every
// screen of the race's front end, in-game, result and multiplayer menus, the
// race menus' skin and textures, and the race's own rules for switching
// screens and for where a player who leaves a race lands.

#include "games/RoriRUR/Game/Menu/Modules/MainMenuModule.h"
#include "race/Game/KelvoGame.h"
#include "race/Game/KelvoGameHooks.h"

// The race screens' ids, -1 until registered; they outlive the module.
struct KelvoMenuScreenIds {
  int pickLock = -1, chooseMaps = -1, event = -1, eventMultiplayer = -1, multiplayer = -1;
  int garage = -1, kelvara = -1, lan = -1, leaderboardsSelect = -1, leaderboardMyBest = -1;
  int leaderboardRLC = -1, inGameMpFromSp = -1, lobby = -1, statistics = -1, timeAttack = -1;
  int tournament = -1, achievements = -1, mplFilter = -1, inGameReplay = -1, resultSimpleRace = -1;
  int accomplishments = -1, leaderboards = -1, resultInfo = -1, options = -1, howToPlay = -1;
  int howToPlayPages = -1, settings = -1, mpFromSp = -1, raceIntroCutscene = -1, netHold = -1;
  int netInGame = -1, netSelectCar = -1, netPrepare = -1, netResultSimpleRace = -1, netAccomplishments = -1;
};
extern KelvoMenuScreenIds g_KelvoMenuScreenIds;

class KelvoMenu : public MainMenuModule, public IMenuStartAction, public IKelvoMenuScreens {
 public:
  static constexpr int kClassId = 0x28020;
  static constexpr const char* kSkinPath = "data\\menu\\scr\\GameMenuSkin.xui";
  static constexpr const char* kMenuTextures = "data\\menu\\TextureDefs\\GameMenuTextures.def";
  static CRTTIGameScript<KelvoMenu> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  void RegisterUiElements() override;
  void LoadUITextureDefinitions() override;
  int GetNetPrepareRaceScreenId() const override { return g_KelvoMenuScreenIds.netPrepare; }
  int GetOptionsScreenId() const override { return g_KelvoMenuScreenIds.options; }
  int GetNetInGameScreenId() const override { return g_KelvoMenuScreenIds.netInGame; }
  int GetMainScreenId() const override { return g_MainMenuScreenIds.main; }
  bool ShowMenuScreenWith(int id, void* data, bool showFlag, int previousId) override;
  void GatherUIResources(std::vector<std::string>& list, int kind) override;
  void MenuInGame_QuitFade() override;
  bool IsGameOwnScreen(int id) const override;
  // The race game's exclusive screens leave out the display-device screen.
  bool IsExclusiveScreen(int id) const override;

  // IMenuStartAction: the entry mode the game chooses right after creating the module.
  void SetStartAction(int action) override { SetEntryMode(action); }
  // IKelvoMenuScreens.
  IGSObject* GetCurrentScreen() const override;
  IGSObject* GetCommonScreen() const override;
  IGSObject* GetScreenByClass(const char* className) const override;

  static void ResetScreenIds() { g_KelvoMenuScreenIds = KelvoMenuScreenIds{}; }
};
