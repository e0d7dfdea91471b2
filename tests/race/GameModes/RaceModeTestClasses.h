/*
 * Supplies the race tests with game objects that join an engine object to a race-mode interface
 * and keep their state in public fields. A test sets inputs by writing those fields and reads the
 * mode's effects back from them. Setters mostly just store, while calls that matter as events are
 * counted, listed or logged. The level-object doubles carry an s_RTTI record, through which they
 * can be created and found by class name. The race info and the race source at the end have no
 * such record and are handed over as ordinary objects.
 */
#pragma once
// Test doubles for what the race mode reaches by class name before those
// areas are in the game: racers that drive a straight race at a set speed
// with a controller that counts laps as the real one will, and recording
// managers for statistics, the racing line, the AI, feats, the tutorial card,
// tournaments and the race series.

#include <map>
#include <string>
#include <vector>

#include "race/HUD/HUDManager.h"
#include "race/HUD/Widgets/Boost/HUDKelvoBoostFeat.h"
#include "games/RoriRUR/Game/Object/ControlObject.h"
#include "games/RoriRUR/Game/Object/GameObject.h"
#include "race/Game/KelvoRaceSource.h"
#include "race/GameModes/RaceModeFaces.h"
#include "race/Track/Script/TrackRaceFaces.h"
#include "tests/race/Modules/ModuleTestClasses.h"

namespace kelvo_test {

// Every event of the doubles, with the race time.
std::vector<std::string>& RaceTestLog();
void LogRaceEvent(const std::string& text);

// The controller points back at its racer and the racer holds the controller by value, so the
// racer can only be declared at this point.
class TestRacer;

// Counts laps like the racing line: a lap point every lap length, counted
// only inside the lap window, and the finish at the race's lap count.
class TestController : public IRaceModeController {
 public:
  float GetRaceProgress() const override;
  int GetLapCount() const override { return laps; }
  // Sets the flag alone: laps and distance stay as they are and the mode is not told, unlike a
  // finish reached in Advance.
  void FinishRace() override { finished = true; }
  // Owner and lapLength are kept, so the same racer can start over with the same lap.
  void ResetController() override {
    laps = 0;
    distance = 0.0f;
    finished = false;
  }
  // Takes world units, the measure of lapLength, and stops at the race's full length. It does
  // nothing after the finish or without a current race mode.
  void Advance(float units);
  // Not owned. The racer's constructor sets it, and Advance needs it to label the lap and to tell
  // the mode who drove it.
  TestRacer* owner = nullptr;
  // Must stay above zero, because progress divides by it.
  float lapLength = 100000.0f;
  int laps = 0;
  // Runs on over all laps instead of restarting at the line: halfway through the second lap it is
  // 150000.
  float distance = 0.0f;
  bool finished = false;
};

// An engine object and a race-mode racer in one. Reaching the end sets only the controller's
// finished flag and informs the mode; finishTime and finishedMark are separate and change through
// their own setters or by a test's direct write.
class TestRacer : public ControlObject, public IRaceModeRacer {
 public:
  static CRTTIGameScript<TestRacer> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  // The controller is a member, so this back pointer is good for as long as the racer lives.
  TestRacer() { controller.owner = this; }
  void OnCreate() override;
  void OnFrame() override;

