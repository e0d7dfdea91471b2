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
  int _UI_PICK_LOCK_MENU = -1, _UI_CHOOSE_MAP_MENU = -1, _UI_EVENT_MENU = -1, _UI_EVENT_MULTIPLAYER_MENU = -1;
  int _UI_MULTIPLAYER_MENU = -1, _UI_GARAGE_MENU = -1, _UI_KELVARA_MENU = -1, _UI_LAN_MENU = -1;
  int _UI_LEADERBOARDS_SELECT_MENU = -1, _UI_LEADERBOARD_MY_BEST = -1, _UI_LEADERBOARD_RLC_MENU = -1, _UI_INGAME_MPFROMSP = -1;
  int _UI_LOBBY_MENU = -1, _UI_STATISTICS_MENU = -1, _UI_TIME_ATTACK_MENU = -1, _UI_TOURNAMENT_MENU = -1;
  int _UI_ACHIEVEMENTS_MENU = -1, _UI_MPL_FILTER = -1, _UI_INGAME_REPLAY = -1, _UI_RESULT_SIMPLE_RACE = -1;
  int _UI_ACOMPLISHMENTS = -1, _UI_LEADERBOARDS_MENU = -1, _UI_RESULT_INFO = -1, _UI_OPTIONS_MENU = -1;
  int _UI_HOW_TO_PLAY_MENU = -1, _UI_HOW_TO_PLAY_PAGES_MENU = -1, _UI_SETTINGS_MENU = -1, _UI_MPFROMSP_MENU = -1;
  int _UI_RACE_INTRO_CUTSCENE = -1, _UI_NET_HOLD = -1, _UI_NET_INGAME = -1, _UI_NET_SELECT_CAR = -1;
  int _UI_NET_PREP = -1, _UI_NET_RESULT_SIMPLE_RACE = -1, _UI_NET_ACOMPLISHMENTS = -1;
  // The modes' own result screens, each a class on the simple-race table's layout.
  int _UI_RESULT_ELIMINATOR = -1, _UI_RESULT_EVENT = -1, _UI_RESULT_FREE_RACE = -1;
  int _UI_RESULT_STUNT_CHALLENGE = -1, _UI_RESULT_TIME_CHALLENGE = -1;
  int _UI_NET_RESULT_ELIMINATOR = -1, _UI_NET_RESULT_EVENT = -1, _UI_NET_RESULT_FREE_RACE = -1;
  int _UI_NET_RESULT_TWELVE_ROWS = -1;
  int _UI_NET_RESULT_STUNT_CHALLENGE = -1, _UI_NET_RESULT_TIME_CHALLENGE = -1;
};
extern KelvoMenuScreenIds g_KelvoMenuScreenIds;

class KelvoMenu : public MainMenuModule, public IMenuStartAction, public IKelvoMenuScreens, public IMenuQuitQuestion {
 public:
  static constexpr int kClassId = 0x28020;
  static constexpr const char* kSkinPath = "data\\menu\\scr\\GameMenuSkin.xui";
  static constexpr const char* kMenuTextures = "data\\menu\\TextureDefs\\GameMenuTextures.def";
  static CRTTIGameScript<KelvoMenu> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  void RegisterUiElements() override;
  void LoadUITextureDefinitions() override;
  int GetNetPrepareRaceScreenId() const override {
    return IdIfShowable(g_KelvoMenuScreenIds._UI_NET_PREP, "MenuNetInGamePrepareRace.xui");
  }
  int GetOptionsScreenId() const override {
    return IdIfShowable(g_KelvoMenuScreenIds._UI_OPTIONS_MENU, "GameOptionsMenu.xui");
  }
  int GetNetInGameScreenId() const override {
    return IdIfShowable(g_KelvoMenuScreenIds._UI_NET_INGAME, "MenuNetInGame.xui");
  }
  int GetMainScreenId() const override { return IdIfShowable(g_MainMenuScreenIds._UI_MAIN, "MenuMain.xui"); }
  bool ShowMenuScreenWith(int id, void* data, bool showFlag, int previousId) override;
  // Forwarded to the race's menu background; nothing under another one.
  void SetBackgroundLayout(int layout) override;
  void SetBackgroundImage(std::string name, int value) override;
  void ClearBackgroundImage() override;
  void GatherUIResources(std::vector<std::string>& list, int kind) override;
  void MenuInGame_QuitFade() override;
  // A campaign race the player rode to its end leads, once its results are
  // left, to the episode's end over the finished level; false otherwise.
  bool ShowEpisodeFinishedAfterRace();
  bool IsGameOwnScreen(int id) const override;
  // A race's result screens stand in for the player's controller screen.
  bool IsCurrentScreenResultScreen() const override;
  // The race game's exclusive screens leave out the display-device screen.
  bool IsExclusiveScreen(int id) const override;

  // IMenuStartAction: the entry mode the game chooses right after creating the module.
  void SetStartAction(int action) override { SetEntryMode(action); }
  // IMenuQuitQuestion: the game never quits on its own. The main menu asks
  // the player while it stands; elsewhere the quit is kept as a request,
  // carried out on a later answer.
  void AskToQuit() override;
  // IKelvoMenuScreens.
  IGSObject* GetCurrentScreen() const override;
  IGSObject* GetCommonScreen() const override;
  IGSObject* GetScreenByClass(const char* className) const override;

  static void ResetScreenIds() { g_KelvoMenuScreenIds = KelvoMenuScreenIds{}; }
};
