#pragma once
// What the race modes need of the classes around a race: the racer's
// vehicle, its controller, and the managers for statistics, AI, the racing
// line, boost feats, replays and tournaments. Those classes come with their
// own areas and take these interfaces as further bases; the race mode
// creates or finds them by class name and skips whatever is missing.

#include <string>
#include <vector>

#include "foundation/Math/MathTypes.h"

class IControlObject;
class IGSObject;
class IModelObject;
class IRaceModeRacer;

namespace race_mode {
// Respawn reasons the race mode asks for.
inline constexpr int kRespawnUser = 4;
inline constexpr int kRespawnOutOfTrack = 6;
inline constexpr int kRespawnDamage = 8;
inline constexpr int kRespawnBarrier = 17;
inline constexpr int kRespawnDetonation = 9;
inline constexpr int kRespawnReset = 19;
}  // namespace race_mode

// A racer's vehicle controller: keeps its laps and its progress.
class IRaceModeController {
 public:
  virtual ~IRaceModeController() = default;
  // The fraction of the whole race driven; 1.0 = race completed.
  virtual float GetRaceProgress() const = 0;
  virtual int GetLapCount() const = 0;
  // The fraction of the current lap driven, 0 .. 1.
  virtual float GetLapProgress() const { return 0.0f; }
  // Finishes the racer now (the controller reports it to the race mode).
  virtual void FinishRace() = 0;
  // A played-back run that reached its recorded end has ridden every lap,
  // though its last frame may stop short of the line's path point.
  virtual void CompleteLaps(int laps) { (void)laps; }
  virtual void ResetController() = 0;
  virtual void OnFeatScored(int feat, float score) { (void)feat, (void)score; }
};

// A racer as the race modes see it.
class IRaceModeRacer {
 public:
  virtual ~IRaceModeRacer() = default;
  // The racer's engine object and its placed part.
  virtual IGSObject* GetRacerObject() = 0;
  virtual IControlObject* GetRacerBody() = 0;
  // The rider's drawn model; null for a racer without one.
  virtual IModelObject* GetDriverModel() { return nullptr; }

  // Finish: finished means a finish time above 0.
  virtual float GetFinishTime() const = 0;
  virtual void SetFinishTime(float seconds) = 0;
  // The race is over for the racer at that time; a vehicle also stops.
  virtual void FinishRacer(float seconds) { SetFinishTime(seconds); }
  bool HasFinished() const { return GetFinishTime() > 0.0f; }
  // Finished on its own wheels: a time the race's forced end made up (the
  // table's DNF) earns a racer nothing.
  bool HasFinishedOnTrack() const { return HasFinished() && !IsTimeSimulated(); }
  virtual bool IsFinishedMarked() const = 0;
  virtual void SetFinishedMark(bool on) = 0;
  virtual bool IsTimeSimulated() const = 0;
  virtual void SetTimeSimulated(bool on) = 0;
  // The racer's results do not count (a network player's mark).
  virtual bool AreResultsNotCounted() const { return false; }
  virtual bool IsOutOfRace() const { return false; }

  // Place: 0 first, -1 none.
  virtual int GetPlace() const = 0;
  virtual void SetPlace(int place) = 0;
  virtual bool ArePlacesFrozen() const { return false; }

  // Respawns.
  virtual void Respawn(int reason, bool flagA, bool flagB) = 0;
  virtual void SetRespawnAllowed(bool allowed) = 0;
  virtual bool IsRespawnAllowed() const = 0;
  virtual bool IsInRespawnState() const { return false; }
  virtual float GetTimeWithoutProgress() const { return 0.0f; }
  virtual float GetNoProgressThreshold() const { return 0.0f; }
  virtual bool IsInAir() const { return false; }

