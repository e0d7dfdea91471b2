#pragma once
// Test doubles for what the single-player and race level modules meet in a
// level before those areas are in the game: the main menu module (serving
// as the game's "MainMenuModule"), a player pawn with its controller, a race
// mode, destroyable objects, characters with health and sandbox vehicles.

#include <map>
#include <string>
#include <vector>

#include "games/RoriRUR/Game/Object/ControlObject.h"
#include "games/RoriRUR/Game/Object/GameObject.h"
#include "games/RoriRUR/Game/Game/PlatformDialogHosts.h"
#include "games/RoriRUR/Game/Levels/LevelLoadInterfaces.h"
#include "games/RoriRUR/Game/Modules/AutoAiming.h"
#include "games/RoriRUR/Game/Modules/ModuleGameModeSetup.h"
#include "games/RoriRUR/Game/Modules/ModuleMovieLinks.h"
#include "games/RoriRUR/Game/Modules/ModuleSingleLinks.h"
#include "ui/Menus/MenuMissionEnd.h"
#include "platform/engine/level/level.h"

namespace kelvo_test {

// Every event of these doubles, in order.
std::vector<std::string>& SingleTestLog();

// The main menu module: it shows the loading screen and lets the test end
// its fade; its busy screen is a flag.
class TestMainMenu : public ILevel,
                     public ILevelLoadMenu,
                     public IModuleMenuHost,
                     public IModuleMainMenuState,
                     public IMenuPlatformDialogs {
 public:
  static CRTTIGameScript<TestMainMenu> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  // ILevelLoadMenu.
  void SetBackgroundMode(int) override {}
  void RefreshMenu() override {}
  void OnGameModuleDestroyed() override {}
  void SwitchToMainMenuScreen() override { SingleTestLog().push_back("menu: main screen"); }
  void SetReturnReason(int reason) override { returnReason = reason; }
  void ShowInGameMenuScreen() override {}
  void ShowLoadingScreen(IGameInitInfo*) override { fadePending = true; }
  ILevelLoadingScreen* GetCurrentLoadingScreen() override { return nullptr; }
  void FadeInMenu() override {}
  // IModuleMenuHost.
  bool IsMenuShown() const override { return busy; }
  int GetMenuScreenId(const char* screenFile) const override {
    const auto found = screens.find(screenFile ? screenFile : "");
    return found != screens.end() ? found->second : -1;
  }
  void ShowMenuScreen(int screen, int) override { SingleTestLog().push_back("menu: show " + std::to_string(screen)); }
  void ShowMenuScreenData(int screen, IUIData* data) override {
    if (const auto* end = dynamic_cast<const MenuMissionEndInfo*>(data)) {
      SingleTestLog().push_back("menu: mission end " + std::to_string(screen) + " " + end->GetTitle() + "\n" +
                                end->GetComment());
    } else {
      SingleTestLog().push_back("menu: show " + std::to_string(screen));
    }
    // As the menu does: a holder that deletes itself is the menu's.
    ReleaseUIData(data);
  }
  void ShowMenuText(int screen, const std::string& text) override {
    SingleTestLog().push_back("menu: text " + std::to_string(screen) + " " + text);
  }
  void CloseMenu(bool) override { SingleTestLog().push_back("menu: close"); }
  // IMenuPlatformDialogs: the dialog's type and its text.
  bool ShowYesNoDialog(int type, const std::wstring&, const std::wstring& text, IGSObject*, const CRTTIVoidMethod*,
                       const CRTTIVoidMethod*, const CRTTIVoidMethod*) override {
    SingleTestLog().push_back("menu: dialog " + std::to_string(type) + " " + std::string(text.begin(), text.end()));
    return true;
  }
  void SetMenuReason(int reason) override { reasons.push_back(reason); }
  // IModuleMainMenuState.
  bool IsLoadingScreenVisible() const override { return fadePending; }
  bool TakeWriteAfterLoad() override {
    const bool was = writeAfterLoad;
    writeAfterLoad = false;
    return was;
  }

  bool fadePending = false;
  bool busy = false;
  bool writeAfterLoad = false;
  int returnReason = -1;
  std::map<std::string, int> screens;
  std::vector<int> reasons;
};

// The player: a placed object whose controller may save.
class TestPlayerPawn : public ControlObject,
                       public IModulePlayerPawn,
                       public IModulePlayerController,
                       public IModuleMoviePlayerView {
 public:
  static CRTTIGameScript<TestPlayerPawn> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  // A pawn tells its level module that it is the player.
  void OnPostCreate() override;
  IModulePlayerController* GetModuleController() const override {
    return const_cast<TestPlayerPawn*>(this);
  }
  void SetDamageImmunity(float value) override { immunity = value; }
  float GetDamageImmunity() const override { return immunity; }
  void PlaceAt(const vec3& position, const vec3& forward) override {
    placedAt = position;
    placedFacing = forward;
    ++placements;
  }
  vec3 GetPlayerPosition() const override { return vec3(5.0f, 6.0f, 7.0f); }
  bool IsControllerActive() const override { return active; }
  bool MaySave() const override { return maySave; }
  bool MayQuickSave() const override { return mayQuickSave; }
  IGSObject* GetOperatedObject() const override { return operated; }
  void SetHiddenForMovie(bool hidden) override { hiddenForMovie = hidden; }
  void OnSubtitleShown(bool playerSpeaks) override { subtitleSaidByPlayer = playerSpeaks ? 1 : 0; }
  void OnSubtitleHidden() override { subtitleSaidByPlayer = -1; }

  IGSObject* operated = nullptr;
  bool hiddenForMovie = false;
  int subtitleSaidByPlayer = -1;
  float immunity = 0.0f;
  vec3 placedAt;
  vec3 placedFacing;
  int placements = 0;
  bool active = true;
  bool maySave = true;
  bool mayQuickSave = true;
};

// A race mode as the race modules see it.
class TestKelvoMode : public GameObject, public IModuleSingleGameMode, public IModuleRaceGameMode {
 public:
  static CRTTIGameScript<TestKelvoMode> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  void OnCreate() override;
  bool MayOpenIngameMenu() const override { return menuMayOpen; }
  bool HasGameModeResult() const override { return result; }
  bool IsInEndState() const override { return false; }
  void ClearEndState() override {}
  IControlObject* GetPlayerVehicle() const override { return dynamic_cast<IControlObject*>(playerVehicle); }
  void SetPlayerVehicle(IGSObject* vehicle) override { playerVehicle = vehicle; }
  void OnLevelReady() override { SingleTestLog().push_back("mode: level ready"); }
  IGSObject* CreateRacerVehicle(CarInfo* car) override;

