#pragma once
// What the level module's choice of the game mode needs of the race's other
// areas: the selected race definition, the tournament's race records, the
// network server description and the created mode's set-up operations. Those
// classes come with the race game's own code and take these interfaces as
// further bases (the race game installs its source once); the module asks
// with dynamic_cast and skips whatever is missing.

#include <string>

#include "foundation/Math/MathTypes.h"
#include <vector>

class IBaseCamera;
class IGSObject;
class ILevel;
class IUIData;

// A tournament race record.
class IModuleTournamentRace {
 public:
  virtual ~IModuleTournamentRace() = default;
  virtual int GetGameMode() const = 0;
  virtual int GetLoops() const = 0;
  virtual int GetTimeMinutes() const = 0;
  virtual int GetTimeSeconds() const = 0;
  virtual int GetGates() const = 0;
};

// A race definition (the selected one is the race being played).
class IModuleRaceInfo {
 public:
  virtual ~IModuleRaceInfo() = default;
  virtual int GetGameMode() const = 0;
  virtual void SetGameMode(int mode) = 0;
  virtual const std::vector<std::string>& GetMutators() const = 0;
  virtual const std::vector<std::string>& GetCandidateMutators() const = 0;
  virtual int GetLoops() const = 0;
  virtual void SetLoops(int loops) = 0;
  virtual int GetLoopsMax() const = 0;
  virtual void SetLoopsMax(int loops) = 0;
  virtual int GetFlagHoldTime() const = 0;
  // Null when the race belongs to no tournament race.
  virtual const IModuleTournamentRace* GetTournamentRace() const = 0;
};

// The race game's side of the choice.
class IModuleRaceSource {
 public:
  virtual ~IModuleRaceSource() = default;
  // The selected race definition, or null.
  virtual IModuleRaceInfo* GetRaceInfo() = 0;
  // The selected one, made (empty) first when there is none.
  virtual IModuleRaceInfo* GetCurrentRaceInfo() = 0;
  // The tournament race of that name, or null.
  virtual const IModuleTournamentRace* FindTournamentRace(const std::string& name) = 0;
  // The network game-mode number of the current server description; -1
  // without one.
  virtual int GetNetGameModeNumber() = 0;
  // The "Arena" start-up: the game logic's first race becomes an arena race
  // with the logic's first car for every AI entry and is selected.
  virtual void SelectStartupArenaRace() = 0;
  // The race script path and race number of the network level being loaded;
  // false without a network level description.
  virtual bool GetNetLevelRace(std::string& scriptPath, int& raceNumber) = 0;
  // What the race's own level objects precache whatever the level holds
  // (the track sensors' and the detonator's resources).
  virtual void AddLevelResources(std::vector<std::string>& list) { (void)list; }
  // What the race's objects placed in this level load (a spawner's items).
  virtual void AddLevelObjectResources(const ILevel& level, std::vector<std::string>& list) {
    (void)level, (void)list;
  }
};
void SetModuleRaceSource(IModuleRaceSource* source);
IModuleRaceSource* GetModuleRaceSource();

namespace module_game_mode {
// The class a single-player race of that game-mode number runs on; null
// for a number the single-player module has no mode for.
const char* SinglePlayerModeClass(int number);
// The mutator names a race may list, in table order.
std::vector<std::string> MutatorNames();
}  // namespace module_game_mode

// A created race mode's set-up.
class IModuleRaceModeSetup {
 public:
  virtual ~IModuleRaceModeSetup() = default;
  virtual void AddMutator(IGSObject* mutator) = 0;
  virtual void SetLoopsToFinish(int laps) = 0;
  virtual void SetTimeLimit(float seconds) = 0;
  virtual void SetupEventGates(int gates) = 0;
  // Only the flag mode keeps it.
  virtual void SetHoldTimeToWin(float seconds) = 0;
};

// A manager of the level (ambient sounds, nature, effect definitions) that
// names the resources it will use.
class IModuleResourceLister {
 public:
  virtual ~IModuleResourceLister() = default;
  virtual void GetResourcesUsed(std::vector<std::string>& list) const = 0;
};

