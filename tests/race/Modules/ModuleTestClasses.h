/*
 * Lets a test watch and steer the level module from both sides. On one side the doubles record
 * what is asked of them, in the shared ModuleTestLog, in lists such as TestMenuLevel::calls, or in
 * plain members that keep the last value. On the other they answer from public members which a
 * test sets beforehand. RecordingLookup stands between the two, noting the class names asked for
 * before the lookup answers, and TestRaceSource hands out the race data from which a mode is set
 * up.
 */
#pragma once
// Test doubles for the classes the level module creates by name before their
// areas are in the game: a race mode that records its set-up, a mutator, a
// plain child that notes its creation and deletion, and a race source with a
// race definition and tournament records the test fills in.

#include <map>
#include <string>
#include <vector>

#include "games/RoriRUR/Game/Object/ControlObject.h"
#include "games/RoriRUR/Game/Object/GameObject.h"
#include "games/RoriRUR/Game/Weapons/WpnParam.h"
#include "platform/engine/level/level.h"
#include "games/RoriRUR/Game/Modules/ModuleGameModeSetup.h"
#include "games/RoriRUR/Game/Modules/ModuleSoundLinks.h"
#include "games/RoriRUR/Game/Modules/ModuleMovieLinks.h"
#include "ui/Widgets/UIData.h"
#include "tests/support/StandInClassLookup.h"