  IGSObject* GetRacerObject() override { return this; }
  IControlObject* GetRacerBody() override { return this; }
  float GetFinishTime() const override { return finishTime; }
  void SetFinishTime(float seconds) override;
  bool IsFinishedMarked() const override { return finishedMark; }
  void SetFinishedMark(bool on) override { finishedMark = on; }
  bool IsTimeSimulated() const override { return simulated; }
  void SetTimeSimulated(bool on) override { simulated = on; }
  bool AreResultsNotCounted() const override { return notCounted; }
  int GetPlace() const override { return place; }
  void SetPlace(int value) override { place = value; }
  void Respawn(int reason, bool, bool) override;
  void SetRespawnAllowed(bool allowed) override { respawnAllowed = allowed; }
  bool IsRespawnAllowed() const override { return respawnAllowed; }
  float GetTimeWithoutProgress() const override { return noProgress; }
  float GetNoProgressThreshold() const override { return noProgressThreshold; }
  bool IsInAir() const override { return inAir; }
  float GetGridValue() const override { return grid; }
  float GetRideHeight() const override { return rideHeight; }
  void SetControlsFrozen(bool frozen) override { controlsFrozen = frozen; }
  void SetControlsEnabled(bool enabled) override { controlsEnabled = enabled; }
  float GetScore() const override { return score; }
  void SetScore(float value) override { score = value; }
  std::wstring GetRacerName() const override { return name; }
  void SetRacerName(const std::wstring& value) override { name = value; }
  bool IsAIRacer() const override { return ai; }
  IRaceModeController* GetController() override { return &controller; }
  void SetRacerCollisions(bool enabled) override { collisions = enabled; }
  // Kept within 0 to 1: 1.4 is stored as 1 and -0.2 as 0.
  void SetNitroFraction(float fraction) override { nitro = std::min(std::max(fraction, 0.0f), 1.0f); }
  void SetUpRacer(IGSObject* carInfo, int driver, int modeType, int aiIndex) override;
  void OnRaceEnd() override { ++raceEnds; }
  void SetModelRendered(bool on) override { rendered = on; }
  void OnAfterLoad() override { ++afterLoads; }
  void UpdateSplitTimes(float raceTime) override {
    ++splitUpdates;
    splitRaceTime = raceTime;
  }
  void OnTakedownDealt(IRaceModeRacer* victim) override { tookDown.push_back(victim); }
  void OnTakenDown(IRaceModeRacer* by) override { takenDownBy.push_back(by); }
  void SetPendingCrash(bool on) override { pendingCrash = on; }
  void SetRacerOption(int value) override { racerOption = value; }