  bool menuMayOpen = true;
  bool result = false;
  IGSObject* playerVehicle = nullptr;
};

// A vehicle the sandbox places.
class TestSandboxVehicle : public ControlObject, public IModuleSandboxVehicle {
 public:
  static CRTTIGameScript<TestSandboxVehicle> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  void PlaceVehicle(const vec3& position) override { placedAt = position; }
  void GetRespawnState(float values[6]) const override {
    for (int i = 0; i < 6; ++i) values[i] = respawn[i];
  }
  void SetRespawnState(const float values[6]) override {
    for (int i = 0; i < 6; ++i) respawn[i] = values[i];
  }
  void SetVehicleState(int state, int, int) override { vehicleState = state; }
  vec3 placedAt{-1.0f, -1.0f, -1.0f};
  float respawn[6] = {};
  int vehicleState = -1;
};

// A destroyable object: its queued explosion is logged by name.
class TestDestroyable : public GameObject, public IModuleDestroyable {
 public:
  static CRTTIGameScript<TestDestroyable> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  void ExplodeQueued() override { SingleTestLog().push_back(std::string("explode ") + GetName()); }
};

// A character with health, counted as a human AI.
class TestHumanAI : public GameObject, public IModuleHealth {
 public:
  static CRTTIGameScript<TestHumanAI> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  bool IsNewAI() const override { return true; }
  float GetHealth() const override { return health; }
  float GetMaxHealth() const override { return maxHealth; }
  float health = 100.0f;
  float maxHealth = 100.0f;
};

// A level movie the player may skip (or not).
class TestSkipMovie : public GameObject, public IModuleSkippableMovie {
 public:
  static CRTTIGameScript<TestSkipMovie> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  bool MayBeSkipped() const override { return skippable; }
  float GetFastForwardFactor() const override { return factor; }
  void RunSkipActions() override { SingleTestLog().push_back("movie: skip actions"); }
  bool skippable = true;
  float factor = 20.0f;
};

// An object that answers the aim itself: it needs no binder.
class TestAimable : public ControlObject, public IAutoAiming {
 public:
  static CRTTIGameScript<TestAimable> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  vec3 GetAimPoint() const override { return vec3(); }
  vec3 GetSecondaryAimPoint() const override { return vec3(); }
  float GetAimSizeNear() const override { return 1.0f; }
  float GetAimSizeFar() const override { return 1.0f; }
  float GetAimSizeNear2() const override { return 1.0f; }
  float GetAimSizeFar2() const override { return 1.0f; }
  bool IsAimableStrict() const override { return true; }
  bool IsAimable() const override { return true; }
  IGSObject* GetAimObject() const override { return nullptr; }
};

// The HUD manager's two layers: every call is logged; a fade calls its
// completion after its time on the engine's clock, as the HUD's own
// timeline would.
class TestHudLayers : public GameObject, public IModuleHudLayers, public IModuleHudScreens {
 public:
  void NotifyLevelActivated() override { SingleTestLog().push_back("hud: reshow"); }
  static CRTTIGameScript<TestHudLayers> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  void FadeLayer(int layer, float seconds, const std::string& text, IGSObject* target,
                 const CRTTIVoidMethod* done) override;
  void ShowLayer(int layer) override { Note("show", layer, true); }
  void HideLayer(int layer) override { Note("hide", layer, false); }
  void CloseLayer(int layer) override { Note("close", layer, false); }
  void ResetLayer(int layer) override { Note("reset", layer, true); }
  bool IsLayerShown(int layer) const override { return layer >= 0 && layer < 2 && shown[layer]; }
  // The player's layer 1 as a new HUD manager starts.
  static bool s_StartHidden;
  bool shown[2] = {true, !s_StartHidden};

 private:
  void Note(const char* what, int layer, bool nowShown);
};

// The fade module: its named fades are logged.
class TestFadeModule : public ILevel, public IModuleNamedFade {
 public:
  static CRTTIGameScript<TestFadeModule> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  void RunNamedFade(const std::string& name) override { SingleTestLog().push_back("fade module: " + name); }
};

}  // namespace kelvo_test