namespace kelvo_test {

// Every event of the doubles, in order.
std::vector<std::string>& ModuleTestLog();

// Keeps the last value of each setting and the mutators in the order added. Creation, start and
// deletion go to the shared log instead, where their order relative to other doubles can be
// checked.
class TestRaceMode : public GameObject, public IModuleRaceModeSetup, public IModuleGameModeStart {
 public:
  static CRTTIGameScript<TestRaceMode> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  void OnCreate() override;
  void OnDestroy() override { ModuleTestLog().push_back("mode destroyed"); }
  // Holds borrowed pointers and does not filter duplicates, so a mutator added twice is listed
  // twice.
  void AddMutator(IGSObject* mutator) override { mutators.push_back(mutator); }
  void SetLoopsToFinish(int value) override { laps = value; }
  void SetTimeLimit(float seconds) override { timeLimit = seconds; }
  void SetupEventGates(int count) override { gates = count; }
  void SetHoldTimeToWin(float seconds) override { holdTime = seconds; }
  void InitGameMode() override { ModuleTestLog().push_back("mode init"); }
  std::vector<IGSObject*> mutators;
  // The -1 here and in the members below marks a setter that was not called. After
  // SetLoopsToFinish(3) alone, laps is 3 and the other three are still -1.
  int laps = -1;
  float timeLimit = -1.0f;
  int gates = -1;
  float holdTime = -1.0f;
};

// LevelModuleFixture serves this class under all its mutator names. The log lines are the same for
// each of them, so they show how many were created and when, but not which; RecordingLookup has
// the names.
class TestModuleChild : public GameObject {
 public:
  static CRTTIGameScript<TestModuleChild> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  void OnCreate() override;
  void OnDestroy() override { ModuleTestLog().push_back("child destroyed"); }
};

// A level object that hears of events near it.
class TestProximityObject : public ControlObject, public IModuleProximityListener {
 public:
  static CRTTIGameScript<TestProximityObject> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  // Counts the calls and drops the arguments, so a test can tell that a notice came but not where
  // or of what kind.
  void OnProximity(bool, const vec3&, bool, bool) override { ++notices; }
  int notices = 0;
};

// A cut-scene with the settings the level module reads.
class TestMovie : public GameObject {
 public:
  static CRTTIGameScript<TestMovie> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  bool bUseLevelTrack = true;
  bool bNoSubtitles = false;
  bool bNoBlackBelts = false;
  bool bBreakable = true;
  bool bFreezeGame = false;
  bool m_Loop = false;
  float fWorldFadeIn = 0.0f;
  float fWorldFadeOut = 0.0f;
  float fMovieFadeIn = 0.0f;
  float fMovieFadeOut = 0.0f;
  // Plain pointers to other objects; the movie does not delete them.
  std::vector<GameObject*> m_FreezedActors;
};

// A level music as the alarm music's settings reach it; its starts and
// stops go to the module test log by name.
class TestMusic : public GameObject, public IModuleMusic {
 public:
  static CRTTIGameScript<TestMusic> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  void StartMusic(int how) override;
  void StopMusic() override;
  bool IsMusicPlaying() const override { return playing; }
  // The class itself clears this flag in StartMusic but does not raise it. A test that needs a
  // music in the middle of stopping sets stopping by hand.
  bool IsMusicStopping() const override { return stopping; }
  void SetMusicFadeTime(float seconds) override { fadeTime = seconds; }
  float GetMusicVolume() const override { return volume; }
  // Applied values are collected and do not feed back into GetMusicVolume. After applying 0.5 and
  // 0.25 the list holds both, while volume is still 1.
  void ApplyMusicVolume(float value) override { applied.push_back(value); }
  void CancelPendingStart() override;
  // A music that goes is no longer the game's current music.
  void OnDestroy() override;
  std::string sMusic;
  int nLoops = 1;
  float fFadeOutTime = 3.0f;
  bool playing = false;
  bool stopping = false;
  // What SetMusicFadeTime last passed, with -1 for no call yet. It is separate from fFadeOutTime,
  // which is a registered field.
  float fadeTime = -1.0f;
  float volume = 1.0f;
  std::vector<float> applied;
};

// The level's time-and-weather controller: transitions are logged, the
// frames' advances summed.
class TestTimeAndWeather : public GameObject, public IModuleTimeAndWeather {
 public:
  static CRTTIGameScript<TestTimeAndWeather> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  void StartTransition(float timeOfDay, float weather, float duration) override;
  // Three frames of 0.5 leave advances at 3 and advanced at 1.5. The sum is a double, so that
  // rounding stays small over many float steps.
  void AdvanceTransition(float delta) override {
    ++advances;
    advanced += delta;
  }
  int advances = 0;
  double advanced = 0.0;
};

// An actor a movie may hold still.
class TestMovieActor : public GameObject, public IModuleMovieActor {
 public:
  static CRTTIGameScript<TestMovieActor> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  // Keeps the latest state alone; a freeze followed by a release looks the same as no freeze at
  // all.
  void SetFrozenByMovie(bool value) override { frozen = value; }
  bool frozen = false;
};

// Weapon parameter kinds.
class TestWpnLogic : public WpnParam {
 public:
  static CRTTIGameScript<TestWpnLogic> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
};
class TestWpnAI : public WpnParam {
 public:
  static CRTTIGameScript<TestWpnAI> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
};

// An acoustic room: a box of the level.
class TestRoom : public ControlObject, public IModuleAcousticRoom {
 public:
  static CRTTIGameScript<TestRoom> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  // Hands out the two corners exactly as the fields set them, without sorting them into lower and
  // upper.
  void GetWorldExtents(vec3& min, vec3& max) const override {
    min = vMin;
    max = vMax;
  }
  // Says yes to points outside vMin and vMax as well, so the box has no influence on this answer.
  bool ContainsPoint(const vec3&) const override { return true; }
  vec3 vMin;
  vec3 vMax;
};

// A menu module that records what the level module asks of it.
class TestMenuLevel : public ILevel, public IModuleMenuHost, public IModuleMenuUi {
 public:
  static CRTTIGameScript<TestMenuLevel> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  bool IsMenuShown() const override { return shown; }
  // A null name is looked up as an empty one, which keeps find from building a string from null. A
  // name the test did not enter in screens gives -1.
  int GetMenuScreenId(const char* screenFile) const override {
    const auto found = screens.find(screenFile ? screenFile : "");
    return found != screens.end() ? found->second : -1;
  }
  void ShowMenuScreen(int screen, int param) override {
    shown = true;
    calls.push_back("show " + std::to_string(screen) + " " + std::to_string(param));
  }
  void ShowMenuScreenData(int screen, IUIData* data) override {
    shown = true;
    calls.push_back("show " + std::to_string(screen) + (data ? " with data" : " without data"));
    // The data is released as soon as the call is noted, so the double keeps no pointer to it. The
    // log line therefore has to be built first.
    ReleaseUIData(data);
  }
  void ShowMenuText(int screen, const std::string& text) override {
    shown = true;
    calls.push_back("text " + std::to_string(screen) + " " + text);
  }
  // Clears shown but not currentVisible: the menu as a whole and its current screen are tracked
  // apart, and HideAllScreens resets the latter.
  void CloseMenu(bool flag) override {
    shown = false;
    calls.push_back(std::string("close ") + (flag ? "1" : "0"));
  }
  void SetMenuReason(int reason) override { calls.push_back("reason " + std::to_string(reason)); }
  void PrepareUiRequest(int request) override { calls.push_back("prepare " + std::to_string(request)); }
  void SetMenuMode(int mode) override { calls.push_back("mode " + std::to_string(mode)); }
  bool IsCurrentScreenVisible() const override { return currentVisible; }
  void HandRequestToCurrentScreen(int request) override { calls.push_back("hand " + std::to_string(request)); }
  // Makes the current screen visible without changing current, so the test decides beforehand
  // which id counts as the one on show.
  void ShowRequestScreen(int request) override {
    currentVisible = true;
    calls.push_back("screen " + std::to_string(request));
  }
  void HideAllScreens() override {
    currentVisible = false;
    calls.push_back("hide all");
  }
  // Needs both the flag and the matching id. With current at 7, ShowRequestScreen makes this true
  // for 7 and leaves it false for 8.
  bool IsScreenVisible(int screen) const override { return currentVisible && screen == current; }
  // Does not look at inTransition; a test that sets that flag still gets the plain visibility
  // here.
  bool IsScreenVisibleAndIdle(int screen) const override { return IsScreenVisible(screen); }
  int GetCurrentScreenId() const override { return current; }
  bool IsCurrentScreenInTransition() const override { return inTransition; }
  bool IsCurrentScreenResultScreen() const override { return resultScreen; }
  int GetControllerScreenId() const override { return controllerScreen; }
  // The two flags are written as digits with no space between them: screen 4, options 2, keep true
  // and animate false give "over 4 2 10". No state changes, so current stays as it was.
  void ShowScreenFromCurrent(int screen, int options, bool keep, bool animate) override {
    calls.push_back("over " + std::to_string(screen) + " " + std::to_string(options) + " " + std::to_string(keep) +
                    std::to_string(animate));
  }
  bool inTransition = false;
  bool resultScreen = false;
  int controllerScreen = 40;
  bool currentVisible = false;
  int current = -1;
  bool shown = false;
  std::map<std::string, int> screens;
  std::vector<std::string> calls;
};

// Notes every name asked for, so a test sees which class the module chose.
class RecordingLookup : public StandInClassLookup {
 public:
  CRTTI* FindClass(const char* className) override {
    // Noted before the lookup, so names that are not found are listed too. Null becomes an empty
    // entry here but is passed on unchanged below.
    asked.emplace_back(className ? className : "");
    return StandInClassLookup::FindClass(className);
  }
  using StandInClassLookup::FindClass;
  // The first name asked that starts with the prefix; "" when none was.
  std::string FirstAskedWith(const std::string& prefix) const {
    for (const std::string& name : asked) {
      // Searching backwards from position 0 can match only at the start, which makes this a prefix
      // test. "GameModeKelvo" accepts "GameModeKelvoArena" but not "GameMode"; an empty prefix
      // accepts the first name asked.
      if (name.rfind(prefix, 0) == 0) return name;
    }
    return "";
  }
  // Keeps the order of asking and any repeats, so the size of the result tells how often such
  // names were asked for.
  std::vector<std::string> AskedWith(const std::string& prefix) const {
    std::vector<std::string> found;
    for (const std::string& name : asked) {
      if (name.rfind(prefix, 0) == 0) found.push_back(name);
    }
    return found;
  }
  std::vector<std::string> asked;
};

// Minutes and seconds are handed out separately and are not combined here: a limit of a minute and
// a half is minutes 1 and seconds 30.
class TestTournamentRace : public IModuleTournamentRace {
 public:
  int GetGameMode() const override { return mode; }
  int GetLoops() const override { return loops; }
  int GetTimeMinutes() const override { return minutes; }
  int GetTimeSeconds() const override { return seconds; }
  int GetGates() const override { return gates; }
  int mode = 0, loops = 3, minutes = 0, seconds = 0, gates = 0;
};

// Setters store what they get without checking one value against another, so loops may exceed
// loopsMax. The lists are returned by reference, so changes a test makes later are seen by whoever
// still holds them.
class TestRaceInfo : public IModuleRaceInfo {
 public:
  int GetGameMode() const override { return mode; }
  void SetGameMode(int value) override { mode = value; }
  const std::vector<std::string>& GetMutators() const override { return mutators; }
  const std::vector<std::string>& GetCandidateMutators() const override { return candidates; }
  int GetLoops() const override { return loops; }
  void SetLoops(int value) override { loops = value; }
  int GetLoopsMax() const override { return loopsMax; }
  void SetLoopsMax(int value) override { loopsMax = value; }
  int GetFlagHoldTime() const override { return flagHoldTime; }
  const IModuleTournamentRace* GetTournamentRace() const override { return tournament; }
  int mode = 0, loops = 3, loopsMax = -1, flagHoldTime = 0;
  std::vector<std::string> mutators, candidates;
  // Borrowed, and null unless a test sets it; the race pointed to must outlive this object's use.
  const IModuleTournamentRace* tournament = nullptr;
};

// Offers one race, which counts as chosen once selected is true. LevelModuleFixture resets the
// module's race source to null in SetUp and TearDown, so a source made inside a test is not left
// registered after it.
class TestRaceSource : public IModuleRaceSource {
 public:
  // Null until the race is selected, by the test, by GetCurrentRaceInfo or by
  // SelectStartupArenaRace.
  IModuleRaceInfo* GetRaceInfo() override { return selected ? &race : nullptr; }
  // Asking has a side effect: it selects the race, so a later GetRaceInfo no longer returns null.
  IModuleRaceInfo* GetCurrentRaceInfo() override {
    selected = true;
    return &race;
  }
  const IModuleTournamentRace* FindTournamentRace(const std::string& name) override {
    // Written down before the search, so names without an entry can be checked too. The pointer
    // returned leads into the map and stays valid while other entries are added.
    lookedUp.push_back(name);
    const auto found = tournaments.find(name);
    return found != tournaments.end() ? &found->second : nullptr;
  }
  int GetNetGameModeNumber() override { return netMode; }
  // Changes the mode and the selection; the loops, mutators and other values the test set in race
  // remain.
  void SelectStartupArenaRace() override {
    race.mode = 8;
    selected = true;
  }
  bool GetNetLevelRace(std::string& scriptPath, int& raceNumber) override {
    // An empty path stands for no network race, and both output arguments are then left as the
    // caller had them.
    if (netScript.empty()) return false;
    scriptPath = netScript;
    raceNumber = netRace;
    return true;
  }
  TestRaceInfo race;
  bool selected = false;
  int netMode = -1;
  std::string netScript;
  int netRace = 0;
  std::map<std::string, TestTournamentRace> tournaments;
  std::vector<std::string> lookedUp;
};

}  // namespace kelvo_test