// The level's water volumes, as listed when the module was made: those active
// on the module whose world mesh bounds meet the box (touching counts), in
// list order. True when any does.
class IModuleWaterVolumes {
 public:
  virtual ~IModuleWaterVolumes() = default;
  virtual bool GetWaterVolumes(const vec3& low, const vec3& high, std::vector<IGSObject*>& out) const = 0;
};

// The game's one frame-rate instrumentation, which the race game keeps: the
// level modules create, tick, ask and stop it through this. Without it
// installed there is none.
class IModuleInstrumentation {
 public:
  virtual ~IModuleInstrumentation() = default;
  // Replaces any existing one (automatic: the survey along the racing line,
  // else the manual measurement); false without a level or a camera.
  virtual bool Create(ILevel* level, IBaseCamera* camera, bool automatic) = 0;
  virtual bool Exists() const = 0;
  virtual bool IsActive() const = 0;
  virtual bool IsRecording() const = 0;
  virtual bool ToggleRecording() = 0;
  virtual void Tick(ILevel* level, IBaseCamera* camera) = 0;
  virtual void Destroy() = 0;
};
void SetModuleInstrumentation(IModuleInstrumentation* instrumentation);
IModuleInstrumentation* GetModuleInstrumentation();

// The generic game mode's start, called once the mode is configured.
class IModuleGameModeStart {
 public:
  virtual ~IModuleGameModeStart() = default;
  virtual void InitGameMode() = 0;
};

// The generic game mode's game flow, which the level module drives once a
// frame with the engine's time and the frame's delta.
class IModuleGameModeFlow {
 public:
  virtual ~IModuleGameModeFlow() = default;
  virtual void UpdateGame(double time, float delta) = 0;
};

// The game initialisation info's current level description: its start
// daytime (negative: the level keeps its own).
class IInitInfoStartDaytime {
 public:
  virtual ~IInitInfoStartDaytime() = default;
  virtual float GetStartDaytime() const = 0;
};

// The HUD manager's screens, told when the level is activated.
class IModuleHudScreens {
 public:
  virtual ~IModuleHudScreens() = default;
  virtual void NotifyLevelActivated() = 0;
};

// A level object told of events near it (oil spills and the like).
class IModuleProximityListener {
 public:
  virtual ~IModuleProximityListener() = default;
  virtual void OnProximity(bool near, const vec3& point, bool first, bool second) = 0;
};

// The menu module's side of the in-game menus, hint and message screens.
class IModuleMenuHost {
 public:
  virtual ~IModuleMenuHost() = default;
  // A menu is shown (the menu module counts as busy).
  virtual bool IsMenuShown() const = 0;
  // The id the menu module registered for a screen file; -1 before that.
  virtual int GetMenuScreenId(const char* screenFile) const = 0;
  virtual void ShowMenuScreen(int screen, int param) = 0;
  // A screen over data: a holder that answers IsAutoDelete becomes the
  // menu's, any other stays its owner's.
  virtual void ShowMenuScreenData(int screen, IUIData* data) = 0;
  // A named screen with a text (an objective message: screen -1).
  virtual void ShowMenuText(int screen, const std::string& text) = 0;
  // Closes what it shows; deactivates now, or once it is no longer busy.
  virtual void CloseMenu(bool flag) = 0;
  virtual void SetMenuReason(int reason) = 0;
};

// The menu module's in-game UI: requests handed to its screens.
class IModuleMenuUi {
 public:
  virtual ~IModuleMenuUi() = default;
  virtual void PrepareUiRequest(int request) = 0;
  virtual void SetMenuMode(int mode) = 0;
  virtual bool IsCurrentScreenVisible() const = 0;
  // The current screen takes the request (integer data -1).
  virtual void HandRequestToCurrentScreen(int request) = 0;
  // The request shown as a screen of its own (integer data -1).
  virtual void ShowRequestScreen(int request) = 0;
  virtual void HideAllScreens() = 0;
  virtual bool IsScreenVisible(int screen) const = 0;
  virtual bool IsScreenVisibleAndIdle(int screen) const = 0;
  virtual int GetCurrentScreenId() const = 0;
  // What a change of the controllers asks: whether the current screen is
  // between two screens, whether it is a race result screen, and which
  // screen asks the player to reconnect a controller.
  virtual bool IsCurrentScreenInTransition() const = 0;
  virtual bool IsCurrentScreenResultScreen() const = 0;
  virtual int GetControllerScreenId() const = 0;
  // The current screen opens another screen over itself.
  virtual void ShowScreenFromCurrent(int screen, int options, bool keep, bool animate) = 0;
};