  TestController controller;
  // World units per second while the race runs.
  float speed = 0.0f;
  float finishTime = 0.0f;
  bool finishedMark = false;
  bool simulated = false;
  // The interface offers no setter here, so a test writes the field itself.
  bool notCounted = false;
  // Stays -1 until a place has been set.
  int place = -1;
  bool respawnAllowed = false;
  // Nothing in the racer counts this up; a test writes the stall it wants the mode to see.
  float noProgress = 0.0f;
  float noProgressThreshold = 0.0f;
  bool inAir = false;
  float grid = 0.0f;
  float rideHeight = 0.0f;
  bool controlsFrozen = false;
  bool controlsEnabled = false;
  float score = 0.0f;
  std::wstring name;
  bool ai = false;
  // Negative for a racer that is not AI. SetUpRacer sets it together with the ai flag.
  int aiIndex = -1;
  bool collisions = true;
  // Starts at half, so setting it to either empty or full shows as a change.
  float nitro = 0.5f;
  int raceEnds = 0;
  int splitUpdates = 0;
  // Starts at -1, which tells a split update at race time 0 from none at all.
  float splitRaceTime = -1.0f;
  int afterLoads = 0;
  bool rendered = true;
  // One reason per Respawn call, in call order.
  std::vector<int> respawns;
  // Plain pointers that own nothing, valid only while the racers they name exist.
  std::vector<IRaceModeRacer*> tookDown;
  std::vector<IRaceModeRacer*> takenDownBy;
  bool pendingCrash = false;
  int racerOption = 0;
};

// Keeps statistics in memory in two maps, one keyed by plain name and one by a joined key of map,
// mode and name, so a test can inspect exactly what the mode wrote.
class TestStatistics : public GameObject, public IRaceStatistics {
 public:
  static CRTTIGameScript<TestStatistics> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  // A name never written reads as 0 and is not added to the map, so reading leaves no trace among
  // the recorded values.
  float GetStatistic(const char* name) const override {
    const auto found = values.find(name);
    return found == values.end() ? 0.0f : found->second;
  }
  // A missing name starts at 0, so the first call stores the amount itself.
  void AddStatistic(const char* name, float amount) override { values[name] += amount; }
  void SetStatistic(const char* name, float value) override { values[name] = value; }
  // The parts are joined with slashes: map "track_01", mode 2 and name "Wins" become
  // "track_01/2/Wins". GetMapStatistic must build its key the same way or it would read 0.
  void SetMapStatistic(const std::string& map, int mode, const char* name, float value) override {
    mapValues[map + "/" + std::to_string(mode) + "/" + name] = value;
  }
  // Adds up where SetMapStatistic overwrites. The mutator key becomes a part of its own, as in
  // "track_01/2/fast/Wins", so these values stay apart from the plain map statistic and are
  // easiest to read from mapValues.
  void AddMutatorMapStatistic(const std::string& map, int mode, const std::string& mutatorKey, const char* name,
                              float amount) override {
    mapValues[map + "/" + std::to_string(mode) + "/" + mutatorKey + "/" + name] += amount;
  }
  float GetMapStatistic(const std::string& map, int mode, const char* name) const override {
    const auto found = mapValues.find(map + "/" + std::to_string(mode) + "/" + name);
    return found == mapValues.end() ? 0.0f : found->second;
  }
  std::map<std::string, float> values;
  std::map<std::string, float> mapValues;
};

// Lists the level's racing-line points as they are, without linking them.
class TestPathManager : public GameObject, public IRacePathManager, public ITrackPathManager {
 public:
  static CRTTIGameScript<TestPathManager> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  void LinkPathPoints() override { ++links; }
  // Fixed, whatever points the level holds. It equals the default lapLength of TestController, so
  // a test that changes that field makes the two differ.
  float GetLapLength() const override { return 100000.0f; }
  int GetPathPointCount() const override;
  IGSObject* GetPathPoint(int index) const override;
  int links = 0;
};

// Starting and stopping the AI only writes log entries and leaves the enabled flag alone; that
// flag follows SetAIEnabled. Asking for an opponent's car info gives null.
class TestAIManager : public GameObject, public IRaceAIManager {
 public:
  static CRTTIGameScript<TestAIManager> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  IGSObject* BuildOpponentCarInfo(int) override { return nullptr; }
  void StartAI() override { LogRaceEvent("ai start"); }
  void StopAI() override { LogRaceEvent("ai stop"); }
  bool IsAIEnabled() const override { return enabled; }
  void SetAIEnabled(bool on) override { enabled = on; }
  int GetPlayerPlace() const override { return playerPlace; }
  bool enabled = true;
  // Has no setter in this class; a test writes the place the mode should be told.
  int playerPlace = -1;
};

// Records feats without judging them. PerformFeat appends to a list and does not call the
// listener, so a test that wants the listener told calls it through the field.
class TestFeatManager : public GameObject, public IRaceBoostFeatManager {
 public:
  static CRTTIGameScript<TestFeatManager> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  void RegisterListener(IBoostFeatListener* value) override { listener = value; }
  // There is a single listener slot, and unregistering empties it whichever listener is passed.
  void UnregisterListener(IBoostFeatListener*) override { listener = nullptr; }
  // A running balance of adds and removes, not a set: adding the same racer twice counts 2.
  void AddRacer(IRaceModeRacer*) override { ++racers; }
  void RemoveRacer(IRaceModeRacer*) override { --racers; }
  void Tick() override { ++ticks; }
  void ResetFeats() override {}
  void StartFeats() override {}
  void StopFeats() override {}
  // The sound and commentator names differ only in their first letter, feat3 against Feat3, which
  // lets a test see which of the two was asked for.
  std::string GetFeatSoundName(int feat) const override { return "feat" + std::to_string(feat); }
  std::string GetFeatCommentatorName(int feat) const override { return "Feat" + std::to_string(feat); }
  // Points come from featPoints, which a test fills; a feat without an entry is worth 0.
  float GetFeatPoints(int feat) const override {
    const auto found = featPoints.find(feat);
    return found == featPoints.end() ? 0.0f : found->second;
  }
  void PerformFeat(IRaceModeRacer* racer, int feat) override { performed.emplace_back(racer, feat); }
  std::map<int, float> featPoints;
  std::vector<std::pair<IRaceModeRacer*, int>> performed;
  IBoostFeatListener* listener = nullptr;
  int racers = 0;
  int ticks = 0;
};

// The race HUD's layout with the boost-feat pop-up alone, and the looks of
// the feats the race tests show on it.
inline constexpr const char* kFeatPanelHudPath = "Data/menu/hud/HUD_OFFROAD_Common2.xui";
// The element's class name has to match its entry in FeatPanelHudClasses, so a rename touches both
// places.
inline constexpr const char* kFeatPanelHudLayout =
    "screen(\"HUDScreen\")\n"
    "element(\"HUDKelvoBoostFeat\", \"HUDKelvoBoostFeat\") {\n"
    "  element(\"IUIImage\", \"I_Boostfeat_Emblem\") {\n  }\n"
    "  element(\"IUIText\", \"T_Boostfeat_Exp\") {\n  }\n"
    "}\n";
// The classes that layout needs under the names the level asks for.
inline std::vector<std::pair<const char*, CRTTI*>> FeatPanelHudClasses() {
  // Both manager names lead to the same class, so a lookup by either one gets HUDManagerKelvo.
  return {{"HUDManagerKelvo", &HUDManagerKelvo::s_RTTI},
          {"HUDManager", &HUDManagerKelvo::s_RTTI},
          {"HUDKelvoBoostFeat", &HUDKelvoBoostFeat::s_RTTI}};
}
inline constexpr const char* kFeatLooksPath = "BoostFeatsDescriptions.scr";
// Only two feats have an emblem in this text; a test that shows another one needs an entry added.
inline constexpr const char* kFeatLooks =
    "!Feat(s)\n!Emblem(s)\n"
    "Feat(\"LOOKING_DOWN_ON_THEM\") { Emblem(\"emblem_3\") }\n"
    "Feat(\"PUNCH_BAG\") { Emblem(\"emblem_5\") }\n";

// Stores results by value in call order, with recorded and reset events in separate lists, so a
// test can tell which of the two calls the mode made.
class TestTournament : public GameObject, public IRaceTournament {
 public:
  static CRTTIGameScript<TestTournament> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  void RecordEventResults(const RaceResults& results, IGSObject*) override { recorded.push_back(results); }
  void ResetEvent(const RaceResults& results, IGSObject*) override { resets.push_back(results); }
  std::vector<RaceResults> recorded;
  std::vector<RaceResults> resets;
};

class TestSeriesMemory : public GameObject, public IRaceSeriesMemory {
 public:
  static CRTTIGameScript<TestSeriesMemory> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  // Replaces the type and the mutators but leaves maps and seriesIndex, which change through a
  // restore, the end of a series or a direct write.
  void Remember(int type, const std::vector<std::string>& names) override {
    raceType = type;
    mutators = names;
  }
  // raceType is kept, so a snapshot taken after the end still carries the last type.
  void EndSeries() override {
    ++ended;
    seriesIndex = 0;
    maps.clear();
    mutators.clear();
  }
  // The last member is left empty and RestoreSnapshot does not read it, so only index, type, maps
  // and mutators survive a round trip.
  Snapshot TakeSnapshot() const override { return Snapshot{seriesIndex, raceType, maps, mutators, {}}; }
  void RestoreSnapshot(const Snapshot& snapshot) override {
    ++restored;
    seriesIndex = snapshot.seriesIndex;
    raceType = snapshot.raceType;
    maps = snapshot.maps;
    mutators = snapshot.mutators;
  }
  int raceType = -1;
  int seriesIndex = 0;
  std::vector<std::string> maps;
  std::vector<std::string> mutators;
  int ended = 0;
  int restored = 0;
};

// Mode 0 is idle, 1 recording and 2 playback. A new replay is paused with speed 0, so playback
// time moves only after StartPlayback, SetPaused(false) and a speed above zero.
class TestReplay : public GameObject, public IRaceReplay {
 public:
  static CRTTIGameScript<TestReplay> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  int GetReplayMode() const override { return mode; }
  void StartRecording(float time) override {
    mode = 1;
    startedAt = time;
  }
  // endTime is a length, not a race time: recording from 3 to 63 gives 60. It relies on the start
  // time that StartRecording stored.
  void StopRecording(float time) override {
    mode = 0;
    endTime = time - startedAt;
  }
  void UpdateReplay(float) override { ++updates; }
  // Pause and speed carry over from earlier calls; only the mode and the clock change.
  void StartPlayback() override {
    mode = 2;
    current = 0.0f;
  }
  void SetPaused(bool on) override { paused = on; }
  void SetPlaybackSpeed(float value) override { speed = value; }
  // Sends the clock back to zero without touching mode, pause or speed.
  void Rewind() override {
    current = 0.0f;
    ++rewinds;
  }
  float GetCurrentTime() const override { return current; }
  float GetEndTime() const override { return endTime; }
  void OnCreate() override { RegisterFrameHandler(0x200000); }
  void OnFrame() override {
    // At speed 2 a frame of 0.02 s moves the clock by 0.04 s. Nothing holds it at endTime, so the
    // end has to be found by comparing the two times.
    if (mode == 2 && !paused) current += speed * GetTimeDelta();
  }
  int mode = 0;
  float startedAt = 0.0f, endTime = 0.0f, current = 0.0f, speed = 0.0f;
  bool paused = true;
  int updates = 0, rewinds = 0;
};

class TestParkingSpot : public ControlObject, public IRaceParkingSpot {
 public:
  static CRTTIGameScript<TestParkingSpot> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  bool IsTaken() const override { return taken; }
  void SetSpotIndex(int value) override { index = value; }
  // Owner and taken change together here, and null frees the spot. Writing the owner field
  // directly would leave taken behind.
  void SetSpotOwner(IGSObject* value) override {
    owner = value;
    taken = value != nullptr;
  }
  IGSObject* owner = nullptr;
  bool taken = false;
  int index = -1;
};

// A race definition with the details the race modes read.
class TestFullRaceInfo : public TestRaceInfo, public IRaceModeRaceInfo {
 public:
  // These getters return the fields below. Of those, the ghost kind and the tournament flag have
  // setters; a test writes the others directly.
  std::string GetRaceName() const override { return raceName; }
  int GetOpponentCount() const override { return opponents; }
  bool IsTournamentEvent() const override { return tournamentEvent; }
  bool IsUnranked() const override { return unranked; }
  int GetEventRaceCounter() const override { return eventCounter; }
  int GetGhostKind() const override { return ghostKind; }
  void SetGhostKind(int kind) override { ghostKind = kind; }
  int GetDifficultyValue() const override { return difficultyValue; }
  std::string GetModeScriptPath() const override { return modeScriptPath; }
  void SetTournamentEvent(bool on) override { tournamentEvent = on; }
  std::string raceName = "track_01";
  int ghostKind = 2;
  int difficultyValue = 0;
  std::string modeScriptPath;
  float GetPointDrain() const override { return pointDrain; }
  float pointDrain = 5.0f;
  int opponents = 3;
  bool tournamentEvent = false;
  bool unranked = false;
  int eventCounter = 0;
};

class TestFullRaceSource : public IModuleRaceSource {
 public:
  // With selected off this gives null while GetCurrentRaceInfo still returns the race, so a test
  // can have a current race that is not selected.
  IModuleRaceInfo* GetRaceInfo() override { return selected ? &race : nullptr; }
  IModuleRaceInfo* GetCurrentRaceInfo() override { return &race; }
  const IModuleTournamentRace* FindTournamentRace(const std::string&) override { return nullptr; }
  int GetNetGameModeNumber() override { return -1; }
  void SelectStartupArenaRace() override {}
  bool GetNetLevelRace(std::string&, int&) override { return false; }
  // The level's placed objects list theirs as in the game.
  void AddLevelObjectResources(const ILevel& level, std::vector<std::string>& list) override {
    KelvoRaceSource::Instance().AddLevelObjectResources(level, list);
  }
  // Both race getters point into this member, so the source has to outlive whoever keeps the
  // pointer.
  TestFullRaceInfo race;
  bool selected = true;
};

}  // namespace kelvo_test