  // Grid and state.
  virtual float GetGridValue() const = 0;
  // 0 or less: none.
  virtual float GetRideHeight() const { return 0.0f; }
  virtual void SetControlsFrozen(bool frozen) = 0;
  virtual void SetControlsEnabled(bool enabled) = 0;
  virtual float GetScore() const = 0;
  virtual void SetScore(float score) = 0;
  virtual void ClearLapTimer() {}
  virtual std::wstring GetRacerName() const = 0;
  virtual void SetRacerName(const std::wstring& name) = 0;
  virtual bool IsAIRacer() const = 0;
  virtual IRaceModeController* GetController() = 0;
  // The collision switch towards other racers.
  virtual void SetRacerCollisions(bool enabled) = 0;
  virtual void SetNitroFraction(float fraction) { (void)fraction; }
  virtual void AddNitroFraction(float fraction) { (void)fraction; }
  virtual float GetNitroCapacity() const { return 1.0f; }
  virtual bool IsCameraFollowed() const { return false; }
  virtual void SetCameraFollowed(bool on) { (void)on; }
  virtual void SetModelRendered(bool on) { (void)on; }
  virtual bool IsDead() const { return false; }

  // Set-up by the race mode at creation.
  virtual void SetUpRacer(IGSObject* carInfo, int driver, int modeType, int aiIndex) = 0;
  // The network player the racer rides for; null outside network games.
  virtual void SetNetPlayer(IGSObject* record) { (void)record; }
  virtual void SetRacerOption(int value) { (void)value; }
  virtual void RegisterRacerInput() {}
  virtual void UnregisterRacerInput() {}

  // Hooks.
  virtual void OnRaceStart() {}
  // The race starts over: the racer puts itself back as for a new race.
  virtual void OnRaceReset() {}
  virtual void OnRaceEnd() {}
  virtual void OnPlaced() {}
  virtual void OnAfterLoad() {}
  virtual void OnFinishReaction() {}
  virtual void OnLocalPlayerSetUp() {}
  virtual void OnStuntReaction() {}
  // The rider's animation starts over (a ghost whose playback starts).
  virtual void RestartRiderAnimation() {}
  // A takedown between two racers, told to both.
  virtual void OnTakedownDealt(IRaceModeRacer* victim) { (void)victim; }
  virtual void OnTakenDown(IRaceModeRacer* by) { (void)by; }
  // The racer crashes at its next update.
  virtual void SetPendingCrash(bool on) { (void)on; }
  // Nitro and throttle limits a mode puts on a racer (the flag carrier's).
  virtual void SetNitroAllowed(bool allowed) { (void)allowed; }
  virtual void SetThrottleReduction(float fraction) { (void)fraction; }
  // The split times along the lap, from the race time (the free race keeps
  // them each frame).
  virtual void UpdateSplitTimes(float raceTime) { (void)raceTime; }
  // The reason of the respawn under way; 0 when none.
  virtual int GetRespawnReasonInProgress() const { return 0; }
  // The "ghost" look on quad and rider, for another machine's rider that
  // drives through this one's.
  virtual void ShowGhostSkin() {}
  // The ghost mark keeps the look through the racer's own skin changes.
  virtual void SetGhostMark(bool on) { (void)on; }
  virtual bool HasGhostMark() const { return false; }
  // The rider the racer rides, chosen anew and dressed again.
  virtual void SetDriverRecord(int driver) { (void)driver; }

  // The respawns of the racer's race so far, as the race mode counts them.
  int GetRespawnCount() const { return m_RespawnCount; }
  void SetRespawnCount(int count) { m_RespawnCount = count; }

 private:
  int m_RespawnCount = 0;
};

// The statistics manager (statistics by name).
class IRaceStatistics {
 public:
  virtual ~IRaceStatistics() = default;
  virtual float GetStatistic(const char* name) const = 0;
  // Adds to the statistic (its aggregation decides what "adds" means).
  virtual void AddStatistic(const char* name, float amount) = 0;
  virtual void SetStatistic(const char* name, float value) = 0;
  // A statistic of one map and mode byte.
  virtual void SetMapStatistic(const std::string& map, int mode, const char* name, float value) = 0;
  // Adds to a statistic of one map and mode byte kept apart for each set of
  // mutators the race ran with (the mode's mutator key).
  virtual void AddMutatorMapStatistic(const std::string& map, int mode, const std::string& mutatorKey,
                                      const char* name, float amount) = 0;
  // A statistic of one map and mode byte; 0 when none is stored.
  virtual float GetMapStatistic(const std::string& map, int mode, const char* name) const {
    return (void)map, (void)mode, (void)name, 0.0f;
  }
  // The race's reports are in: the profile is written when they changed it.
  virtual void CommitStatistics() {}
};