// A pad's state as the fade-out module keeps it.
class IModulePadState {
 public:
  virtual ~IModulePadState() = default;
  virtual bool IsButtonDown(int button) const = 0;
  virtual void SetControllersFlag(bool flag) = 0;
};
// The fade-out module's two pad states (index 0 and 1).
class IModulePadStates {
 public:
  virtual ~IModulePadStates() = default;
  virtual IModulePadState* GetPadState(int index) = 0;
};

// An objective the objectives manager reports as changed.
class IModuleObjective {
 public:
  virtual ~IModuleObjective() = default;
  virtual bool WantsMessageScreen() const = 0;
  virtual std::string GetObjectiveText() const = 0;
  virtual bool GetPressKey() const = 0;
};

// The level module as the owner of the objectives manager.
class IObjectivesManagerOwner {
 public:
  virtual ~IObjectivesManagerOwner() = default;
  virtual void ObjectiveChanged(IGSObject* objective) = 0;
  virtual void ObjectiveTip() = 0;
  virtual IGSObject* GetOwnerModule() = 0;
};

// The objectives manager's side.
class IModuleObjectivesManager {
 public:
  virtual ~IModuleObjectivesManager() = default;
  virtual void SetOwner(IObjectivesManagerOwner* owner) = 0;
  virtual int QueryObjectives(int value) = 0;
  virtual void TakeObject(IGSObject* object) = 0;
};

// Level objects the module finds each other through.
// An events box ("sensor_EventsBox"): the module hands it the attacks and
// leanings of the pawn it tracks while inside, and the noises heard in it.
class IModuleEventBox {
 public:
  virtual ~IModuleEventBox() = default;
  virtual bool IsTrackedInside(IGSObject* candidate) const = 0;
  virtual bool IsNoiseInside(const vec3& position) = 0;
  virtual void OnAttack() = 0;
  virtual void OnLeaning() = 0;
  virtual void OnNoise(IGSObject* maker, const vec3& position, float value) = 0;
};

class IModuleAcousticRoom {
 public:
  virtual ~IModuleAcousticRoom() = default;
  virtual void GetWorldExtents(vec3& min, vec3& max) const = 0;
  virtual bool ContainsPoint(const vec3& point) const = 0;
};

class IModuleClutchable {
 public:
  virtual ~IModuleClutchable() = default;
  virtual bool IsUsable() const = 0;
  virtual bool IsExcluded() const = 0;
  virtual void SetInteractionFlag(bool on) = 0;
};

// AI characters paused and resumed all at once.
class IModuleAIPause {
 public:
  virtual ~IModuleAIPause() = default;
  virtual void PauseController() = 0;
  virtual void ResumeController() = 0;
};

// The game mode's answers to values the level forwards.
class IModuleGameModeValues {
 public:
  virtual ~IModuleGameModeValues() = default;
  virtual bool AskValue(int value) = 0;
  virtual void TellValue(int value) = 0;
};

// The cameras manager's hooks the level module forwards to.
class IModuleCamerasHooks {
 public:
  virtual ~IModuleCamerasHooks() = default;
  virtual void OnModuleHookA() = 0;
  virtual void OnModuleHookB() = 0;
  virtual void OnModuleHookC() = 0;
  virtual void OnModuleHookD(int value) = 0;
  virtual void OnModuleValue(int value) = 0;
  virtual void OnMenuOpened() = 0;
  virtual void OnMenuClosed() = 0;
  virtual void OnMovieBackgroundShown(float time) = 0;
};
