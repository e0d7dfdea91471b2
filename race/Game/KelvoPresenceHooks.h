#pragma once
// What the race game object needs of the race's other subsystems for the
// platform's presence, the gates and shortcuts of a track, the loading
// pictures and its per-frame manager updates. Those classes come with their
// own code; the game reaches them by class name or through the records it
// already holds, and asks with dynamic_cast, so a build without one of them
// skips the step.

class RaceInfo;

namespace kelvo_hooks {
inline constexpr const char* kBackgroundLoadingClassName = "BackgroundLoadingModule";
}  // namespace kelvo_hooks

// The current game-logic record's answers about its races and its track.
class IKelvoRaceRules {
 public:
  virtual ~IKelvoRaceRules() = default;
  // The race definition's presence flag and kind (2, 3, 5, 8, 12 ...).
  virtual bool HasRacePresenceFlag(const RaceInfo* race) const = 0;
  virtual int GetRaceKind(const RaceInfo* race) const = 0;
  // The record's own opening of the track's shortcuts and gates.
  virtual bool AreShortcutsOpen() const = 0;
  virtual bool AreGatesOpen() const = 0;
};

// The tournament manager's unlock tests for a race.
class IKelvoTournamentUnlocks {
 public:
  virtual ~IKelvoTournamentUnlocks() = default;
  virtual bool AreShortcutsUnlocked(const RaceInfo* race) const = 0;
  virtual bool AreGatesUnlocked(const RaceInfo* race) const = 0;
};

// The background-loading module's picture slots.
class IKelvoLoadingPictures {
 public:
  static constexpr int kSlotCount = 5;
  virtual ~IKelvoLoadingPictures() = default;
  virtual bool SlotHoldsTexture(int slot) const = 0;
  // Unloads the slot's UI texture, releases its handle and empties it.
  virtual void ReleaseSlot(int slot) = 0;
  // Fills every empty slot anew.
  virtual void ChoosePictures(bool flag) = 0;
};

// A process-wide manager that runs once per game frame.
class IKelvoFrameManager {
 public:
  virtual ~IKelvoFrameManager() = default;
  virtual void UpdateFrame() = 0;
};