// The racing line of the level.
class IRacePathManager {
 public:
  virtual ~IRacePathManager() = default;
  virtual void LinkPathPoints() = 0;
  // World units of one lap.
  virtual float GetLapLength() const = 0;
  virtual void ResetPath() {}
};

// The AI riders' manager.
class IRaceAIManager {
 public:
  virtual ~IRaceAIManager() = default;
  virtual void SetUpFromRace(IGSObject* raceInfo) { (void)raceInfo; }
  // The vehicle of opponent i of the race definition; null for none.
  virtual IGSObject* BuildOpponentCarInfo(int index) = 0;
  virtual void StartAI() = 0;
  // A race loaded under way: the AI takes its racers again and goes on from
  // the saved start, drawing nothing anew.
  virtual void ResumeAI() { StartAI(); }
  virtual void StopAI() = 0;
  virtual void ResetAI() {}
  virtual void UpdateAI() {}
  virtual bool IsAIEnabled() const { return true; }
  virtual void SetAIEnabled(bool on) { (void)on; }
  // The local player's place as the AI last saw it; -1 when unknown.
  virtual int GetPlayerPlace() const { return -1; }
  // The level clock when the AI's race started; 0 before the first start.
  virtual float GetStartTime() const { return 0.0f; }
  // Before a replay plays: the AI racers are drawn whole again.
  virtual void ShowAllRacers() {}
};

// Reports of the boost-feat manager. A performed feat says whether the
// repeat penalty cut its worth and whether its boost waits for the combo's
// landing.
class IBoostFeatListener {
 public:
  virtual ~IBoostFeatListener() = default;
  virtual void OnFeat(IRaceModeRacer* racer, int feat, int value, bool penalised, bool deferred) = 0;
  virtual void OnFeatScored(IRaceModeRacer* racer, int feat, float score, int points) = 0;
};

class IRaceBoostFeatManager {
 public:
  virtual ~IRaceBoostFeatManager() = default;
  virtual void RegisterListener(IBoostFeatListener* listener) = 0;
  virtual void UnregisterListener(IBoostFeatListener* listener) = 0;
  virtual void AddRacer(IRaceModeRacer* racer) = 0;
  virtual void RemoveRacer(IRaceModeRacer* racer) = 0;
  virtual void Tick() = 0;
  virtual void ResetFeats() = 0;
  virtual void StartFeats() = 0;
  virtual void StopFeats() = 0;
  virtual void ComboEnded() {}
  // The racer performs the feat at once (the developer's feat keys).
  virtual void PerformFeat(IRaceModeRacer* racer, int feat) { (void)racer, (void)feat; }
  // The feat's sound name and commentator name from the feat name table.
  virtual std::string GetFeatSoundName(int feat) const = 0;
  virtual std::string GetFeatCommentatorName(int feat) const = 0;
  // What the feat is worth in points, as the lone rider scores it.
  virtual float GetFeatPoints(int feat) const = 0;
};

// The race replay: mode 0 idle, 1 recording, 2 playing back.
class IRaceReplay {
 public:
  virtual ~IRaceReplay() = default;
  virtual int GetReplayMode() const = 0;
  virtual void StartRecording(float time) = 0;
  virtual void StopRecording(float time) = 0;
  virtual void UpdateReplay(float time) { (void)time; }
  virtual void StartPlayback() = 0;
  virtual void SetPaused(bool paused) = 0;
  virtual void SetPlaybackSpeed(float speed) = 0;
  virtual void Rewind() = 0;
  // Playback position and length, seconds.
  virtual float GetCurrentTime() const = 0;
  virtual float GetEndTime() const = 0;
  // The race time the playback stands at: the recording's start offset plus
  // the playback position.
  virtual float GetPlaybackTime() const { return GetCurrentTime(); }
  // The developer keys keep a race's replay in a file and play it again.
  virtual void SaveToFile(const std::string& path) { (void)path; }
  virtual bool LoadFromFile(const std::string& path) { return (void)path, false; }
  virtual bool IsPaused() const { return false; }
};

