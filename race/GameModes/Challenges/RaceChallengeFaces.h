#pragma once
// What the single-player challenges (time attack, time challenge, gate
// challenge) need of classes from other areas: the ghost that records and
// plays back a run, the HUD widgets of the challenges and the achievements.
// Those classes take these interfaces as further bases; the modes find them
// by class name and skip every step whose class is missing.

#include <cstdint>
#include <string>
#include <vector>

class IRaceModeRacer;

namespace race_challenge {
// Class names the challenges look up.
inline constexpr const char* kGhostClass = "GhostHelper";
// GetGhostState values.
inline constexpr int kGhostRecording = 0;
inline constexpr int kGhostPlaying = 1;
inline constexpr int kGhostIdle = 2;
// A recorded run keeps this many frames without growing (12 minutes at the
// sampling period).
inline constexpr int kGhostReservedFrames = 7200;
inline constexpr float kGhostSamplingPeriod = 0.1f;
}  // namespace race_challenge

// One ghost: it records a racer's run, or makes a see-through racer and plays
// a recorded run with it. The process-wide ghost store keeps the best run of
// each race in memory.
class IRaceGhost {
 public:
  virtual ~IRaceGhost() = default;
  // Makes the ghost's racer and reads the run of the file into it; false
  // when the file could not be read (the racer, when made, stays without a
  // run). An empty ghost reads nothing.
  virtual bool LoadGhost(const std::string& path, bool createEmpty) = 0;
  // Records the racer from this race time on, with room for the reserved
  // frames.
  virtual void StartRecording(IRaceModeRacer* racer, float time) = 0;
  virtual void StopRecording(float time) = 0;
  virtual void RecordFrame(float time) = 0;
  virtual void StartPlayback(float time) = 0;
  virtual void StopPlayback() = 0;
  // Moves the playing ghost to the race time.
  virtual void UpdateGhost(float time) = 0;
  // Puts the recorded racer back to its state at that time and forgets the
  // later frames.
  virtual void RewindTo(float time) = 0;
  virtual int GetGhostState() const = 0;
  // The racer the ghost plays with; null when it made none.
  virtual IRaceModeRacer* GetGhostRacer() const = 0;
  virtual int GetRunFrameCount() const = 0;
  // The race time of the run's last frame; negative when the run is empty.
  virtual float GetRunEndTime() const = 0;
  // The run in its file form.
  virtual std::vector<uint8_t> SaveRun() const = 0;
  // The ghost store: the stored run of the race taken into this ghost (its
  // racer made without a file); false when the store holds none.
  virtual bool TakeStoredRun(const std::string& raceName) = 0;
  // This ghost's recording stored for the race; false when the store keeps
  // a run that is at least as fast.
  virtual bool StoreRun(const std::string& raceName, float time) = 0;
};

// A HUD widget the challenges show and hide.
class IRaceHudWidget {
 public:
  virtual ~IRaceHudWidget() = default;
  virtual void ShowWidget(bool show) = 0;
  virtual bool IsWidgetVisible() const = 0;
  // Redraws from the race's current values.
  virtual void RefreshWidget() {}
};

// The achievements' side of the race modes.
class IRaceAchievements {
 public:
  virtual ~IRaceAchievements() = default;
  // The player beat the ghost of that kind.
  virtual void OnGhostBeaten(int ghostKind) = 0;
  virtual void OnRaceStart() = 0;
  // Once a second of a running race; notices go to the race mode.
  virtual void OnRaceSecond() = 0;
  // The race's values, which the achievements themselves do not read.
  virtual void CheckProgress(int a, int b, float c, float d) = 0;
  // A jump of the player's that just landed in a running race: the air
  // distance so far and this jump's, in world units.
  virtual void OnJump(float airDistance, float jumpDistance) = 0;
};