// The race-definition details the race modes read beyond the level module's.
class IRaceModeRaceInfo {
 public:
  virtual ~IRaceModeRaceInfo() = default;
  virtual std::string GetRaceName() const = 0;
  virtual int GetOpponentCount() const = 0;
  virtual bool IsTournamentEvent() const = 0;
  // How many races of its event were run before this one.
  virtual int GetEventRaceCounter() const { return 0; }
  virtual bool IsUnranked() const { return false; }
  virtual int GetRouteIndex() const { return 0; }
  // Which ghost a time attack plays: 0 the track's, 1 the challenge's, 2
  // the player's best, 3 or more none.
  virtual int GetGhostKind() const { return 2; }
  virtual void SetGhostKind(int kind) { (void)kind; }
  virtual int GetDifficultyValue() const { return 0; }
  // The start script with the mode's own extension ("_tc.scr" for time
  // challenges); empty when the race has none.
  virtual std::string GetModeScriptPath() const { return std::string(); }
  virtual void SetTournamentEvent(bool on) { (void)on; }
  // The stunt challenge's points lost per second once the first racer is home.
  virtual float GetPointDrain() const { return 5.0f; }
  // Minutes a network free race of this set-up runs; 0 when it chose none.
  virtual int GetFreeRaceMinutes() const { return 0; }
};

// The race results a simple race builds for the result screens.
struct RaceResults {
  struct Entry {
    std::string name;
    int place = -1;
  };
  std::vector<Entry> entries;
  std::string localName;
  bool forcedFinish = false;
  int difficulty = 0;
  int stars = 0;
};

// The tournament progress.
class IRaceTournament {
 public:
  virtual ~IRaceTournament() = default;
  virtual void RecordEventResults(const RaceResults& results, IGSObject* raceInfo) = 0;
  virtual void ResetEvent(const RaceResults& results, IGSObject* raceInfo) = 0;
};

// The series of races chosen in the map menu.
class IRaceSeriesMemory {
 public:
  virtual ~IRaceSeriesMemory() = default;
  virtual void Remember(int raceType, const std::vector<std::string>& mutators) = 0;
  // The series ends: index 0, map and mutator lists emptied.
  virtual void EndSeries() = 0;
  // The whole series, to put back later.
  struct Snapshot {
    int seriesIndex = 0;
    int raceType = -1;
    std::vector<std::string> maps;
    std::vector<std::string> mutators;
    std::vector<float> values;
  };
  virtual Snapshot TakeSnapshot() const { return Snapshot{}; }
  virtual void RestoreSnapshot(const Snapshot& snapshot) { (void)snapshot; }
};

// A parking place for finished racers.
class IRaceParkingSpot {
 public:
  virtual ~IRaceParkingSpot() = default;
  virtual bool IsTaken() const = 0;
  virtual void SetSpotIndex(int index) = 0;
  // The racer that reserved the spot; null frees it.
  virtual void SetSpotOwner(IGSObject* owner) = 0;
};

// The level's region sounds ("RegionSoundsManager"): they play from the
// final countdown on and are stopped by a restart.
class IRaceRegionSounds {
 public:
  virtual ~IRaceRegionSounds() = default;
  virtual void StartRegionSounds() = 0;
  virtual void UpdateRegionSounds() = 0;
  virtual void StopRegionSounds() = 0;
};

// The server settings' route of a network race.
class IRaceServerRoute {
 public:
  virtual ~IRaceServerRoute() = default;
  virtual int GetRouteIndex() const = 0;
};

class CAchievementBase;

// The achievements manager ("CAchievementsManager") as its pop-ups see it: an
// achievement by id.
class IRaceAchievementPopups {
 public:
  virtual ~IRaceAchievementPopups() = default;
  virtual bool HasAchievement(int id) const = 0;
  virtual bool IsAchievementComplete(int id) const = 0;
  // Null when there is none of that id.
  virtual const CAchievementBase* FindPopupAchievement(int id) const = 0;
};

// The settings' word on online-session messages.
class IRaceSessionMessageSettings {
 public:
  virtual ~IRaceSessionMessageSettings() = default;
  virtual bool AreOnlineMessagesAllowed() const = 0;
};
